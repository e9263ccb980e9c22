/*
 * Checks how CR4Transform loads a record, composes its matrix, plays its tracks and returns to its
 * initial state. Load builds the matrix once; each Tick then picks a frame, samples the tracks and
 * rebuilds the matrix only when a track gave a value and the object is no joint. CountingTransform
 * makes those rebuilds visible. Tick without an argument depends on the global FrameTime, which
 * FrameTimeScope sets and puts back.
 */
#include "R4Base/transform/CR4Transform.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/math/R4Math.h"
#include "tools/fixtures/TransformWriter.h"

#include <gtest/gtest.h>

namespace {

// Counts matrix rebuilds, to see when Tick makes one.
class CountingTransform : public CR4Transform {
public:
    // The joint flag is added to the type bits the base constructor has already set, so it is in
    // place before Load.
    explicit CountingTransform(bool joint = false)
    {
        if (joint)
            m_dwType |= OBJ_JOINT;
    }
    void RecalcMatrix() override
    {
        ++recalcs;
        CR4Transform::RecalcMatrix();
    }
    int recalcs = 0;
};

// Both tracks last 4 frames: four position keys one frame apart at rate 30, and two scale keys two
// frames apart at rate 15. The loop length is therefore 4.
fixtures::TransformDesc Animated()
{
    fixtures::TransformDesc t;
    t.name = "door";
    t.position = {1, 2, 3};
    t.scale = {2, 2, 2};
    t.positionTrack = {0, 30.0f, {{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}, {30, 0, 0, 0}}};
    t.scaleTrack = {0, 15.0f, {{1, 1, 1, 0}, {3, 3, 3, 0}}}; // spans 4 frames
    return t;
}

// Nothing follows the record, so any unread byte means that reader and writer disagree about its
// layout.
void Load(CR4Transform& t, const fixtures::TransformDesc& desc)
{
    fixtures::BinaryWriter w;
    fixtures::WriteTransform(w, desc);
    FileReader r;
    ASSERT_TRUE(r.OpenMemory(w.Data().data(), w.Size()));
    ASSERT_TRUE(t.Load(r));
    EXPECT_EQ(r.Remaining(), 0);
}

// Restoring in the destructor keeps the global intact even when a failed ASSERT leaves the test
// early.
struct FrameTimeScope {
    explicit FrameTimeScope(float seconds) : saved(FrameTime) { FrameTime = seconds; }
    ~FrameTimeScope() { FrameTime = saved; }
    float saved;
};

TEST(CR4Transform, LoadReadsRecordAndBuildsMatrix)
{
    CountingTransform t;
    Load(t, Animated());
    EXPECT_EQ(t.Name(), "door");
    EXPECT_EQ(t.Position(), (__Vector3{1, 2, 3}));
    EXPECT_EQ(t.KeyPos().Count(), 4);
    EXPECT_FLOAT_EQ(t.FrameWhole(), 4.0f);
    EXPECT_EQ(t.recalcs, 1);
    // The first diagonal element equals the x scale of 2 because the record turns nothing.
    EXPECT_EQ(t.Matrix().m[0][0], 2.0f);
    EXPECT_EQ(t.Matrix().Position(), (__Vector3{1, 2, 3}));
}

TEST(CR4Transform, MatrixIsScaleThenRotationThenTranslation)
{
    CR4Transform t;
    t.SetScale(2, 1, 1);
    __Quaternion q;
    QuaternionRotationAxis(&q, 0, 1, 0, R4_PI / 2);
    t.SetRotation(q);
    t.SetPosition(5, 0, 0);
    const __Vector3 p = Vec3TransformCoord({1, 0, 0}, t.Matrix()); // (2,0,0) -> (0,0,-2) -> (5,0,-2)
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);

    // A half turn has w exactly 0 and is still a rotation; only the all-zero quaternion is none.
    t.SetScale(1, 1, 1);
    // This turns (1, 0, 0) into (-1, 0, 0), which lands at x = 4 after the move by 5. The all-zero
    // quaternion leaves the point alone and gives 6. Testing w against zero would mix up the two.
    t.SetRotation(0, 1, 0, 0);
    EXPECT_NEAR(Vec3TransformCoord({1, 0, 0}, t.Matrix()).x, 5.0f - 1.0f, 1e-6f);
    t.SetRotation(0, 0, 0, 0);
    EXPECT_NEAR(Vec3TransformCoord({1, 0, 0}, t.Matrix()).x, 5.0f + 1.0f, 1e-6f);
}

TEST(CR4Transform, AdvanceLoopsBackToZero)
{
    CR4Transform t;
    Load(t, Animated());
    // The frame advances by FrameTime itself, so 1.5 leads to frame 1.5. There the position is
    // halfway between the keys 10 and 20.
    FrameTimeScope ft(1.5f);
    t.Tick();
    EXPECT_FLOAT_EQ(t.FrameCurrent(), 1.5f);
    EXPECT_FLOAT_EQ(t.Position().x, 15.0f);
    t.Tick(); // 3.0
    t.Tick(); // 4.5 reaches the loop length of 4: restart at exactly 0, not at the remainder
    EXPECT_FLOAT_EQ(t.FrameCurrent(), 0.0f);
    EXPECT_FLOAT_EQ(t.Position().x, 0.0f);

    CR4Transform still; // no tracks: a loop length of 0 keeps the frame at 0
    still.Tick();
    still.Tick();
    EXPECT_EQ(still.FrameCurrent(), 0.0f);
}

TEST(CR4Transform, ExplicitFrameOffEveryTrackChangesNothing)
{
    CountingTransform t;
    Load(t, Animated());
    t.Tick(2.0f);
    // One rebuild came from Load and one from this Tick. Frame 2 falls exactly on the second scale
    // key, hence the scale of 3.
    EXPECT_EQ(t.recalcs, 2);
    EXPECT_FLOAT_EQ(t.Scale().x, 3.0f);
    const __Vector3 pos = t.Position();
    // An explicit frame is stored without looping, unlike the advancing Tick. With no track giving
    // a value, position and matrix stay as they were.
    t.Tick(50.0f); // beyond every track, kept as it is
    EXPECT_EQ(t.FrameCurrent(), 50.0f);
    EXPECT_EQ(t.Position(), pos);
    EXPECT_EQ(t.recalcs, 2);
}

TEST(CR4Transform, JointsAnimateWithoutRebuildingTheMatrix)
{
    CountingTransform joint(true);
    Load(joint, Animated());
    joint.Tick(1.0f);
    EXPECT_FLOAT_EQ(joint.Position().x, 10.0f);
    // The position has moved, but a joint's Matrix() still shows the state from Load until
    // something else rebuilds it.
    EXPECT_EQ(joint.recalcs, 1); // only the one from Load
}

TEST(CR4Transform, ReleaseReturnsToTheBuiltState)
{
    CR4Transform t;
    Load(t, Animated());
    t.Tick(1.0f);
    t.Release();
    EXPECT_EQ(t.Position(), (__Vector3{0, 0, 0}));
    EXPECT_EQ(t.Rotation(), __Quaternion::Identity());
    EXPECT_EQ(t.Scale(), (__Vector3{1, 1, 1}));
    EXPECT_EQ(t.Matrix(), __Matrix44::Identity());
    EXPECT_EQ(t.KeyPos().Count(), 0);
    EXPECT_EQ(t.FrameWhole(), 0.0f);
    EXPECT_TRUE(t.Name().empty());
}

} // namespace
