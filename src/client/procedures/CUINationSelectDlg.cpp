/*
 * Centres the nation window and turns its button presses into a two-byte message to the game
 * server or a switch back to the log-in procedure. Load finds the buttons that ReceiveMessage
 * compares senders with, and Release forgets them.
 */
#include "client/procedures/CUINationSelectDlg.h"

#include "R4Base/engine/EngineGlobals.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/ui/CUIManager.h"
#include "client/ui/UIChildById.h"
#include "platform/device/RenderDevice.h"

void CUINationSelectDlg::Release()
{
    CR4UIBase::Release();
    m_pBtnRodav = m_pBtnZeDorad = m_pBtnBack = nullptr;
}

bool CUINationSelectDlg::Load(File& file)
{
    const bool ok = CR4UIBase::Load(file);
    m_pBtnRodav = UIChildById(this, "btn_rodav_selection");
    m_pBtnZeDorad = UIChildById(this, "btn_elmo_selection");
    m_pBtnBack = UIChildById(this, "btn_back");
    if (EngineDevice) {
        const wf::gfx::Viewport& vp = EngineDevice->GetViewport();
        // Half the space left over goes on each side: a view port 1024 wide and a window 400 wide
        // give x = 312.
        SetPos((int(vp.width) - Region().Width()) / 2, (int(vp.height) - Region().Height()) / 2);
    }
    return ok;
}

bool CUINationSelectDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // A null sender would otherwise match a button that Load did not find.
    if (!sender)
        return false;
    if (code != UIMSG_PRESSED)
        return true;
    if (sender == m_pBtnRodav || sender == m_pBtnZeDorad) {
        if (m_pProcNationSelectRef) {
            // The opcode comes first, then the nation: 1 for m_pBtnRodav, 2 for m_pBtnZeDorad.
            const std::uint8_t out[2] = {std::uint8_t(GameOpcode::NationSelect),
                                         std::uint8_t(sender == m_pBtnRodav ? 1 : 2)};
            if (GameSocket)
                GameSocket->Send(out, 2);
            if (UIManager)
                UIManager->SetEnabled(false);
        }
    } else if (sender == m_pBtnBack) {
        CGameProcedure::ProcActiveSet(ProcLogIn);
    }
    return true;
}
