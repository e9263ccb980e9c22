// NPCs and object NPCs in the world: presence, region lists and movement.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_NPCInOut(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_NPCInOut);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_NPCMove(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_NPCMove);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_RegionNPCList(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_RegionNPCList);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_RegionNPCInfo(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_RegionNPCInfo);
    static_cast<void>(packet);
}
