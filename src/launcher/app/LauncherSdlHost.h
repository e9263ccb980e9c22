#pragma once
// The launcher's real host: a borderless SDL2 window drawn with cairo into an off-screen ARGB
// buffer and copied to the window in one operation. Any spot that is not a button drags the window.
#include "launcher/app/ILauncherHost.h"

#include <memory>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform {
class SdlMessageBoxHost;
}

namespace launcher {

class CLauncherDlg;

class LauncherSdlHost final : public ILauncherHost {
public:
    LauncherSdlHost();
    ~LauncherSdlHost() override;

    // Creates the window; false (with the reason logged) when no display can be opened.
    bool Create();
    // Runs until Quit: events, the dialog's Tick, drawing. Returns the exit code.
    int Run(CLauncherDlg& dialog);

    void Invalidate() override { m_dirty = true; }
    bool Pump() override;
    bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder) override;
    bool OpenUrl(const std::string& url) override;
    void Minimise() override;
    void SetCursor(LauncherCursor cursor) override;
    void Quit() override { m_quit = true; }

    // The window's state, for the end-to-end test: set when the window first showed a picture.
    SDL_Window* Window() const { return m_window; }

private:
    void HandleEvent(const SDL_Event& event);
    void Draw();

    SDL_Window* m_window = nullptr;
    SDL_Cursor* m_arrow = nullptr;
    SDL_Cursor* m_hand = nullptr;
    std::unique_ptr<platform::SdlMessageBoxHost> m_boxes;
    CLauncherDlg* m_dialog = nullptr;
    bool m_dirty = true;
    bool m_quit = false;
};

} // namespace launcher
