// Attack results, death, revival and the HP of the target.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_Attack(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_Attack);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_Dead(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_Dead);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_Regeneration(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_Regeneration);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_TargetHP(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_TargetHP);
    static_cast<void>(packet);
}

void CGameProcMain::MsgSend_TargetHPRequest(std::int16_t id, std::uint8_t kind)
{
    WF_STANDIN(CGameProcMain::MsgSend_TargetHPRequest);
    static_cast<void>(id);
    static_cast<void>(kind);
}
