/*
 * The three overrides hand each frame, draw and packet straight to CGameProcedure.
 */
#include "client/procedures/CGameProcMain.h"

void CGameProcMain::Tick()
{
    CGameProcedure::Tick();
}

void CGameProcMain::Render()
{
    CGameProcedure::Render();
}

bool CGameProcMain::ProcessPacket(Packet& packet)
{
    return CGameProcedure::ProcessPacket(packet);
}
