#include "client/startup/FrameLoop.h"

#include "client/procedures/CGameProcedure.h"
#include "client/procedures/GameReconnect.h"

bool FrameLoop::RunFrame()
{
    // A reconnect of the game socket runs as part of the frame, so frames keep drawing while it waits.
    GameReconnect::Tick();
    if (ActiveProcedure != m_pRunning) {
        if (m_pRunning)
            m_pRunning->Release();
        if (ActiveProcedure)
            ActiveProcedure->Init();
        m_pRunning = ActiveProcedure;
        PreviousProcedure = ActiveProcedure;
    }
    CGameProcedure* const ticked = ActiveProcedure;
    if (ticked)
        ticked->Tick();
    if (ticked && ActiveProcedure == ticked) {
        ticked->Render();
        return true;
    }
    return false;
}
