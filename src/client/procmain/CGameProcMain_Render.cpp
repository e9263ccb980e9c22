// The frame render of play.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::Render()
{
    WF_STANDIN(CGameProcMain::Render);
    CGameProcedure::Render();
}
