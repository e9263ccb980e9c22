#pragma once
// The repair cost tooltip shown over an equipment entry while the inventory is in repair mode. Once the
// window set-up has attached it, it is one of the UI manager's windows.
#include "R4Base/ui/CR4UIBase.h"

class CUIRepairTooltipDlg : public CR4UIBase {
public:
    CUIRepairTooltipDlg();
    ~CUIRepairTooltipDlg() override;

    // Binds the controls after loading.
    void InitControls();
};
