// Placing the own character on the ground, and the camera and lights that follow it.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::SetPlayerPosition(const __Vector3& position)
{
    WF_STANDIN(CGameProcMain::SetPlayerPosition);
    static_cast<void>(position);
}

void CGameProcMain::UpdateCameraAndLight()
{
    WF_STANDIN(CGameProcMain::UpdateCameraAndLight);
}
