/*
 * Turns message-box answers into calls on the game's globals and the procedure of play. The class
 * keeps no state: targets are fetched at the moment of the call, and where a socket, player, trade
 * or window is missing, the call does nothing or returns a neutral value.
 */
#include "client/startup/ShellMessageBoxHost.h"

#include "R4Base/base/BasePath.h"
#include "client/app/GameTitle.h"
#include "client/clan/CUICreateClanName.h"
#include "client/net/CAPISocket.h"
#include "client/npc/CUIPartyBBS.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/MainProcHost.h"
#include "client/procedures/CGameProcedure.h"
#include "client/startup/WndProcMain.h"
#include "platform/base/Paths.h"
#include "platform/process/StartProgram.h"

void ShellMessageBoxHost::SendPacket(const std::vector<std::uint8_t>& payload)
{
    // An empty payload is dropped, so Send is not called with a length of 0.
    if (GameSocket && !payload.empty())
        GameSocket->Send(payload.data(), int(payload.size()));
}

void ShellMessageBoxHost::PostQuit(int exitCode)
{
    PostQuitMessage(exitCode);
}

int ShellMessageBoxHost::RegenerationState() const
{
    // Without a player the result is 0, which a caller cannot tell from a player whose state is 0.
    return OwnPlayer ? OwnPlayer->m_iRegenerationState : 0;
}

void ShellMessageBoxHost::SetRegenerationState(int state)
{
    if (OwnPlayer)
        OwnPlayer->m_iRegenerationState = state;
}

bool ShellMessageBoxHost::StartSettingsProgram()
{
    // The settings file as start-up read it, named as it lies on the disk.
    return platform::StartSettingsProgram(
        platform::ResolveExisting(platform::WidenPath(BasePath + "Option.ini")).string(), kGameTitle);
}

bool ShellMessageBoxHost::CurrentEventObject(std::uint16_t& id) const
{
    return TheMainProcHost().PickedObjectEvent(id);
}

void ShellMessageBoxHost::PartyOrForceLeave()
{
    TheMainProcHost().MsgSend_PartyOrForceLeave();
}

void ShellMessageBoxHost::ClanJoinReply(int accept)
{
    // Only the low byte goes on: 1 stays 1, but 256 would become 0.
    TheMainProcHost().MsgSend_ClanJoinReply(static_cast<std::uint8_t>(accept));
}

void ShellMessageBoxHost::AcceptTrade(int reason)
{
    // The trade is fetched once and tested in the condition; the reason is cut to one byte.
    if (CSubProcPerTrade* trade = TheMainProcHost().SubProcPerTrade())
        trade->AcceptTrade(static_cast<std::uint8_t>(reason));
}

void ShellMessageBoxHost::CancelTrade(int reason)
{
    if (CSubProcPerTrade* trade = TheMainProcHost().SubProcPerTrade())
        trade->CancelTrade(static_cast<std::uint8_t>(reason));
}

std::string ShellMessageBoxHost::PendingClanName() const
{
    const CUICreateClanName* entry = TheMainProcHost().Windows().createClanName;
    // Returned by value, so the caller's text stays valid after the window is gone.
    return entry ? entry->ClanName : std::string();
}

void ShellMessageBoxHost::PartyBoardRegister()
{
    // The board sends the request itself, so without that window nothing goes out.
    if (CUIPartyBBS* board = TheMainProcHost().Windows().partyBBS)
        board->MsgSend_RegisterSelf();
}

void ShellMessageBoxHost::PartyBoardUnregister()
{
    if (CUIPartyBBS* board = TheMainProcHost().Windows().partyBBS)
        board->MsgSend_UnregisterSelf();
}
