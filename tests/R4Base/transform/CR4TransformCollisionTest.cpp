/*
 * Saves a box mesh and shape records in a temporary directory, loads CR4TransformCollision objects
 * from them and checks their meshes, bounds and picking. The base path points at that directory,
 * so the short file names in the records resolve there. Meshes come from a shared manager that
 * counts references, and picking reads a static camera pointer. Both outlive a single test, so the
 * fixture resets them each time.
 */
#include "R4Base/transform/CR4TransformCollision.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/resource/CR4Mng.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/MeshWriter.h"
#include "tools/fixtures/TransformWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CollisionTest : public ::testing::Test {
protected:
    // BasePath is global, so the old value is kept for TearDown. The box has 8 vertices and 36
    // indices, which is 12 triangles, and reaches from (-1, 0, -1) to (1, 2, 1).
    void SetUp() override
    {
        saved = BasePath;
        SetBasePath(dir.Path().string());
        CR4VMesh cube;
        cube.CreateCube({-1, 0, -1}, {1, 2, 1});
        fixtures::CollisionMeshDesc desc{"box", {}, {}};
        desc.vertices.assign(cube.Vertices(), cube.Vertices() + 8);
        desc.indices.assign(cube.Indices(), cube.Indices() + 36);
        fixtures::BinaryWriter w;
        fixtures::WriteCollisionMesh(w, desc);
        w.SaveTo(dir / "box.r4vmesh");
    }
    void TearDown() override
    {
        // The pointer may refer to a camera local to the finished test. The manager is emptied as
        // well, so that no mesh is carried over into the next test.
        CR4TransformCollision::CurrentPickCamera = nullptr;
        CR4Mng<CR4VMesh>::Instance().DeleteAll();
        BasePath = saved;
    }
    // The transform record at (x, 0, 0), then the two names as raw length and bytes.
    bool LoadObject(CR4TransformCollision& obj, std::int32_t n1, const std::string& name1, std::int32_t n2 = 0,
                    const std::string& name2 = "")
    {
        // The lengths are passed apart from the names so that a test can write a length that
        // disagrees with the bytes. The x of 10 matters to the pick test.
        fixtures::TransformDesc t;
        t.name = "shape";
        t.position = {10, 0, 0};
        fixtures::BinaryWriter w;
        fixtures::WriteTransform(w, t);
        fixtures::WriteMeshName(w, n1, name1);
        fixtures::WriteMeshName(w, n2, name2);
        w.SaveTo(dir / "obj.r4shape");
        return obj.LoadFromFile("obj.r4shape");
    }
    TempDir dir;
    std::string saved;
};

TEST_F(CollisionTest, RecordWithoutNamesHasNoMeshes)
{
    CR4TransformCollision obj;
    ASSERT_TRUE(LoadObject(obj, 0, ""));
    EXPECT_EQ(obj.CollisionMesh(), nullptr);
    EXPECT_EQ(obj.ClimbMesh(), nullptr);
    obj.FindMinMax();
    EXPECT_EQ(obj.Radius(), 0.0f);
    EXPECT_EQ(obj.Max(), (__Vector3{0, 0, 0}));
    EXPECT_EQ(obj.Pick(0, 400, 300), -1);
}

TEST_F(CollisionTest, NamesLoadSharedMeshesUpToTheirFirstZero)
{
    CR4TransformCollision a, b;
    // The length counts trailing zero bytes; the climb mesh does not load.
    ASSERT_TRUE(LoadObject(a, 14, std::string("Box.r4vmesh\0\0\0", 14), 8, "gone.bin"));
    // This name differs from the first in case and has no trailing zeros, yet both must lead to
    // one mesh. The first length is 11 characters plus 3 zero bytes.
    ASSERT_TRUE(LoadObject(b, 11, "box.r4vmesh"));
    ASSERT_NE(a.CollisionMesh(), nullptr);
    EXPECT_EQ(a.CollisionMesh(), b.CollisionMesh());
    EXPECT_EQ(a.ClimbMesh(), nullptr);
    auto& mng = CR4Mng<CR4VMesh>::Instance();
    EXPECT_EQ(mng.RefCount(a.CollisionMesh()), 2);
    // Release gives back only this object's reference, so the mesh stays loaded for the other one.
    b.Release();
    EXPECT_EQ(b.CollisionMesh(), nullptr);
    EXPECT_EQ(mng.RefCount(a.CollisionMesh()), 1);

    a.FindMinMax();
    // The bounds are those of the mesh itself and leave out the object's x of 10. The radius is
    // half the box diagonal: sides of 2, 2 and 2 give sqrt(12) / 2, about 1.73.
    EXPECT_EQ(a.Min(), (__Vector3{-1, 0, -1}));
    EXPECT_EQ(a.Max(), (__Vector3{1, 2, 1}));
    EXPECT_FLOAT_EQ(a.Radius(), std::sqrt(12.0f) / 2);
}

TEST_F(CollisionTest, OverlongNameIsRefused)
{
    LogCapture log;
    CR4TransformCollision obj;
    // 512 is the first refused length. The 511 accepted below is made of 11 name characters and
    // 500 zero bytes.
    EXPECT_FALSE(LoadObject(obj, 512, std::string(512, 'a')));
    EXPECT_TRUE(log.Contains("obj.r4shape - Failed to read file (CR4TransformCollision: mesh name of 512 bytes"));
    EXPECT_FALSE(LoadObject(obj, 300, "short")); // a length beyond the file
    EXPECT_TRUE(log.Contains("unexpected end of file"));
    EXPECT_TRUE(LoadObject(obj, 511, std::string("box.r4vmesh") + std::string(500, '\0')));
    EXPECT_NE(obj.CollisionMesh(), nullptr);
}

TEST_F(CollisionTest, PickUsesTheCurrentCameraAndTheWorldMatrix)
{
    CR4TransformCollision obj;
    ASSERT_TRUE(LoadObject(obj, 11, "box.r4vmesh"));
    __PickCamera cam{};
    // The camera looks along +z at x = 10, so the centre pixel (400, 300) meets the front face at
    // z = -1 with a normal facing back. If the world matrix were ignored, the box would sit around
    // x = 0 and the ray would miss it.
    const __Vector3 eye{10, 1, -10}, at{10, 1, 0}, up{0, 1, 0};
    MatrixLookAt(&cam.view, &eye, &at, &up);
    MatrixPerspectiveFov(&cam.proj, 1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    cam.width = 800;
    cam.height = 600;
    EXPECT_EQ(obj.Pick(0, 400, 300), -1); // no camera yet
    CR4TransformCollision::CurrentPickCamera = &cam;
    __Vector3 hit{}, normal{};
    ASSERT_EQ(obj.Pick(0, 400, 300, &hit, &normal), 0);
    EXPECT_NEAR(hit.x, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.z, -1.0f, 1e-3f);
    EXPECT_NEAR(normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(obj.Pick(0, 10, 10), -1); // a corner pixel misses the box
}

} // namespace
