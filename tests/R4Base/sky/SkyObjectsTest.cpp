#include "R4Base/base/BasePath.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/sky/CR4Cloud.h"
#include "R4Base/sky/CR4ColorChange.h"
#include "R4Base/sky/CR4DeltaChange.h"
#include "R4Base/sky/CR4Moon.h"
#include "R4Base/sky/CR4Sky.h"
#include "R4Base/sky/CR4Star.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/TextureWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {
void RunFor(auto& fade, float seconds, float step = 0.05f)
{
    for (float t = 0; t < seconds - 1e-4f; t += step)
        fade.Tick(step);
}
} // namespace

TEST(SkyFades, ColourFadesMoveEachChannelInStepsOfAtLeastATenthOfASecond)
{
    CR4ColorChange c;
    EXPECT_EQ(c.Current(), 0xFFFFFFFFu);
    // The current value or no length: at once.
    EXPECT_EQ(c.ChangeColor(0xFF102030u, 0.0f), 0xFF102030u);
    EXPECT_FALSE(c.Running());
    c.ChangeColor(0xFF102030u, 5.0f);
    EXPECT_FALSE(c.Running());

    c.ChangeColor(0x00FF0050u, 1.0f);
    c.Tick(0.05f);
    EXPECT_EQ(c.Current(), 0xFF102030u); // less than 0.1 s gathered
    c.Tick(0.06f);                       // 0.11 s: 11 % of the way
    EXPECT_NEAR(c.Progress(), 0.11f, 1e-5f);
    const std::uint32_t mid = c.Current();
    EXPECT_EQ(mid >> 24, 0xFFu - std::uint32_t(255 * 0.11f));         // alpha falls
    EXPECT_EQ((mid >> 16) & 0xFF, 0x10u + std::uint32_t(0xEF * 0.11f)); // red rises
    EXPECT_EQ(mid & 0xFF, 0x30u + std::uint32_t(0x20 * 0.11f));
    RunFor(c, 1.0f);
    EXPECT_EQ(c.Current(), 0x00FF0050u);
    EXPECT_FALSE(c.Running());

    // A fade shorter than a step still takes one step; progress 1 ends a fade at once.
    c.ChangeColor(0xFF000000u, 0.01f);
    c.Tick(0.05f);
    EXPECT_TRUE(c.Running());
    c.Tick(0.06f);
    EXPECT_EQ(c.Current(), 0xFF000000u);
    c.ChangeColor(0xFFFFFFFFu, 100.0f);
    c.SetProgress(1.5f); // outside 0..1: nothing
    EXPECT_TRUE(c.Running());
    c.SetProgress(1.0f);
    EXPECT_EQ(c.Current(), 0xFFFFFFFFu);
    EXPECT_FALSE(c.Running());

    CR4DeltaChange d;
    d.ChangeDelta(2.0f, 4.0f);
    d.SetProgress(0.5f);
    d.Tick(0.01f);
    EXPECT_FLOAT_EQ(d.Current(), 1.0f);
}

TEST(SkyObjects, MoonPhasesWalkTheAtlasAndWrapBothWays)
{
    CR4Moon moon;
    const struct {
        int n, phase;
        float left, top;
    } cases[] = {{0, 0, 0, 0}, {7, 7, 1.0f / 6, 0.25f}, {23, 23, 5.0f / 6, 0.75f}, {24, 0, 0, 0}, {-1, 23, 5.0f / 6, 0.75f},
                 {-25, 23, 5.0f / 6, 0.75f}};
    for (const auto& c : cases) {
        moon.SetPhase(c.n);
        EXPECT_EQ(moon.Phase(), c.phase) << c.n;
        EXPECT_FLOAT_EQ(moon.Quad()[0].u, c.left);
        EXPECT_FLOAT_EQ(moon.Quad()[0].v, c.top);
        EXPECT_FLOAT_EQ(moon.Quad()[2].u, c.left + 1.0f / 6);
        EXPECT_FLOAT_EQ(moon.Quad()[2].v, c.top + 0.25f);
    }
}

TEST(SkyObjects, StarsStepOneAtATimeToExactlyTheirTarget)
{
    CR4Star::ResetClock();
    CR4Star stars;
    stars.Place();
    EXPECT_EQ(stars.Points()[0].color >> 24, 255u);
    EXPECT_EQ(stars.Points()[199].color >> 24, 255u - std::uint32_t(199 * 0.635f));
    for (const auto& p : stars.Points())
        ASSERT_GE(p.x * p.x + p.y * p.y + p.z * p.z, 4.0f);
    stars.SetCount(50);
    stars.StepToward(40, 0.5f);
    stars.Tick(0.4f);
    EXPECT_EQ(stars.VisibleCount(), 50);
    stars.Tick(0.7f); // 1.1 s: two stars
    EXPECT_EQ(stars.VisibleCount(), 48);
    stars.Tick(100.0f);
    EXPECT_EQ(stars.VisibleCount(), 40);
    EXPECT_EQ(stars.SecondsPerStar(), 0.0f);
}

TEST(SkyObjects, SkyBandTakesTheFogColourAndKeepsItsFadingTop)
{
    CR4Sky sky;
    sky.SetBandFromFog();
    EXPECT_EQ(sky.SkyColor().Current(), CR4Sky::DefaultSkyColor);
    EXPECT_EQ(sky.Band()[0].color, CR4Sky::DefaultFogColor & 0x00FFFFFFu);
    EXPECT_EQ(sky.Band()[1].color, CR4Sky::DefaultFogColor);
    sky.FogColor().ChangeColor(0xFF112233u, 0.0f);
    sky.Tick(0.02f);
    EXPECT_EQ(sky.Band()[3].color, 0x00112233u);
    EXPECT_EQ(sky.Band()[6].color, 0xFF112233u);
}

TEST(SkyObjects, CloudTexturesCrossFadeOneAtATime)
{
    CR4Cloud::ResetClock();
    CR4Cloud cloud;
    EXPECT_EQ(cloud.Layer1(), 0);
    EXPECT_EQ(cloud.Layer2(), 1);
    // Both already shown, in either layer: nothing changes.
    cloud.SetTextures(1, 0, 10.0f);
    EXPECT_EQ(cloud.Incoming(), -1);
    // Indices outside 0..5 are ignored.
    cloud.SetTextures(7, 2, 10.0f);
    cloud.SetTextures(2, -3, 10.0f);
    EXPECT_EQ(cloud.Incoming(), -1);
    EXPECT_EQ(cloud.Layer2(), 1);
    // With 0 seconds the change is made at once.
    cloud.SetTextures(2, 3, 0.0f);
    EXPECT_EQ((std::pair{cloud.Layer1(), cloud.Layer2()}), (std::pair{2, 3}));
    // One new texture: the shown one goes to layer 1 and the new one fades in over layer 2.
    cloud.SetTextures(4, 3, 2.0f);
    EXPECT_EQ(cloud.Layer1(), 3);
    EXPECT_EQ(cloud.Layer2(), 2);
    EXPECT_EQ(cloud.Incoming(), 4);
    for (int i = 0; i < 25; ++i)
        cloud.Tick(0.1f);
    EXPECT_EQ(cloud.Incoming(), -1);
    EXPECT_EQ(cloud.Layer2(), 4);
    EXPECT_EQ(cloud.Fade().Current(), 0xFFFFFFFFu);

    // Two new textures: each over half the time, the first handed to layer 1 when the second starts,
    // with the texture coordinate sets swapped so each keeps its own.
    cloud.SetTextures(0, 5, 4.0f);
    EXPECT_EQ(cloud.Incoming(), 0);
    EXPECT_EQ(cloud.Queued(), 5);
    EXPECT_FLOAT_EQ(cloud.FadeLeft(), 2.0f);
    const float tu1 = cloud.Vertices()[0].tu1, tu2 = cloud.Vertices()[0].tu2;
    cloud.Tick(2.01f);
    EXPECT_EQ(cloud.Layer1(), 0);
    EXPECT_EQ(cloud.Layer2(), 3);
    EXPECT_EQ(cloud.Incoming(), 5);
    EXPECT_NEAR(cloud.Vertices()[0].tu1, tu2 + 0.015f * 2.01f, 1e-4f);
    EXPECT_NEAR(cloud.Vertices()[0].tu2, tu1 + 0.005f * 2.01f, 1e-4f);
    cloud.Tick(2.01f);
    EXPECT_EQ(cloud.Layer2(), 5);
    EXPECT_EQ(cloud.Incoming(), -1);
}

TEST(SkyObjects, ACloudCrossFadeDrawsTheSecondLayerWithTheFadeAndThenTheIncomingTextureWithTheRest)
{
    using namespace wf::gfx;
    // The recording device and a data folder with six cloud textures, put back when the test ends.
    struct Scene {
        Scene()
        {
            EngineDevice = &device;
            SetBasePath(dir.Path().string());
        }
        ~Scene()
        {
            CR4Mng<CR4Texture>::Instance().DeleteAll();
            BasePath = savedBase;
            EngineDevice = nullptr;
        }
        RecordingDevice device;
        TempDir dir;
        std::string savedBase = BasePath;
    } scene;
    RecordingDevice& device = scene.device;
    std::array<std::string, CR4Cloud::Textures> names;
    for (int i = 0; i < CR4Cloud::Textures; ++i) {
        names[std::size_t(i)] = "cloud" + std::to_string(i) + ".dxt";
        ASSERT_TRUE(fixtures::SaveTexture(fixtures::MakeTexture(4, 4, 21, false, std::uint8_t(i + 1)),
                                          scene.dir / names[std::size_t(i)]));
    }
    CR4Cloud::ResetClock();
    CR4Cloud cloud;
    cloud.SetTextureNames(names);
    const std::uint32_t c1 = 0xFF102030u;
    cloud.Color1().ChangeColor(c1, 0.0f);
    // The texture a draw was made with, as an index of the six.
    const auto textureOf = [&](const RecordedDraw& d) {
        for (int i = 0; i < CR4Cloud::Textures; ++i)
            if (const CR4Texture* t = CR4Mng<CR4Texture>::Instance().Find(names[std::size_t(i)]))
                if (d.state.stages[0].texture == t->Texture())
                    return i;
        return -1;
    };
    // The dome's top takes the colour, its outer ring the colour's red, green and blue with alpha 0.
    const auto expectColours = [](const RecordedDraw& d, std::uint32_t colour, const char* what) {
        ASSERT_EQ(d.VertexCount(), 30u) << what;
        for (std::uint32_t v = 0; v < d.VertexCount(); ++v)
            EXPECT_EQ(d.Diffuse(v), d.Position(v).y > 5.0f ? colour : colour & 0x00FFFFFFu) << what << " " << v;
    };
    const auto render = [&] {
        device.ClearLog();
        device.BeginScene();
        cloud.Render();
        device.EndScene();
        return device.Draws();
    };

    cloud.SetTextures(1, 4, 2.0f); // texture 1 moves to layer 1, texture 0 to layer 2, 4 fades in
    for (int i = 0; i < 10; ++i)
        cloud.Tick(0.1f);
    const std::uint32_t fade = cloud.Fade().Current() >> 24;
    ASSERT_GT(fade, 0x40u);
    ASSERT_LT(fade, 0xC0u);

    // A second layer above the fade takes the fade's alpha; one below it keeps its own.
    for (const std::uint32_t c2 : {0xFF4080C0u, 0x204080C0u}) {
        cloud.Color2().ChangeColor(c2, 0.0f);
        const std::uint32_t alpha = c2 > cloud.Fade().Current() ? fade : c2 >> 24;
        const std::vector<RecordedDraw> draws = render();
        ASSERT_EQ(draws.size(), 3u);
        EXPECT_EQ(textureOf(draws[0]), 1);
        EXPECT_EQ(draws[0].state.Get(0, TextureStageState::TexCoordIndex), 0u);
        expectColours(draws[0], c1, "layer 1");
        EXPECT_EQ(textureOf(draws[1]), 0);
        EXPECT_EQ(draws[1].state.Get(0, TextureStageState::TexCoordIndex), 1u);
        expectColours(draws[1], (c2 & 0x00FFFFFFu) | alpha << 24, "layer 2");
        EXPECT_EQ(textureOf(draws[2]), 4);
        EXPECT_EQ(draws[2].state.Get(0, TextureStageState::TexCoordIndex), 1u);
        expectColours(draws[2], (c2 & 0x00FFFFFFu) | (255u - alpha) << 24, "incoming");
        for (const RecordedDraw& d : draws) {
            EXPECT_EQ(d.state.Get(0, TextureStageState::ColorOp), TexOp::Modulate);
            EXPECT_EQ(d.state.Get(0, TextureStageState::AlphaOp), TexOp::Modulate);
        }
        EXPECT_EQ(device.State().Get(0, TextureStageState::TexCoordIndex), 0u);
    }

    // Once faded in, the texture is the second layer, drawn once in the layer's own colour.
    for (int i = 0; i < 12; ++i)
        cloud.Tick(0.1f);
    ASSERT_EQ(cloud.Incoming(), -1);
    cloud.Color2().ChangeColor(0xFF4080C0u, 0.0f);
    const std::vector<RecordedDraw> draws = render();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(textureOf(draws[1]), 4);
    expectColours(draws[1], 0xFF4080C0u, "faded in");
}
