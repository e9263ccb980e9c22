// A few pixel checks of the toolkit on the OpenGL device with the real engine fonts.
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/EngineUIResources.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/UIRenderStates.h"
#include "platform/device_gl/GlDevice.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested in its own block because a compiler without __has_feature could not
// parse the call, even behind a defined() check in the same condition. Compilers that announce the
// sanitizer by a macro are handled below.
#define WF_HAS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WF_HAS_ASAN 1
#endif
#ifdef WF_HAS_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace wf::gfx;

constexpr uint32_t kSize = 64;
constexpr uint32_t kClear = 0xFF000000;

// SetUp leaves a scene open for the test to draw in. The first call of Pixel closes it and reads
// the picture back, so all drawing has to come before that call.
class RealDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef WF_HAS_ASAN
        // The software OpenGL driver keeps allocations it never frees and is unloaded before the leak
        // check runs; what it allocates on this thread is not ours to report.
        __lsan_disable();
#endif
        std::string error;
        GlDeviceConfig cfg;
        cfg.width = kSize;
        cfg.height = kSize;
        cfg.hidden = true;
        dev = GlDevice::Create(cfg, &error);
        ASSERT_NE(dev, nullptr) << "no OpenGL device: " << error;
        // The global borrows the device and does not own it; dev keeps it alive until TearDown.
        EngineDevice = dev.get();
        InstallEngineUIResources();
        dev->SetViewport({0, 0, kSize, kSize});
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
        ASSERT_EQ(dev->BeginScene(), DeviceResult::Ok);
        dev->SetRenderState(RenderState::Lighting, 0);
    }
    void TearDown() override
    {
        // The font factory, texture source and global pointer are cleared while the device still
        // exists, so none of them is left referring to a destroyed one.
        SetUIFontFactory({});
        SetUITextureSource(nullptr);
        EngineDevice = nullptr;
        dev.reset();
#ifdef WF_HAS_ASAN
        __lsan_enable();
#endif
    }
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        if (pixels.empty()) {
            dev->EndScene();
            EXPECT_TRUE(dev->ReadBackBuffer(pixels));
        }
        // Rows are stored one after another from the top, so pixel (13, 10) is entry 10 * 64 + 13
        // = 653. The alpha byte is forced to FF so that comparisons depend on the colour alone.
        return pixels[std::size_t(y) * kSize + x] | 0xFF000000;
    }
    std::unique_ptr<GlDevice> dev;
    std::vector<uint32_t> pixels;
};

TEST_F(RealDeviceTest, SolidRectangleCoversExactlyItsPixels)
{
    SaveUIRenderStates();
    // Right and bottom edges are exclusive: x runs from 4 to 13 and y from 6 to 10, so columns 14
    // and rows 11 must keep the clear colour.
    FillRectSolid(4, 6, 10, 5, 0xFFFF0000);
    DrawRectOutline(30, 30, 8, 8, 0xFF00FF00);
    RestoreUIRenderStates();
    EXPECT_EQ(Pixel(4, 6), 0xFFFF0000u);
    EXPECT_EQ(Pixel(13, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(14, 10), kClear);
    EXPECT_EQ(Pixel(4, 11), kClear);
    EXPECT_EQ(Pixel(30, 30), 0xFF00FF00u);
    EXPECT_EQ(Pixel(37, 37), 0xFF00FF00u);
    // The outline covers 30 to 37 on both axes and leaves its inside untouched.
    EXPECT_EQ(Pixel(33, 33), kClear);
}

TEST_F(RealDeviceTest, StringDrawsItsTextInsideItsRegion)
{
    CR4UIString str;
    str.Init(nullptr);
    str.SetFont("Arial", 16, true, false);
    str.SetStyle(UISTYLE_STRING_SINGLELINE);
    str.SetRect({2, 2, 60, 30});
    str.SetColor(0xFFFFFFFF);
    str.SetString("WW");
    int w = 0, h = 0;
    ASSERT_TRUE(str.Font()->GetTextExtent("WW", w, h));
    EXPECT_GT(w, 10);
    EXPECT_GT(h, 8);
    SaveUIRenderStates();
    str.Render();
    RestoreUIRenderStates();
    // Every pixel that differs from the clear colour is counted as inside or outside the measured
    // text box, which starts at the string's corner (2, 2). Text drawn one pixel off to the left
    // would show up in outside.
    int lit = 0, outside = 0;
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            if (Pixel(x, y) != kClear)
                (x >= 2 && x < 2u + unsigned(w) && y >= 2 && y < 2u + unsigned(h) ? lit : outside)++;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(RealDeviceTest, RealFontCutsAStringToItsWidth)
{
    CR4UIString str;
    str.Init(nullptr);
    str.SetFont("Arial", 12, false, false);
    str.SetStyle(UISTYLE_STRING_SINGLELINE);
    str.SetRect({0, 0, 30, 20});
    str.SetString("abcdefghijklmnopqrstuvwxyz");
    const std::string shown = str.ShownText();
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 26u);
    int w = 0, h = 0;
    str.Font()->GetTextExtent(shown, w, h);
    EXPECT_LE(w, 30);
    // One letter more must no longer fit in 30 pixels. Together with the check above this shows
    // that the cut is the longest that fits, not just a short enough one.
    str.Font()->GetTextExtent(std::string("abcdefghijklmnopqrstuvwxyz").substr(0, shown.size() + 1), w, h);
    EXPECT_GT(w, 30);
    // No pixel is read in this test, so the scene opened by SetUp is closed here.
    dev->EndScene();
}

} // namespace
