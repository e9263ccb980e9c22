// The glow of upgraded items: the level of an extension id, the strength over time, one glow rectangle
// and the inventory's glow over an icon on the recording device.
#include "client/base/ItemUpgrade.h"
#include "client/items/UpgradeGlow.h"

#include "platform/device/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

using namespace wf::gfx;

// An extension id carries its level in its last two digits, so the higher digits must not change
// the result.
TEST(UpgradeGlow, TheLevelIsTheLastDigitOrTenForAWholeTen)
{
    struct Case {
        std::uint32_t id;
        int level;
    };
    // A last digit other than 0 is the level itself: 117 gives 7. When it is 0, a tens digit other
    // than 0 gives 10, as for 210, and two zeros at the end give 0, as for 900.
    const Case cases[] = {{0, 0},    {1, 1},   {9, 9},   {10, 10}, {20, 10},      {90, 10},
                          {100, 0},  {900, 0}, {117, 7}, {210, 10}, {120050008, 8}, {120050300, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetItemUpgradeLevel(c.id), c.level) << c.id;
}

TEST(UpgradeGlow, OnlyLevelsSevenToTenGlowAndThePulsesPeakAtHalfAPeriod)
{
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(GetUpgradeGlowAlpha(level, 0.4f), 0.0f) << level;
    // Level 7 climbs from 0 at time 0 to 0.45 at 0.8, half of a 1.6 period; level 9 reaches 0.85
    // at 0.55, half of 1.1.
    EXPECT_NEAR(GetUpgradeGlowAlpha(7, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(GetUpgradeGlowAlpha(7, 0.8f), 0.45f, 1e-6f);
    EXPECT_FLOAT_EQ(GetUpgradeGlowAlpha(8, 0.3f), 0.45f);
    EXPECT_NEAR(GetUpgradeGlowAlpha(9, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(GetUpgradeGlowAlpha(9, 0.55f), 0.85f, 1e-6f);
    EXPECT_FLOAT_EQ(GetUpgradeGlowAlpha(10, 7.0f), 1.0f);
    // A level above 10 gives 0; it is not clamped to the strength of level 10.
    EXPECT_EQ(GetUpgradeGlowAlpha(11, 0.8f), 0.0f);
}

TEST(UpgradeGlow, AGlowRectangleIsOneFanOfFourPreTransformedVertices)
{
    RecordingDevice device;
    device.BeginScene();
    // Four floats of position and one 32-bit colour make the stride of 20 bytes checked below.
    device.SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
    FillGlowRect(device, 10, 20, 42, 52, 0xFF102030);
    ASSERT_EQ(device.Draws().size(), 1u);
    const RecordedDraw& d = device.Draws()[0];
    EXPECT_EQ(d.type, PrimitiveType::TriangleFan);
    EXPECT_EQ(d.primCount, 2u);
    EXPECT_EQ(d.stride, 20u);
    // Half a pixel comes off each coordinate, 10 to 9.5 and 52 to 51.5, as Direct3D 9 puts pixel
    // centres on whole numbers. The corners run round from the top left, so the fan's two
    // triangles cover the rectangle.
    const float expected[4][2] = {{9.5f, 19.5f}, {41.5f, 19.5f}, {41.5f, 51.5f}, {9.5f, 51.5f}};
    for (std::uint32_t v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(d.Position(v).x, expected[v][0]);
        EXPECT_FLOAT_EQ(d.Position(v).y, expected[v][1]);
        EXPECT_FLOAT_EQ(d.Position(v).z, 0.000001f);
        EXPECT_FLOAT_EQ(d.Rhw(v), 0.99f);
        EXPECT_EQ(d.Diffuse(v), 0xFF102030u);
    }
    device.EndScene();
}

TEST(UpgradeGlow, TheIconGlowIsAFaintFillAndABrightFrameAddedAndTheStatesComeBack)
{
    RecordingDevice device;
    device.BeginScene();
    // These blend factors and the textured vertex format differ from what the glow draws with, so
    // a state left unrestored shows in the comparison at the end.
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    device.SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
    const DeviceState before = device.CaptureState();

    DrawUpgradeGlow(device, {10, 20, 42, 52}, 0.01f);
    EXPECT_TRUE(device.Draws().empty()) << "too faint to draw";

    DrawUpgradeGlow(device, {10, 20, 42, 52}, 1.0f);
    ASSERT_EQ(device.Draws().size(), 5u);
    EXPECT_EQ(device.Draws()[0].Diffuse(0), GlowColor(0.22f));
    // Each channel of FFE6B4 is scaled and cut down to a whole number: 230 * 0.22 = 50.6 gives 50.
    // Alpha stays 255, since the strength lies in the colour that One/One blending adds.
    EXPECT_EQ(GlowColor(0.22f), (0xFFu << 24) | (56u << 16) | (50u << 8) | 39u);
    EXPECT_EQ(GlowColor(4.0f), 0xFFFFE6B4u) << "the factor is clamped to 1";
    // Top and bottom rows over the whole width, the sides between them.
    const int frames[4][4] = {{10, 20, 42, 22}, {10, 50, 42, 52}, {10, 22, 12, 50}, {40, 22, 42, 50}};
    for (int i = 0; i < 4; ++i) {
        const RecordedDraw& d = device.Draws()[std::size_t(1 + i)];
        EXPECT_EQ(d.Diffuse(0), GlowColor(0.9f));
        EXPECT_FLOAT_EQ(d.Position(0).x, float(frames[i][0]) - 0.5f) << i;
        EXPECT_FLOAT_EQ(d.Position(0).y, float(frames[i][1]) - 0.5f) << i;
        EXPECT_FLOAT_EQ(d.Position(2).x, float(frames[i][2]) - 0.5f) << i;
        EXPECT_FLOAT_EQ(d.Position(2).y, float(frames[i][3]) - 0.5f) << i;
    }
    // The recorded draw keeps the states it was drawn with, so they can be checked after the
    // device has its old ones back.
    const RecordedDraw& fill = device.Draws()[0];
    EXPECT_EQ(fill.state.Get(RenderState::SrcBlend), Blend::One);
    EXPECT_EQ(fill.state.Get(RenderState::DestBlend), Blend::One);
    EXPECT_EQ(fill.state.Get(0, TextureStageState::ColorOp), TexOp::SelectArg1);
    EXPECT_EQ(fill.state.Get(0, TextureStageState::ColorArg1), TexArg::Diffuse);
    EXPECT_EQ(fill.fvf, Fvf::XyzRhw | Fvf::Diffuse);

    const DeviceState after = device.CaptureState();
    EXPECT_EQ(after.renderStates, before.renderStates);
    EXPECT_EQ(after.fvf, before.fvf);
    EXPECT_EQ(after.stages[0].states, before.stages[0].states);
    EXPECT_EQ(after.stages[0].texture, before.stages[0].texture);
    device.EndScene();
}

} // namespace
