// The own character's record and the changes of its values.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_MyInfo_All(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_MyInfo_All);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_LevelChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_LevelChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_MyInfo_AbilityChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_MyInfo_AbilityChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_PointChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_PointChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_GoldChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_GoldChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_WeightChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_WeightChange);
    static_cast<void>(packet);
}
