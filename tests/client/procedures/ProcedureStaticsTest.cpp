/*
 * Exercises the static helpers of CGameProcedure against the global state they work on: message
 * boxes, stored settings, window positions, the cursor lock and the shut-down. The fixture points
 * the globals at its own device and box manager before a test and clears them afterwards. The
 * account, server and slot it sets make up the key under which settings and window positions are
 * stored. Whether SoftwareCursor is set decides which cursor the same cursor calls drive.
 */
#include "R4Base/engine/EngineGlobals.h"
#include "client/cursor/CGameCursor.h"
#include "R4Base/ui/CR4UIBase.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procedures/CGameProcedure.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/device/RecordingDevice.h"
#include "platform/store/RegistryStore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct StaticsFixture : ::testing::Test {
    void SetUp() override
    {
        // The globals hold addresses of fixture members, so TearDown has to null them before those
        // members are destroyed.
        EngineDevice = &device;
        device.SetViewport({0, 0, 800, 600, 0.0f, 1.0f});
        MessageBoxManager = &boxes;
        // A key of its own per test: the store folder is shared by the suite.
        AccountID = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ServerName = "Srv";
        CharacterSlotIndex = 1;
    }
    void TearDown() override
    {
        EngineDevice = nullptr;
        MessageBoxManager = nullptr;
        // The software cursor test leaves this pointing at a local of its own body, which is gone
        // by now; the reset keeps the next test from using it.
        SoftwareCursor = nullptr;
        CursorLocked = false;
        AccountID.clear();
        ServerName.clear();
    }
    wf::gfx::RecordingDevice device{800, 600};
    CUIMessageBoxManager boxes;
};

} // namespace

TEST_F(StaticsFixture, PostingReusesTheBoxOfATextAndDropsHiddenOthers)
{
    const std::string key = CGameProcedure::MessageBoxPost("first", "t1", 0, 0);
    EXPECT_EQ(key, "first");
    CUIMessageBox* box = boxes.Find("first");
    ASSERT_NE(box, nullptr);
    // A post finds its box by the text, so this one rewrites the existing box: style 4 and
    // behaviour 1 replace the two zeros of the first post.
    CGameProcedure::MessageBoxPost("first", "t2", 4, 1);
    EXPECT_EQ(boxes.Find("first"), box);
    EXPECT_EQ(box->Behavior(), 1);
    EXPECT_EQ(box->ButtonStyle(), 4);
    EXPECT_EQ(boxes.FocusedBox(), box);

    CGameProcedure::MessageBoxClose("first");
    EXPECT_EQ(boxes.FocusedBox(), nullptr);
    EXPECT_FALSE(box->IsVisible());
    // Closing only hid the first box. It is this post of another text that drops it, so the box
    // pointer is not used from here on.
    CGameProcedure::MessageBoxPost("second", "", 0, 0);
    EXPECT_EQ(boxes.Find("first"), nullptr);
    ASSERT_NE(boxes.Find("second"), nullptr);
    CGameProcedure::MessageBoxCloseAll();
    EXPECT_FALSE(boxes.Find("second")->IsVisible());
    EXPECT_EQ(boxes.FocusedBox(), nullptr);
}

TEST_F(StaticsFixture, SettingsRoundTripUnderTheCharactersKey)
{
    EXPECT_EQ(CGameProcedure::GetRegistryKeyPath(), "Software\\Wyrmfall\\" + AccountID + "_Srv_1");
    std::int32_t value = 0;
    // The read fails as long as nothing was put, which holds only because the key belongs to this
    // test alone.
    EXPECT_FALSE(CGameProcedure::RegGetSetting("UserRun", &value, 4));
    const std::int32_t run = 1;
    ASSERT_TRUE(CGameProcedure::RegPutSetting("UserRun", &run, 4));
    ASSERT_TRUE(CGameProcedure::RegGetSetting("UserRun", &value, 4));
    EXPECT_EQ(value, 1);
    std::uint8_t small[2];
    EXPECT_FALSE(CGameProcedure::RegGetSetting("UserRun", small, 2)) << "a value larger than the buffer fails";
}

TEST_F(StaticsFixture, WindowPositionsRoundTripUnderTheCutNameAndStayOnTheViewport)
{
    CR4UIBase window;
    window.SetRect({0, 0, 200, 100});
    const std::string longName = "Wnd_AVeryLongWindowName";
    window.SetPos(300, 250);
    window.SetVisible(false);
    CGameProcedure::SaveUIPosition(longName, &window);

    // The record sits under the 15-character name, which it also carries.
    std::uint8_t record[28] = {};
    ASSERT_TRUE(CGameProcedure::RegGetSetting(longName.substr(0, 15), record, 28));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record)), longName.substr(0, 15));
    // The 15 characters "Wnd_AVeryLongWi" and their terminator fill bytes 0 to 15, so the
    // visibility, saved as false, is found at byte 16.
    EXPECT_EQ(record[16], 0);

    CR4UIBase restored;
    restored.SetRect({0, 0, 200, 100});
    CGameProcedure::LoadUIPosition(longName, &restored, 5, 6);
    EXPECT_EQ(restored.Region().left, 300);
    EXPECT_EQ(restored.Region().top, 250);
    EXPECT_FALSE(restored.IsVisible());

    // The window is 200 x 100, so the furthest position inside the view port is 800 - 200 = 600
    // and 600 - 100 = 500. The clamp comes before the test for the corner: -10, -10 becomes 0, 0
    // and so gives the default 5, 6, while -50, 20 becomes 0, 20 and is kept, because only one of
    // its coordinates is zero.
    struct Case {
        int savedX, savedY, expectX, expectY;
    } cases[] = {
        {700, 550, 600, 500}, // pulled back inside the 800 x 600 view port
        {-50, 20, 0, 20},
        {0, 0, 5, 6},     // a record at the corner gives the default position
        {-10, -10, 5, 6}, // so does one that ends up there
    };
    for (const Case& c : cases) {
        window.SetPos(c.savedX, c.savedY);
        window.SetVisible(true);
        CGameProcedure::SaveUIPosition("Wnd_Test", &window);
        CGameProcedure::LoadUIPosition("Wnd_Test", &restored, 5, 6);
        EXPECT_EQ(restored.Region().left, c.expectX) << c.savedX;
        EXPECT_EQ(restored.Region().top, c.expectY) << c.savedY;
        EXPECT_TRUE(restored.IsVisible());
    }

    CR4UIBase fresh;
    fresh.SetRect({0, 0, 10, 10});
    fresh.SetVisible(false);
    // Without a record the window takes the default position and is shown, even though it was
    // hidden before the call.
    CGameProcedure::LoadUIPosition("Wnd_Never", &fresh, 40, 30);
    EXPECT_TRUE(fresh.IsVisible());
    EXPECT_EQ(fresh.Region().left, 40);
}

TEST_F(StaticsFixture, SystemCursorLockIgnoresUnlockedChangesUntilRestored)
{
    // With no SoftwareCursor the calls act on the system cursor. The first lock remembers the
    // cursor in use, 4 here. Locking again with 7 changes the cursor but not what is remembered,
    // so the restore gives 4 and not 1.
    SetSystemCursor(4);
    CGameProcedure::SetGameCursor(1, true);
    EXPECT_TRUE(CursorLocked);
    EXPECT_EQ(CurrentSystemCursor(), 1);
    CGameProcedure::SetGameCursor(2, false);
    EXPECT_EQ(CurrentSystemCursor(), 1);
    CGameProcedure::SetGameCursor(7, true);
    EXPECT_EQ(CurrentSystemCursor(), 7);
    CGameProcedure::RestoreGameCursor();
    EXPECT_FALSE(CursorLocked);
    EXPECT_EQ(CurrentSystemCursor(), 4);
}

TEST_F(StaticsFixture, SoftwareCursorLockKeepsItsOwnRememberedIndex)
{
    CGameCursor cursor;
    SoftwareCursor = &cursor;
    // The software cursor's index is one less than the number passed: 4 gives 3, 1 gives 0, and 0
    // wraps round to 255. The index remembered by the first lock is therefore 3.
    CGameProcedure::SetGameCursor(4);
    EXPECT_EQ(cursor.CurrentIndex(), 3);
    CGameProcedure::SetGameCursor(1, true);
    EXPECT_TRUE(cursor.IsLocked());
    EXPECT_EQ(cursor.CurrentIndex(), 0);
    CGameProcedure::SetGameCursor(2);
    EXPECT_EQ(cursor.CurrentIndex(), 0);
    CGameProcedure::SetGameCursor(0, true);
    EXPECT_EQ(cursor.CurrentIndex(), 255);
    CGameProcedure::RestoreGameCursor();
    EXPECT_FALSE(cursor.IsLocked());
    EXPECT_EQ(cursor.CurrentIndex(), 3);
}

TEST_F(StaticsFixture, ShutDownGivesTheDisplayModeBackBeforeSavingPositionsAndDeletingTheGlobals)
{
    MessageBoxManager = nullptr; // shut-down deletes its own
    // These are made with new because ReleaseStatics deletes the globals it finds.
    GameSocket = new CAPISocket();
    OwnPlayer = new CPlayerMySelf();
    UIManager = new CUIManager();
    ProcMain = new CGameProcMain();
    // Filled in by the display mode hook, the one point where the order of the shut-down can be
    // seen from outside. positionSaved starts as true so that a hook that never ran can't pass for
    // the right order.
    struct Seen {
        bool called = false, socketGone = false, globalsThere = false, positionSaved = true;
    } seen;
    // The hook is static and outlives the test, so the previous function is kept and put back once
    // the shut-down is over.
    const auto pause = CGameProcedure::ShutdownPause;
    CGameProcedure::ShutdownPause = [](int) {};
    CGameProcedure::RestoreDisplayMode = [&seen] {
        std::uint8_t record[32];
        seen.called = true;
        seen.socketGone = GameSocket == nullptr;
        seen.globalsThere = OwnPlayer && ProcMain && UIManager;
        seen.positionSaved = CGameProcedure::RegGetSetting("Wnd_Chat", record, sizeof record);
    };
    CGameProcedure::ReleaseStatics();
    CGameProcedure::ShutdownPause = pause;
    // The lambda refers to the local seen, so it must be removed before this function returns.
    CGameProcedure::RestoreDisplayMode = nullptr;

    EXPECT_TRUE(seen.called);
    EXPECT_TRUE(seen.socketGone);
    EXPECT_TRUE(seen.globalsThere);
    EXPECT_FALSE(seen.positionSaved);
    std::uint8_t record[32];
    EXPECT_TRUE(CGameProcedure::RegGetSetting("Wnd_Chat", record, sizeof record));
    EXPECT_EQ(OwnPlayer, nullptr);
    EXPECT_EQ(ProcMain, nullptr);
}
