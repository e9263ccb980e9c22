/*
 * Drives the rain and snow effects through a recording device, with a fixed frame step, random
 * seed and eye position, so that drop counts and positions can be checked exactly. The fixture
 * publishes the device, step and camera through engine globals, and each test then creates an
 * effect, activates it and ticks it before reading its state. Rain is checked through its raw
 * vertex buffer, snow through its flake list, and both through the draws and device states that
 * were recorded.
 */
#include "R4Base/camera/__CameraData.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/sky/CR4GERain.h"
#include "R4Base/sky/CR4GESnow.h"
#include "platform/device/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wf::gfx;

namespace {

class WeatherEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The effects find the device through this global, so it must be set before a test creates
        // one.
        EngineDevice = &device;
        FrameTime = 0.125f; // exact in binary, so fade shares come out whole
        R4SeedRand(7);
        CurrentCameraData = __CameraData::Default();
        // With the eye at height 50, a box that failed to follow the camera vertically would fail
        // the height checks.
        CurrentCameraData.vEye = {0, 50, 0};
    }
    void TearDown() override { EngineDevice = nullptr; }

    // Each drop takes two consecutive vertices, so drop i starts at index 2 * i and its tail is at
    // 2 * i + 1.
    const __VertexRain* RainVertices(const CR4GERain& rain) const
    {
        return reinterpret_cast<const __VertexRain*>(rain.Buffer()->Data());
    }

    RecordingDevice device;
};

} // namespace

TEST_F(WeatherEffectTest, RainShowsAGrowingShareWhileFadingInAndAShrinkingOneWhileFadingOut)
{
    CR4GERain rain;
    rain.Create(1.0f / 64, 16, 16, 0.8f, {0, -10, 0}, 10.0f);
    rain.SetActive(true);
    // Density times box volume gives the drops: 16 * 16 * 16 / 64 = 64, with two vertices each.
    ASSERT_EQ(rain.VertexCount(), 2 * 64);
    const __VertexRain* v = RainVertices(rain);
    EXPECT_EQ(v[0].color, 0x00BFBFBFu);
    EXPECT_EQ(v[1].color, 0x80BFBFBFu);
    EXPECT_FLOAT_EQ(v[1].y, v[0].y - 0.8f); // the tail lies along the fall, one drop length on
    for (int i = 0; i < 64; ++i) {
        ASSERT_GE(v[2 * i].x, -8.0f);
        ASSERT_LT(v[2 * i].x, 8.0f);
    }

    EXPECT_EQ(rain.VisibleDrops(), 0);
    for (int i = 0; i < 40; ++i)
        rain.Tick(-1);
    // Tick(-1) advances by FrameTime, so 40 ticks make 5 s.
    EXPECT_EQ(rain.VisibleDrops(), 32); // halfway through the 10 s fade-in
    for (int i = 0; i < 1000; ++i)
        rain.Tick(-1);
    EXPECT_EQ(rain.VisibleDrops(), 64);
    EXPECT_FALSE(rain.IsFinished()); // fully shown, however long
    rain.SetFade(3.0f, false);
    // Twelve ticks are 1.5 s, half of the 3 s fade-out; the next twelve complete it.
    for (int i = 0; i < 12; ++i)
        rain.Tick(-1);
    EXPECT_EQ(rain.VisibleDrops(), 32);
    for (int i = 0; i < 12; ++i)
        rain.Tick(-1);
    EXPECT_TRUE(rain.IsFinished());
    EXPECT_EQ(rain.VisibleDrops(), 0);

    // A box too small for one drop shows nothing but still finishes its fade-out.
    rain.Create(0.001f, 2, 2, 1, {0, -10, 0}, 1.0f);
    rain.SetActive(true);
    // 2 * 2 * 2 * 0.001 is 0.008 of a drop, which truncates to none.
    EXPECT_EQ(rain.VertexCount(), 0);
    rain.SetFade(1.0f, false);
    for (int i = 0; i < 8; ++i)
        rain.Tick(-1);
    EXPECT_TRUE(rain.IsFinished());
}

TEST_F(WeatherEffectTest, DropsThatLeaveTheBoxComeBackInsideItAroundTheEye)
{
    CR4GERain rain;
    // At speed 40 a drop falls 5 units per tick, half the box height, so the 30 frames make every
    // drop wrap many times.
    rain.Create(0.05f, 10, 10, 0.5f, {3, -40, 0}, 0.0f);
    rain.SetActive(true);
    for (int frame = 0; frame < 30; ++frame) {
        rain.Tick(-1);
        const __VertexRain* v = RainVertices(rain);
        for (int i = 0; i < rain.VisibleDrops(); ++i) {
            ASSERT_GE(v[2 * i].y, 45.0f) << frame;
            ASSERT_LE(v[2 * i].y, 55.0f);
            ASSERT_GE(v[2 * i].x, -5.0f);
            ASSERT_LE(v[2 * i].x, 5.0f);
            // The tail offset is the drop length along the normalised velocity, so sideways drift
            // shortens its vertical part slightly, to about 0.499.
            ASSERT_NEAR(v[2 * i + 1].y - v[2 * i].y, -0.5f * 40.0f / std::sqrt(40.0f * 40.0f + 9.0f), 1e-5f);
        }
    }
}

TEST_F(WeatherEffectTest, RainAndSnowDrawAtAPositionAndRestoreTheirStates)
{
    CR4GERain rain;
    rain.Create(0.05f, 10, 10, 0.5f, {0, -10, 0}, 0.0f);
    rain.SetActive(true);
    rain.Tick(-1);
    CR4GESnow snow;
    snow.Create(0.05f, 10, 10, 0.3f, {0, -2, 0}, 0.0f);
    snow.SetActive(true);
    snow.Tick(-1);
    EXPECT_EQ(snow.Texture(), nullptr); // no snow texture in this folder: the flakes draw untextured

    // Values unlike those the effects draw with, so a state left unrestored shows up in the checks
    // after the scene.
    device.SetRenderState(RenderState::CullMode, Cull::CCW);
    device.SetSamplerState(0, SamplerState::AddressU, TexAddress::Mirror);
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    rain.Render({30, 0, -10});
    snow.Render({10, 0, 10});
    device.EndScene();
    ASSERT_EQ(device.Draws().size(), 2u);
    const RecordedDraw& lines = device.Draws()[0];
    EXPECT_EQ(lines.type, PrimitiveType::LineList);
    EXPECT_EQ(lines.primCount, 50u);
    EXPECT_EQ(lines.state.Get(TransformType::World).m[3][0], 30.0f);
    EXPECT_EQ(lines.state.Get(RenderState::Lighting), 0u);
    const RecordedDraw& flakes = device.Draws()[1];
    EXPECT_EQ(flakes.type, PrimitiveType::TriangleList);
    EXPECT_EQ(flakes.primCount, 50u);
    EXPECT_EQ(flakes.state.Get(0, SamplerState::AddressU), TexAddress::Border);
    EXPECT_EQ(flakes.state.Get(0, SamplerState::BorderColor), 0xFFFF0000u);
    EXPECT_EQ(flakes.state.Get(RenderState::CullMode), Cull::None);
    EXPECT_EQ(device.State().Get(RenderState::CullMode), Cull::CCW);
    EXPECT_EQ(device.State().Get(0, SamplerState::AddressU), TexAddress::Mirror);
    EXPECT_EQ(device.State().Get(RenderState::AlphaBlendEnable), 0u);

    // Flakes swirl around their falling positions; a flake put back at the top is an equilateral
    // triangle of the flake size.
    for (int i = 0; i < 100; ++i)
        snow.Tick(-1);
    // At 0.25 units per tick, the 100 ticks cover 25 units, so each flake has passed through the
    // 10-unit box at least twice before its shape is measured.
    const auto& f = snow.Flakes()[0];
    EXPECT_NEAR((f.top - f.left).Length(), 0.3f, 1e-4f);
    EXPECT_NEAR((f.left - f.right).Length(), 0.3f, 1e-4f);
}
