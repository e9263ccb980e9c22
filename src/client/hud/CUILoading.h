#pragma once
// The loading screen: a picture with the client's version, an information line and a progress bar, loaded
// from the nation's layout and drawn outside the frame loop. Long loads report through SetProgress, which
// draws and presents one whole frame at once, so the screen moves while the caller keeps the main thread
// busy. It belongs to no window tree: the shell keeps it in LoadingScreen.
#include "R4Base/ui/CR4UIBase.h"

#include <functional>
#include <string>

class CR4UIProgress;
class CR4UIString;

class CUILoading : public CR4UIBase {
public:
    // The version the screen shows, as "Ver. 1.298".
    static constexpr float kVersion = 1.298f;

    CUILoading() = default;
    ~CUILoading() override;

    // The base load, then: the version text written and put at (10, 10) of the screen, the information
    // line and the bar bound (each may be missing), the screen centred on the viewport, the bar's range
    // 0..100.
    bool Load(File& file) override;
    void Release() override;
    // The information line gets the text, the bar jumps to the percent clamped to 0..100 (left alone when
    // it shows that already), and one whole frame is drawn and presented. The window's events are
    // answered first (PumpEvents), so the desktop never takes the window for hung during a load.
    virtual void SetProgress(const std::string& text, int percent);

    CR4UIString* VersionText() const { return m_pTextVersion; }
    CR4UIString* InfoText() const { return m_pTextInfo; }
    CR4UIProgress* Progress() const { return m_pProgress; }

    // Answers the window system while a load runs without acting on any input (the program installs the
    // event pump's; nothing by default).
    static std::function<void()> PumpEvents;

private:
    CR4UIString* m_pTextVersion = nullptr;
    CR4UIString* m_pTextInfo = nullptr;
    CR4UIProgress* m_pProgress = nullptr;
};

extern CUILoading* LoadingScreen;
