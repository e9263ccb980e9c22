#include "R4Base/mesh/CR4VMesh.h"

#include "R4Base/math/R4Math.h"
#include "tests/R4Base/mesh/MeshFiles.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/MeshWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

fixtures::CollisionMeshSpec UnitCube()
{
    CR4VMesh cube;
    cube.CreateCube({0, 0, 0}, {1, 1, 1});
    fixtures::CollisionMeshSpec spec;
    spec.vertices.assign(cube.Vertices(), cube.Vertices() + cube.VertexCount());
    spec.indices.assign(cube.Indices(), cube.Indices() + cube.IndexCount());
    return spec;
}

TEST(CR4VMesh, LoadsCubeFileOfExpectedSize)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    fixtures::WriteCollisionMesh(w, UnitCube());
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
        fixtures::CollisionMeshSpec spec;
        int truncateBy;
        const char* reason;
    };
    auto badIndex = UnitCube();
    badIndex.indices[17] = 8;
    const Case cases[] = {
        {"index beyond vertices", badIndex, 0, "index 8 beyond the vertices"},
        {"indices cut short", UnitCube(), 2, "count 36 exceeds the file"},
        {"vertices cut short", {"", {{0, 0, 0}, {1, 1, 1}}, {}}, 5, "count 2 exceeds the file"},
    };
    MeshFiles files;
    for (const Case& c : cases) {
        fixtures::BinaryWriter w;
        fixtures::WriteCollisionMesh(w, c.spec);
        fixtures::BinaryWriter cut;
        cut.Bytes(std::string_view(w.Data()).substr(0, w.Size() - c.truncateBy));
        LogCapture log;
        CR4VMesh mesh;
        EXPECT_FALSE(mesh.LoadFromFile(files.Put("bad.r4vmesh", cut))) << c.name;
        EXPECT_TRUE(log.Contains("bad.r4vmesh - Failed to read file (CR4VMesh: ")) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        EXPECT_EQ(mesh.VertexCount(), 0) << c.name;
    }
}

TEST(CR4VMesh, ManyIndicesWarnWithFileNameAndLoad)
{
    MeshFiles files;
    fixtures::CollisionMeshSpec spec{"", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, std::vector<std::uint16_t>(40000, 2)};
    fixtures::BinaryWriter w;
    fixtures::WriteCollisionMesh(w, spec);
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
    EXPECT_FLOAT_EQ(mesh.Radius(), std::sqrt(14.0f) / 2);
}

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

} // namespace
