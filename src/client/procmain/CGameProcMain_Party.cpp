// Party packets.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_PartyOrForce(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_PartyOrForce);
    static_cast<void>(packet);
}
