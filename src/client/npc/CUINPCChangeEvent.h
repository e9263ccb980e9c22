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
    // Also makes the price confirmation from the own nation's re-point confirmation layout, centred and
    // hidden.
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Escape acts as the close button.
    bool HandleKeyDown(int key) override;
    // Hides the menu and its confirmation.
    void Close();
    // Asks the server for the price of a stat (true) or skill (false) re-point: [34 05 01|02].
    void MsgSend_Repoint(bool stat);
    // The price confirmation; made by the load.
    CUIPointInitDlg* PointInitDlg() const { return m_pPointInit.get(); }
    // The last request sent: true for a stat re-point, false for a skill re-point.
    bool LastRequestStat = false;

private:
    CR4UIButton* m_pBtnStat = nullptr;
    CR4UIButton* m_pBtnSkill = nullptr;
    CR4UIButton* m_pBtnClose = nullptr;
    std::unique_ptr<CUIPointInitDlg> m_pPointInit;
};
