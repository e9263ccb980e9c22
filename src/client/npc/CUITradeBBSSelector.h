#pragma once
// The choice between the sale and the purchase side of the trade board.
#include "R4Base/ui/CR4UIBase.h"

class CUITradeBBSSelector : public CR4UIBase {
public:
    CUITradeBBSSelector();
    ~CUITradeBBSSelector() override;
    void SetVisible(bool show) override;
    // "btn_sell" and "btn_buy" ask to open that side; either and "btn_cancel" hide the choice.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;
};
