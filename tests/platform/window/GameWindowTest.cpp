/*
 * Checks when a window enters and leaves full screen, and the pixels of the generated window icon.
 * Asking for a full-screen window does not make it full screen at creation; that happens when a
 * display mode is switched successfully, and restoring the mode undoes it.
 */
#include "platform/window/GameWindow.h"
#include "platform/window/WindowIcon.h"

#include <SDL.h>
#include <gtest/gtest.h>

using platform::GameWindow;

namespace {

bool IsFullScreen(const GameWindow& w)
{
    // SDL's desktop full-screen flag contains this bit too, so both kinds of full screen count.
    return (SDL_GetWindowFlags(w.Handle()) & SDL_WINDOW_FULLSCREEN) != 0;
}

} // namespace

TEST(GameWindow, OnlyAFullScreenWindowSwitchesTheDisplayModeAndRestoreLeavesFullScreen)
{
    std::string error;
    auto windowed = GameWindow::Create({"t", 64, 48, true, true}, &error);
    ASSERT_TRUE(windowed) << error;
    EXPECT_FALSE(windowed->SwitchDisplayMode(64, 48, 32));
    EXPECT_FALSE(IsFullScreen(*windowed));
    windowed->RestoreDisplayMode(); // nothing switched: nothing happens
    EXPECT_FALSE(IsFullScreen(*windowed));
    // Destroys the first window before the second is created.
    windowed.reset();

    auto full = GameWindow::Create({"t", 64, 48, false, true}, &error);
    ASSERT_TRUE(full) << error;
    // A mode no display offers is refused without touching the window.
    EXPECT_FALSE(full->SwitchDisplayMode(1 << 20, 1 << 20, 32));
    EXPECT_FALSE(full->DisplayModeSwitched());
    EXPECT_FALSE(IsFullScreen(*full));
    EXPECT_FALSE(full->SwitchDisplayMode(0, 48, 32));

    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    // Whether the switch works depends on the video driver, so a refusal is accepted; either way
    // the window must be out of full screen at the end.
    if (full->SwitchDisplayMode(desktop.w, desktop.h, 32)) {
        EXPECT_TRUE(IsFullScreen(*full));
        full->RestoreDisplayMode();
        EXPECT_FALSE(full->DisplayModeSwitched());
    }
    EXPECT_FALSE(IsFullScreen(*full));
}

TEST(GameWindow, IconIsADiamondOnATransparentGround)
{
    const std::vector<std::uint32_t> icon = platform::MakeWindowIcon();
    constexpr int n = platform::kWindowIconSize;
    ASSERT_EQ(icon.size(), std::size_t(n * n));
    // Row y starts at y * n, and the top byte of each pixel is its alpha.
    auto alpha = [&](int x, int y) { return icon[std::size_t(y) * n + std::size_t(x)] >> 24; };
    for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
        EXPECT_EQ(alpha(x, y), 0u) << x << "," << y;
    EXPECT_EQ(alpha(n / 2, n / 2), 255u);
    EXPECT_EQ(alpha(n / 2, 2), 255u); // near the top point
    EXPECT_GT(alpha(n / 2, 1), 0u);    // the soft edge
    EXPECT_LT(alpha(n / 2, 1), 255u);
    // Compares the colour of the centre with that of row 4 in the same column; the mask removes
    // alpha, so only a real colour difference counts.
    EXPECT_NE(icon[std::size_t(n / 2) * n + n / 2] & 0xFFFFFFu, icon[std::size_t(4) * n + n / 2] & 0xFFFFFFu);
}
