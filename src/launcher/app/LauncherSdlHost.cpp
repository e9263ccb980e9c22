/*
 * Runs the launcher window on SDL2. Create opens the window, the cursors and the message-box host;
 * Run then loops over events, the dialog's Tick and drawing until m_quit is set. HandleEvent turns
 * SDL events into dialog calls, while a stale picture is only marked in m_dirty and repainted on
 * the next pass. Pump does the same event and drawing work from inside a long job, without Tick.
 * Create must succeed before Run, and m_dialog is set only while Run is active.
 */
#include "launcher/app/LauncherSdlHost.h"

#include "launcher/app/CLauncherDlg.h"
#include "launcher/app/StartProcess.h"
#include "launcher/base/LauncherLog.h"
#include "platform/window/SdlMessageBoxHost.h"

#include <SDL.h>
#include <cairo.h>

#include <cstring>

namespace launcher {

namespace {

SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* point, void* data)
{
    // The pointer is the one Run registers, so it is valid only until Run takes the hit test off
    // again.
    auto* dialog = static_cast<CLauncherDlg*>(data);
    return dialog && dialog->HitTestButton(point->x, point->y) == 0 ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

} // namespace

LauncherSdlHost::LauncherSdlHost() = default;

LauncherSdlHost::~LauncherSdlHost()
{
    // Unregistered first: m_boxes still exists here, as members die after this body, but the
    // window it shows boxes over is about to go. The null tests below let a host whose Create
    // failed half-way be destroyed too.
    platform::SetMessageBoxHost(nullptr);
    if (m_arrow)
        SDL_FreeCursor(m_arrow);
    if (m_hand)
        SDL_FreeCursor(m_hand);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

bool LauncherSdlHost::Create()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LauncherLog("Cannot open the display: {}", SDL_GetError());
        return false;
    }
    m_window = SDL_CreateWindow("Ashvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, CLauncherDlg::kWidth,
                                CLauncherDlg::kHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!m_window) {
        LauncherLog("Cannot create the window: {}", SDL_GetError());
        return false;
    }
    m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    m_boxes = std::make_unique<platform::SdlMessageBoxHost>(m_window);
    platform::SetMessageBoxHost(m_boxes.get());
    return true;
}

void LauncherSdlHost::Draw()
{
    // Cleared before painting, so an Invalidate made during PaintWindow leads to another draw
    // instead of being lost.
    m_dirty = false;
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target)
        return;
    const int w = CLauncherDlg::kWidth, h = CLauncherDlg::kHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    m_dialog->PaintWindow(cr, w, h);
    cairo_destroy(cr);
    // Finishes pending cairo drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    // Wraps cairo's pixels without copying them: both formats are 32-bit ARGB words in native byte
    // order. The picture must therefore be freed before the cairo surface that owns the memory.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface), w, h, 32,
                                                              cairo_image_surface_get_stride(surface),
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (picture) {
        // Copies the pixels as they are; blending would mix them with the previous picture
        // wherever alpha is below 255.
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(picture, nullptr, target, nullptr);
        SDL_FreeSurface(picture);
        SDL_UpdateWindowSurface(m_window);
    }
    cairo_surface_destroy(surface);
}

void LauncherSdlHost::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE)
            m_dialog->OnMouseLeave();
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            m_dirty = true;
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            m_quit = true;
        break;
    case SDL_MOUSEMOTION:
        m_dialog->OnMouseMove(e.motion.x, e.motion.y);
        SetCursor(m_dialog->OnSetCursor(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Capture keeps mouse events coming when the pointer leaves the window with the button
        // held, so the release still reaches the dialog.
        if (e.button.button == SDL_BUTTON_LEFT && !m_dialog->OnLButtonDown(e.button.x, e.button.y))
            SDL_CaptureMouse(SDL_TRUE);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
            SDL_CaptureMouse(SDL_FALSE);
            m_dialog->OnLButtonUp(e.button.x, e.button.y);
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            m_dialog->OnOK();
        else if (e.key.keysym.sym == SDLK_ESCAPE)
            m_dialog->OnCancel();
        break;
    default:
        break;
    }
}

bool LauncherSdlHost::Pump()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    if (m_dirty)
        Draw();
    return !m_quit;
}

int LauncherSdlHost::Run(CLauncherDlg& dialog)
{
    m_dialog = &dialog;
    SDL_SetWindowHitTest(m_window, HitTest, &dialog);
    Draw();
    // The wait lasts at most 15 ms, so Tick keeps running without input. Queued events are drained
    // before each Tick, and m_quit is tested in between so that neither Tick nor Draw follows a
    // quit.
    while (!m_quit) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 15))
            HandleEvent(e);
        while (!m_quit && SDL_PollEvent(&e))
            HandleEvent(e);
        if (m_quit)
            break;
        dialog.Tick();
        if (m_dirty)
            Draw();
    }
    // Drops both pointers to the dialog, which the caller may destroy before this host.
    SDL_SetWindowHitTest(m_window, nullptr, nullptr);
    m_dialog = nullptr;
    return 0;
}

bool LauncherSdlHost::StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                   const std::filesystem::path& workingFolder)
{
    return StartProcess(program, arguments, workingFolder);
}

bool LauncherSdlHost::OpenUrl(const std::string& url)
{
    return StartProcess("xdg-open", {url}, {}, true);
}

void LauncherSdlHost::Minimise() { SDL_MinimizeWindow(m_window); }

void LauncherSdlHost::SetCursor(LauncherCursor cursor)
{
    // A cursor that could not be created is null here, and SDL then keeps the current one.
    SDL_SetCursor(cursor == LauncherCursor::Hand ? m_hand : m_arrow);
}

} // namespace launcher
