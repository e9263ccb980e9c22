#pragma once
// The re-point menu: a reset of the stat points or of the skill points for gold, with the price
// confirmation it owns.
#include "R4Base/ui/CR4UIBase.h"
#include "client/npc/CUIPointInitDlg.h"

#include <memory>

class CUINPCChangeEvent : public CR4UIBase {
public:
    CUINPCChangeEvent();
    ~CUINPCChangeEvent() override;

    void SetVisible(bool show) override;
    void Release() override;
    bool Load(File& file) override;
    // Hides the menu and its confirmation.
    void Close();

    // The price confirmation; made by the load.
    CUIPointInitDlg* PointInitDlg() const { return m_pPointInit.get(); }

    // The last request sent: true for a stat re-point, false for a skill re-point.
    bool LastRequestStat = false;

private:
    std::unique_ptr<CUIPointInitDlg> m_pPointInit;
};
