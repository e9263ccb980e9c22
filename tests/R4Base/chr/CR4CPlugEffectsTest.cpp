/*
 * Exercises the two effects a weapon plug can carry: a main bundle drawn on the glow mesh, and a
 * wander bundle kept as a template whose copies roam the glow box. WeaponRig writes textures,
 * bundles and the weapon file into a scene and loads the plug; SetEffects then starts the bundles,
 * and Draw advances them, because they tick inside Render. The glow goes into a global queue of
 * alpha primitives, which has to be dropped or rendered before the device or a later count can be
 * judged. The global FrameTime sets how far one drawn frame advances the bundles.
 */
#include "R4Base/chr/CR4CPlug.h"

#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/CR4FXPartBase.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tools/fixtures/CharacterWriter.h"
#include "tools/fixtures/MeshWriter.h"

#include <gtest/gtest.h>

#include <set>

using namespace fixtures;

namespace {

// A weapon with a glow mesh (a flat fan of radius 1 round the origin) and the two effects.
struct WeaponRig {
    // Declared before the plug because members are destroyed in reverse order: the plug goes
    // first, while the scene it loaded from still exists.
    FxScene scene;
    CR4CPlug plug;

    explicit WeaponRig(bool glowMesh = true)
    {
        scene.PutTextures("glow", 3);
        FxBillboardDesc glow;
        glow.header.textureCount = 3;
        glow.header.textureName = "glow";
        glow.header.textureFps = 10.0f;
        glow.loop = true;
        FxBundleDesc main;
        main.slots = {Slot(glow)};
        scene.PutBundle("fx/glow.fxb", main);
        FxParticleDesc spark;
        FxBundleDesc wander;
        wander.slots = {Slot(spark)};
        scene.PutBundle("fx/wander.fxb", wander);

        PlugDesc desc;
        desc.name = "sword";
        desc.traceSteps = 4;
        desc.traceColour = 0x80402010;
        if (glowMesh)
            desc.embedded = MakeFanProgressiveMesh(6);
        BinaryWriter w;
        WritePlug(w, desc);
        plug.LoadFromFile(scene.files.Put("sword.r4cplug", w));
    }
    // Runs one frame. The glow is only queued here; it reaches the device when the alpha primitive
    // manager renders.
    void Draw()
    {
        const __Matrix44 identity = __Matrix44::Identity();
        plug.Render(identity, identity);
    }
};

TEST(CR4CPlugEffects, SameNamesKeepTheRunningBundlesAndCapitalsLoadAgain)
{
    WeaponRig rig;
    rig.plug.SetEffects("fx/glow.fxb", "fx/wander.fxb", 0xFF00FF00);
    const CR4FXBundle* main = rig.plug.EffectBundle();
    const CR4FXBundle* copy = rig.plug.WanderCopy(0);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(main->State(), FX_BUNDLE_STATE_RUNNING);
    // The colour passed with the effects replaces the trace colour 0x80402010 that the weapon file
    // gave.
    EXPECT_EQ(rig.plug.m_crTrace, 0xFF00FF00u);
    const CR4PMesh* glowMesh = rig.plug.GlowInstance().Mesh();
    const __Vector3 extent = glowMesh->Max() - glowMesh->Min();
    // Guards the next check: with an empty box the scale would be compared with zero.
    EXPECT_GT(extent.z, 1.5f);
    // The fan is flat, so y adds nothing and the z extent decides: an extent of 2 would give a
    // scale of 1.4.
    EXPECT_FLOAT_EQ(copy->Scale(), (extent.y + extent.z) * 0.7f);
    rig.plug.SetEffects("fx/glow.fxb", "fx/wander.fxb", 0xFF00FF00);
    EXPECT_EQ(rig.plug.EffectBundle(), main);
    EXPECT_EQ(rig.plug.WanderCopy(0), copy);
    rig.plug.SetEffects("FX/Glow.fxb", "fx/wander.fxb", 0xFF00FF00);
    EXPECT_NE(rig.plug.EffectBundle(), main) << "compared with the lower-case stored name";
    // Empty names switch both effects off and drop the wander template as well.
    rig.plug.SetEffects("", "", 0);
    EXPECT_EQ(rig.plug.EffectBundle(), nullptr);
    EXPECT_EQ(rig.plug.WanderTemplate(), nullptr);
}

TEST(CR4CPlugEffects, LoadingTheWeaponAgainDropsItsEffects)
{
    WeaponRig rig;
    rig.plug.SetEffects("fx/glow.fxb", "fx/wander.fxb", 0xFF00FF00);
    ASSERT_TRUE(rig.plug.LoadFromFile("sword.r4cplug"));
    EXPECT_EQ(rig.plug.EffectBundle(), nullptr);
    EXPECT_EQ(rig.plug.WanderCopy(1), nullptr);
    EXPECT_TRUE(rig.plug.EffectName().empty());
    EXPECT_EQ(rig.plug.m_crTrace, 0x80402010u) << "the file's colour";
}

TEST(CR4CPlugEffects, WithoutAGlowMeshNeitherTheEffectTicksNorAnythingIsQueued)
{
    WeaponRig rig(false);
    rig.plug.SetEffects("fx/glow.fxb", "fx/wander.fxb", 0xFF00FF00);
    // The age the start left does not matter; only a change after Draw would show a tick.
    const float age = rig.plug.EffectBundle()->Age();
    rig.Draw();
    EXPECT_EQ(rig.plug.EffectBundle()->Age(), age);
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 0);
}

TEST(CR4CPlugEffects, WanderCopiesJumpWithinTheMiddleHalfOfTheGlowBox)
{
    WeaponRig rig;
    rig.plug.SetEffects("fx/glow.fxb", "fx/wander.fxb", 0xFF00FF00);
    std::set<float> xs;
    for (int frame = 0; frame < 20; ++frame) {
        rig.Draw();
        // Discards what the frame queued, so that the glow of twenty frames does not pile up.
        FxScene::DropQueuedPrimitives();
        for (int i = 0; i < 2; ++i) {
            const __Vector3 p = rig.plug.WanderCopy(i)->Position();
            // The fan of radius 1 gives a box from -1 to 1, and its middle half runs from -0.5 to
            // 0.5. The lower end can be hit, the upper cannot.
            EXPECT_GE(p.x, -0.5f);
            EXPECT_LT(p.x, 0.5f);
            EXPECT_GE(p.z, -0.5f);
            EXPECT_LT(p.z, 0.5f);
            xs.insert(p.x);
        }
    }
    // Twenty frames with two copies give up to 40 points; copies that stood still would leave at
    // most two.
    EXPECT_GT(xs.size(), 5u) << "a new point every frame";
}

TEST(CR4CPlugEffects, GlowIsQueuedThreeTimesWobblingAlongTheFirstNormal)
{
    WeaponRig rig;
    rig.plug.SetEffects("fx/glow.fxb", "", 0xFF00FF00);
    FrameTime = 0.25f;
    // Sets the part's age back to 0, so that the 0.25 s of the next Draw are all it has seen.
    rig.plug.EffectBundle()->Part(0)->SetAge(0.0f);
    rig.Draw(); // bundle age 0.25: wobble = frac(0.3) × 0.07 - 0.035
    ASSERT_EQ(CR4AlphaPrimitiveManager::Count(), 3);
    auto& device = rig.scene.scope.device;
    // Clears earlier entries so that only the draws coming out of the queue are counted.
    device.ClearLog();
    CR4AlphaPrimitiveManager::Render();
    ASSERT_EQ(device.Draws().size(), 3u);
    // 0.021 - 0.035 = -0.014, so the two turned copies sit at -0.014 and +0.014. The set below
    // compares floats exactly, so this must stay in float arithmetic.
    const float wobble = 0.3f * 0.07f - 0.035f;
    std::set<float> lifts;
    std::set<const void*> textures;
    for (const auto& draw : device.Draws()) {
        EXPECT_EQ(draw.fvf, FVF_VERTEX_T1);
        EXPECT_EQ(draw.type, wf::gfx::PrimitiveType::TriangleList);
        // m[3][1] is the y translation of the world matrix. A set merges equal values, so finding
        // three lifts proves that no two draws coincide.
        lifts.insert(draw.state.Get(wf::gfx::TransformType::World).m[3][1]);
        textures.insert(draw.state.stages[0].texture);
    }
    // The fan's normals point up: the two turned copies sit at +w and -w above the first.
    EXPECT_EQ(lifts, (std::set<float>{0.0f, wobble, -wobble}));
    EXPECT_EQ(textures.size(), 3u) << "the frame, the next and the one after";
}

} // namespace
