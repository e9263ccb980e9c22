#include "platform/window/EventPump.h"

#include "platform/net/SocketPump.h"
#include "platform/window/DikCodes.h"
#include "platform/window/KeyMap.h"

#include <SDL.h>

#include <cstddef>

namespace platform {
namespace {

// The user event that carries a posted quit; registered once per process.
Uint32 QuitEventType()
{
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

} // namespace

EventPump::EventPump(KeyboardState& keyboard, SocketPump* sockets) : m_keyboard(keyboard), m_sockets(sockets)
{
    QuitEventType();
}

EventPump::~EventPump() = default;

void EventPump::PostQuit(int exitCode)
{
    SDL_Event e{};
    e.type = QuitEventType();
    e.user.code = exitCode;
    SDL_PushEvent(&e);
}

void EventPump::AnswerDroppingInput()
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
}

bool EventPump::Pump()
{
    // Everything SDL holds is taken into the pump's own queue first: SDL drops the text events it
    // still holds when text entry stops, and moving from one field to another stops it for a moment,
    // so text typed behind a Tab would be lost while it waits for its turn.
    SDL_PumpEvents();
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + std::ptrdiff_t(m_next));
    m_next = 0;
    SDL_Event batch[32];
    for (int n; (n = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;)
        m_waiting.insert(m_waiting.end(), batch, batch + n);
    // A handler may pump again (a wait that answers the window), so the queue is read through the
    // members and each event copied before it is handled.
    while (!m_quit && m_next < m_waiting.size()) {
        const SDL_Event e = m_waiting[m_next++];
        Handle(e);
        // A mouse button going down or up ends the turn too: the frame sees the button where it went
        // down or up, so a click whose release waits behind the pointer moving on (a busy frame, the next
        // click already queued) is let go where it was made, not over whatever the pointer reached.
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            break;
        if (e.type != SDL_KEYDOWN)
            continue;
        // A key press ends the turn, with the text it typed: the frame handles the key before anything
        // that came after it (text typed after Tab goes to the field Tab moved to).
        while (!m_quit && m_next < m_waiting.size() &&
               (m_waiting[m_next].type == SDL_TEXTINPUT || m_waiting[m_next].type == SDL_TEXTEDITING)) {
            const SDL_Event text = m_waiting[m_next++];
            Handle(text);
        }
        break;
    }
    if (!m_quit && m_sockets)
        m_sockets->Pump(0);
    return !m_quit;
}

bool EventPump::PumpWaiting(int timeoutMs)
{
    if (m_next >= m_waiting.size())
        SDL_WaitEventTimeout(nullptr, timeoutMs);
    return Pump();
}

void EventPump::Report(const WindowEvent& event)
{
    if (m_handler)
        m_handler(event);
}

void EventPump::Handle(const SDL_Event& e)
{
    if (e.type == QuitEventType()) {
        m_quit = true;
        m_exitCode = e.user.code;
        return;
    }
    switch (e.type) {
    case SDL_QUIT: // a signal or the session ending (the window's close button comes as a window event)
        Report({WindowEvent::Kind::Quit, false, 0});
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Report({WindowEvent::Kind::Close,
                    m_keyboard.IsDown(dik::LMenu) || m_keyboard.IsDown(dik::RMenu) || (SDL_GetModState() & KMOD_ALT),
                    0});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_keyboard.SetFocus(true);
            Report({WindowEvent::Kind::Activate, false, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_keyboard.SetFocus(false);
            m_mouse.left = m_mouse.middle = m_mouse.right = false;
            Report({WindowEvent::Kind::Deactivate, false, 0});
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (m_textHook)
            m_textHook(e);
        m_keyboard.OnKey(ScancodeToDik(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        if (m_textHook)
            m_textHook(e);
        break;
    case SDL_MOUSEMOTION:
        if (m_relative) {
            m_mouse.x += e.motion.xrel;
            m_mouse.y += e.motion.yrel;
        } else {
            m_mouse.x = e.motion.x;
            m_mouse.y = e.motion.y;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (!m_relative) {
            m_mouse.x = e.button.x;
            m_mouse.y = e.button.y;
        } else if (!down && e.button.button == SDL_BUTTON_RIGHT) {
            // The view no longer turns: the pointer shows again where the mouse state says it is.
            SDL_SetRelativeMouseMode(SDL_FALSE);
            m_relative = false;
        }
        if (e.button.button == SDL_BUTTON_LEFT) {
            m_mouse.left = down;
            m_mouse.leftPresses += down;
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
            m_mouse.middle = down;
            m_mouse.middlePresses += down;
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            m_mouse.right = down;
            m_mouse.rightPresses += down;
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        int notches = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches != 0)
            Report({WindowEvent::Kind::Wheel, false, notches * 120});
        break;
    }
    default:
        break;
    }
}

void EventPump::WarpMouse(SDL_Window* window, int x, int y)
{
    m_mouse.x = x;
    m_mouse.y = y;
    if (m_relative || !window)
        return;
    // SDL moves the pointer within the window where the system lets it (a global warp reports when it
    // cannot); elsewhere relative mode keeps the pointer still while its movement is counted.
    int left = 0, top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    if (SDL_WarpMouseGlobal(left + x, top + y) == 0)
        return;
    m_relative = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
}

} // namespace platform
