// Chat packets and chat commands.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_Chat(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_Chat);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_Notice(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_Notice);
    static_cast<void>(packet);
}
