// Keys and mouse of play.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::ProcessUIKeyInput(bool enabled)
{
    WF_STANDIN(CGameProcMain::ProcessUIKeyInput);
    CGameProcedure::ProcessUIKeyInput(enabled);
}

void CGameProcMain::ProcessLocalInput(std::uint32_t mouseFlags)
{
    WF_STANDIN(CGameProcMain::ProcessLocalInput);
    static_cast<void>(mouseFlags);
}
