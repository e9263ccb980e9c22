#include "client/startup/FrameLoop.h"

#include "client/procedures/CGameProcedure.h"

bool FrameLoop::RunFrame()
{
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
