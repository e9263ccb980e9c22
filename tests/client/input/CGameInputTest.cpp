#include "client/input/CGameInput.h"
#include "platform/window/DikCodes.h"
#include "platform/window/MouseState.h"

#include <gtest/gtest.h>

namespace dik = platform::dik;

namespace {

struct InputFixture : ::testing::Test {
    void SetUp() override
    {
        keyboard.SetFocus(true);
        input.Init(&keyboard, &mouse);
        input.SetClientSize(800, 600);
    }
    platform::KeyboardState keyboard;
    platform::MouseState mouse;
    CGameInput input;
};

} // namespace

TEST_F(InputFixture, AHeldKeyIsPressedOnlyInItsFirstFrameAndReleasedOnlyAfter)
{
    keyboard.OnKey(dik::A, true);
    input.UpdateKeys();
    EXPECT_TRUE(input.IsKeyPressed(dik::A));
    EXPECT_TRUE(input.IsKeyDown(dik::A));
    EXPECT_FALSE(input.IsNoKeyDown());
    input.UpdateKeys();
    EXPECT_FALSE(input.IsKeyPressed(dik::A));
    EXPECT_TRUE(input.IsKeyDown(dik::A));
    keyboard.OnKey(dik::A, false);
    input.UpdateKeys();
    EXPECT_TRUE(input.IsKeyReleased(dik::A));
    EXPECT_TRUE(input.IsNoKeyDown());
    input.UpdateKeys();
    EXPECT_FALSE(input.IsKeyReleased(dik::A));
    EXPECT_FALSE(input.IsKeyDown(-1));
    EXPECT_FALSE(input.IsKeyDown(256));
}

// Two taps of one key a frame apart: the second comes before the frame that reads the first tap's
// release, so the state shows the key down twice in a row. It is still a second press.
TEST_F(InputFixture, ASecondTapOfAKeyReadAsDownLastFrameIsPressedAgain)
{
    keyboard.OnKey(dik::Subtract, true);
    keyboard.OnKey(dik::Subtract, false);
    input.UpdateKeys();
    ASSERT_TRUE(input.IsKeyPressed(dik::Subtract));
    keyboard.OnKey(dik::Subtract, true);
    keyboard.OnKey(dik::Subtract, false);
    input.UpdateKeys();
    EXPECT_TRUE(input.IsKeyPressed(dik::Subtract));
    input.UpdateKeys();
    EXPECT_TRUE(input.IsKeyReleased(dik::Subtract));
    EXPECT_FALSE(input.IsKeyPressed(dik::Subtract));

    // A held key repeating is no new press.
    keyboard.OnKey(dik::A, true);
    input.UpdateKeys();
    ASSERT_TRUE(input.IsKeyPressed(dik::A));
    keyboard.OnKey(dik::A, true);
    keyboard.OnKey(dik::A, true);
    input.UpdateKeys();
    EXPECT_FALSE(input.IsKeyPressed(dik::A));
    EXPECT_TRUE(input.IsKeyDown(dik::A));
}

TEST_F(InputFixture, LosingTheForegroundLeavesNoKeyStuckDown)
{
    keyboard.OnKey(dik::W, true);
    input.UpdateKeys();
    ASSERT_TRUE(input.IsKeyDown(dik::W));
    keyboard.SetFocus(false);
    input.UpdateKeys(); // the read fails; acquiring fails too while unfocused
    EXPECT_TRUE(input.IsKeyPressed(dik::W)) << "pressed keeps last frame's value while the read fails";
    keyboard.SetFocus(true);
    input.UpdateKeys(); // read still fails (not acquired): acquire now, which clears the keys
    EXPECT_FALSE(input.IsKeyDown(dik::W));
    input.UpdateKeys();
    EXPECT_FALSE(input.IsKeyDown(dik::W));
    EXPECT_FALSE(input.IsKeyReleased(dik::W)) << "the cleared key never comes up as a release";
    EXPECT_TRUE(input.IsNoKeyDown());
}

TEST_F(InputFixture, MouseFlagsFollowTheButtonsAcrossFrames)
{
    mouse = {100, 50, true, false, false};
    input.UpdateMouse(1000);
    EXPECT_EQ(input.MouseFlag(), MOUSE_LBCLICK | MOUSE_LBDOWN);
    EXPECT_EQ(input.ClickPos(0), (UIPoint{100, 50}));
    mouse.x = 120;
    input.UpdateMouse(1010);
    EXPECT_EQ(input.MouseFlag(), MOUSE_LBDOWN);
    EXPECT_EQ(input.ClickPos(0), (UIPoint{100, 50})) << "the press position stays where the press was";
    EXPECT_EQ(input.ClickPos(1), (UIPoint{120, 50}));
    mouse.left = false;
    mouse.right = true;
    input.UpdateMouse(1020);
    EXPECT_EQ(input.MouseFlag(), MOUSE_LBCLICKED | MOUSE_RBCLICK | MOUSE_RBDOWN);
    EXPECT_EQ(input.PrevMouseFlag(), MOUSE_LBDOWN);
    EXPECT_EQ(input.PrevMousePos(), (UIPoint{120, 50}));
}

TEST_F(InputFixture, ASecondReleaseWithinTheDoubleClickTimeIsADoubleClick)
{
    struct Step {
        bool down;
        std::uint32_t at;
        bool dbl;
    } steps[] = {
        {true, 0, false}, {false, 100, false}, {true, 200, false}, {false, 300, true},
        {true, 400, false}, {false, 300 + CGameInput::kDoubleClickMs, false},
    };
    for (const Step& s : steps) {
        mouse.left = s.down;
        mouse.x = 5;
        mouse.y = 5;
        input.UpdateMouse(s.at);
        EXPECT_EQ((input.MouseFlag() & MOUSE_LBDBLCLK) != 0, s.dbl) << "at " << s.at;
    }
}

TEST_F(InputFixture, AQuickSecondClickElsewhereIsNoDoubleClick)
{
    struct Step {
        bool down;
        int x;
        std::uint32_t at;
        bool dbl;
    } steps[] = {
        {true, 100, 0, false}, {false, 100, 50, false},
        // Quick, but on another control.
        {true, 300, 100, false}, {false, 300, 150, false},
        // Quick and a few pixels off: still a double click.
        {true, 300 + CGameInput::kDoubleClickPixels, 200, false}, {false, 300 + CGameInput::kDoubleClickPixels, 250, true},
    };
    for (const Step& s : steps) {
        mouse.left = s.down;
        mouse.x = s.x;
        mouse.y = 5;
        input.UpdateMouse(s.at);
        EXPECT_EQ((input.MouseFlag() & MOUSE_LBDBLCLK) != 0, s.dbl) << "at " << s.at;
    }
}

TEST_F(InputFixture, APressOutsideTheClientAreaIsNotSeen)
{
    mouse = {10, 10, true, false, false};
    input.UpdateMouse(0);
    ASSERT_EQ(input.MouseFlag(), MOUSE_LBCLICK | MOUSE_LBDOWN);
    mouse = {900, 10, false, false, true};
    input.UpdateMouse(10);
    EXPECT_EQ(input.MouseFlag(), MOUSE_LBCLICK | MOUSE_LBDOWN) << "flags of the last frame inside stay";
    EXPECT_EQ(input.MousePos(), (UIPoint{900, 10}));
    EXPECT_EQ(input.ClickPos(4), (UIPoint{})) << "no right press recorded";
}

TEST_F(InputFixture, AClickBetweenTwoFramesIsSeenAsAPressThenARelease)
{
    mouse = {30, 30};
    input.UpdateMouse(0);
    mouse.leftPresses = 1; // down and up again before this frame
    input.UpdateMouse(10);
    EXPECT_EQ(input.MouseFlag(), MOUSE_LBCLICK | MOUSE_LBDOWN);
    input.UpdateMouse(20);
    EXPECT_EQ(input.MouseFlag(), MOUSE_LBCLICKED);
}

// Two clicks a frame apart: the second comes before the frame that shows the first click's release.
// Each is still a press and a release of its own.
TEST_F(InputFixture, ASecondClickBeforeTheFirstReleaseIsShownIsAClickOfItsOwn)
{
    mouse = {30, 30};
    input.UpdateMouse(0);
    mouse.leftPresses = 1;
    input.UpdateMouse(10);
    ASSERT_EQ(input.MouseFlag(), MOUSE_LBCLICK | MOUSE_LBDOWN);
    mouse.leftPresses = 2;
    const std::uint32_t expected[] = {MOUSE_LBCLICKED, MOUSE_LBCLICK | MOUSE_LBDOWN, MOUSE_LBCLICKED, 0};
    std::uint32_t now = 20;
    for (const std::uint32_t flags : expected) {
        input.UpdateMouse(now += 1000);
        EXPECT_EQ(input.MouseFlag(), flags) << "at " << now;
    }

    // Pressed again and still held: the release shows first, then the button stays held.
    mouse.leftPresses = 3;
    input.UpdateMouse(now += 1000);
    ASSERT_EQ(input.MouseFlag(), MOUSE_LBCLICK | MOUSE_LBDOWN);
    mouse.leftPresses = 4;
    mouse.left = true;
    const std::uint32_t held[] = {MOUSE_LBCLICKED, MOUSE_LBCLICK | MOUSE_LBDOWN, MOUSE_LBDOWN};
    for (const std::uint32_t flags : held) {
        input.UpdateMouse(now += 1000);
        EXPECT_EQ(input.MouseFlag(), flags) << "at " << now;
    }
}
