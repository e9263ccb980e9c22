// Setting the windows of play up when play is entered: loading them from the nation's layouts, placing
// and binding them.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::InitUI()
{
    WF_STANDIN(CGameProcMain::InitUI);
}
