// Skeleton joints: the tree, depth-first indices, track evaluation, the matrix rule, blending and the
// refusal of trees the file cannot hold.
#include "R4Base/chr/CR4Joint.h"

#include "tests/R4Base/chr/ChrFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using chrtest::Joint;

void ExpectNear(const __Vector3& a, const __Vector3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CR4Joint, LoadsTheTreeInDepthFirstOrder)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    fixtures::WriteJoint(w, Joint("root", {0, 0, 0}, {Joint("A", {0, 1, 0}, {Joint("B", {0, 1, 0})}), Joint("C", {1, 0, 0})}));
    CR4Joint root;
    ASSERT_TRUE(root.LoadFromFile(files.Put("tree.r4joint", w)));
    int count = 0;
    root.CountNodes(count);
    EXPECT_EQ(count, 4);
    const char* names[] = {"root", "A", "B", "C"};
    for (int i = 0; i < 4; ++i) {
        // Every search starts its own count: asking twice gives the same joint.
        for (int repeat = 0; repeat < 2; ++repeat) {
            const CR4Joint* j = CR4Joint::FindByIndex(&root, i);
            ASSERT_NE(j, nullptr);
            EXPECT_EQ(j->Name(), names[i]);
        }
    }
    EXPECT_EQ(CR4Joint::FindByIndex(&root, 4), nullptr);
    EXPECT_EQ(CR4Joint::FindByIndex(&root, -1), nullptr);
    const CR4Joint* b = CR4Joint::FindByIndex(&root, 2);
    EXPECT_EQ(b->Parent()->Name(), "A");
    // Matrices are in model space: B sits two units up.
    ExpectNear(b->Matrix().Position(), {0, 2, 0});
}

TEST(CR4Joint, TracksAt30And15KeysPerSecond)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    fixtures::WriteJoint(w, chrtest::TestSkeleton());
    CR4Joint root;
    ASSERT_TRUE(root.LoadFromFile(files.Put("test.r4joint", w)));
    CR4Joint* arm = CR4Joint::FindByIndex(&root, 1);
    CR4Joint* leg = CR4Joint::FindByIndex(&root, 3);
    struct Case {
        float frame;
        float armX; // 11 keys at 30 per second: key = frame
        float legX; // 6 keys at 15 per second: key = frame / 2
    } cases[] = {
        {0, 0, 0}, {2.5f, 0.5f, 1.25f}, {10, 2.0f, 5}, {10.5f, 2.0f, 5}, {11.5f, 2.0f, 5},
    };
    for (const Case& c : cases) {
        root.Tick(c.frame);
        EXPECT_NEAR(arm->Position().x, c.armX, 1e-5f) << c.frame;
        EXPECT_NEAR(leg->Position().x, c.legX, 1e-5f) << c.frame;
    }
    // Off the end of the arm's track (frame 11 and later) nothing is written: the last value stays.
    arm->SetPosition(7, 1, 0);
    EXPECT_FALSE(arm->Animate(12.5f));
    EXPECT_EQ(arm->Position().x, 7.0f);
    // A joint with empty tracks keeps its record's pose and reports no value.
    CR4Joint* hand = CR4Joint::FindByIndex(&root, 2);
    EXPECT_FALSE(hand->Animate(3.0f));
    EXPECT_EQ(hand->Position(), (__Vector3{0, 1, 0}));
}

TEST(CR4Joint, RotatesThenScalesAlongTheParentAxesAndKeepsThePositionRow)
{
    CR4Joint parent;
    auto* child = new CR4Joint(); // owned by the parent
    parent.SetPosition(10, 0, 0);
    parent.AddChild(child);
    parent.AddChild(child); // once only
    EXPECT_EQ(parent.Children().size(), 1u);
    __Quaternion quarter;
    QuaternionRotationAxis(&quarter, 0, 0, 1, R4_PI / 2);
    child->SetRotation(quarter);
    child->SetScale(2, 3, 1);
    child->SetPosition(0, 1, 0);
    parent.RecalcMatrix();
    child->RecalcMatrix();
    // Local x turns onto y, then y is stretched by 3 (the parent's axes); the position row is not scaled.
    ExpectNear(Vec3TransformNormal({1, 0, 0}, child->Matrix()), {0, 3, 0});
    ExpectNear(child->Matrix().Position(), {10, 1, 0});

}

TEST(CR4Joint, OriginRotationFollowsTheRotation)
{
    fixtures::JointDesc desc = Joint("j", {0, 0, 0});
    QuaternionRotationAxis(&desc.transform.rotation, 0, 0, 1, R4_PI / 2);
    desc.originTrack = chrtest::RotationZTrack(30, 2, 0.0f); // two identity keys...
    __Quaternion half;
    QuaternionRotationAxis(&half, 0, 1, 0, R4_PI);
    desc.originTrack.keys[1] = {half.x, half.y, half.z, half.w}; // ...the second a half turn about y
    MeshFiles files;
    fixtures::BinaryWriter w;
    fixtures::WriteJoint(w, desc);
    CR4Joint j;
    ASSERT_TRUE(j.LoadFromFile(files.Put("j.r4joint", w)));
    j.Tick(1.0f);
    // x -> y (own rotation) -> y (the half turn about y keeps it); z -> z -> -z.
    ExpectNear(Vec3TransformNormal({1, 0, 0}, j.Matrix()), {0, 1, 0});
    ExpectNear(Vec3TransformNormal({0, 0, 1}, j.Matrix()), {0, 0, -1});
    j.Tick(0.0f);
    ExpectNear(Vec3TransformNormal({0, 0, 1}, j.Matrix()), {0, 0, 1});
}

TEST(CR4Joint, BlendWeightsTheTwoFrames)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    fixtures::WriteJoint(w, chrtest::TestSkeleton());
    CR4Joint root;
    ASSERT_TRUE(root.LoadFromFile(files.Put("test.r4joint", w)));
    root.Tick(0.0f);
    CR4Joint* arm = CR4Joint::FindByIndex(&root, 1);
    struct Case {
        float weight;
        float x;
    } cases[] = {{0.0f, 0.4f}, {1.0f, 1.6f}, {0.5f, 1.0f}};
    for (const Case& c : cases) {
        arm->Blend(8.0f, 2.0f, c.weight); // frameA 8 (x 1.6), frameB 2 (x 0.4)
        EXPECT_NEAR(arm->Position().x, c.x, 1e-5f) << c.weight;
        EXPECT_NEAR(arm->Matrix().Position().x, c.x, 1e-5f) << c.weight;
    }
    // Halfway between the rotations of frames 8 (72 degrees) and 2 (18 degrees).
    arm->Blend(8.0f, 2.0f, 0.5f);
    ExpectNear(Vec3TransformNormal({1, 0, 0}, arm->Matrix()), {std::cos(R4_PI / 4), std::sin(R4_PI / 4), 0}, 1e-4f);
}

TEST(CR4Joint, RefusesTreesTheFileCannotHold)
{
    // A chain one joint deeper than allowed.
    fixtures::JointDesc deep = Joint("tip", {0, 0, 0});
    for (int i = 0; i < CR4Joint::MaxDepth; ++i)
        deep = Joint("link", {0, 0.1f, 0}, {deep});
    fixtures::BinaryWriter tooDeep;
    fixtures::WriteJoint(tooDeep, deep);

    // A child count far beyond the bytes that follow.
    fixtures::BinaryWriter manyChildren;
    fixtures::WriteTransform(manyChildren, Joint("root", {0, 0, 0}).transform);
    manyChildren.I32(0).I32(0x7FFFFFFF);

    // A child record cut short.
    fixtures::BinaryWriter whole;
    fixtures::WriteJoint(whole, chrtest::TestSkeleton());
    fixtures::BinaryWriter cut;
    cut.Bytes(std::string_view(whole.Data()).substr(0, whole.Size() - 6));

    struct Case {
        const char* name;
        const fixtures::BinaryWriter& bytes;
        const char* reason;
    } cases[] = {
        {"depth", tooDeep, "joint tree deeper than 128"},
        {"child count", manyChildren, "count 2147483647 exceeds the file"},
        {"cut short", cut, "unexpected end of file"},
    };
    MeshFiles files;
    for (const Case& c : cases) {
        LogCapture log;
        CR4Joint root;
        EXPECT_FALSE(root.LoadFromFile(files.Put("bad.r4joint", c.bytes))) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        EXPECT_TRUE(root.Children().empty()) << c.name;
    }
}

} // namespace
