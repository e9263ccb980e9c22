/*
 * Checks the effect meshes, their per-user instances and the shapes built from them, from file to
 * tick. A shape file names a mesh and textures for its parts; the shared managers hold those
 * resources and count their users, while an instance owns the vertices it changes. The tests
 * therefore compare pointers and reference counts as well as values. Files are put into the
 * scene's folder before the load that needs them, and the counts hold only while the instances and
 * copies of a test are alive.
 */
#include "R4Base/fx/CR4FXShape.h"

#include "R4Base/fx/CR4FXPMesh.h"
#include "R4Base/fx/CR4FXPMeshInstance.h"
#include "R4Base/fx/CR4FXPartMesh.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/MeshWriter.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Writes a progressive mesh shaped as a fan and returns the name to load it by. At full detail n
// triangles give n + 2 vertices and 3n indices, so 6 triangles give 8 and 18.
std::string PutFan(FxScene& scene, const std::string& name, int triangles)
{
    BinaryWriter w;
    WriteProgressiveMesh(w, MakeFanProgressiveMesh(triangles));
    return scene.files.Put(name, w);
}

std::string PutShape(FxScene& scene, const std::string& name, const FxShapeDesc& desc)
{
    BinaryWriter w;
    WriteFxShape(w, desc);
    return scene.files.Put(name, w);
}

// A shape of one part around the fan mesh with the given textures.
FxShapeDesc OnePart(const std::string& mesh, std::vector<std::string> textures = {})
{
    FxShapeDesc s;
    FxShapePartDesc part;
    part.meshName = mesh;
    part.textures = std::move(textures);
    // At 10 textures per second and the scene's 1/30 s frame, one tick moves the texture time by a
    // third of a texture.
    part.textureFps = 10.0f;
    s.parts.push_back(part);
    return s;
}

TEST(CR4FXPMesh, KeepsOnlyWhiteEffectVerticesWithTheirTextureCoordinates)
{
    FxScene scene;
    CR4FXPMesh mesh;
    ASSERT_TRUE(mesh.LoadFromFile(PutFan(scene, "fan.fxpmesh", 6)));
    ASSERT_NE(mesh.EffectVertices(), nullptr);
    EXPECT_EQ(mesh.Vertices(), nullptr) << "the engine-format vertices are freed";
    EXPECT_EQ(mesh.EffectVertices()[3].color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(mesh.EffectVertices()[3].tu, 0.5f);
    EXPECT_FLOAT_EQ(mesh.Max().x, 1.0f);
    // The radius is half the diagonal of the bounding box, not the distance of the farthest
    // vertex.
    EXPECT_FLOAT_EQ(mesh.Radius(), (mesh.Max() - mesh.Min()).Length() / 2);

    // A mesh without vertices still loads, and its box must come out as zero instead of keeping
    // the start values of a minimum and maximum search.
    ProgressiveMeshDesc empty;
    BinaryWriter w;
    WriteProgressiveMesh(w, empty);
    CR4FXPMesh none;
    ASSERT_TRUE(none.LoadFromFile(scene.files.Put("none.fxpmesh", w)));
    EXPECT_EQ(none.Radius(), 0.0f);
    EXPECT_EQ(none.Max(), (__Vector3{0, 0, 0}));
}

TEST(CR4FXPMesh, DamagedIndexChangeIsRefusedAtLoad)
{
    FxScene scene;
    LogCapture log;
    ProgressiveMeshDesc m = MakeFanProgressiveMesh(5);
    // The fan is otherwise valid, so this one entry alone makes the load fail. Checking it at load
    // means that walking the levels later never meets such an index.
    m.indexChanges[2] = 9999;
    BinaryWriter w;
    WriteProgressiveMesh(w, m);
    CR4FXPMesh mesh;
    EXPECT_FALSE(mesh.LoadFromFile(scene.files.Put("bad.fxpmesh", w)));
    EXPECT_TRUE(log.Contains("index change 9999 beyond the indices"));
}

TEST(CR4FXPMeshInstance, CopiesAreOwnAndWalkTheLevels)
{
    FxScene scene;
    const std::string name = PutFan(scene, "fan.fxpmesh", 6);
    CR4FXPMeshInstance a, b;
    ASSERT_TRUE(a.CreateByName(name));
    ASSERT_TRUE(b.CreateByName(name));
    // Both instances point to one managed mesh, counted once for each of them.
    EXPECT_EQ(a.Mesh(), b.Mesh());
    EXPECT_EQ(CR4Mng<CR4FXPMesh>::Instance().RefCount(a.Mesh()), 2);
    // A new instance starts at the coarsest level, a single triangle.
    EXPECT_EQ(a.NumVertices(), 3);
    a.SetLOD(1.0f); // no controls: full detail
    EXPECT_EQ(a.NumVertices(), 8);
    EXPECT_EQ(a.NumIndices(), 18);
    // The colour is written to the vertices of a alone; b keeps white because the mesh is shared
    // but the vertices are copied.
    a.Vertices()[0].color = 0x10203040;
    EXPECT_EQ(b.Vertices()[0].color, 0xFFFFFFFFu);
    // Asking for 0 vertices stops at the base level of 3 vertices and 3 indices.
    a.SetLODByNumVertices(0);
    EXPECT_EQ(a.NumVertices(), 3);
    EXPECT_EQ(a.NumIndices(), 3);
    EXPECT_TRUE(a.CreateByName(name)) << "the same name keeps the mesh";
    // Creating again from the same name must not count the mesh a second time.
    EXPECT_EQ(CR4Mng<CR4FXPMesh>::Instance().RefCount(a.Mesh()), 2);
    // A null mesh makes the call fail and also gives up the mesh held so far, so the count drops
    // from 2 to the one use by b.
    EXPECT_FALSE(a.Create(nullptr));
    EXPECT_EQ(CR4Mng<CR4FXPMesh>::Instance().RefCount(b.Mesh()), 1);
}

TEST(CR4FXShape, PartFilesAreLookedForBesideTheObjectFile)
{
    FxScene scene;
    PutFan(scene, "fx/ring.fxpmesh", 4);
    scene.PutTextures("fx/ring", 2);
    CR4FXShape shape;
    // The folders stored in the names are dropped and the folder of the shape file is used
    // instead, in lower case: c:\art\meshes\Ring.fxpmesh is found as fx/ring.fxpmesh.
    ASSERT_TRUE(shape.LoadFromFile(PutShape(scene, "fx/ring.fxshape",
                                            OnePart("c:\\art\\meshes\\Ring.fxpmesh",
                                                    {"art\\ring0000.dxt", "", "ring0001.dxt"}))));
    ASSERT_EQ(shape.PartCount(), 1);
    const CR4FXSPart& part = *shape.Part(0);
    ASSERT_NE(part.MeshInstance.Mesh(), nullptr);
    EXPECT_EQ(part.MeshInstance.Mesh()->FileName(), "fx/ring.fxpmesh");
    ASSERT_EQ(part.Textures.size(), 3u);
    ASSERT_NE(part.Textures[0], nullptr);
    EXPECT_EQ(part.Textures[0]->FileName(), "fx/ring0000.dxt");
    EXPECT_EQ(part.Textures[1], nullptr) << "an empty entry leaves an empty slot and the next one follows";
    EXPECT_NE(part.Textures[2], nullptr);
}

TEST(CR4FXShape, NameOf256BytesRefusesTheObject)
{
    FxScene scene;
    LogCapture log;
    CR4FXShape shape;
    EXPECT_FALSE(shape.LoadFromFile(PutShape(scene, "long.fxshape", OnePart(std::string(256, 'm')))));
    EXPECT_TRUE(log.Contains("name length 256 too long"));
}

TEST(CR4FXShape, OnlyPartsWithSeveralTexturesAdvanceTheirTextureTime)
{
    FxScene scene;
    PutFan(scene, "fan.fxpmesh", 4);
    scene.PutTextures("t", 2);
    FxShapeDesc desc = OnePart("fan.fxpmesh", {"t0000.dxt"});
    // Parts 1 and 2 start as copies of part 0 and then get their own texture lists: two textures
    // and none. Part 0 keeps its single one.
    desc.parts.push_back(desc.parts[0]);
    desc.parts[1].textures = {"t0000.dxt", "t0001.dxt"};
    desc.parts.push_back(desc.parts[0]);
    desc.parts[2].textures = {};
    CR4FXShape shape;
    ASSERT_TRUE(shape.LoadFromFile(PutShape(scene, "t.fxshape", desc)));
    shape.Tick(FRAME_ADVANCE);
    EXPECT_EQ(shape.Part(0)->fTexIndex, 0.0f);
    EXPECT_FLOAT_EQ(shape.Part(1)->fTexIndex, FrameTime * 10.0f);
    EXPECT_TRUE(shape.Part(2)->Textures.empty());
}

TEST(CR4FXShape, CopySharesMeshesAndTexturesAndLoopsItsTextures)
{
    FxScene scene;
    PutFan(scene, "fan.fxpmesh", 4);
    scene.PutTextures("t", 1);
    CR4FXShape* templ = CR4Mng<CR4FXShape>::Instance().Get(PutShape(scene, "c.fxshape", OnePart("fan.fxpmesh", {"t0000.dxt"})));
    ASSERT_NE(templ, nullptr);
    // Set to false so that the true expected in the copy cannot have come from the template.
    templ->Part(0)->bTexLoop = false;
    {
        CR4FXShape copy;
        // Duplicate adds one use to the mesh and to the texture. The block ends the copy's life,
        // so the count after it shows that the use was given back.
        copy.Duplicate(templ);
        ASSERT_EQ(copy.PartCount(), 1);
        EXPECT_TRUE(copy.Part(0)->bTexLoop);
        EXPECT_EQ(copy.Part(0)->MeshInstance.Mesh(), templ->Part(0)->MeshInstance.Mesh());
        EXPECT_EQ(CR4Mng<CR4FXPMesh>::Instance().RefCount(templ->Part(0)->MeshInstance.Mesh()), 2);
        EXPECT_EQ(CR4Mng<CR4Texture>::Instance().RefCount(templ->Part(0)->Textures[0]), 2);
        EXPECT_EQ(copy.FileName(), "c.fxshape");
    }
    EXPECT_EQ(CR4Mng<CR4FXPMesh>::Instance().RefCount(templ->Part(0)->MeshInstance.Mesh()), 1);
    // Gives back the use taken by Get, while the scene still exists.
    CR4Mng<CR4FXShape>::Instance().Delete(&templ);
}

TEST(CR4FXShape, PartsOutOfViewStillMoveTheObject)
{
    FxScene scene;
    PutFan(scene, "fan.fxpmesh", 4);
    CR4FXShape shape;
    ASSERT_TRUE(shape.LoadFromFile(PutShape(scene, "v.fxshape", OnePart("fan.fxpmesh"))));
    __Matrix44 away = __Matrix44::Identity();
    // The scene's camera stands at z = -10 and looks toward +z, so z = -100 lies behind it.
    away.SetPosition({0, 0, -100}); // behind the eye
    shape.SetExtraMatrix(away);
    shape.Tick(FRAME_ADVANCE);
    EXPECT_EQ(shape.Part(0)->bOutOfCameraRange, 1);
    // Row 3 of the matrix holds the translation. It is updated even though the part is marked as
    // out of range.
    EXPECT_FLOAT_EQ(shape.WorldMatrix().m[3][2], -100.0f);
    EXPECT_NEAR(shape.BoxCentre().z, 0.0f, 1e-5f) << "the box is taken by FindMinMax, not by the tick";
    shape.FindMinMax();
    EXPECT_FLOAT_EQ(shape.BoxCentre().z, -100.0f);
}

TEST(CR4FXShape, EmptyObjectHasAFiniteBox)
{
    CR4FXShape shape;
    shape.FindMinMax();
    EXPECT_EQ(shape.BoxCentre(), (__Vector3{0, 0, 0}));
    EXPECT_EQ(shape.Radius(), 0.0f);
}

TEST(CR4FXShape, RenderFlagsFollowThePartHeadersRule)
{
    FxScene scene;
    PutFan(scene, "fan.fxpmesh", 4);
    CR4FXShape shape;
    ASSERT_TRUE(shape.LoadFromFile(PutShape(scene, "f.fxshape", OnePart("fan.fxpmesh"))));
    struct Case {
        int alpha, zTest, zWrite, lighting, cull;
        std::uint32_t flags;
    };
    // The three cases run on the same part, so flags must be cleared as well as set: the second
    // case adds 0x100 to 199, giving 455, and the third expects it gone again. There 199 loses 1,
    // 4 and 0x40 and gains 0x400, which makes 1154.
    for (const Case c : {Case{1, 1, 1, 0, 1, 199}, Case{1, 1, 0, 0, 1, 455}, Case{0, 0, 1, 1, 3, (199u ^ 1u ^ 4u ^ 0x40u) | 0x400u}}) {
        shape.SetRenderFlags(c.alpha, 5, 6, c.zTest, c.zWrite, c.lighting, c.cull);
        EXPECT_EQ(shape.Part(0)->Mtl.nRenderFlags, c.flags);
    }
}

} // namespace
