/*
 * Runs CR4Eng on a recording adapter and device in place of real graphics hardware, through
 * start-up, failed starts, recovery of a lost device, frame timing and clearing. SetAdapter has to
 * come before Init, and a test steers the next Init by changing the adapter's lists and switches.
 * The engine publishes its results in globals such as EngineDevice, EnginePresentParams and
 * FrameTime, so the checks read those. Clock and waiting are replaced by callbacks, which keeps
 * the tests from depending on real time.
 */
#include "R4Base/eng/CR4Eng.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "platform/base/MessageBox.h"
#include "platform/device/RecordingAdapter.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace wf::gfx;

namespace {

class EngTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list of message boxes is shared by the process, so boxes of an earlier test must not
        // be taken for this one's.
        platform::ClearHeadlessMessageBoxes();
        auto a = std::make_unique<RecordingAdapter>();
        // The engine takes ownership in the next step; this plain pointer is kept so that tests
        // can still change the adapter and read what it recorded.
        adapter = a.get();
        eng.SetAdapter(std::move(a));
    }
    // The cast is unchecked and relies on the recording adapter having made the device. After a
    // failed Init the global is null, and so is the result.
    RecordingDevice* Device() { return static_cast<RecordingDevice*>(EngineDevice); }

    CR4Eng eng;
    RecordingAdapter* adapter = nullptr;
};

TEST_F(EngTest, InitOpensTheDeviceWithTheEngineDefaults)
{
    ASSERT_TRUE(eng.Init(true, nullptr, 0, 0, 32));
    ASSERT_NE(EngineDevice, nullptr);
    // Windowed with size 0: the desktop's size and format.
    EXPECT_EQ(EnginePresentParams.width, 1280u);
    EXPECT_EQ(EnginePresentParams.height, 1024u);
    EXPECT_EQ(EnginePresentParams.backBufferFormat, Format::X8R8G8B8);
    EXPECT_EQ(EnginePresentParams.depthStencilFormat, Format::D24S8);
    EXPECT_EQ(eng.DisplayModes().size(), 3u);
    EXPECT_EQ(eng.DisplayModeIndex(), 0);
    EXPECT_EQ(EngineTextureSupport, 0x1Fu | TEX_SUPPORT_MIPMAP);

    const RenderDevice& d = *EngineDevice;
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaFunc), Cmp::Greater);
    EXPECT_EQ(d.GetRenderState(RenderState::CullMode), Cull::CCW);
    EXPECT_EQ(d.GetSamplerState(7, SamplerState::MipFilter), TexFilter::Linear);
    // Sampler states are integers, and this one holds the bit pattern of a float, so the bits have
    // to be reinterpreted, not converted.
    EXPECT_FLOAT_EQ(BitsFloat(d.GetSamplerState(3, SamplerState::MipMapLodBias)), -1.0f);
    EXPECT_FLOAT_EQ(d.GetLight(5).range, 40000.0f);
    // The light has its values set but stays off until something enables it.
    EXPECT_FALSE(d.GetLightEnable(5));
    // This is what a near plane of 0.1 and a far plane of 256 give: 0.1 * 256 / 255.9 = 0.1000391,
    // with the sign turned.
    EXPECT_FLOAT_EQ(d.GetTransform(TransformType::Projection).m[3][2], -0.1000391f);
    EXPECT_FLOAT_EQ(d.GetTransform(TransformType::Projection).m[0][0],
                    1.0f / (0.41421356f * 1024.0f / 1280.0f));
    EXPECT_EQ(CurrentCameraData.vp.Width, 1280u);
    EXPECT_EQ(CurrentCameraData.vp.Height, 1024u);
    // The view looks from (5, 5, -10) at the origin: the origin lands on the view axis.
    const Matrix4& v = d.GetTransform(TransformType::View);
    // The last row of the view matrix is the place where the origin ends up, so x and y of zero
    // put it straight ahead of the eye.
    EXPECT_NEAR(v.m[3][0], 0.0f, 1e-5f);
    EXPECT_NEAR(v.m[3][1], 0.0f, 1e-5f);
}

TEST_F(EngTest, FullScreenFormatsAndDepthFallback)
{
    struct Case {
        int depth;
        Format backBuffer;
        Format depthStencil;
        // The entry found among the display modes, or -1 for no match, which does not make Init
        // fail.
        int modeIndex;
    } cases[] = {
        {16, Format::R5G6B5, Format::D24S8, 2},
        {24, Format::R8G8B8, Format::D16, -1}, // no 24-bit mode: the full-screen default stays
        {15, Format::Unknown, Format::D16, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        ASSERT_TRUE(eng.Init(false, nullptr, 800, 600, c.depth));
        EXPECT_EQ(adapter->lastParams.backBufferFormat, c.backBuffer);
        EXPECT_EQ(adapter->lastParams.depthStencilFormat, c.depthStencil);
        EXPECT_EQ(eng.DisplayModeIndex(), c.modeIndex);
        // Gives up the device before the next case. The adapter stays, so Init can run again
        // without another SetAdapter.
        eng.Release();
    }
    adapter->SetDesktop({1024, 768, 60, Format::R8G8B8}); // windowed without a matching mode: no depth
    // The 32 passed here does not choose the format of a windowed device; the desktop's does, and
    // no listed mode has it.
    ASSERT_TRUE(eng.Init(true, nullptr, 640, 480, 32));
    EXPECT_EQ(adapter->lastParams.depthStencilFormat, Format::Unknown);
    EXPECT_EQ(adapter->lastParams.width, 640u);
}

TEST_F(EngTest, InitFailuresAreLoggedAndReleaseTheEngine)
{
    {
        LogCapture log;
        adapter->failHardware = true;
        // Failing hardware processing is logged but not fatal: the second attempt, recorded as
        // false, uses software and succeeds.
        ASSERT_TRUE(eng.Init(true, nullptr, 640, 480, 32));
        EXPECT_TRUE(log.Has("CREng::Init - Not supported HardWare TnL"));
        EXPECT_EQ(adapter->attempts, (std::vector<bool>{true, false}));
    }
    {
        LogCapture log;
        // failHardware is still set from the block above, so now both attempts fail and no device
        // is left to fall back on.
        adapter->failSoftware = true;
        EXPECT_FALSE(eng.Init(true, nullptr, 640, 480, 32));
        EXPECT_TRUE(log.Has("Can't create D3D Device - please, check DirectX or display card driver"));
        EXPECT_TRUE(log.Has("CreateDevice() error code: 8876086C"));
        EXPECT_EQ(EngineDevice, nullptr);
        ASSERT_FALSE(platform::HeadlessMessageBoxes().empty());
        EXPECT_EQ(platform::HeadlessMessageBoxes().back().title, "initialization");
    }
    {
        LogCapture log;
        adapter->failHardware = adapter->failSoftware = false;
        adapter->caps.maxTextureWidth = 255;
        EXPECT_FALSE(eng.Init(true, nullptr, 640, 480, 32));
        EXPECT_TRUE(log.Has("Can't support this graphic card : Texture size is too small"));
        EXPECT_EQ(platform::HeadlessMessageBoxes().back().title, "Initialization error");
        // A refused start leaves nothing half open: no device, and the mode index back at -1.
        EXPECT_EQ(EngineDevice, nullptr);
        EXPECT_EQ(eng.DisplayModeIndex(), -1);
    }
    {
        LogCapture log;
        // The texture limit is still 255, yet the log names the display mode, so the modes are
        // looked at first.
        adapter->modes.clear();
        EXPECT_FALSE(eng.Init(true, nullptr, 640, 480, 32));
        EXPECT_TRUE(log.Has("Can't create D3D - Invalid display mode property."));
    }
}

TEST_F(EngTest, PresentRecoversALostDeviceAndRestoresDefaults)
{
    ASSERT_TRUE(eng.Init(true, nullptr, 640, 480, 32));
    int pumps = 0, waited = 0;
    // Counting the pumps and adding up the waits lets the recovery run without real delay.
    eng.SetRecoveryHooks([&] { ++pumps; }, [&](int ms) { waited += ms; });
    // Moved away from the default Greater, so the last check can tell a restored state from one
    // that was never touched.
    EngineDevice->SetRenderState(RenderState::AlphaFunc, Cmp::Always);
    // Lost for two checks, then one failed reset.
    Device()->SimulateLostDevice(2, 1);
    LogCapture log;
    // Lost checks and failed resets are retried within this one call, which comes back after the
    // reset has worked.
    eng.Present();
    EXPECT_TRUE(log.Has("Device Present ErrCode(88760868)"));
    EXPECT_TRUE(log.Has("Device reset failed - ErrCode(8876086C)"));
    EXPECT_TRUE(log.Has("Device reset succeeded"));
    EXPECT_EQ(pumps, 3); // two lost checks and the failed reset
    // Three rounds of 2000 ms, one for each pump.
    EXPECT_EQ(waited, 6000);
    EXPECT_EQ(Device()->PresentCount(), 1u);
    EXPECT_EQ(EngineDevice->GetRenderState(RenderState::AlphaFunc), Cmp::Greater);
}

TEST_F(EngTest, FrameTimeIsClamped)
{
    double now = 100.0;
    eng.SetFrameClock([&] { return now; });
    // Frame times are held between 0.0001 and 0.033333 seconds: 0.02 passes, 2.0 is cut and
    // 0.00005 is raised. The first call has no earlier reading to measure from and gives the upper
    // limit.
    struct Step {
        double advance;
        float frame;
    } steps[] = {{0.0, 0.033333f}, {0.02, 0.02f}, {2.0, 0.033333f}, {0.00005, 0.0001f}, {1.0, 0.033333f}};
    for (const Step& s : steps) {
        now += s.advance;
        eng.MeasureFrame();
        EXPECT_NEAR(FrameTime, s.frame, 1e-6f) << s.advance;
        // The rate comes from the clamped time, so even a pause of 2 seconds reads as about 30
        // frames a second.
        EXPECT_NEAR(FramesPerSecond, 1.0f / s.frame, 0.01f);
    }
}

TEST_F(EngTest, ClearCoversTheClientRectangleWhenWindowed)
{
    ASSERT_TRUE(eng.Init(true, nullptr, 640, 480, 32));
    eng.Clear(0xFF112233);
    ASSERT_EQ(Device()->Clears().size(), 1u);
    const RecordedClear& c = Device()->Clears()[0];
    EXPECT_EQ(c.flags, ClearFlags::Target | ClearFlags::ZBuffer);
    EXPECT_EQ(c.color, 0xFF112233u);
    EXPECT_FLOAT_EQ(c.z, 1.0f);
    EXPECT_TRUE(c.hasRect);
    EXPECT_EQ(c.rect.right, 640);
}

} // namespace
