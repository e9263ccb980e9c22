/*
 * Puts the collision mesh through loading, building in code, movement checks and ray picks. Small
 * meshes with answers worked out by hand fix the rules: a movement is stopped by a face it crosses
 * from the front, a start enclosed by the mesh is blocked, and a pick reports the first listed
 * face instead of the nearest. Plain loops over the triangle list then act as the reference for a
 * mesh large enough to be searched through a tree. That tree exists only while the vertices are
 * unchanged since the last FindMinMax or load, so the order of writing, FindMinMax and querying
 * matters.
 */
#include "R4Base/mesh/CR4VMesh.h"

#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"
#include "tests/R4Base/mesh/MeshFiles.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/MeshWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

namespace {

// Takes the arrays from CreateCube, so the file tests and the code-built cube share one vertex
// order and winding. The name stays empty, which the expected file size relies on.
fixtures::CollisionMeshDesc UnitCube()
{
    CR4VMesh cube;
    cube.CreateCube({0, 0, 0}, {1, 1, 1});
    fixtures::CollisionMeshDesc desc;
    desc.vertices.assign(cube.Vertices(), cube.Vertices() + cube.VertexCount());
    desc.indices.assign(cube.Indices(), cube.Indices() + cube.IndexCount());
    return desc;
}

TEST(CR4VMesh, LoadsCubeFileOfExpectedSize)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    fixtures::WriteCollisionMesh(w, UnitCube());
    // 8 vertices of 12 bytes and 36 indices of 2 bytes make 168; the other 12 bytes are the counts
    // and the empty name.
    EXPECT_EQ(w.Size(), 180u);
    CR4VMesh mesh;
    ASSERT_TRUE(mesh.LoadFromFile(files.Put("box.r4vmesh", w)));
    EXPECT_EQ(mesh.VertexCount(), 8);
    EXPECT_EQ(mesh.IndexCount(), 36);
    EXPECT_EQ(mesh.Max(), (__Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(mesh.Radius(), std::sqrt(3.0f) / 2);
}

TEST(CR4VMesh, RefusesFilesThatPointOutside)
{
    struct Case {
        const char* name;
        fixtures::CollisionMeshDesc desc;
        int truncateBy;
        const char* reason;
    };
    auto badIndex = UnitCube();
    // The cube has vertices 0 to 7, so 8 is the smallest index that must be refused.
    badIndex.indices[17] = 8;
    // Cutting 2 bytes removes exactly one index, leaving 35 where 36 are claimed. In the last case
    // the 5 bytes reach back past the index count at the end and take one byte of the second
    // vertex.
    const Case cases[] = {
        {"index beyond vertices", badIndex, 0, "index 8 beyond the vertices"},
        {"indices cut short", UnitCube(), 2, "count 36 exceeds the file"},
        {"vertices cut short", {"", {{0, 0, 0}, {1, 1, 1}}, {}}, 5, "count 2 exceeds the file"},
    };
    MeshFiles files;
    for (const Case& c : cases) {
        fixtures::BinaryWriter w;
        fixtures::WriteCollisionMesh(w, c.desc);
        fixtures::BinaryWriter cut;
        cut.Bytes(std::string_view(w.Data()).substr(0, w.Size() - c.truncateBy));
        LogCapture log;
        CR4VMesh mesh;
        EXPECT_FALSE(mesh.LoadFromFile(files.Put("bad.r4vmesh", cut))) << c.name;
        EXPECT_TRUE(log.Contains("bad.r4vmesh - Failed to read file (CR4VMesh: ")) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        // A refused load must leave no half-read vertices behind for later queries.
        EXPECT_EQ(mesh.VertexCount(), 0) << c.name;
    }
}

// A high index count is only worth a warning: the mesh still loads in full. The 40000 indices all
// name vertex 2, which exists, so the range check has nothing to refuse. The file is put as Big
// but the warning carries the name in lower case.
TEST(CR4VMesh, ManyIndicesWarnWithFileNameAndLoad)
{
    MeshFiles files;
    fixtures::CollisionMeshDesc desc{"", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, std::vector<std::uint16_t>(40000, 2)};
    fixtures::BinaryWriter w;
    fixtures::WriteCollisionMesh(w, desc);
    LogCapture log;
    CR4VMesh mesh;
    ASSERT_TRUE(mesh.LoadFromFile(files.Put("Big.r4vmesh", w)));
    EXPECT_TRUE(log.Has("R4VMesh creation warning (big.r4vmesh) - Too many Indices."));
    EXPECT_EQ(mesh.IndexCount(), 40000);
}

TEST(CR4VMesh, CreateCubeBoxAndRadius)
{
    CR4VMesh mesh;
    mesh.CreateCube({0, 0, 0}, {1, 2, 3});
    EXPECT_EQ(mesh.Min(), (__Vector3{0, 0, 0}));
    EXPECT_EQ(mesh.Max(), (__Vector3{1, 2, 3}));
    // The radius is half the box diagonal: sqrt(1 + 4 + 9) / 2.
    EXPECT_FLOAT_EQ(mesh.Radius(), std::sqrt(14.0f) / 2);
}

// Queries take world coordinates while the cube is stored around its own origin. With the shift it
// fills x from 9 to 11 and y and z from -1 to 1, so a query that skipped the world matrix would
// miss it.
class CubeCollision : public ::testing::Test {
protected:
    void SetUp() override
    {
        cube.CreateCube({-1, -1, -1}, {1, 1, 1});
        MatrixTranslation(&world, 10, 0, 0); // the cube sits around (10, 0, 0)
    }
    CR4VMesh cube;
    __Matrix44 world;
};

TEST_F(CubeCollision, MovementThroughFrontFaceIsBlockedAtTheFace)
{
    __Vector3 point{}, normal{};
    ASSERT_TRUE(cube.CheckCollision(world, {10, 0, -5}, {10, 0, 0.5f}, &point, &normal));
    EXPECT_NEAR(point.x, 10.0f, 1e-5f);
    EXPECT_NEAR(point.z, -1.0f, 1e-5f);
    EXPECT_NEAR(normal.z, -1.0f, 1e-5f); // the outward normal of the z = min face

    EXPECT_FALSE(cube.CheckCollision(world, {10, 0, -5}, {10, 0, -2}, &point, &normal)); // stops short
    EXPECT_FALSE(cube.CheckCollision(world, {10, 5, -5}, {10, 5, 5}));                  // passes above
}

// From inside, the faces are met from behind and give no hit, so the answer comes from the start
// not being in front of any triangle. There is no hit point to report, so the caller's value must
// stay as it was, and the direction of the movement makes no difference.
TEST_F(CubeCollision, StartInsideIsBlockedWithoutOutputs)
{
    for (const __Vector3& to : {__Vector3{10, 0, 0.5f}, __Vector3{10, 9, 0}, __Vector3{-20, 0, 0}}) {
        __Vector3 point{7, 7, 7};
        EXPECT_TRUE(cube.CheckCollision(world, {10, 0, 0}, to, &point, nullptr));
        EXPECT_EQ(point, (__Vector3{7, 7, 7}));
    }
}

TEST_F(CubeCollision, PickTakesFirstListedFaceAndIgnoresBackFaces)
{
    // From outside at -x the ray hits the x = min face; it also crosses the x = max face, but from
    // behind, which does not count.
    __Vector3 point{}, normal{};
    ASSERT_TRUE(cube.Pick(world, {0, 0.2f, 0.3f}, {1, 0, 0}, &point, &normal));
    EXPECT_NEAR(point.x, 9.0f, 1e-5f);
    EXPECT_NEAR(normal.x, -1.0f, 1e-5f);
    EXPECT_FALSE(cube.Pick(world, {10, 0, 0}, {1, 0, 0})); // from inside

    // Two stacked quads facing -z: the farther one is listed first and is the one reported.
    CR4VMesh two;
    // Without indices, each three vertices in a row form a triangle: 0 to 2 are the far one at z =
    // 5, 3 to 5 the near one at z = 0.
    two.CreateVertices(6);
    two.CreateIndex(0);
    const __Vector3 tri[3] = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}};
    for (int i = 0; i < 3; ++i) {
        two.Vertices()[i] = tri[i] + __Vector3{0, 0, 5}; // far
        two.Vertices()[i + 3] = tri[i];                  // near
    }
    const __Matrix44 id = __Matrix44::Identity();
    ASSERT_TRUE(two.Pick(id, {-0.5f, -0.5f, -10}, {0, 0, 1}, &point));
    EXPECT_NEAR(point.z, 5.0f, 1e-5f);
}

// Two vertices make 2 / 3 = 0 triangles, so nothing has the start in front of it and the enclosed
// rule answers blocked. A mesh with no vertices is a separate case and blocks nothing.
TEST(CR4VMesh, MeshWithoutTrianglesBlocksAndEmptyMeshDoesNot)
{
    const __Matrix44 id = __Matrix44::Identity();
    CR4VMesh two;
    two.CreateVertices(2);
    EXPECT_TRUE(two.CheckCollision(id, {0, 0, 0}, {1, 0, 0}));
    CR4VMesh empty;
    EXPECT_FALSE(empty.CheckCollision(id, {0, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(empty.Pick(id, {0, 0, 0}, {1, 0, 0}));
}

// Loading refuses such an index, but code can write one through Indices(). The queries therefore
// have to check corners themselves and drop only the triangle concerned.
TEST(CR4VMesh, CodeBuiltIndexBeyondVerticesIsSkipped)
{
    CR4VMesh mesh;
    mesh.CreateCube({-1, -1, -1}, {1, 1, 1});
    mesh.Indices()[0] = 500; // the first triangle now names a missing vertex
    const __Matrix44 id = __Matrix44::Identity();
    // Through the second triangle of the same face, which still answers.
    EXPECT_TRUE(mesh.Pick(id, {-0.5f, -0.5f, -5}, {0, 0, 1}));
    EXPECT_TRUE(mesh.CheckCollision(id, {-0.5f, -0.5f, -5}, {-0.5f, -0.5f, 5}));
}

// Every triangle in list order, as the queries were first written: the answers the searched queries
// must give on meshes large enough to get a triangle tree.
struct Answer {
    bool result;
    // Both sides of a comparison start these at (7, 7, 7), so it also shows whether a query wrote
    // outputs it should have left alone.
    __Vector3 point, normal;
    bool operator==(const Answer&) const = default;
};

// Fetches the corners of triangle k, through the indices if there are some, otherwise straight
// from the vertices: k = 2 then means 6, 7 and 8. False means a corner lies beyond the vertices
// and the caller must skip the triangle.
bool Corners(const CR4VMesh& m, int k, __Vector3& c0, __Vector3& c1, __Vector3& c2)
{
    const int i[3] = {m.IndexCount() ? m.Indices()[3 * k] : 3 * k, m.IndexCount() ? m.Indices()[3 * k + 1] : 3 * k + 1,
                      m.IndexCount() ? m.Indices()[3 * k + 2] : 3 * k + 2};
    if (i[0] >= m.VertexCount() || i[1] >= m.VertexCount() || i[2] >= m.VertexCount())
        return false;
    c0 = m.Vertices()[i[0]];
    c1 = m.Vertices()[i[1]];
    c2 = m.Vertices()[i[2]];
    return true;
}

// Reference for CheckCollision. It works in mesh space, keeps the nearest blocking face, and turns
// to the enclosed rule only when no face blocks.
Answer EveryTriangleCollision(const CR4VMesh& m, const __Matrix44& world, __Vector3 from, __Vector3 to)
{
    Answer a{false, {7, 7, 7}, {7, 7, 7}};
    __Matrix44 inv;
    MatrixInverse(&world, &inv);
    const __Vector3 f = Vec3TransformCoord(from, inv), e = Vec3TransformCoord(to, inv), d = e - f;
    const int triangles = (m.IndexCount() ? m.IndexCount() : m.VertexCount()) / 3;
    float nearest = FLT_MAX;
    __Vector3 c0, c1, c2;
    for (int k = 0; k < triangles; ++k) {
        float t, u, v;
        __Vector3 hit;
        // A face counts when the ray from the start hits it and the same ray from the end no
        // longer does, which means the end lies beyond it.
        if (!Corners(m, k, c0, c1, c2) || !IntersectTriangle(f, d, c0, c1, c2, t, u, v, &hit) ||
            CheckIntersectTriangle(e, d, c0, c1, c2))
            continue;
        const float dist = (hit - f).Length();
        // On equal distance the earlier triangle stays, so a tree search that visits triangles in
        // another order must still settle ties by list order.
        if (dist >= nearest)
            continue;
        nearest = dist;
        a.result = true;
        a.point = Vec3TransformCoord(hit, world);
        a.normal = Vec3TransformNormal((c1 - c0).Cross(c2 - c1), world);
        Vec3Normalize(&a.normal);
    }
    if (a.result)
        return a;
    a.result = true;
    // One triangle with the start on its front side is enough to call it not enclosed. A start
    // exactly in the plane gives 0 and does not count as in front. Point and normal keep their
    // starting values here.
    for (int k = 0; k < triangles; ++k)
        if (Corners(m, k, c0, c1, c2) && (c1 - c0).Cross(c2 - c1).Dot(f - c0) > 0.0f)
            a.result = false;
    return a;
}

// Reference for Pick: the first hit in list order ends the loop, even if a later triangle is
// nearer.
Answer EveryTrianglePick(const CR4VMesh& m, const __Matrix44& world, __Vector3 origin, __Vector3 dir)
{
    Answer a{false, {7, 7, 7}, {7, 7, 7}};
    __Matrix44 inv;
    MatrixInverse(&world, &inv);
    // The origin moves with the inverse matrix, but the direction must be transformed without the
    // translation.
    const __Vector3 o = Vec3TransformCoord(origin, inv), r = Vec3TransformNormal(dir, inv);
    const int triangles = (m.IndexCount() ? m.IndexCount() : m.VertexCount()) / 3;
    __Vector3 c0, c1, c2;
    for (int k = 0; k < triangles; ++k) {
        if (!Corners(m, k, c0, c1, c2) || !CheckIntersectTriangle(o, r, c0, c1, c2))
            continue;
        float t, u, v;
        __Vector3 hit;
        IntersectTriangle(o, r, c0, c1, c2, t, u, v, &hit);
        a = {true, Vec3TransformCoord(hit, world), Vec3TransformNormal((c1 - c0).Cross(c2 - c1), world)};
        Vec3Normalize(&a.normal);
        break;
    }
    return a;
}

// A rolling ground of 40 x 25 cells facing up with a roof of 10 x 10 cells facing down above part of it:
// 2,200 triangles, built in code as the world builds meshes from shape data.
void RollingGroundWithRoof(CR4VMesh& mesh)
{
    const auto ground = fixtures::MakeGridCollisionMesh(40, 25, 1.0f);
    const auto roof = fixtures::MakeGridCollisionMesh(10, 10, 1.5f);
    mesh.CreateVertices(int(ground.vertices.size() + roof.vertices.size()));
    mesh.CreateIndex(int(ground.indices.size() + roof.indices.size()));
    __Vector3* v = mesh.Vertices();
    std::uint16_t* idx = mesh.Indices();
    // The heights stay within 0.8 + 0.6 = 1.4 of zero, which keeps the ground below the roof that
    // starts from 3.
    for (const __Vector3& p : ground.vertices)
        *v++ = {p.x, std::sin(p.x * 0.7f) * 0.8f + std::cos(p.z * 0.45f) * 0.6f, p.z};
    for (const __Vector3& p : roof.vertices)
        *v++ = {p.x + 5, 3.0f + 0.1f * p.z, p.z + 4};
    idx = std::copy(ground.indices.begin(), ground.indices.end(), idx);
    // Roof indices count from the roof's own first vertex, so they are moved past the ground's
    // vertices in the shared array.
    const auto base = std::uint16_t(ground.vertices.size());
    for (std::size_t i = 0; i < roof.indices.size(); i += 3) { // turned over: the roof faces down
        *idx++ = std::uint16_t(base + roof.indices[i]);
        *idx++ = std::uint16_t(base + roof.indices[i + 2]);
        *idx++ = std::uint16_t(base + roof.indices[i + 1]);
    }
    // Needed after the writes above: it sets the bounds and builds the tree that the test asks
    // for.
    mesh.FindMinMax();
}

TEST(CR4VMesh, SearchedQueriesAnswerAsTestingEveryTriangle)
{
    CR4VMesh mesh;
    RollingGroundWithRoof(mesh);
    ASSERT_TRUE(mesh.HasTriangleTree());
    __Matrix44 world;
    MatrixTranslation(&world, -3, 1, 2);
    std::mt19937 rng(20);
    // The ranges span 56 by 41, more than the 40 x 25 ground, so some queries start or end beside
    // the mesh.
    std::uniform_real_distribution<float> x(-8, 48), y(-3, 6), z(-8, 33), step(-1.5f, 1.5f);
    int blocked = 0, picked = 0;
    for (int i = 0; i < 3000; ++i) {
        const __Vector3 from{x(rng), y(rng), z(rng)};
        // Mostly a step as a character takes, sometimes a long stretch across the mesh.
        const __Vector3 to = i % 5 ? from + __Vector3{step(rng), step(rng), step(rng)} : __Vector3{x(rng), y(rng), z(rng)};
        Answer got{false, {7, 7, 7}, {7, 7, 7}};
        got.result = mesh.CheckCollision(world, from, to, &got.point, &got.normal);
        const Answer want = EveryTriangleCollision(mesh, world, from, to);
        ASSERT_EQ(got, want) << "movement " << i;
        blocked += got.result;

        // The same movement asked as a ray. A pick has no end, so it may hit a triangle that the
        // movement stops short of.
        __Vector3 dir = to - from;
        Answer pick{false, {7, 7, 7}, {7, 7, 7}};
        pick.result = mesh.Pick(world, from, dir, &pick.point, &pick.normal);
        ASSERT_EQ(pick, EveryTrianglePick(mesh, world, from, dir)) << "ray " << i;
        picked += pick.result;
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(blocked, 100);
    EXPECT_LT(blocked, 2900);
    EXPECT_GT(picked, 300);
}

// 20 x 20 cells give 800 triangles and a tree, while the 12 triangles of a cube do without.
TEST(CR4VMesh, TreeIsBuiltForLargeMeshesAndSetAsideWhileCodeWrites)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    fixtures::WriteCollisionMesh(w, fixtures::MakeGridCollisionMesh(20, 20, 1.0f)); // 800 triangles
    CR4VMesh grid;
    ASSERT_TRUE(grid.LoadFromFile(files.Put("grid.r4vmesh", w)));
    EXPECT_TRUE(grid.HasTriangleTree());
    CR4VMesh cube;
    cube.CreateCube({0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(cube.HasTriangleTree());

    // Code lifts the whole ground after the load without FindMinMax: the queries still see it.
    const __Matrix44 id = __Matrix44::Identity();
    EXPECT_TRUE(grid.CheckCollision(id, {5.2f, 1, 5.3f}, {5.2f, -1, 5.3f}));
    EXPECT_FALSE(grid.CheckCollision(id, {5.2f, 11, 5.3f}, {5.2f, 9, 5.3f}));
    // A tree still holding the old height 0 would miss the ground at 10, so writing has to put it
    // aside until FindMinMax builds it anew.
    for (int i = 0; i < grid.VertexCount(); ++i)
        grid.Vertices()[i].y = 10;
    EXPECT_FALSE(grid.HasTriangleTree());
    EXPECT_TRUE(grid.CheckCollision(id, {5.2f, 11, 5.3f}, {5.2f, 9, 5.3f}));
    EXPECT_FALSE(grid.CheckCollision(id, {5.2f, 12, 5.3f}, {5.2f, 10.5f, 5.3f}));
    grid.FindMinMax();
    EXPECT_TRUE(grid.HasTriangleTree());
    EXPECT_TRUE(grid.CheckCollision(id, {5.2f, 11, 5.3f}, {5.2f, 9, 5.3f}));
}

} // namespace
