// Commands of the own character (movement, attack, posture, camera, window toggles, targets) and the
// small requests of play.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"
#include "R4Base/log/Clock.h"
#include "client/net/GameOpcode.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/PlayerHost.h"

#include <bit>

void CGameProcMain::CommandSitDown(bool rateLimited, bool sit, bool forced)
{
    WF_STANDIN(CGameProcMain::CommandSitDown);
    static_cast<void>(rateLimited);
    static_cast<void>(sit);
    static_cast<void>(forced);
}

bool CGameProcMain::CommandToggleMoveContinous()
{
    WF_STANDIN(CGameProcMain::CommandToggleMoveContinous);
    if (!OwnPlayer || !OwnPlayer->IsAlive())
        return false;
    OwnPlayer->ToggleAutoMove();
    return OwnPlayer->m_bMoveContinous != 0;
}

void CGameProcMain::TargetSelect(CPlayerBase* target)
{
    WF_STANDIN(CGameProcMain::TargetSelect);
    static_cast<void>(target);
}

void CGameProcMain::MsgSend_Move(bool moving, bool repeat)
{
    WF_STANDIN(CGameProcMain::MsgSend_Move);
    static_cast<void>(moving);
    static_cast<void>(repeat);
}

void CGameProcMain::MsgSend_ClientTime(std::uint8_t sub)
{
    const auto clock = std::bit_cast<std::uint32_t>(GetTimeSeconds());
    const std::uint8_t out[6] = {0x41, sub, std::uint8_t(clock), std::uint8_t(clock >> 8), std::uint8_t(clock >> 16),
                                 std::uint8_t(clock >> 24)};
    ThePlayerHost().Send(out, sizeof out);
}

void CGameProcMain::UpdateUI_PartyOrForceButtons(bool party)
{
    WF_STANDIN(CGameProcMain::UpdateUI_PartyOrForceButtons);
    static_cast<void>(party);
}
