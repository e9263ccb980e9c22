#pragma once
// The one game window: an SDL window the OpenGL device draws into (GlDeviceConfig::window). Windowed, it
// has a caption and a client area of the asked size; full screen, it is a borderless window of that size
// at the top-left corner until SwitchDisplayMode puts it in full-screen mode at a display mode of that
// size; the desktop's mode comes back with RestoreDisplayMode or when the window goes. Closing the window reaches the event
// pump as a close request; SDL never turns it into a quit by itself.
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct GameWindowConfig {
    std::string title;
    int width = 1024;
    int height = 768;
    bool windowed = true;
    bool hidden = false; // tests and tools
};

class GameWindow {
public:
    // Null with error set when SDL video or the window cannot be made.
    static std::unique_ptr<GameWindow> Create(const GameWindowConfig& config, std::string* error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* Handle() const { return m_window; }
    // The client area's size.
    int ClientWidth() const;
    int ClientHeight() const;
    // Gives the window the keyboard focus (raises it).
    void Activate();
    // The window's rectangle on the screen: left, top, width, height of the client area.
    void ScreenRect(int& x, int& y, int& w, int& h) const;

    // Full-screen windows only: the display takes the closest mode of width x height (16 or 32 bits, the
    // closest SDL offers) and the window covers it. A windowed game never changes the desktop's mode.
    // False when the window is windowed, no display mode fits or the switch fails; nothing changed then.
    bool SwitchDisplayMode(int width, int height, int bits);
    // Leaves full-screen mode, which gives the display its desktop mode back. Nothing when not switched.
    void RestoreDisplayMode();
    bool DisplayModeSwitched() const { return m_switched; }

private:
    GameWindow() = default;
    SDL_Window* m_window = nullptr;
    bool m_windowed = true;
    bool m_switched = false;
};

} // namespace platform
