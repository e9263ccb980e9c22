// The war banner: its scroll from the right edge at 100 pixels a second with the period of text width
// plus screen width, its end after 60 s, and the outline it is drawn with.
#include "client/procmain/CWarMessage.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/font/CDFont.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/ScopedTextsTable.h"

#include <gtest/gtest.h>

namespace {

class WarMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineDevice = &device;
        CurrentCameraData = __CameraData::Default();
        CurrentCameraData.vp.Width = 400;
        device.BeginScene();
        banner.InitFont();
    }
    void TearDown() override
    {
        EngineDevice = nullptr;
        FrameTime = 0.0f;
    }
    void Advance(float seconds)
    {
        FrameTime = seconds;
        banner.Tick();
    }

    ScopedTextsTable texts{{{2202, "Sans"}}};
    wf::gfx::RecordingDevice device{400, 300};
    CWarMessage banner;
};

} // namespace

TEST_F(WarMessageTest, ScrollsInFromTheRightAndComesBackAfterLeaving)
{
    EXPECT_EQ(banner.X(), 400);
    EXPECT_EQ(banner.Y(), 20);
    EXPECT_EQ(banner.Font()->FaceName(), "Sans");
    // A text wider than the screen still scrolls all the way through before it comes back.
    banner.SetMessage(std::string(120, 'W'), 0xFFFF8000);
    const int width = banner.Font()->GetSize().cx;
    ASSERT_GT(width, 400);
    EXPECT_EQ(banner.TimeLeft(), 60.0f);
    Advance(1.0f);
    EXPECT_EQ(banner.X(), 300);
    Advance(2.0f);
    EXPECT_EQ(banner.X(), 100);
    const float full = float(width + 400) / 100.0f;
    Advance(full - 3.0f + 0.5f);
    EXPECT_NEAR(banner.X(), 350, 1);
}

TEST_F(WarMessageTest, ShowsForSixtySecondsWithAnOutline)
{
    banner.SetMessage("war", 0xFFFF8000);
    device.ClearLog();
    banner.Render();
    ASSERT_EQ(device.Draws().size(), 1u);
    // Four black passes and the text: five copies of the same text, one draw; the black ones one pixel
    // left, right, below and above the last, which is in the text's colour.
    const auto& draw = device.Draws()[0];
    EXPECT_EQ(draw.primCount, 5u * std::uint32_t(banner.Font()->TriangleCount()));
    const std::uint32_t perCopy = draw.VertexCount() / 5;
    ASSERT_GT(perCopy, 0u);
    const auto text = draw.Position(4 * perCopy);
    const struct {
        float dx, dy;
    } offsets[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (std::uint32_t copy = 0; copy < 4; ++copy) {
        for (std::uint32_t v = copy * perCopy; v < (copy + 1) * perCopy; ++v)
            EXPECT_EQ(draw.Diffuse(v), 0xFF000000u) << copy;
        EXPECT_FLOAT_EQ(draw.Position(copy * perCopy).x - text.x, offsets[copy].dx) << copy;
        EXPECT_FLOAT_EQ(draw.Position(copy * perCopy).y - text.y, offsets[copy].dy) << copy;
    }
    for (std::uint32_t v = 4 * perCopy; v < 5 * perCopy; ++v)
        EXPECT_EQ(draw.Diffuse(v), 0xFFFF8000u);
    Advance(59.0f);
    EXPECT_GT(banner.TimeLeft(), 0.0f);
    Advance(2.0f);
    EXPECT_LE(banner.TimeLeft(), 0.0f);
    const int x = banner.X();
    Advance(1.0f);
    EXPECT_EQ(banner.X(), x);
    device.ClearLog();
    banner.Render();
    EXPECT_TRUE(device.Draws().empty());
}

TEST_F(WarMessageTest, LeavingPlayDropsTheText)
{
    banner.SetMessage("war", 0xFFFF8000);
    banner.ReleaseFont();
    device.ClearLog();
    banner.Render();
    EXPECT_TRUE(device.Draws().empty());
    banner.SetMessage("ignored", 0xFFFFFFFF);
    EXPECT_EQ(banner.Font(), nullptr);
    banner.InitFont();
    device.ClearLog();
    banner.Render(); // the time left is still running, but the new font has no text
    EXPECT_EQ(banner.Font()->TriangleCount(), 0);
}
