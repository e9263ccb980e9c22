#pragma once
// The inn keeper's menu: the warehouse, founding a clan, and the sale.
#include "R4Base/ui/CR4UIBase.h"

class CUIInn : public CR4UIBase {
public:
    CUIInn();
    ~CUIInn() override;

    void SetVisible(bool show) override;
};
