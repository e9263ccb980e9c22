#include "platform/window/GameWindow.h"

#include <SDL.h>

namespace platform {

std::unique_ptr<GameWindow> GameWindow::Create(const GameWindowConfig& config, std::string* error)
{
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
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        w->m_window = nullptr;
        return nullptr;
    }
    return w;
}

GameWindow::~GameWindow()
{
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
