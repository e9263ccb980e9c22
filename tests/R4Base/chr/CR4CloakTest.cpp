// The cloak cloth: what each move state does to the points, the fixed top row and vertex rows, meshes
// too small for the grid, and the symbol patch.
#include "R4Base/chr/CR4Cloak.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/mesh/CR4Mesh.h"
#include "R4Base/texture/CR4Texture.h"

#include "tests/R4Base/chr/ChrFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace wf::gfx;

// A plain mesh of rows x 7 vertices on a grid 0.2 apart, u and v running 0..1 across it, with two
// triangles per cell.
fixtures::BinaryWriter GridMesh(int rows)
{
    fixtures::PlainMeshDesc desc;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < 7; ++k)
            desc.vertices.push_back({{2.0f - 0.2f * k, 2.4f - 0.2f * r, 0}, {0, 0, -1}, k / 6.0f, r / float(rows - 1)});
    for (int r = 0; r + 1 < rows; ++r)
        for (int k = 0; k + 1 < 7; ++k) {
            const auto a = std::uint16_t(7 * r + k), b = std::uint16_t(a + 7);
            for (std::uint16_t i : {a, std::uint16_t(a + 1), b, b, std::uint16_t(a + 1), std::uint16_t(b + 1)})
                desc.indices.push_back(i);
        }
    fixtures::BinaryWriter w;
    fixtures::WritePlainMesh(w, desc);
    return w;
}

struct Cloth {
    explicit Cloth(int rows)
    {
        EXPECT_TRUE(mesh.LoadFromFile(files.Put("cape.r4mesh", GridMesh(rows))));
        cloak.Build(&mesh, nullptr);
        EXPECT_TRUE(cloak.IsBuilt());
    }
    MeshFiles files;
    CR4Mesh mesh;
    CR4Cloak cloak;
};

TEST(CR4Cloak, StandingHangsUnderGravityWithTheTopFixed)
{
    Cloth c(7); // (5 + 2) rows of 7: exactly what the grid drives
    const std::vector<__VertexT1> before = c.cloak.Vertices();
    const std::vector<__CloakPoint> start = c.cloak.Points();
    for (int i = 0; i < 20; ++i)
        c.cloak.Tick(0, 0.0f, CLOAK_STANDING);
    EXPECT_EQ(c.cloak.m_fGravity, -0.0015f);
    const auto& after = c.cloak.Vertices();
    const auto& points = c.cloak.Points();
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(points[std::size_t(k)].vPos, start[std::size_t(k)].vPos) << "row 0 is fixed";
    for (int v = 0; v < 21; ++v) // the first two vertex rows and those of point row 0
        EXPECT_EQ(after[std::size_t(v)].v, before[std::size_t(v)].v) << v;
    for (int k = 7; k < 35; ++k) {
        const __CloakPoint& p = points[std::size_t(k)];
        EXPECT_LT(p.vPos.y, start[std::size_t(k)].vPos.y) << k;
        EXPECT_EQ(p.vPos.z, 0.0f) << "no sideways push while standing";
        // The vertex moved by exactly what its point moved.
        const __Vector3 moved = after[std::size_t(k + 14)].v - before[std::size_t(k + 14)].v;
        EXPECT_NEAR(moved.y, p.vPos.y - start[std::size_t(k)].vPos.y, 1e-5f);
    }
}

TEST(CR4Cloak, MoveStatesSetGravityAndGusts)
{
    Cloth c(7);
    R4SeedRand(7);
    c.cloak.Tick(0, 0.0f, CLOAK_RUNNING);
    EXPECT_EQ(c.cloak.m_fGravity, -0.0005f);
    // The gust pushed the free points back (-z) on their first step; the angle lies in 0.733..1.016 rad.
    const __CloakPoint& p = c.cloak.Points()[20];
    const float dz = p.vVelocity.z / 0.99f; // the step's push before damping (no spring force along z yet)
    EXPECT_LE(dz, -0.001f * std::cos(1.0472f * 0.97f) + 1e-6f);
    EXPECT_GE(dz, -0.001f * std::cos(1.0472f * 0.7f) - 1e-6f);
    EXPECT_EQ(c.cloak.m_vGust, (__Vector3{0, 0, 0})) << "a gust lasts one step";

    c.cloak.Tick(0, 0.0f, 3); // another state keeps the gravity and adds no gust
    EXPECT_EQ(c.cloak.m_fGravity, -0.0005f);
    c.cloak.Tick(0, 0.0f, CLOAK_WALKING);
    EXPECT_EQ(c.cloak.m_fGravity, -0.0015f);
}

TEST(CR4Cloak, PointsOnTopOfEachOtherPullByTheirRawDifference)
{
    Cloth c(7);
    // Row 1 laid onto row 0, a hair's breadth to the side: the links up are far shorter than 1e-6 and
    // pull by their raw difference (nothing), not by a rest-length push of 0.2 to the side.
    c.cloak.m_fGravity = 0.0f;
    auto& points = c.cloak.Points();
    for (int k = 0; k < 7; ++k)
        points[std::size_t(7 + k)].vPos = points[std::size_t(k)].vPos + __Vector3{5e-7f, 0, 0};
    c.cloak.Tick(0, 0.0f, 3);
    // Point (1, 3): left and right 0.2 away (no stretch), above next to nothing, below 0.4 down
    // (stretched by 0.2): a force of 0.3 x (0, -0.2, 0).
    EXPECT_NEAR(points[10].vVelocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(points[10].vVelocity.y / 0.99f, -0.06f, 1e-5f);
}

TEST(CR4Cloak, AMeshTooSmallForTheGridMovesOnlyWhatItHas)
{
    Cloth c(4); // 28 vertices where the grid drives up to 49
    const std::vector<__VertexT1> before = c.cloak.Vertices();
    for (int i = 0; i < 10; ++i)
        c.cloak.Tick(0, 0.0f, CLOAK_RUNNING);
    const auto& after = c.cloak.Vertices();
    ASSERT_EQ(after.size(), 28u);
    EXPECT_NE(after[27].v, before[27].v); // point 13 still moves vertex 27
    EXPECT_LT(c.cloak.Points()[34].vPos.y, 1.2f); // the points beyond the mesh simulate on
}

TEST(CR4Cloak, SymbolPatchIsDrawnOnlyWithinTheMesh)
{
    chrtest::ChrDevice scope;
    RecordingDevice& d = scope.device;
    MeshFiles files;
    chrtest::PutTexture(files, "base.dxt");
    chrtest::PutTexture(files, "symbol.dxt");
    CR4Texture base, symbol;
    ASSERT_TRUE(base.LoadFromFile("base.dxt"));
    ASSERT_TRUE(symbol.LoadFromFile("symbol.dxt"));

    for (int rows : {7, 4}) {
        CR4Mesh mesh;
        ASSERT_TRUE(mesh.LoadFromFile(files.Put("cape.r4mesh", GridMesh(rows))));
        CR4Cloak cloak;
        cloak.Build(&mesh, &base);
        d.ClearLog();
        d.SetRenderState(RenderState::CullMode, Cull::CCW);
        cloak.Render(__Matrix44::Identity(), nullptr, nullptr, &symbol);
        // The cloth, then (with enough vertices) the 8 triangles of the patch with alpha test and clamping.
        ASSERT_EQ(d.Draws().size(), rows == 7 ? 2u : 1u) << rows;
        EXPECT_EQ(d.Draws()[0].state.Get(RenderState::CullMode), Cull::None);
        if (rows == 7) {
            const DeviceState& s = d.Draws()[1].state;
            EXPECT_EQ(d.Draws()[1].primCount, 8u);
            EXPECT_EQ(s.Get(RenderState::AlphaTestEnable), 1u);
            EXPECT_EQ(s.Get(RenderState::AlphaRef), 128u);
            EXPECT_EQ(s.Get(0, SamplerState::AddressU), TexAddress::Clamp);
            // The patch's texture-coordinate rectangle maps onto the whole symbol.
            EXPECT_NEAR(cloak.SymbolRect(0), 2 / 6.0f, 1e-5f);
            EXPECT_NEAR(cloak.SymbolRect(3), 4 / 6.0f, 1e-5f);
        }
        EXPECT_EQ(d.GetRenderState(RenderState::CullMode), Cull::CCW);
        EXPECT_EQ(d.GetRenderState(RenderState::AlphaTestEnable), 0u);
        EXPECT_TRUE(d.Misuses().empty());
    }
}

} // namespace
