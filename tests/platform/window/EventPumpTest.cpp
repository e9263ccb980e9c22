/*
 * Pushes hand-made events into SDL's real queue and checks what a turn of the pump makes of them:
 * window events for the handler, key states, mouse position and presses, text for the hook and
 * socket readiness. A turn ends after a key press or a mouse button change, so events queued
 * together may need several calls to Pump. Key tests queue a focus gain first, because the
 * keyboard ignores keys while it has no focus. The fixture owns the window, the keyboard and the
 * pump, and collects the handler's events in order.
 */
#include "platform/net/SocketPump.h"
#include "platform/window/DikCodes.h"
#include "platform/window/EventPump.h"
#include "platform/window/GameWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <utility>
#include <vector>

using namespace platform;

namespace {

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        window = GameWindow::Create({"test", 64, 48, true, true}, &error);
        ASSERT_TRUE(window) << error;
        // Creating a window can queue events of its own; emptying the queue lets the tests count
        // exactly the events they push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        pump.SetHandler([this](const WindowEvent& e) { events.push_back(e); });
    }

    void PushWindowEvent(Uint8 which)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        e.window.windowID = SDL_GetWindowID(window->Handle());
        SDL_PushEvent(&e);
    }
    // Fills in the scancode but not the key code, so the keyboard's state here depends on the
    // physical key alone.
    void PushKey(SDL_Scancode sc, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<GameWindow> window;
    KeyboardState keyboard;
    // Must stay below keyboard, since members are built in order and the pump writes key states
    // into that object. The null means that this pump serves no sockets.
    EventPump pump{keyboard, nullptr};
    std::vector<WindowEvent> events;
};

} // namespace

TEST_F(EventPumpTest, FocusDrivesActivationAndTheKeyboard)
{
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The main Enter key and the keypad's have separate codes, so pressing one must not show the
    // other as down.
    PushKey(SDL_SCANCODE_KP_ENTER, true);
    ASSERT_TRUE(pump.Pump());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, WindowEvent::Kind::Activate);
    EXPECT_TRUE(keyboard.IsDown(dik::NumpadEnter));
    EXPECT_FALSE(keyboard.IsDown(dik::Return));

    // No key release is queued: losing the focus alone has to let the held key go.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pump.Pump();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, WindowEvent::Kind::Deactivate);
    EXPECT_FALSE(keyboard.IsDown(dik::NumpadEnter));
}

TEST_F(EventPumpTest, CloseCarriesTheAltState)
{
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The first close comes before the Alt press and the second after it. The first turn stops at
    // the press, so the second close is delivered by the next turn, when Alt counts as held.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushKey(SDL_SCANCODE_LALT, true);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    pump.Pump();
    pump.Pump(); // the key press ended the first turn
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, WindowEvent::Kind::Close);
    EXPECT_FALSE(events[1].alt);
    EXPECT_EQ(events[2].kind, WindowEvent::Kind::Close);
    EXPECT_TRUE(events[2].alt);
    EXPECT_FALSE(pump.QuitTaken()); // a close request is the program's to decide

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    pump.Pump();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].kind, WindowEvent::Kind::Quit);
}

TEST_F(EventPumpTest, WheelIs120PerNotchWithFlippedDevicesTurnedBack)
{
    struct Case {
        int y;
        Uint32 direction;
        int delta;
    } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120}, {-2, SDL_MOUSEWHEEL_NORMAL, -240}, {1, SDL_MOUSEWHEEL_FLIPPED, -120}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = c.y;
        e.wheel.direction = c.direction;
        SDL_PushEvent(&e);
    }
    // Purely sideways movement has y = 0 and must give no wheel event, so four pushed events leave
    // three.
    SDL_Event sideways{};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.x = 1;
    SDL_PushEvent(&sideways);
    pump.Pump();
    ASSERT_EQ(events.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].kind, WindowEvent::Kind::Wheel);
        EXPECT_EQ(events[i].wheelDelta, cases[i].delta);
    }
}

TEST_F(EventPumpTest, QuitStopsThePumpWithItsCodeAndLeavesLaterEventsQueued)
{
    // Queued ahead of the focus gain, so the turn stops before the focus is handled: the handler
    // gets nothing and the keyboard stays without focus.
    EventPump::PostQuit(7);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(pump.Pump());
    EXPECT_TRUE(pump.QuitTaken());
    EXPECT_EQ(pump.ExitCode(), 7);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(keyboard.HasFocus());
    // The quit lasts: a further turn also returns false and does not go on to the focus event
    // still waiting.
    EXPECT_FALSE(pump.Pump());
    EXPECT_TRUE(events.empty());
}

TEST_F(EventPumpTest, MouseFollowsMotionAndButtons)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    SDL_PushEvent(&e);
    e = {};
    // The button event carries its own place, 11,21, which replaces the 10,20 of the motion.
    // Motion does not end a turn, so one Pump handles both.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 11;
    e.button.y = 21;
    SDL_PushEvent(&e);
    pump.Pump();
    EXPECT_EQ(pump.Mouse().x, 11);
    EXPECT_EQ(pump.Mouse().y, 21);
    EXPECT_TRUE(pump.Mouse().right);
    EXPECT_FALSE(pump.Mouse().left);
}

TEST_F(EventPumpTest, TextEntrySeesKeysAndTextBeforeTheKeyboard)
{
    std::vector<Uint32> seen;
    pump.SetTextEntryHook([&](const SDL_Event& e) {
        seen.push_back(e.type);
        // While the hook runs, the key must not yet show as down; after Pump it does. A text field
        // therefore sees a key before code that reads the keyboard can act on it.
        if (e.type == SDL_KEYDOWN) {
            EXPECT_FALSE(keyboard.IsDown(dik::A));
        }
    });
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDL_SCANCODE_A, true);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "a", sizeof t.text.text);
    SDL_PushEvent(&t);
    pump.Pump();
    // The window event is not passed to the hook, and the text that follows the key press is still
    // part of the same turn.
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_TEXTINPUT}));
    EXPECT_TRUE(keyboard.IsDown(dik::A));
}

TEST_F(EventPumpTest, SocketReadinessIsDeliveredByThePump)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    SocketPump sockets;
    // A second pump on the same keyboard, since the fixture's own pump has no sockets.
    EventPump withSockets(keyboard, &sockets);
    std::vector<SocketEvent> got;
    sockets.Watch(fds[0], [&](SocketEvent e) {
        got.push_back(e);
        char buf[8];
        // Taking the byte leaves the socket empty, so what the next turn reports comes from the
        // other end closing.
        if (e == SocketEvent::Read) {
            ASSERT_GT(read(fds[0], buf, sizeof buf), 0);
        }
    });
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    ASSERT_TRUE(withSockets.Pump());
    ASSERT_EQ(got, std::vector<SocketEvent>{SocketEvent::Read});
    close(fds[1]);
    ASSERT_TRUE(withSockets.Pump());
    EXPECT_EQ(got.back(), SocketEvent::Close);
    close(fds[0]);
}

TEST_F(EventPumpTest, AKeyPressEndsTheTurnWithItsOwnText)
{
    std::string text;
    pump.SetTextEntryHook([&](const SDL_Event& e) {
        if (e.type == SDL_TEXTINPUT)
            text += e.text.text;
    });
    auto pushText = [](const char* s) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        SDL_strlcpy(t.text.text, s, sizeof t.text.text);
        SDL_PushEvent(&t);
    };
    // "a", Tab, "s" typed between two frames: the frame must see Tab before "s" reaches a text field.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The turns divide as A down with "a", then A up with Tab down, then Tab up with S down and
    // "s". The release of A waits for the second turn, so even a short tap is seen as down by one
    // frame.
    PushKey(SDL_SCANCODE_A, true);
    pushText("a");
    PushKey(SDL_SCANCODE_A, false);
    PushKey(SDL_SCANCODE_TAB, true);
    PushKey(SDL_SCANCODE_TAB, false);
    PushKey(SDL_SCANCODE_S, true);
    pushText("s");
    ASSERT_TRUE(pump.Pump());
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(keyboard.IsDown(dik::A));
    ASSERT_TRUE(pump.Pump());
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(keyboard.IsDown(dik::Tab));
    // The frame moves the focus to the next field, which stops the text entry for a moment: SDL then
    // drops the text events it holds, so "s" must no longer wait there.
    SDL_StopTextInput();
    SDL_StartTextInput();
    // Getting "s" here shows that the pump had already taken it out of SDL's queue and held it for
    // its turn.
    ASSERT_TRUE(pump.Pump());
    EXPECT_EQ(text, "as");
    EXPECT_FALSE(keyboard.IsDown(dik::Tab));
}

// Two clicks at different places queued between two frames (a busy frame): each frame sees one button
// change, at the place where it happened, so the first click is let go where it was made.
TEST_F(EventPumpTest, AMouseButtonEndsTheTurnWhereItWentDownOrUp)
{
    // Motion and button events keep their coordinates in different members of the event union, so
    // the type decides which ones are filled.
    const auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{40, 30}}) {
        push(SDL_MOUSEMOTION, x, y);
        push(SDL_MOUSEBUTTONDOWN, x, y);
        push(SDL_MOUSEBUTTONUP, x, y);
    }
    PushKey(SDL_SCANCODE_A, true);
    // One row per turn: the first click goes down and up at 10,20, the second at 40,30. The press
    // count rises on the way down only, hence 1, 1, 2, 2, and a frame can detect a click by
    // comparing it with the last value.
    const struct {
        int x, y;
        bool left;
        unsigned presses;
    } frames[] = {{10, 20, true, 1}, {10, 20, false, 1}, {40, 30, true, 2}, {40, 30, false, 2}};
    for (const auto& f : frames) {
        ASSERT_TRUE(pump.Pump());
        EXPECT_EQ(pump.Mouse().x, f.x);
        EXPECT_EQ(pump.Mouse().y, f.y);
        EXPECT_EQ(pump.Mouse().left, f.left);
        EXPECT_EQ(pump.Mouse().leftPresses, f.presses);
        EXPECT_FALSE(keyboard.IsDown(dik::A)) << "the key waits behind the clicks";
    }
    ASSERT_TRUE(pump.Pump());
    EXPECT_TRUE(keyboard.IsDown(dik::A));
}

TEST_F(EventPumpTest, AWarpPutsTheMouseBackWhereverTheSystemLeavesThePointer)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 40;
    SDL_PushEvent(&e);
    pump.Pump();
    pump.WarpMouse(window->Handle(), 20, 25);
    // The new place is reported at once, before any event for the move has been pumped.
    EXPECT_EQ(pump.Mouse().x, 20);
    EXPECT_EQ(pump.Mouse().y, 25);
    // Where the pointer cannot be moved, relative mode counts the movement from the warped place.
    e = {};
    e.type = SDL_MOUSEMOTION;
    // Both branches must end at 24,23. In relative mode the absolute 63,47 is ignored and the
    // movement is added, 20 + 4 and 25 - 2; otherwise the absolute place is taken as it is.
    e.motion.x = pump.RelativeMouse() ? 63 : 24;
    e.motion.y = pump.RelativeMouse() ? 47 : 23;
    e.motion.xrel = 4;
    e.motion.yrel = -2;
    SDL_PushEvent(&e);
    pump.Pump();
    EXPECT_EQ(pump.Mouse().x, 24);
    EXPECT_EQ(pump.Mouse().y, 23);
    // Letting the right button go ends relative mode.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 5;
    e.button.y = 6;
    SDL_PushEvent(&e);
    pump.Pump();
    EXPECT_FALSE(pump.RelativeMouse());
}

TEST_F(EventPumpTest, ALoadAnswersTheWindowButDropsTheInputWaiting)
{
    PushKey(SDL_SCANCODE_W, true);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Works on the waiting queue without a pump object: the key and the click are removed, while
    // the close request stays for the next Pump.
    EventPump::AnswerDroppingInput();

    ASSERT_TRUE(pump.Pump());
    EXPECT_FALSE(keyboard.IsDown(dik::W)) << "a key pressed during the load does not act afterwards";
    EXPECT_EQ(pump.Mouse().leftPresses, 0u);
    ASSERT_EQ(events.size(), 1u) << "the window's own events stay for the frame loop";
    EXPECT_EQ(events[0].kind, WindowEvent::Kind::Close);
}
