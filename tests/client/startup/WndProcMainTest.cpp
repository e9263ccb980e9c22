#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procedures/CGameProcMain.h"
#include "client/startup/WndProcMain.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/window/EventPump.h"
#include "platform/window/GameWindow.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

using platform::WindowEvent;

namespace {

struct WndProcFixture : ::testing::Test {
    void SetUp() override
    {
        std::string error;
        window = platform::GameWindow::Create({"t", 32, 32, true, true}, &error);
        ASSERT_TRUE(window) << error;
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
        DisconnectNoticeEnabled = true;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Whether a quit was posted, and with which code.
    bool QuitPosted(int* code)
    {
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
    CR4UIBase exitMenu;
    exitMenu.SetVisible(false);
    play.m_pUIExitMenu = &exitMenu;
    ActiveProcedure = &play;
    int code = -1;

    WndProcMain({WindowEvent::Kind::Close, false, 0});
    EXPECT_TRUE(exitMenu.IsVisible());
    EXPECT_FALSE(QuitPosted(&code));

    play.m_fExitCountdown = 5.0f;
    WndProcMain({WindowEvent::Kind::Close, true, 0});
    EXPECT_EQ(play.m_iExitMode, 2);
    EXPECT_FALSE(QuitPosted(&code));

    play.m_fExitCountdown = -1.0f;
    WndProcMain({WindowEvent::Kind::Close, true, 0});
    EXPECT_TRUE(QuitPosted(&code)) << "Alt+F4 with no countdown quits at once";

    play.m_fExitCountdown = 5.0f;
    WndProcMain({WindowEvent::Kind::Quit, false, 0});
    EXPECT_TRUE(QuitPosted(&code)) << "a termination request ends the program during play too";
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
    me.m_vPosition = {1.25f, 2.0f, 3.0f};
    me.m_iExp = 5000000000LL;
    OwnPlayer = &me;
    log.Clear();
    WndProcSocket(platform::SocketEvent::Close);
    EXPECT_TRUE(log.Has("Socket Closed... Zone(21) Pos(1.2, 2.0, 3.0) Exp(5000000000)"));
    GameSocket = nullptr;
}
