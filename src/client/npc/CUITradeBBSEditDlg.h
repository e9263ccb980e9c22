#pragma once
// The editor of the player's own trade board entry: title, price and memo.
#include "R4Base/ui/CR4UIBase.h"

class CUITradeBBSEditDlg : public CR4UIBase {
public:
    CUITradeBBSEditDlg();
    ~CUITradeBBSEditDlg() override;
};
