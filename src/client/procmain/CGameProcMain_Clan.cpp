// Clan packets.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_Clan(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_Clan);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ClanList(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ClanList);
    static_cast<void>(packet);
}
