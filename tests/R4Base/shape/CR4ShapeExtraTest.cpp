#include "R4Base/shape/CR4ShapeExtra.h"

#include "R4Base/math/R4Math.h"
#include "R4Base/shape/CR4SPart.h"
#include "tests/support/WorldFiles.h"

#include <gtest/gtest.h>

namespace {

class ShapeExtraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.PutBoxMesh("leaf.r4pmesh", {0, 0, -0.1f}, {2, 3, 0.1f}); // a door leaf turning about its edge
        LookAt({1, 1.5f, -15}, {1, 1.5f, 0});
        saved = FrameTime;
        FrameTime = 0.033f;
    }
    void TearDown() override
    {
        FrameTime = saved;
        CurrentCameraData = __CameraData::Default();
    }
    bool Load(CR4ShapeExtra& gate, std::vector<__Vector3> pivots, const std::string& mesh = "leaf.r4pmesh")
    {
        fixtures::ShapeDesc s;
        for (const __Vector3& p : pivots) {
            fixtures::ShapePartDesc part;
            part.pivot = p;
            part.mesh = mesh;
            s.parts.push_back(part);
        }
        files.PutShape("gate.r4shape", s);
        return gate.LoadFromFile("gate.r4shape");
    }
    // Ticks until part 0 stops turning; the number of ticks, or -1 after 1000.
    static int TicksUntilStopped(CR4ShapeExtra& gate)
    {
        for (int n = 1; n <= 1000; ++n) {
            gate.Tick();
            if (gate.m_Rotations[0].fSpeed == 0.0f)
                return n;
        }
        return -1;
    }

    WorldDeviceScope scope;
    WorldFiles files;
    float saved = 0;
};

TEST_F(ShapeExtraTest, LoadGivesEveryPartAnIdleState)
{
    CR4ShapeExtra gate;
    ASSERT_TRUE(Load(gate, {{0, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(gate.Type() & 0x1410u, 0x1410u);
    ASSERT_EQ(gate.m_Rotations.size(), 2u);
    EXPECT_EQ(gate.m_Rotations[1].vAxis, (__Vector3{0, 1, 0}));
    EXPECT_EQ(gate.m_Rotations[1].fSpeed, 0.0f);
    gate.Release();
    EXPECT_TRUE(gate.m_Rotations.empty());
}

TEST_F(ShapeExtraTest, ATurnEndsExactlyOnItsTargetInBothDirections)
{
    struct Case {
        float from, to;
    } cases[] = {{0.0f, 1.396f}, {1.396f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        CR4ShapeExtra gate;
        ASSERT_TRUE(Load(gate, {{0, 0, 0}}));
        gate.m_Rotations[0] = {1.0f, {0, 1, 0}, c.from, c.to};
        // The step is 0.033: the turn ends on the tick after which at most 0.033 was left.
        EXPECT_EQ(TicksUntilStopped(gate), 42);
        EXPECT_EQ(gate.m_Rotations[0].fCurrent, c.to);
        // The leaf's far edge (2, y, 0) has swung about the y axis by the target angle.
        const __Vector3 edge = Vec3TransformCoord({2, 0, 0}, gate.Part(0)->m_Matrix);
        EXPECT_NEAR(edge.x, 2.0f * std::cos(c.to), 1e-4f);
        EXPECT_NEAR(edge.z, -2.0f * std::sin(c.to), 1e-4f);
    }
}

TEST_F(ShapeExtraTest, TurnsWaitWhileTheShapeOrThePartIsOutOfView)
{
    CR4ShapeExtra gate;
    ASSERT_TRUE(Load(gate, {{0, 0, 0}, {60, 0, 0}}));
    gate.m_Rotations[0] = {1.0f, {0, 1, 0}, 0.0f, 1.0f};
    gate.m_Rotations[1] = {1.0f, {0, 1, 0}, 0.0f, 1.0f};
    gate.Tick();
    EXPECT_FLOAT_EQ(gate.m_Rotations[0].fCurrent, 0.033f);
    EXPECT_EQ(gate.m_Rotations[1].fCurrent, 0.0f); // the second leaf stands beside the view

    LookAt({1, 1.5f, -15}, {1, 1.5f, -30}); // looking away: the whole gate is culled
    gate.Tick();
    gate.Tick();
    EXPECT_FLOAT_EQ(gate.m_Rotations[0].fCurrent, 0.033f);
    LookAt({1, 1.5f, -15}, {1, 1.5f, 0});
    gate.Tick();
    EXPECT_FLOAT_EQ(gate.m_Rotations[0].fCurrent, 0.066f);

    gate.m_bVisible = false;
    gate.Tick();
    EXPECT_TRUE(gate.m_bCulled);
    EXPECT_FLOAT_EQ(gate.m_Rotations[0].fCurrent, 0.066f);
}

TEST_F(ShapeExtraTest, EndedTurnsRebuildTheCollisionBoxesOnce)
{
    auto& mng = CR4Mng<CR4VMesh>::Instance();
    CR4ShapeExtra gate;
    ASSERT_TRUE(Load(gate, {{0, 0, 0}, {0, 0, 4}}));
    const float quarter = 1.5707964f;
    gate.m_Rotations[0] = {100.0f, {0, 1, 0}, 0.0f, quarter};
    gate.m_Rotations[1] = {100.0f, {0, 1, 0}, 0.0f, quarter};
    gate.Tick();
    ASSERT_NE(gate.CollisionMesh(), nullptr);
    const CR4VMesh* first = gate.CollisionMesh();
    EXPECT_EQ(first->VertexCount(), 16);
    EXPECT_EQ(first->IndexCount(), 72);
    EXPECT_EQ(mng.Size(), 1u);
    // The turned leaf now runs along -z from its hinge: a move along x at z = -1 hits it, one at z = 1
    // does not.
    EXPECT_TRUE(first->CheckCollision(gate.Matrix(), {-2, 1, -1}, {2, 1, -1}));
    EXPECT_FALSE(first->CheckCollision(gate.Matrix(), {-2, 1, 1}, {2, 1, 1}));

    // Every further turn replaces the mesh and gives the old one back: nothing piles up.
    for (int i = 0; i < 5; ++i) {
        gate.m_Rotations[0] = {100.0f, {0, 1, 0}, gate.m_Rotations[0].fCurrent, i % 2 ? quarter : 0.0f};
        gate.Tick();
    }
    EXPECT_EQ(mng.Size(), 1u);
    EXPECT_EQ(mng.RefCount(gate.CollisionMesh()), 1);
    gate.Release();
    EXPECT_EQ(mng.Size(), 0u);
}

TEST_F(ShapeExtraTest, PartsWithoutMeshesNeverGetABuiltMesh)
{
    CR4ShapeExtra gate;
    ASSERT_TRUE(Load(gate, {{0, 0, 0}}, "missing.r4pmesh"));
    gate.m_Rotations[0] = {100.0f, {0, 1, 0}, 0.0f, 1.0f};
    gate.Tick();
    EXPECT_EQ(gate.CollisionMesh(), nullptr);
}

} // namespace
