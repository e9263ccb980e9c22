/*
 * Opens the SDL window, answers for its size and place, and takes a borderless full-screen one
 * into a display mode and back. Create returns an object only when it holds both a window and a
 * reference on SDL's video and event subsystems; a failed window gives that reference back.
 * SwitchDisplayMode sets the flag that RestoreDisplayMode goes by, and the destructor restores
 * first, so the desktop's mode returns while the window still exists.
 */
#include "platform/window/GameWindow.h"

#include "platform/window/WindowIcon.h"

#include <SDL.h>

#include <cstdint>

namespace platform {

std::unique_ptr<GameWindow> GameWindow::Create(const GameWindowConfig& config, std::string* error)
{
    // With this behaviour left on, SDL would follow the last window's close request with SDL_QUIT,
    // and the pump would report one closing as both Close and Quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A game wants the cursor and keys even when the focus click lands on the window.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error)
            *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GameWindow> w(new GameWindow);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (!config.windowed) {
        flags |= SDL_WINDOW_BORDERLESS;
        x = y = 0;
    }
    w->m_window = SDL_CreateWindow(config.title.c_str(), x, y, config.width, config.height, flags);
    if (!w->m_window) {
        if (error)
            *error = std::string("window: ") + SDL_GetError();
        // SDL counts subsystem starts, so this one is given back here. The null m_window keeps the
        // destructor of w from giving it back a second time.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        w->m_window = nullptr;
        return nullptr;
    }
    w->m_windowed = config.windowed;
    SetWindowIcon(w->m_window);
    return w;
}

GameWindow::~GameWindow()
{
    RestoreDisplayMode();
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

int GameWindow::ClientWidth() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return w;
}

int GameWindow::ClientHeight() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return h;
}

void GameWindow::Activate()
{
    SDL_RaiseWindow(m_window);
}

void GameWindow::ScreenRect(int& x, int& y, int& w, int& h) const
{
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &w, &h);
}

} // namespace platform

namespace platform {

bool GameWindow::SwitchDisplayMode(int width, int height, int bits)
{
    if (m_windowed || !m_window || width <= 0 || height <= 0)
        return false;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0)
        return false;
    // The smallest listed mode that holds width x height, at the asked depth when one is; SDL's own
    // "closest" search makes up a mode of any size on drivers with a single mode, so the list is walked.
    const int wantedBits = bits == 16 ? 16 : 32;
    SDL_DisplayMode mode{};
    bool found = false;
    bool foundDepth = false;
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w < width || m.h < height)
            continue;
        // A 24-bit format such as RGB888, with its unused fourth byte, counts as 32 bits.
        const int mBits = SDL_BITSPERPIXEL(m.format) == 24 ? 32 : int(SDL_BITSPERPIXEL(m.format));
        const bool depth = mBits == wantedBits;
        const bool smaller = !found || std::int64_t(m.w) * m.h < std::int64_t(mode.w) * mode.h;
        // Depth outranks size. Asked for 1024x768 at 32 bits, a list of 1920x1080x32,
        // 1280x1024x16, 1280x1024x32 takes the first, passes over the second for its depth, and
        // ends on the third, which is smaller at the same depth.
        if (!found || (depth && !foundDepth) || (depth == foundDepth && smaller)) {
            mode = m;
            found = true;
            foundDepth = depth;
        }
    }
    if (!found)
        return false;
    if (SDL_SetWindowDisplayMode(m_window, &mode) != 0)
        return false;
    if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(m_window, 0);
        return false;
    }
    m_switched = true;
    return true;
}

void GameWindow::RestoreDisplayMode()
{
    if (!m_switched)
        return;
    m_switched = false;
    if (m_window)
        SDL_SetWindowFullscreen(m_window, 0);
}

} // namespace platform
