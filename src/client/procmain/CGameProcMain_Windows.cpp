// The windows of play: constructed with the procedure, released when play is left, deleted with it.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::CreateWindows()
{
    WF_STANDIN(CGameProcMain::CreateWindows);
}

void CGameProcMain::ReleaseWindows()
{
    WF_STANDIN(CGameProcMain::ReleaseWindows);
}

void CGameProcMain::DeleteWindows()
{
    WF_STANDIN(CGameProcMain::DeleteWindows);
}
