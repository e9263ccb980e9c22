/*
 * Maps button presses to a nation choice or a step back, through child pointers that Load fills
 * and Release clears.
 */
#pragma once
// The nation-selection window: a button per nation and a back button.
#include "R4Base/ui/CR4UIBase.h"

class CGameProcNationSelect;

class CUINationSelectDlg : public CR4UIBase {
public:
    CUINationSelectDlg() = default;
    ~CUINationSelectDlg() override = default;

    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    void SetProcedure(CGameProcNationSelect* procedure) { m_pProcNationSelectRef = procedure; }
    CR4UIBase* BtnRodav() const { return m_pBtnRodav; }
    CR4UIBase* BtnZeDorad() const { return m_pBtnZeDorad; }
    CR4UIBase* BtnBack() const { return m_pBtnBack; }

private:
    CR4UIBase* m_pBtnRodav = nullptr;
    CR4UIBase* m_pBtnZeDorad = nullptr;
    CR4UIBase* m_pBtnBack = nullptr;
    // Null until SetProcedure is called; while it is null, a press on a nation button sends
    // nothing.
    CGameProcNationSelect* m_pProcNationSelectRef = nullptr;
};
