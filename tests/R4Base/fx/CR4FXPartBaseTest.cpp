/*
 * Checks what each effect part shares whatever its kind: reading its header from a bundle file and
 * running its timeline of fade-in, life and fade-out. A billboard stands in as the concrete part,
 * and LoadOne writes a one-slot bundle, loads it and returns that part. Timeline tests set the
 * global FrameTime, start the part directly or through its bundle, and compare age and state after
 * a counted number of ticks. A part goes from waiting to running to stopping and back to idle with
 * its age at zero.
 */
#include "R4Base/fx/CR4FXPartBase.h"

#include "R4Base/fx/CR4FXPartBillBoard.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fixtures;

namespace {

// Loads a bundle of one billboard with this header and gives its part.
CR4FXPartBase* LoadOne(FxScene& scene, CR4FXBundle& bundle, const FxPartHeaderDesc& header)
{
    FxBillboardDesc b;
    b.header = header;
    FxBundleDesc desc;
    desc.slots = {Slot(b)};
    // A refused file gives null, which the texture count test relies on. Otherwise the part
    // belongs to the bundle, so the pointer is good only while the bundle lives.
    if (!bundle.LoadFromFile(scene.PutBundle("part.fxb", desc)))
        return nullptr;
    return bundle.Part(0);
}

// A case gives both the flag word and the alpha field, so that reading the wrong one for the
// version shows up: {2, 0, 1} sets alpha to 1 and still expects blending off.
struct HeaderCase {
    std::uint8_t headerVersion;
    std::uint32_t flags;  // the render flag word (versions 2 and later)
    std::int32_t alpha;   // the alpha field (versions 0 and 1)
    bool alphaBlend, zTest, zWrite;
    std::uint32_t lighting, cull;
};

class PartHeaderVersions : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PartHeaderVersions, RenderSwitchesComeFromTheVersionsRenderBlock)
{
    const HeaderCase c = GetParam();
    FxScene scene;
    FxPartHeaderDesc h;
    h.headerVersion = c.headerVersion;
    h.renderFlags = c.flags;
    h.alphaBlend = c.alpha;
    h.life = 1.0f;
    h.fadeIn = 0.25f;
    h.fadeOut = 0.5f;
    h.srcBlend = 5;
    h.destBlend = 6;
    CR4FXBundle bundle;
    const CR4FXPartBase* part = LoadOne(scene, bundle, h);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->AlphaBlend(), c.alphaBlend);
    EXPECT_EQ(part->ZTest(), c.zTest ? 1u : 0u);
    EXPECT_EQ(part->ZWrite(), c.zWrite ? 1u : 0u);
    EXPECT_EQ(part->Lighting(), c.lighting);
    EXPECT_EQ(part->CullMode(), c.cull);
    // The fades and blend factors are expected to be the same for every version; the switches
    // above are what the version changes.
    EXPECT_FLOAT_EQ(part->FadeIn(), 0.25f);
    EXPECT_FLOAT_EQ(part->FadeOut(), 0.5f);
    EXPECT_EQ(part->SrcBlend(), 5u);
    EXPECT_EQ(part->DestBlend(), 6u);
    EXPECT_EQ(part->BaseVersion(), c.headerVersion);
}

// The last two rows expect the same results except for the z test, so that switch is shown to work
// independently of z writes.
INSTANTIATE_TEST_SUITE_P(
    Versions, PartHeaderVersions,
    ::testing::Values(
        // Versions 0 and 1 keep z test and z write on, lighting off and culling off; alpha from its field.
        HeaderCase{0, 0, 0, false, true, true, 0, 1}, HeaderCase{1, 0, 1, true, true, true, 0, 1},
        // A flag word of 0: alpha off, counter-clockwise culling, lighting, z write and z test on.
        HeaderCase{2, 0, 1, false, true, true, 1, 3},
        // Alpha, no culling, no lighting, no z writes, no z test.
        HeaderCase{3, 0x545, 0, true, false, false, 0, 1}, HeaderCase{4, 0x1C7, 0, true, true, false, 0, 1}));

TEST(CR4FXPartBase, TextureCountBeyondTheFrameNamesRefusesTheFile)
{
    FxScene scene;
    // Has to exist before the load to catch the message.
    LogCapture log;
    FxPartHeaderDesc h;
    h.textureCount = 10001;
    CR4FXBundle bundle;
    EXPECT_EQ(LoadOne(scene, bundle, h), nullptr);
    EXPECT_TRUE(log.Contains("texture count 10001 beyond the frame names"));
}

TEST(CR4FXPartBase, NameFillingItsFieldEndsInsideIt)
{
    FxScene scene;
    FxPartHeaderDesc h;
    // The normal writer ends the name with a zero, so the finished file bytes are patched to get a
    // field without one.
    h.textureName = std::string(300, 'n'); // the writer keeps 259 bytes and a zero; overwrite that zero
    FxBillboardDesc b;
    b.header = h;
    FxBundleDesc desc;
    desc.slots = {Slot(b)};
    BinaryWriter w;
    WriteFxBundle(w, desc);
    std::string bytes = w.Data();
    // The search gives the index of the first n; 259 further on is the closing zero.
    const std::size_t zero = bytes.find(std::string(259, 'n')) + 259;
    bytes[zero] = 'n';
    BinaryWriter patched;
    patched.Bytes(bytes);
    CR4FXBundle bundle;
    ASSERT_TRUE(bundle.LoadFromFile(scene.files.Put("long.fxb", patched)));
    // The last byte of the full field is given up for the end of the string, so 259 characters
    // remain of the 260.
    EXPECT_EQ(std::string(bundle.Part(0)->TextureName()), std::string(259, 'n'));
}

TEST(CR4FXPartBase, TimelineFadesInShowsStopsAndFinishesItsFadeOut)
{
    FxScene scene;
    FrameTime = 0.1f;
    FxPartHeaderDesc h;
    h.fadeIn = 0.5f;
    h.life = 1.0f;
    h.fadeOut = 0.5f;
    CR4FXBundle bundle;
    CR4FXPartBase* part = LoadOne(scene, bundle, h);
    ASSERT_NE(part, nullptr);
    // Tick returns false both before the start and after the end, so false alone does not mean
    // that a part has played.
    EXPECT_FALSE(part->Tick()) << "a waiting part does not age";
    part->Start();
    // Fade-in and life end together at 0.5 + 1.0 = 1.5, so 14 ticks of 0.1 s reach 1.4, still
    // running, and the 15th starts the fade-out.
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(part->Tick());
    EXPECT_EQ(part->State(), FX_PART_STATE_RUNNING);
    part->Tick(); // age 1.5
    EXPECT_EQ(part->State(), FX_PART_STATE_STOPPING);
    EXPECT_FLOAT_EQ(part->Age(), 1.5f);
    for (int i = 0; i < 4; ++i)
        part->Tick();
    EXPECT_EQ(part->State(), FX_PART_STATE_STOPPING);
    EXPECT_FALSE(part->Tick()); // age 2.0: the fade-out is over
    EXPECT_EQ(part->State(), FX_PART_STATE_IDLE);
    // The age goes back to zero with the idle state instead of staying at 2.0.
    EXPECT_FLOAT_EQ(part->Age(), 0.0f);
}

// NaN and both infinities are stored as life 0, which means no end of its own. Kept as they were,
// they would spoil the sums that place the fade-out.
TEST(CR4FXPartBase, ALifeThatIsNoFiniteNumberIsNoEndOfItsOwnAndAStopStillEndsThePart)
{
    for (const float life : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()}) {
        FxScene scene;
        FrameTime = 0.1f;
        FxPartHeaderDesc h;
        h.life = life;
        h.fadeIn = 0.2f;
        h.fadeOut = 0.5f;
        CR4FXBundle bundle; // of life 0: it runs until its parts have finished
        CR4FXPartBase* part = LoadOne(scene, bundle, h);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Life(), 0.0f) << life;
        bundle.Trigger(0, 0, 0, -1);
        // 30 ticks are 3 s, far beyond the fade-in of 0.2 s.
        FxScene::Run(bundle, 30);
        EXPECT_EQ(part->State(), FX_PART_STATE_RUNNING) << life;
        bundle.Stop(false);
        // The fade-out starts at fade-in plus life, here 0.2 + 0.
        EXPECT_FLOAT_EQ(part->Age(), 0.2f) << "the fade-out starts at once";
        int frames = 0;
        // The limit of 100 keeps the test from hanging if the bundle does not end. The fade-out
        // takes 0.5 / 0.1 = 5 ticks, and the check for 6 leaves one over.
        while (bundle.Tick() && frames < 100)
            ++frames;
        EXPECT_EQ(part->State(), FX_PART_STATE_IDLE) << life;
        EXPECT_EQ(bundle.State(), FX_BUNDLE_STATE_IDLE) << life;
        EXPECT_LE(frames, 6) << life;
    }
}

TEST(CR4FXPartBase, StopDuringTheFadeInJumpsToTheStartOfTheFadeOut)
{
    FxScene scene;
    FrameTime = 0.1f;
    FxPartHeaderDesc h;
    h.fadeIn = 0.5f;
    h.life = 1.0f;
    h.fadeOut = 0.5f;
    CR4FXBundle bundle;
    // The cast holds because LoadOne writes a billboard; Colour() is needed to see the fade.
    auto* part = static_cast<CR4FXPartBillBoard*>(LoadOne(scene, bundle, h));
    part->Start();
    part->Tick();
    part->Tick();
    EXPECT_LT(part->Colour() >> 24, 255u);
    // At age 0.2 the part is still fading in. The stop skips the rest of the fade-in and the whole
    // life, to 0.5 + 1.0 = 1.5.
    part->Stop();
    EXPECT_FLOAT_EQ(part->Age(), 1.5f);
    part->Tick();
    // One tick later 0.4 s of the 0.5 s fade-out is left: 255 × 0.4 / 0.5 = 204.
    EXPECT_NEAR(double(part->Colour() >> 24), 0.4 * 255 / 0.5, 1.0) << "the fade-out starts from full strength";
}

} // namespace
