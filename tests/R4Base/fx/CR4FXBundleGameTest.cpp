/*
 * Checks where a bundle places itself among game characters, how it moves frame by frame and how
 * it scales to its target. GameRig joins a fake scene to a bundle loaded with one billboard slot;
 * a test sets up characters, picks a move type, triggers the bundle and then ticks it before
 * reading its position. Move type and characters have to be in place before the trigger, since the
 * aim point and scale are already settled when it returns. Tests that measure a step set the
 * global FrameTime first, because distance per tick is speed times that value.
 */
#include "R4Base/fx/CR4FXBundleGame.h"
#include "R4Base/fx/CR4FXPartBase.h"

#include "tests/R4Base/fx/FxTestKit.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

struct GameRig {
    // Declared before the bundle, so the scene exists when the constructor loads from it and is
    // destroyed after the bundle.
    FxScene scene;
    CR4FXBundleGame bundle;

    explicit GameRig(bool scaleToTarget = false, float speed = 10.0f)
    {
        FxBillboardDesc b;
        b.header.life = 0.0f;
        FxBundleDesc desc;
        desc.speed = speed;
        desc.scaleToTarget = scaleToTarget;
        desc.slots = {Slot(b)};
        bundle.LoadFromFile(scene.PutBundle("g.fxb", desc));
    }
};

void ExpectNear(const __Vector3& a, const __Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(CR4FXBundleGame, OnItsOwnSourceItStandsOnTheCharacterAndKeepsItsFacing)
{
    GameRig rig;
    FakeCharacter& me = rig.scene.host.MakeOwn(5);
    me.position = {10, 0, 10};
    me.boxMin = {9, 0, 9};
    me.boxMax = {11, 2, 11};
    me.forward = {0.6f, 0.5f, 0.8f};
    me.joints[3] = {10, 1.5f, 10};
    rig.bundle.SetMoveType(-1);
    rig.bundle.Trigger(5, 5, -1, -1);
    ASSERT_EQ(rig.bundle.State(), FX_BUNDLE_STATE_RUNNING);
    ExpectNear(rig.bundle.TargetPosition(), me.position + me.forward);
    rig.bundle.Tick();
    ExpectNear(rig.bundle.Position(), {10, 0, 10}); // the box bottom centre
    // The facing loses its height: (0.6, 0.5, 0.8) becomes (0.6, 0, 0.8), which already has length
    // 1.
    ExpectNear(rig.bundle.Direction(), {0.6f, 0, 0.8f});

    GameRig joint;
    FakeCharacter& other = joint.scene.host.MakeOwn(5);
    other = me;
    joint.bundle.SetMoveType(-1);
    joint.bundle.Trigger(5, 5, 3, -1);
    joint.bundle.Tick();
    ExpectNear(joint.bundle.Position(), {10, 1.5f, 10});
}

TEST(CR4FXBundleGame, JointBeyondTheSkeletonAimsAtRaisedFeetThenAtTheFeet)
{
    GameRig rig;
    rig.scene.host.MakeOwn(1).position = {0, 0, 0};
    FakeCharacter& target = rig.scene.host.MakeNpc(20);
    target.position = {4, 0, 8};
    target.height = 2.0f;
    rig.bundle.SetMoveType(0);
    rig.bundle.Trigger(1, 20, 40, -1);
    // At the trigger the aim is the feet (4, 0, 8) plus 1 on every axis, 1 being half the height
    // of 2; the first tick replaces it with the bare feet.
    ExpectNear(rig.bundle.TargetPosition(), {5, 1, 9});
    rig.bundle.Tick();
    ExpectNear(rig.bundle.TargetPosition(), {4, 0, 8});
}

TEST(CR4FXBundleGame, ScaleToTargetTakesTheWidthOrTheHeight)
{
    // The larger of width and height wins: radius 1.5 gives width 3.0 over height 2.0, while
    // radius 0.8 gives 1.6, so the height is taken.
    for (const auto& [radius, expected] : {std::pair{1.5f, 3.0f}, {0.8f, 2.0f}}) {
        GameRig rig(true);
        rig.scene.host.MakeOwn(1);
        FakeCharacter& target = rig.scene.host.MakeUser(30);
        target.radius = radius;
        target.height = 2.0f;
        rig.bundle.Trigger(1, 30, -2, -1);
        EXPECT_FLOAT_EQ(rig.bundle.Scale(), expected);
    }
}

TEST(CR4FXBundleGame, MissingOrNegativeTargetLeavesTheBundleIdle)
{
    GameRig rig;
    rig.scene.host.MakeOwn(1);
    // Both targets go through the same rig, so the first refusal must leave the bundle fit for the
    // second.
    for (const int target : {-1, 99}) {
        rig.bundle.Trigger(1, target, 0, -1);
        EXPECT_EQ(rig.bundle.State(), FX_BUNDLE_STATE_IDLE);
        EXPECT_EQ(rig.bundle.Part(0)->State(), FX_PART_STATE_WAITING);
    }
}

TEST(CR4FXBundleGame, MoveModesPlaceTheBundleEachFrame)
{
    struct Case {
        int mode;
        __Vector3 after; // after one frame of 0.1 s at speed 10 from the origin toward (0, 0, 20)
    };
    for (const Case c : {Case{0, {0, 0, 1}}, Case{4, {0, 0, 1}}, Case{7, {0, 0, 0}}, Case{-2, {0, 0, 0}}}) {
        GameRig rig;
        FrameTime = 0.1f;
        rig.bundle.SetMoveType(c.mode);
        rig.bundle.TriggerAt(-1, {0, 0, 20}, -1);
        rig.bundle.Tick();
        ExpectNear(rig.bundle.Position(), c.after);
    }
}

TEST(CR4FXBundleGame, HomingTurnsTowardTheMovingTarget)
{
    GameRig rig;
    FrameTime = 0.1f;
    rig.scene.host.MakeOwn(1);
    FakeCharacter& target = rig.scene.host.MakeNpc(7);
    target.position = {0, 0, 20};
    target.joints[2] = {0, 1, 20};
    rig.bundle.SetMoveType(1);
    rig.bundle.Trigger(1, 7, 2, -1);
    // The joint moves after the trigger. A flight along the old line would keep x at 0, and one
    // step is 10 * 0.1 = 1 unit, so x above 0.6 means most of the turn happens in a single frame.
    target.joints[2] = {20, 1, 0};
    rig.bundle.Tick();
    EXPECT_GT(rig.bundle.Position().x, 0.6f);
}

TEST(CR4FXBundleGame, ArcRisesHalfTheTriggerDistanceAtItsMiddle)
{
    GameRig rig(false, 10.0f);
    FrameTime = 0.1f;
    rig.bundle.SetMoveType(3);
    rig.bundle.TriggerAt(-1, {0, 0, 20}, -1);
    FxScene::Run(rig.bundle, 10);
    // Ten steps of 1 unit cover half of the 20 units, where the height peaks at 20 / 2 = 10; ten
    // more bring it back to the ground.
    EXPECT_NEAR(rig.bundle.Position().z, 10.0f, 1e-3f);
    EXPECT_NEAR(rig.bundle.Position().y, 10.0f, 1e-3f);
    FxScene::Run(rig.bundle, 10);
    EXPECT_NEAR(rig.bundle.Position().y, 0.0f, 1e-3f);
}

TEST(CR4FXBundleGame, CameraModeHangsThreeNearPlanesBeforeTheEye)
{
    GameRig rig; // eye (0, 0, -10) toward the origin, near 0.5
    rig.scene.host.MakeOwn(1).position = {50, 0, 50};
    rig.bundle.SetMoveType(5);
    rig.bundle.Trigger(1, 1, -1, -1);
    rig.bundle.Tick();
    // Three near planes are 3 * 0.5 = 1.5, so z is -10 + 1.5 = -8.5. The character stands far off
    // at (50, 0, 50) to show that its position plays no part.
    ExpectNear(rig.bundle.Position(), {0, 0, -8.5f});
}

} // namespace
