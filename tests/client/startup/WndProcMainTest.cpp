/*
 * Feeds window events, socket events and typed text to the program's handlers and checks what they
 * change in the global state. The fixture points the globals at its own message boxes and
 * procedures, and ActiveProcedure decides whether a close counts as happening during play. A quit
 * is not seen directly: the handler posts it to SDL's queue, and QuitPosted reads it back through
 * an event pump. The edit tests go the longer way, from an SDL text event through the text-entry
 * service and the edit to the cursor hook.
 */
#include "R4Base/ui/CR4UIEdit.h"
#include "client/chat/CUIChat.h"
#include "client/cursor/CGameCursor.h"
#include "client/cursor/GameCursorHandle.h"
#include "client/hud/CUIExitMenu.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procmain/CGameProcMain.h"
#include "client/startup/WndProcMain.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/window/EventPump.h"
#include "platform/textentry/SdlTextEntry.h"
#include "platform/window/GameWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTextsTable.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

using platform::WindowEvent;

namespace {

struct WndProcFixture : ::testing::Test {
    void SetUp() override
    {
        std::string error;
        window = platform::GameWindow::Create({"t", 32, 32, true, true}, &error);
        ASSERT_TRUE(window) << error;
        // SDL's queue is shared by the whole process, so events left by creating the window or by
        // another test are dropped before a quit is looked for.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        MessageBoxManager = &boxes;
        ProcMain = &play;
        ProcLogIn = &login;
        ActiveProcedure = nullptr;
    }
    void TearDown() override
    {
        MessageBoxManager = nullptr;
        ProcMain = nullptr;
        ProcLogIn = nullptr;
        ActiveProcedure = nullptr;
        OwnPlayer = nullptr;
        // One test switches the notices off, so the flag goes back to true here for the tests that
        // follow.
        DisconnectNoticeEnabled = true;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Whether a quit was posted, and with which code.
    bool QuitPosted(int* code)
    {
        // A new pump for each check starts with no quit taken, so the answer depends on what is in
        // the queue now and not on an earlier check.
        platform::KeyboardState kb;
        platform::EventPump pump(kb, nullptr);
        // A pump that stopped at an earlier quit leaves SDL's end-of-poll mark queued: look twice.
        if (pump.Pump())
            pump.Pump();
        *code = pump.ExitCode();
        return pump.QuitTaken();
    }

    std::unique_ptr<platform::GameWindow> window;
    CUIMessageBoxManager boxes;
    CGameProcMain play;
    CGameProcLogIn login;
};

} // namespace

TEST_F(WndProcFixture, ClosingOutsidePlayQuitsWithCodeZero)
{
    int code = -1;
    WndProcMain({WindowEvent::Kind::Close, false, 0});
    EXPECT_TRUE(QuitPosted(&code));
    EXPECT_EQ(code, 0);
}

TEST_F(WndProcFixture, ClosingDuringPlayShowsTheExitMenuOrUsesTheCountdown)
{
    CUIExitMenu& exitMenu = *play.m_pUIExitMenu;
    exitMenu.SetVisible(false);
    ActiveProcedure = &play;
    int code = -1;

    // A plain close during play with no countdown running brings up the menu and leaves the
    // program running.
    WndProcMain({WindowEvent::Kind::Close, false, 0});
    EXPECT_TRUE(exitMenu.IsVisible());
    EXPECT_FALSE(QuitPosted(&code));

    NumberedTextsTable texts(7634, 7634);
    // A timer above zero makes the close start the countdown: the exit mode becomes 2 and the chat
    // gets one line, but no quit is posted yet.
    play.m_fCombatTimer = 5.0f;
    WndProcMain({WindowEvent::Kind::Close, true, 0});
    EXPECT_EQ(play.m_iExitMode, 2);
    EXPECT_FALSE(QuitPosted(&code));
    ASSERT_EQ(play.m_pUIChatDlg->Messages().size(), 1u) << "the chat says the countdown began";
    EXPECT_EQ(play.m_pUIChatDlg->Messages().back().color, 0xFFFF0000u);

    play.m_fCombatTimer = -1.0f;
    WndProcMain({WindowEvent::Kind::Close, true, 0});
    EXPECT_TRUE(QuitPosted(&code)) << "Alt+F4 with no countdown quits at once";

    play.m_fCombatTimer = 5.0f;
    // The timer is above zero again, yet the Quit event does not wait for a countdown as the Close
    // event above did.
    WndProcMain({WindowEvent::Kind::Quit, false, 0});
    EXPECT_TRUE(QuitPosted(&code)) << "a termination request ends the program during play too";

    play.m_fCombatTimer = -1.0f;
    // The menu is held here while the procedure's pointer is null, and handed back at the end so
    // that the procedure is left as it was found.
    std::unique_ptr<CUIExitMenu> menu(play.m_pUIExitMenu);
    play.m_pUIExitMenu = nullptr;
    WndProcMain({WindowEvent::Kind::Close, false, 0});
    EXPECT_TRUE(QuitPosted(&code)) << "with no exit menu to show, closing quits";
    play.m_pUIExitMenu = menu.release();
}

TEST_F(WndProcFixture, ActivationFollowsTheWindow)
{
    WindowActive = false;
    WndProcMain({WindowEvent::Kind::Activate, false, 0});
    EXPECT_TRUE(WindowActive);
    WndProcMain({WindowEvent::Kind::Deactivate, false, 0});
    EXPECT_FALSE(WindowActive);
}

TEST_F(WndProcFixture, AClosedConnectionIsReportedOnlyWhileNoticesAreEnabled)
{
    LogCapture log;
    CAPISocket socket;
    GameSocket = &socket;
    login.SetConnectGuard(5.0f);
    DisconnectNoticeEnabled = false;
    WndProcSocket(platform::SocketEvent::Close);
    // The login's connect guard goes from 5 to 0 even with notices off; the flag holds back just
    // the message box and the log line.
    EXPECT_EQ(login.ConnectGuard(), 0.0f);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(log.Count(), 0u);

    DisconnectNoticeEnabled = true;
    WndProcSocket(platform::SocketEvent::Close);
    EXPECT_TRUE(log.Has("Socket Closed..."));
    ASSERT_NE(boxes.FocusedBox(), nullptr);
    EXPECT_EQ(boxes.FocusedBox()->Behavior(), CUIMessageBox::BEHAVIOR_EXIT);

    CPlayerMySelf me;
    me.m_iZone = 21;
    me.SetPosition({1.25f, 2.0f, 3.0f});
    // The value does not fit in 32 bits, so the log line below also shows that the experience is
    // printed at its full width.
    me.m_iExp = 5000000000LL;
    OwnPlayer = &me;
    log.Clear();
    WndProcSocket(platform::SocketEvent::Close);
    // With an own player set, the line gains zone, position and experience. One decimal is
    // printed, and 1.25, which is exact in binary, comes out as 1.2 because the tie goes to the
    // even digit.
    EXPECT_TRUE(log.Has("Socket Closed... Zone(21) Pos(1.2, 2.0, 3.0) Exp(5000000000)"));
    // The socket is a local of this test, so the global must not keep pointing at it.
    GameSocket = nullptr;
}

namespace {

struct EditChangeCase {
    bool software;
    bool locked;
    bool focused;
    int expected; // the software image index, or the system cursor handle
};

class EditChangeTest : public ::testing::TestWithParam<EditChangeCase> {};

// Typing through the text-entry service into a focused edit puts the cursor back to the normal arrow unless
// it is locked; with no edit focused the text goes nowhere and the cursor stays.
TEST_P(EditChangeTest, TypingResetsTheCursorUnlessLocked)
{
    const EditChangeCase c = GetParam();
    platform::SdlTextEntry entry;
    CR4UIEdit::SetTextInputField(&entry);
    CR4UIEdit::SetTextChangedHook(&WndProcEditChanged);
    CGameCursor cursor;
    SoftwareCursor = c.software ? &cursor : nullptr;
    // Both cursors start away from the arrow, the software one at image 0 and the system one at
    // handle 1, so a reset to 3 or 4 can be told from no change.
    cursor.SetCurrentIndex(0);
    cursor.SetLocked(c.locked);
    SetSystemCursor(1);
    CursorLocked = c.locked;

    CR4UIEdit edit;
    if (c.focused)
        edit.SetFocus();
    // The service gets the focus in every case, also when no edit has it, so the unfocused cases
    // differ from the others just in the edit.
    entry.Focus(0, 0, 10, 10);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "a", sizeof e.text.text);
    entry.HandleEvent(e);

    EXPECT_EQ(c.software ? int(cursor.CurrentIndex()) : int(CurrentSystemCursor()), c.expected);

    // The edit, the service and the cursor are locals, while the focus, the hooks and the cursor
    // pointer outlive the test, so all are undone here.
    edit.KillFocus();
    SoftwareCursor = nullptr;
    CursorLocked = false;
    CR4UIEdit::SetTextChangedHook(nullptr);
    CR4UIEdit::SetTextInputField(nullptr);
}

INSTANTIATE_TEST_SUITE_P(WndProc, EditChangeTest,
                         ::testing::Values(EditChangeCase{true, false, true, 3}, EditChangeCase{true, true, true, 0},
                                           EditChangeCase{false, false, true, 4}, EditChangeCase{false, true, true, 1},
                                           EditChangeCase{true, false, false, 0},
                                           EditChangeCase{false, false, false, 1}));

} // namespace
