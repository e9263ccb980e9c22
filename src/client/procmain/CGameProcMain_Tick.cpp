// The frame update of play.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

CGameProcMain::RunTimers CGameProcMain::s_Timers;

void CGameProcMain::Tick()
{
    WF_STANDIN(CGameProcMain::Tick);
    CGameProcedure::Tick();
}
