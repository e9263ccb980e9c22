/*
 * Checks the pixels of the generated cursor images, and then that a cursor number and the shown
 * state can be set and read back. The images are plain ARGB arrays that need no window, whereas
 * the second test creates a window before it touches the cursors.
 */
#include "platform/window/CursorImages.h"
#include "platform/window/GameWindow.h"
#include "platform/window/SystemCursors.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

TEST(CursorImages, SevenDistinctImagesWithAnOpaqueHotSpot)
{
    std::set<std::vector<std::uint32_t>> distinct;
    for (int i = 0; i < kCursorImageCount; ++i) {
        CursorImage img = MakeCursorImage(i);
        ASSERT_EQ(img.argb.size(), std::size_t(CursorImage::kSize * CursorImage::kSize));
        // Pixels are stored row by row with alpha in the top byte, so the shift by 24 leaves only
        // the opacity.
        const std::uint32_t hot = img.argb[std::size_t(img.hotY * CursorImage::kSize + img.hotX)];
        EXPECT_EQ(hot >> 24, 0xFFu) << "image " << i;
        int opaque = 0;
        for (std::uint32_t p : img.argb)
            opaque += (p >> 24) != 0;
        EXPECT_GT(opaque, 30) << "image " << i;
        distinct.insert(img.argb);
    }
    // The set merges equal pixel arrays, so two identical images would make it smaller than the
    // count.
    EXPECT_EQ(distinct.size(), std::size_t(kCursorImageCount));
    EXPECT_TRUE(MakeCursorImage(7).argb.empty());
    EXPECT_TRUE(MakeCursorImage(-1).argb.empty());
}

TEST(CursorImages, SystemCursorsSwitchAndHide)
{
    std::string error;
    auto window = GameWindow::Create({"cursor", 32, 32, true, true}, &error);
    ASSERT_TRUE(window) << error;
    SystemCursors cursors;
    cursors.Set(3);
    EXPECT_EQ(cursors.Current(), 3);
    // A number outside the image range is still kept and reported as the current one.
    cursors.Set(255);
    EXPECT_EQ(cursors.Current(), 255);
    SystemCursors::Show(false);
    EXPECT_FALSE(SystemCursors::IsShown());
    SystemCursors::Show(true);
    EXPECT_TRUE(SystemCursors::IsShown());
}
