// The warp list, class change and re-point packets.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_WarpList(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_WarpList);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ClassChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ClassChange);
    static_cast<void>(packet);
}
