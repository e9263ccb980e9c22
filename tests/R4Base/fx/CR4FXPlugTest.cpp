/*
 * Runs an effect plug through real files: the tests write a plug description into the scene's
 * folder, load it and look at its entries and their bundles. Loading already triggers the bundles
 * it can find; Tick then places them from the joint matrices and the world matrix and moves their
 * time on. The rig writes fx/glow.fxb in its constructor because that file must exist before a
 * plug naming it is loaded.
 */
#include "R4Base/fx/CR4FXPlug.h"

#include "R4Base/fx/CR4FXPartBase.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

struct PlugRig {
    // Declared before plug, so the folder and the fake host exist first and outlive it.
    FxScene scene;
    CR4FXPlug plug;

    PlugRig()
    {
        FxBillboardDesc b;
        b.header.life = 0.0f;
        FxBundleDesc desc;
        desc.life = 2.0f;
        desc.slots = {Slot(b)};
        scene.PutBundle("fx/glow.fxb", desc);
    }
    bool Load(const FxPlugDesc& desc)
    {
        BinaryWriter w;
        WriteFxPlug(w, desc);
        return plug.LoadFromFile(scene.files.Put("item.fxplug", w));
    }
};

FxPlugEntryDesc Entry(const std::string& bundle, int joint, __Vector3 offset = {0, 1, 0})
{
    FxPlugEntryDesc e;
    e.name = "entry";
    e.bundleName = bundle;
    e.joint = joint;
    e.offset = offset;
    e.direction = {1, 0, 0};
    return e;
}

TEST(CR4FXPlug, EntriesKeepTheirJointAndVectorsWhateverHappensToTheirBundle)
{
    PlugRig rig;
    ASSERT_TRUE(rig.Load({"plug", {Entry("fx/glow.fxb", 2), Entry("", 3), Entry("fx/missing.fxb", 4)}}));
    ASSERT_EQ(rig.plug.EntryCount(), 3);
    ASSERT_NE(rig.plug.Entry(0)->Bundle(), nullptr);
    EXPECT_EQ(rig.plug.Entry(0)->Bundle()->State(), FX_BUNDLE_STATE_RUNNING) << "triggered when loaded";
    // Entries without a bundle keep their place in the list, so entry i still has joint 2 + i: 3
    // and 4.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(rig.plug.Entry(i)->Bundle(), nullptr);
        EXPECT_EQ(rig.plug.Entry(i)->Joint(), 2 + i);
        EXPECT_EQ(rig.plug.Entry(i)->Direction(), (__Vector3{1, 0, 0}));
    }
}

TEST(CR4FXPlug, BundleNameOf260BytesIsRefused)
{
    PlugRig rig;
    LogCapture log;
    EXPECT_FALSE(rig.Load({"plug", {Entry(std::string(260, 'b'), 0)}}));
    EXPECT_TRUE(log.Contains("bundle name of 260 bytes"));
    EXPECT_EQ(rig.plug.EntryCount(), 0);
}

TEST(CR4FXPlug, BundlesFollowTheirJointAndOnlyJointsOfTheModelTick)
{
    PlugRig rig;
    ASSERT_TRUE(rig.Load({"plug", {Entry("fx/glow.fxb", 1), Entry("fx/glow.fxb", -1), Entry("fx/glow.fxb", 2)}}));
    __Matrix44 joints[2] = {__Matrix44::Identity(), __Matrix44::Identity()};
    joints[1].SetPosition({0, 2, 0});
    __Matrix44 world = __Matrix44::Identity();
    world.SetPosition({10, 0, 0});
    rig.plug.Tick(joints, 2, world);
    const CR4FXBundle* placed = rig.plug.Entry(0)->Bundle();
    // Joint (0, 2, 0), entry offset (0, 1, 0) and world (10, 0, 0) add up to (10, 3, 0).
    EXPECT_EQ(placed->Position(), (__Vector3{10, 3, 0}));
    EXPECT_EQ(placed->Direction(), (__Vector3{1, 0, 0}));
    EXPECT_EQ(placed->Part(0)->State(), FX_PART_STATE_RUNNING);
    // Two matrices are passed, so joints -1 and 2 fall outside 0..1 and these bundles get no tick.
    for (int i : {1, 2})
        EXPECT_EQ(rig.plug.Entry(i)->Bundle()->Part(0)->State(), FX_PART_STATE_WAITING) << "entry " << i;
}

TEST(CR4FXPlug, BundleWithALifePlaysOnceForItsModelsTicks)
{
    PlugRig rig;
    ASSERT_TRUE(rig.Load({"plug", {Entry("fx/glow.fxb", 0)}}));
    const __Matrix44 joint = __Matrix44::Identity();
    FrameTime = 0.5f;
    // Four ticks of 0.5 s add up to exactly the life of 2 s, which still counts as running; the
    // fifth goes past it. The scene puts FrameTime back afterwards.
    for (int i = 0; i < 4; ++i)
        rig.plug.Tick(&joint, 1, joint);
    EXPECT_EQ(rig.plug.Entry(0)->Bundle()->State(), FX_BUNDLE_STATE_RUNNING);
    rig.plug.Tick(&joint, 1, joint);
    EXPECT_EQ(rig.plug.Entry(0)->Bundle()->State(), FX_BUNDLE_STATE_IDLE);
    rig.plug.Tick(&joint, 1, joint);
    EXPECT_EQ(rig.plug.Entry(0)->Bundle()->State(), FX_BUNDLE_STATE_IDLE) << "never triggered again";
}

} // namespace
