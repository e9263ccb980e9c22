// Other players in the world: presence, region lists, movement, turning, looks, states and corpses.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_UserMove(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_UserMove);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_UserInOut(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_UserInOut);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_Rotation(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_Rotation);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_RegionUserList(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_RegionUserList);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_RegionUserInfo(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_RegionUserInfo);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_UserStateChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_UserStateChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_UserLookChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_UserLookChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_Corpse(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_Corpse);
    static_cast<void>(packet);
}
