/*
 * Checks how a bundle is read from and written to its binary layouts, and how a loaded bundle
 * runs, sounds and stops. The loading tests describe a bundle in memory, write it in a chosen
 * version and inspect which slots became parts. The running tests load a one-billboard bundle,
 * trigger it and tick it, following the bundle's state and its part's state from waiting through
 * running to stopping or idle. Damage is handled in two ways: a part that cannot be understood
 * ends the slot list but the load succeeds, while a file that ends early fails as a whole.
 */
#include "R4Base/fx/CR4FXBundle.h"

#include "R4Base/files/FileReader.h"
#include "R4Base/files/FileWriter.h"
#include "R4Base/fx/CR4FXPartBillBoard.h"
#include "R4Base/fx/CR4FXPartParticles.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fixtures;

namespace {

FxBillboardDesc Billboard(float life = 1.0f)
{
    FxBillboardDesc b;
    b.header.life = life;
    return b;
}

// Looks at every slot up to MaxParts instead of stopping at the first null, because parts may sit
// in slots with gaps between them.
int CountParts(const CR4FXBundle& b)
{
    int n = 0;
    for (int i = 0; i < CR4FXBundle::MaxParts; ++i)
        n += b.Part(i) != nullptr;
    return n;
}

// What a file version is expected to hold: how many slots follow, and whether the fixed-target
// byte is stored.
struct VersionCase {
    int version;
    int slotsRead; // slots the layout has
    bool fixedByte;
};

class BundleVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(BundleVersions, ReadsTheSlotsAndTheFixedTargetByteOfTheVersion)
{
    const VersionCase c = GetParam();
    FxScene scene;
    FxBundleDesc desc;
    desc.version = c.version;
    desc.fixedTarget = true;
    // Parts go into slots 0, 7 and 25: the first and last of an eight-slot layout, and the last of
    // a 26-slot one. Version 0 therefore yields two parts and the later versions three.
    desc.slots.resize(26);
    desc.slots[0] = Slot(Billboard());
    desc.slots[7] = Slot(FxBottomBoardDesc{});
    desc.slots[25] = Slot(FxParticleDesc{});
    BinaryWriter w;
    WriteFxBundle(w, desc);

    CR4FXBundle bundle;
    FileReader reader;
    ASSERT_TRUE(reader.OpenMemory(w.Data().data(), w.Size()));
    ASSERT_TRUE(bundle.Load(reader));
    EXPECT_EQ(reader.Tell(), reader.Size()) << "the whole layout of the version is read";
    EXPECT_EQ(CountParts(bundle), c.slotsRead == 8 ? 2 : 3);
    // The description asks for a fixed target in every case, so false here means the version has
    // no such byte and the bundle keeps false.
    EXPECT_EQ(bundle.FixedTarget(), c.fixedByte);
    ASSERT_NE(bundle.Part(7), nullptr);
    EXPECT_EQ(bundle.Part(7)->PartType(), FX_PART_TYPE_BOTTOMBOARD);
    EXPECT_EQ(bundle.Part(0)->Owner(), &bundle);
}

INSTANTIATE_TEST_SUITE_P(Versions, BundleVersions,
                         ::testing::Values(VersionCase{0, 8, false}, VersionCase{1, 26, false}, VersionCase{2, 26, true}));

// Above ten is read as ten; a life that is no finite number as 0, which ends with the parts instead of
// never by age.
TEST(CR4FXBundle, LifeLoadsWithinItsBounds)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The comparison below is exact, so a NaN that slipped through would fail it, as NaN equals
    // nothing. Negative infinity has to become 0 as well, not just stay below the upper bound of
    // ten.
    const struct {
        float inFile, loaded;
    } cases[] = {{12.5f, 10.0f}, {2.5f, 2.5f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {inf, 0.0f}, {-inf, 0.0f}};
    FxScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inFile);
        FxBundleDesc desc;
        desc.life = c.inFile;
        CR4FXBundle bundle;
        ASSERT_TRUE(bundle.LoadFromFile(scene.PutBundle("life.fxb", desc)));
        EXPECT_EQ(bundle.Life(), c.loaded);
    }
}

TEST(CR4FXBundle, UnknownPartTypeEndsTheSlotListKeepingTheEarlierParts)
{
    FxScene scene;
    FxBundleDesc desc;
    desc.slots = {Slot(Billboard()), Slot(Billboard()), Slot(Billboard())};
    // Slot 2 holds a good billboard, so finding it null shows that reading stopped at slot 1. The
    // load still returns true, and the part before the bad slot stays usable.
    desc.slots[1]->typeOverride = 9;
    desc.slots[1]->rawTail = std::string(64, '\x01'); // whatever follows is never parsed
    CR4FXBundle bundle;
    ASSERT_TRUE(bundle.LoadFromFile(scene.PutBundle("odd.fxb", desc)));
    EXPECT_NE(bundle.Part(0), nullptr);
    EXPECT_EQ(bundle.Part(1), nullptr);
    EXPECT_EQ(bundle.Part(2), nullptr);
}

TEST(CR4FXBundle, RefusedPartDataEndsTheSlotListInsteadOfReadingFromItsMiddle)
{
    FxScene scene;
    FxParticleDesc old; // particle data below version 3 is refused after its header
    old.header.dataVersion = 2;
    FxBundleDesc desc;
    desc.slots = {Slot(Billboard()), Slot(old), Slot(Billboard())};
    // The type of slot 1 is known here, but its data version is refused, with the same outcome as
    // an unknown type: a successful load that keeps slot 0 alone.
    CR4FXBundle bundle;
    ASSERT_TRUE(bundle.LoadFromFile(scene.PutBundle("old.fxb", desc)));
    EXPECT_NE(bundle.Part(0), nullptr);
    EXPECT_EQ(bundle.Part(1), nullptr);
    EXPECT_EQ(bundle.Part(2), nullptr);
}

TEST(CR4FXBundle, FileCutShortIsRefusedAndLeavesNoParts)
{
    FxScene scene;
    // Has to exist before the load so that it catches the message checked at the end.
    LogCapture log;
    FxBundleDesc desc;
    desc.slots = {Slot(Billboard()), Slot(Billboard())};
    BinaryWriter w;
    WriteFxBundle(w, desc);
    BinaryWriter cut;
    // Just the last 40 bytes are missing, yet no part may remain: a short file is refused whole,
    // unlike one with an unreadable part.
    cut.Bytes(w.Data().substr(0, w.Size() - 40));
    CR4FXBundle bundle;
    EXPECT_FALSE(bundle.LoadFromFile(scene.files.Put("cut.fxb", cut)));
    EXPECT_EQ(CountParts(bundle), 0);
    EXPECT_TRUE(log.Contains("cut.fxb - Failed to read file (CR4FXBundle: unexpected end of file at offset"));
}

// Every kind and every older version writes back in the newest layout, which reads back to the same bytes.
TEST(CR4FXBundle, SaveWritesWhatLoadReadsBackForEveryKindFromOldFiles)
{
    FxScene scene;
    FxParticleDesc particles;
    particles.header.dataVersion = 3;
    particles.header.headerVersion = 0;
    particles.colours.assign(100, 0x80FF0000);
    FxBillboardDesc billboard = Billboard();
    billboard.header.dataVersion = 2;
    billboard.header.headerVersion = 2;
    FxBottomBoardDesc ground;
    ground.header.dataVersion = 0;
    ground.header.headerVersion = 3;
    FxMeshPartDesc mesh;
    mesh.header.dataVersion = 1;
    mesh.shapeName = "none.fxshape";
    FxBundleDesc desc;
    desc.version = 0;
    desc.life = 3.0f;
    desc.speed = 7.0f;
    desc.scaleToTarget = true;
    desc.slots = {Slot(particles, 0.25f), Slot(billboard), Slot(ground, 1.0f), Slot(mesh)};

    CR4FXBundle first;
    ASSERT_TRUE(first.LoadFromFile(scene.PutBundle("old.fxb", desc)));
    ASSERT_TRUE(first.SaveToFile("saved1.fxb"));
    CR4FXBundle second;
    ASSERT_TRUE(second.LoadFromFile("saved1.fxb"));
    ASSERT_TRUE(second.SaveToFile("saved2.fxb"));
    EXPECT_EQ(CountParts(second), 4);
    EXPECT_FLOAT_EQ(second.StartTime(0), 0.25f);
    EXPECT_FLOAT_EQ(second.Speed(), 7.0f);
    EXPECT_TRUE(second.ScaleToTarget());
    EXPECT_EQ(second.BundleVersion(), CR4FXBundle::Version);
    // The two saves are compared with each other, not with old.fxb, whose older layout differs
    // from what saving writes. The check for empty data keeps two failed reads from passing as
    // equal.
    const std::string a = ReadBytes("saved1.fxb"), b = ReadBytes("saved2.fxb");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(CR4FXBundle, LifeZeroRunsUntilEveryPartHasFinished)
{
    FxScene scene;
    FxBillboardDesc b = Billboard(0.5f); // 15 frames of life, no fades
    FxBundleDesc desc;
    desc.slots = {Slot(b)};
    CR4FXBundle bundle;
    ASSERT_TRUE(bundle.LoadFromFile(scene.PutBundle("b.fxb", desc)));
    bundle.Trigger(0, 0, 0, -1);
    int frames = 0;
    // Counts the ticks that report the bundle still running; the limit of 100 keeps a bundle that
    // never ends from hanging the test. The accepted range of 15 to 17 leaves room for the frames
    // in which the part and then the bundle notice the end.
    while (bundle.Tick() && frames < 100)
        ++frames;
    EXPECT_EQ(bundle.State(), FX_BUNDLE_STATE_IDLE);
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17);
}

TEST(CR4FXBundle, PartWaitsForItsStartDelayAndIsNotDrawnMeanwhile)
{
    FxScene scene;
    scene.PutTextures("glow", 1);
    FxBillboardDesc b = Billboard(2.0f);
    b.header.textureCount = 1;
    b.header.textureName = "glow";
    b.loop = true;
    FxBundleDesc desc;
    desc.slots = {Slot(b, 0.5f)};
    CR4FXBundle bundle;
    ASSERT_TRUE(bundle.LoadFromFile(scene.PutBundle("b.fxb", desc)));
    bundle.Trigger(0, 0, 0, -1);
    FxScene::Run(bundle, 14); // 0.467 s
    EXPECT_EQ(bundle.Part(0)->State(), FX_PART_STATE_WAITING);
    bundle.Render();
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 0);
    // Sixteen frames make 0.533 s, just past the 0.5 s delay that fourteen frames had not reached.
    FxScene::Run(bundle, 2);
    EXPECT_EQ(bundle.Part(0)->State(), FX_PART_STATE_RUNNING);
    bundle.Render();
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 1);
}

TEST(CR4FXBundle, SoundPlaysOnlyNearerThanTheSoundDistance)
{
    FxScene scene; // the eye stands at (0, 0, -10)
    scene.host.soundDistance = 20.0f;
    CR4FXBundle bundle;
    bundle.SetPosition({0, 0, 10.0f}); // 20.0 from the eye
    bundle.Trigger(0, 0, 0, 77);
    EXPECT_TRUE(scene.host.sounds.empty());
    // Now 19.9 from the eye. At exactly 20.0 the sound stayed silent, so the limit itself counts
    // as too far.
    bundle.SetPosition({0, 0, 9.9f});
    bundle.Trigger(0, 0, 0, 77);
    ASSERT_EQ(scene.host.sounds.size(), 1u);
    EXPECT_EQ(scene.host.sounds[0].first, 77);
    // The bundle is still within hearing distance, so the silence comes from the number and not
    // from the place.
    bundle.Trigger(0, 0, 0, -1);
    EXPECT_EQ(scene.host.sounds.size(), 1u) << "a negative sound number plays nothing";
}

TEST(CR4FXBundle, StopFadesThePartsOutOrEndsAtOnce)
{
    FxScene scene;
    FxBillboardDesc b = Billboard(5.0f);
    b.header.fadeOut = 1.0f;
    FxBundleDesc desc;
    desc.slots = {Slot(b)};
    CR4FXBundle bundle;
    ASSERT_TRUE(bundle.LoadFromFile(scene.PutBundle("b.fxb", desc)));
    bundle.Trigger(0, 0, 0, -1);
    FxScene::Run(bundle, 3);
    bundle.Stop(false);
    EXPECT_EQ(bundle.State(), FX_BUNDLE_STATE_STOPPING);
    EXPECT_EQ(bundle.Part(0)->State(), FX_PART_STATE_STOPPING);
    // Three frames have aged the part by about 0.1 s. Stopping gently moves its age straight to
    // its life of 5.0, from where the one-second fade-out runs.
    EXPECT_FLOAT_EQ(bundle.Part(0)->Age(), 5.0f);
    // An immediate stop also works on a bundle that is already fading: it skips the rest of the
    // fade, and the next tick reports nothing left to run.
    bundle.Stop(true);
    EXPECT_EQ(bundle.State(), FX_BUNDLE_STATE_IDLE);
    EXPECT_FALSE(bundle.Tick());
}

} // namespace
