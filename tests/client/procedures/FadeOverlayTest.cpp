/*
 * Draws the fade once on a recording device whose blending, lighting and texture states start out
 * opposite to what the fade needs, then checks the recorded draw and, after it, that the device
 * holds the caller's states again.
 */
#include "client/procedures/FadeOverlay.h"

#include "platform/device/RecordingDevice.h"

#include <gtest/gtest.h>

using namespace wf::gfx;

TEST(FadeOverlay, CoversTheViewPortInBlackAndPutsStatesAndLightsBack)
{
    RecordingDevice d(640, 480);
    // An origin away from zero shows that the quad follows the view port: its far corner must be
    // 10 + 300 = 310 and 20 + 200 = 220, not 300 and 200.
    d.SetViewport({10, 20, 300, 200});
    d.LightEnable(2, true);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0);
    d.SetRenderState(RenderState::Lighting, 1);
    d.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    const uint32_t fvf = Fvf::Xyz | Fvf::Normal;
    d.SetFVF(fvf);
    d.BeginScene();
    DrawFadeOverlay(d, 0x7F);
    d.EndScene();

    ASSERT_EQ(d.Draws().size(), 1u);
    const RecordedDraw& fade = d.Draws().front();
    ASSERT_EQ(fade.VertexCount(), 4u);
    // The argument becomes the alpha byte over black: 0x7F shifted up by 24 bits is 0x7F000000.
    EXPECT_EQ(fade.Diffuse(0), 0x7F000000u);
    EXPECT_EQ(fade.Diffuse(3), 0x7F000000u);
    EXPECT_FLOAT_EQ(fade.Position(0).x, 10.0f);
    EXPECT_FLOAT_EQ(fade.Position(0).y, 20.0f);
    EXPECT_FLOAT_EQ(fade.Position(3).x, 310.0f);
    EXPECT_FLOAT_EQ(fade.Position(3).y, 220.0f);
    EXPECT_EQ(fade.state.Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(fade.state.Get(RenderState::Lighting), 0u);
    EXPECT_FALSE(fade.state.lightEnabled[2]);
    EXPECT_EQ(fade.state.Get(0, TextureStageState::ColorOp), uint32_t(TexOp::SelectArg1));

    EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(d.GetRenderState(RenderState::Lighting), 1u);
    EXPECT_EQ(d.GetTextureStageState(0, TextureStageState::ColorOp), uint32_t(TexOp::Modulate));
    EXPECT_EQ(d.GetFVF(), fvf);
    EXPECT_TRUE(d.GetLightEnable(2));
    EXPECT_TRUE(d.Misuses().empty());
}
