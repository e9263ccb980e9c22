#pragma once
// One frame of the main loop: the step of a running reconnect of the game socket, then carry out a
// procedure switch asked since the last frame (release the procedure that ran, initialise the new one),
// update the active procedure, and draw it unless the update asked for another switch.
class CGameProcedure;

class FrameLoop {
public:
    // Returns whether the frame was drawn.
    bool RunFrame();
    // The procedure whose Init ran last (the one to release at the next switch).
    CGameProcedure* Running() const { return m_pRunning; }

private:
    // Tracked here rather than taken from PreviousProcedure: two switches asked within one frame leave
    // PreviousProcedure at a procedure that never ran, while the one that ran must be released.
    CGameProcedure* m_pRunning = nullptr;
};
