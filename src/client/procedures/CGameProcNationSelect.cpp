/*
 * Runs the nation choice as a small loop around OwnPlayer->m_eNation. Construction and Init set it
 * to 0, the server's answer in ProcessPacket fills it, and Tick asks for character selection once
 * it is 1 or 2. Init builds the window and Release destroys it.
 */
#include "client/procedures/CGameProcNationSelect.h"

#include "client/app/ScreenFrame.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTables.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CUINationSelectDlg.h"
#include "client/ui/CUIManager.h"
#include "platform/device/RenderDevice.h"

CGameProcNationSelect::CGameProcNationSelect()
{
    if (OwnPlayer)
        OwnPlayer->m_eNation = 0;
}

CGameProcNationSelect::~CGameProcNationSelect() = default;

void CGameProcNationSelect::Release()
{
    if (UIManager)
        UIManager->BringToFront(nullptr);
    m_pUINationSelectDlg.reset();
}

void CGameProcNationSelect::Init()
{
    if (UIManager)
        UIManager->BringToFront(nullptr);
    const __TABLE_UI_RESRC* row = Tables().UIs.Find(2);
    const std::string file = row ? row->Column(129) : std::string();
    m_pUINationSelectDlg = std::make_unique<CUINationSelectDlg>();
    m_pUINationSelectDlg->Init(UIManager);
    m_pUINationSelectDlg->LoadFromFile(file);
    m_pUINationSelectDlg->SetProcedure(this);
    if (OwnPlayer)
        OwnPlayer->m_eNation = 0;
}

void CGameProcNationSelect::Tick()
{
    // The base goes first because it pumps the packets: an accepted nation switches procedure in
    // the same Tick.
    CGameProcedure::Tick();
    if (OwnPlayer && (OwnPlayer->m_eNation == 1 || OwnPlayer->m_eNation == 2))
        ProcActiveSet(ProcCharacterSelect);
}

void CGameProcNationSelect::Render()
{
    DrawScreenFrame([this] { CGameProcedure::Render(); });
}

bool CGameProcNationSelect::ProcessPacket(Packet& packet)
{
    // The base rewinds a packet it does not take, so the opcode is read again below.
    if (ProcessBasePacket(packet))
        return true;
    if (packet.ReadUInt8() != std::uint8_t(GameOpcode::NationSelect))
        return false;
    const int result = packet.ReadUInt8();
    if (result <= 2 && OwnPlayer)
        OwnPlayer->m_eNation = std::uint8_t(result);
    // On 0 the player still has no nation and Tick stays here, so the interface must accept input
    // again.
    if (result == 0 && UIManager)
        UIManager->SetEnabled(true);
    return true;
}
