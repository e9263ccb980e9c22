#pragma once
// The main loop's message queue, in place of the window procedure's message loop: SDL events are
// translated into window events for the program's handler (close with the Alt state, focus, wheel),
// key events feed the keyboard state (and first the text-entry service), the mouse state follows the
// pointer, and the sockets' readiness is polled, so a frame runs only once everything waiting has
// been handled. A quit with an exit code is posted into the same queue and taken in order.
#include "platform/window/KeyboardState.h"
#include "platform/window/MouseState.h"
#include "platform/window/WindowEvent.h"

#include <cstddef>
#include <functional>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace platform {

class SocketPump;

class EventPump {
public:
    // sockets may be null. SDL's event system must be initialised (the game window does it).
    EventPump(KeyboardState& keyboard, SocketPump* sockets);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    void SetHandler(std::function<void(const WindowEvent&)> handler) { m_handler = std::move(handler); }
    // Sees key, text and composition events before the keyboard state does; it cannot swallow them.
    void SetTextEntryHook(std::function<void(const SDL_Event&)> hook) { m_textHook = std::move(hook); }

    // Handles the waiting events and the socket notifications. Returns false once the quit was taken
    // (events behind it stay queued in the pump). A key press ends the turn, with the text events right
    // behind it, so that a frame sees it before whatever came after it; the rest waits in the pump's
    // own queue for the next turn (SDL would drop waiting text when a field gives up the text entry).
    bool Pump();
    // Waits at most timeoutMs for an event (for loops that have nothing else to do), then Pump.
    bool PumpWaiting(int timeoutMs);
    // Handles one SDL event (Pump's body; tests feed events here).
    void Handle(const SDL_Event& event);

    // While a long load keeps the frame loop away: lets the window system see the window answer, and
    // drops the keys, text, mouse and touch input waiting in SDL, so nothing typed or clicked during the
    // load acts afterwards. Window events and a quit stay queued for the next Pump.
    static void AnswerDroppingInput();

    // Queues the quit message; Pump stops at it and ExitCode gives the code. Any thread.
    static void PostQuit(int exitCode);

    // Puts the pointer back at (x, y) of the window's client area while the right button turns the view
    // (mouse-look). Where the system refuses to move the pointer, relative mouse mode takes over until the
    // right button is released: the pointer stays where it is and its movement still reaches the mouse
    // state. The mouse state is at (x, y) afterwards either way.
    void WarpMouse(SDL_Window* window, int x, int y);
    bool RelativeMouse() const { return m_relative; }

    bool QuitTaken() const { return m_quit; }
    int ExitCode() const { return m_exitCode; }
    const MouseState& Mouse() const { return m_mouse; }
    KeyboardState& Keyboard() { return m_keyboard; }

private:
    void Report(const WindowEvent& event);

    KeyboardState& m_keyboard;
    SocketPump* m_sockets;
    MouseState m_mouse;
    std::function<void(const WindowEvent&)> m_handler;
    std::function<void(const SDL_Event&)> m_textHook;
    bool m_quit = false;
    bool m_relative = false;
    int m_exitCode = 0;
    // Events taken from SDL and not handled yet, from m_next on; the storage is kept between turns.
    std::vector<SDL_Event> m_waiting;
    std::size_t m_next = 0;
};

} // namespace platform
