// The OpenGL device on a window that shows, on a virtual display of its own: the frames reach the window
// from the presenting thread in the order presented, the right way up, and the back buffer keeps its
// picture from one frame to the next as with a single buffer. Skipped without Xvfb.
#include "platform/device_gl/GlDevice.h"
#include "tests/launcher/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

// Last: the X headers define macros that clash with other headers' names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace wf::gfx;

namespace {

constexpr uint32_t kSize = 64;

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
};

class GlWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "Xvfb is not installed";
        xvfb = std::make_unique<VirtualDisplay>("320x240x24");
        ASSERT_FALSE(xvfb->Number().empty()) << "no virtual display came up";
        setenv("DISPLAY", (":" + xvfb->Number()).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        GlDeviceConfig config;
        config.width = config.height = kSize;
        std::string error;
        dev = GlDevice::Create(config, &error);
        ASSERT_NE(dev, nullptr) << error;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(dev->Window(), &info));
        display = info.info.x11.display;
        window = info.info.x11.window;
        dev->SetRenderState(RenderState::ZEnable, ZBuffer::Off);
        dev->SetRenderState(RenderState::Lighting, 0);
        dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
        dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    }
    void TearDown() override
    {
        dev.reset();
        unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }

    // A solid rectangle of the target.
    void Fill(float l, float t, float r, float b, uint32_t argb)
    {
        const ScreenVertex v[4] = {{l - 0.5f, t - 0.5f, 0, 1, argb}, {r - 0.5f, t - 0.5f, 0, 1, argb},
                                   {r - 0.5f, b - 0.5f, 0, 1, argb}, {l - 0.5f, b - 0.5f, 0, 1, argb}};
        dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
        dev->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, v, sizeof(ScreenVertex));
    }
    template <typename Draw>
    void Frame(Draw draw)
    {
        ASSERT_EQ(dev->BeginScene(), DeviceResult::Ok);
        draw();
        dev->EndScene();
        ASSERT_EQ(dev->Present(), DeviceResult::Ok);
    }
    // What the window shows at (x, y), as 0xRRGGBB.
    uint32_t Shown(int x, int y)
    {
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xDEAD;
        const uint32_t rgb = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return rgb;
    }
    uint32_t ReadBack(uint32_t x, uint32_t y)
    {
        std::vector<uint32_t> pixels;
        return dev->ReadBackBuffer(pixels) ? pixels[size_t(y) * kSize + x] : 0;
    }

    std::unique_ptr<VirtualDisplay> xvfb;
    std::unique_ptr<GlDevice> dev;
    Display* display = nullptr;
    Window window = 0;
};

// Each frame is on the window once shown, with the target's top row at the window's top; the device
// does not make the frame wait for the window: frames go to the presenting thread.
TEST_F(GlWindowTest, EachPresentedFrameReachesTheWindowTheRightWayUp)
{
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        dev->Clear(ClearFlags::Target, colour, 1.0f, 0);
        const uint32_t top = colour ^ 0x00FFFFFFu;
        Frame([&] { Fill(0, 0, kSize, 8, top); });
        dev->WaitShown();
        EXPECT_EQ(Shown(kSize / 2, 2), top & 0xFFFFFF);
        EXPECT_EQ(Shown(kSize / 2, kSize - 2), colour & 0xFFFFFF);
    }
    EXPECT_EQ(dev->FramesShown(), 3u);
}

// The back buffer reads as the frame presented until the next frame draws, and a frame that draws
// without clearing the whole target (or clears a part of it) draws over the frame before, as with one
// buffer, though the frames alternate between two.
TEST_F(GlWindowTest, AFrameThatDoesNotClearDrawsOverTheFrameBefore)
{
    dev->Clear(ClearFlags::Target, 0xFFFF0000, 1.0f, 0);
    Frame([&] { Fill(0, 0, 16, 16, 0xFF00FF00); });
    EXPECT_EQ(ReadBack(4, 4), 0xFF00FF00u);
    EXPECT_EQ(ReadBack(40, 40), 0xFFFF0000u);

    Frame([&] { Fill(48, 48, kSize, kSize, 0xFF0000FF); });
    const wf::gfx::Rect right{32, 0, int32_t(kSize), int32_t(kSize)};
    dev->Clear(ClearFlags::Target, 0xFFFFFF00, 1.0f, 0, &right);
    Frame([] {});
    dev->WaitShown();
    for (auto [x, y, argb] : {std::tuple{4u, 4u, 0xFF00FF00u}, {20u, 40u, 0xFFFF0000u}, {40u, 4u, 0xFFFFFF00u},
                              {60u, 60u, 0xFFFFFF00u}}) {
        EXPECT_EQ(ReadBack(x, y), argb) << x << "," << y;
        EXPECT_EQ(Shown(int(x), int(y)), argb & 0xFFFFFF) << x << "," << y;
    }
    // A frame cleared whole keeps nothing of the one before.
    dev->Clear(ClearFlags::Target, 0xFF808080, 1.0f, 0);
    Frame([] {});
    dev->WaitShown();
    EXPECT_EQ(ReadBack(4, 4), 0xFF808080u);
    EXPECT_EQ(Shown(4, 4), 0x808080u);
}

} // namespace
