#pragma once
// The automatic hunting helper, drawn by code: a launcher button and a panel of settings; while running it
// hunts, heals, rests and loots through the commands of play. Its settings are the "Genie" section of
// Option.ini.
#include "R4Base/ui/CR4UIBase.h"

class CUIGenie : public CR4UIBase {
public:
    CUIGenie();
    ~CUIGenie() override;

    // The helper's step of a frame of play (called by the frame update, not by the UI manager).
    void GenieTick();
    void LoadSettings();
    void SaveSettings();

    bool IsOpen() const { return m_bOpen; }
    bool IsRunning() const { return m_bRunning; }

private:
    bool m_bOpen = false;
    bool m_bRunning = false;
};
