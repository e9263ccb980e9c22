#pragma once
// The choice between the sale and the purchase side of the trade board.
#include "R4Base/ui/CR4UIBase.h"

class CUITradeBBSSelector : public CR4UIBase {
public:
    CUITradeBBSSelector();
    ~CUITradeBBSSelector() override;

    void SetVisible(bool show) override;
};
