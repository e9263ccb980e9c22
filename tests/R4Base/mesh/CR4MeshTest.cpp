// The plain mesh, the indexed mesh and the skin.
#include "R4Base/mesh/CR4Mesh.h"
#include "R4Base/mesh/CR4Skin.h"

#include "tests/R4Base/mesh/MeshFiles.h"
#include "tests/support/HiddenGlDevice.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/MeshWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Shorthand for a vertex with its normal along +y and its texture coordinates taken from x and z.
__VertexT1 V(float x, float y, float z) { return {{x, y, z}, {0, 1, 0}, x, z}; }

TEST(CR4Mesh, LoadsVerticesIndicesAndBox)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    fixtures::WritePlainMesh(w, {{V(0, 0, 0), V(1, 0, 0), V(0, 2, -1), V(1, 2, 3)}, {0, 1, 2, 2, 1, 3}});
    // Four vertices of 32 bytes make 128, leaving 20 bytes for everything else in the file.
    EXPECT_EQ(w.Size(), 148u);
    CR4Mesh mesh;
    ASSERT_TRUE(mesh.LoadFromFile(files.Put("sword.r4mesh", w)));
    EXPECT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.IndexCount(), 6);
    EXPECT_EQ(mesh.Indices()[5], 3);
    EXPECT_EQ(mesh.Vertices()[2].v, (__Vector3{0, 2, -1}));
    // The box is taken per axis over all vertices: the lowest z comes from the third vertex, while
    // the highest y and z come from the fourth.
    EXPECT_EQ(mesh.Min(), (__Vector3{0, 0, -1}));
    EXPECT_EQ(mesh.Max(), (__Vector3{1, 2, 3}));

    fixtures::BinaryWriter empty;
    fixtures::WritePlainMesh(empty, {});
    // Loading into the same object replaces what it held, and the box of a mesh without vertices
    // falls back to zero.
    ASSERT_TRUE(mesh.LoadFromFile(files.Put("empty.r4mesh", empty)));
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(mesh.IndexCount(), 0);
    EXPECT_EQ(mesh.Max(), (__Vector3{0, 0, 0}));
}

TEST(CR4Mesh, ManyVerticesAreLoggedAndKept)
{
    MeshFiles files;
    fixtures::PlainMeshDesc desc;
    desc.vertices.assign(40000, V(1, 1, 1));
    fixtures::BinaryWriter w;
    fixtures::WritePlainMesh(w, desc);
    LogCapture log;
    CR4Mesh mesh;
    ASSERT_TRUE(mesh.LoadFromFile(files.Put("big.r4mesh", w)));
    // Passing the limit only produces a warning; the load succeeds and no vertex is dropped.
    EXPECT_TRUE(log.Has("CR4Mesh::Create - Too many vertices. (more than 32768) (big.r4mesh)"));
    EXPECT_EQ(mesh.VertexCount(), 40000);
}

TEST(CR4Mesh, RefusesIndexBeyondVertices)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    // Three vertices allow indices 0 to 2, so 3 is the first value that has to be refused.
    fixtures::WritePlainMesh(w, {{V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {0, 1, 3}});
    LogCapture log;
    CR4Mesh mesh;
    EXPECT_FALSE(mesh.LoadFromFile(files.Put("bad.r4mesh", w)));
    EXPECT_TRUE(log.Contains("bad.r4mesh - Failed to read file (CR4Mesh: index 3 beyond the vertices"));
}

// Two faces over four vertices; texture coordinates with their own face list when asked.
fixtures::IndexedMeshDesc Quad(bool withUV)
{
    fixtures::IndexedMeshDesc m;
    m.name = "quad";
    m.vertices = {{{0, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {0, 0, -1}}, {{1, 1, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, -1}}};
    m.faces = {0, 1, 2, 0, 2, 3};
    if (withUV) {
        m.uvs = {{0.25f, 0.75f}, {0.5f, 0.5f}};
        // Corners 0 and 3 both use vertex 0 but name coordinates 1 and 0, and vertex 2 is split
        // the same way. One vertex therefore needs two texture coordinates, which an index buffer
        // cannot express without duplicating it.
        m.uvFaces = {1, 0, 1, 0, 0, 1};
    }
    return m;
}

TEST(CR4Skin, LoadsInfluencesPerVertex)
{
    // The four vertices cover the three stored forms: no joint, a single joint without a weight,
    // and several joints with one weight each.
    MeshFiles files;
    const std::vector<fixtures::SkinVertexDesc> skin = {
        {{1, 2, 3}, {}, {}}, {{4, 5, 6}, {7}, {}}, {{0, 0, 1}, {2, 9, 4}, {0.5f, 0.25f, 0.25f}}, {{0, 0, 0}, {3}, {}}};
    fixtures::BinaryWriter w;
    fixtures::WriteSkin(w, Quad(true), skin);
    fixtures::BinaryWriter indexedOnly;
    fixtures::WriteIndexedMesh(indexedOnly, Quad(true));
    // Per vertex: 12 + 4 + 8 bytes, then 0, 4 or 24 bytes of influences.
    EXPECT_EQ(w.Size() - indexedOnly.Size(), 4 * 24u + 0 + 4 + 24 + 4);

    CR4Skin mesh;
    ASSERT_TRUE(mesh.LoadFromFile(files.Put("arm.r4skin", w)));
    EXPECT_EQ(mesh.Name(), "quad");
    EXPECT_EQ(mesh.FaceCount(), 2);
    EXPECT_EQ(mesh.UVCount(), 2);
    const __VertexSkinned* sv = mesh.SkinVertices();
    EXPECT_EQ(sv[0].nAffect, 0);
    EXPECT_EQ(sv[1].pnJoints, std::vector<int>{7});
    // A single joint has its index stored but no weight, so code that reads pfWeights has to check
    // nAffect first.
    EXPECT_TRUE(sv[1].pfWeights.empty());
    EXPECT_EQ(sv[2].pnJoints, (std::vector<int>{2, 9, 4}));
    EXPECT_EQ(sv[2].pfWeights[1], 0.25f);
    EXPECT_EQ(sv[3].vOrigin, (__Vector3{0, 0, 0}));
    // The highest joint named by any vertex is 9. Joints count from 0, so a skeleton needs at
    // least ten of them.
    EXPECT_EQ(mesh.MaxJointIndex(), 9);
    EXPECT_TRUE(mesh.FitsJointCount(10));
    EXPECT_FALSE(mesh.FitsJointCount(9));
}

// Each case breaks one rule in an otherwise valid skin and expects the log to name that rule.
TEST(CR4Skin, RefusesIndicesOutsideTheirArrays)
{
    auto badFace = Quad(true);
    // With four vertices the highest valid index is 3, and with two texture coordinates it is 1.
    // Both bad values are the first one past the end.
    badFace.faces[4] = 4;
    auto badUV = Quad(true);
    badUV.uvFaces[5] = 2;
    const std::vector<fixtures::SkinVertexDesc> good(4, {{0, 0, 0}, {1}, {}});
    auto negative = good;
    negative[2].joints = {-1};
    auto hugeCount = good;
    hugeCount[3].joints = {1, 2};
    // Two joints and two weights need 16 bytes. This is the last vertex in the file, so dropping a
    // single byte leaves 15, and the count has to be refused before the data is read.
    hugeCount[3].weights = {0.5f, 0.5f};
    struct Case {
        const char* name;
        fixtures::IndexedMeshDesc mesh;
        std::vector<fixtures::SkinVertexDesc> skin;
        int truncateBy;
        const char* reason;
    } cases[] = {
        {"face index", badFace, good, 0, "face index 4 out of range"},
        {"uv face index", badUV, good, 0, "texture-coordinate face index 2 out of range"},
        {"negative joint", Quad(true), negative, 0, "negative joint index"},
        {"influences cut short", Quad(true), hugeCount, 1, "count 2 exceeds the file"},
    };
    MeshFiles files;
    for (const Case& c : cases) {
        fixtures::BinaryWriter w;
        fixtures::WriteSkin(w, c.mesh, c.skin);
        fixtures::BinaryWriter cut;
        // With truncateBy at 0 this copies the file whole, so all cases share one path.
        cut.Bytes(std::string_view(w.Data()).substr(0, w.Size() - c.truncateBy));
        LogCapture log;
        CR4Skin mesh;
        EXPECT_FALSE(mesh.LoadFromFile(files.Put("bad.r4skin", cut))) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        // A refused load leaves no faces behind that could be drawn.
        EXPECT_EQ(mesh.FaceCount(), 0) << c.name;
    }
}

TEST(CR4IMesh, NoFacesReadsOnlyTheCounts)
{
    MeshFiles files;
    fixtures::BinaryWriter w;
    // The counts 5 and 2 announce data that does not follow. With zero faces the reader must stop
    // after the counts, and the mesh reports no vertices either.
    w.NameRecord("none").I32(0).I32(5).I32(2).I32(0x7777); // a trailer that must not be read
    CR4IMesh mesh;
    ASSERT_TRUE(mesh.LoadFromFile(files.Put("none.r4imesh", w)));
    EXPECT_EQ(mesh.FaceCount(), 0);
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(mesh.Name(), "none");
    EXPECT_EQ(mesh.BuildVertices(), nullptr);
}

TEST(CR4IMesh, BuildExpandsFacesWithOrWithoutTextureCoordinates)
{
    MeshFiles files;
    for (bool withUV : {false, true}) {
        fixtures::BinaryWriter w;
        fixtures::WriteIndexedMesh(w, Quad(withUV));
        CR4IMesh mesh;
        ASSERT_TRUE(mesh.LoadFromFile(files.Put("quad.r4imesh", w)));
        const __VertexT1* one = mesh.BuildVertices();
        ASSERT_NE(one, nullptr);
        // Expanded vertices lie three to a face, so entry 3 * face + corner belongs to that
        // corner: 3 * 1 + 1 = 4.
        EXPECT_EQ(one[4].v, (__Vector3{1, 1, 0})); // face 1, corner 1 = vertex 2
        EXPECT_EQ(one[4].n, (__Vector3{0, 0, -1}));
        // Corner 4 names texture coordinate 0, (0.25, 0.75), and corner 5 names coordinate 1,
        // (0.5, 0.5). Without coordinates both values are 0.
        EXPECT_EQ(one[4].tu, withUV ? 0.25f : 0.0f);
        EXPECT_EQ(one[5].tv, withUV ? 0.5f : 0.0f);
        const __VertexT2* two = mesh.BuildVertices2();
        ASSERT_NE(two, nullptr);
        // At this corner the two-set form falls back to v = 1 when the mesh has no coordinates,
        // unlike the 0 of the one-set form. The second set repeats the first.
        EXPECT_EQ(two[0].tv, withUV ? 0.5f : 1.0f);
        EXPECT_EQ(two[0].tu2, two[0].tu);
        EXPECT_EQ(two[0].tv2, two[0].tv);
    }
}

// Render draws each face's corners exactly as the expansion lists them, also where one vertex carries
// several texture coordinates, and follows edits of positions and faces between draws.
TEST(CR4IMesh, RenderDrawsTheExpandedTriangles)
{
    MeshFiles files;
    DeviceScope scope;
    // Clears the recorded draws, renders once and compares the drawn bytes with the expansion. The
    // size is checked before the bytes, so the comparison cannot run past either buffer.
    const auto drawnAsBuilt = [&](const CR4IMesh& mesh, bool twoSets) {
        scope.device.ClearLog();
        mesh.Render(twoSets);
        // The cast gives both branches a common pointer type, as the two builders return different
        // vertex types.
        const void* built = twoSets ? static_cast<const void*>(mesh.BuildVertices2()) : mesh.BuildVertices();
        const std::size_t stride = twoSets ? sizeof(__VertexT2) : sizeof(__VertexT1);
        const std::size_t bytes = 3 * std::size_t(mesh.FaceCount()) * stride;
        if (scope.device.Draws().size() != 1 || !built || scope.device.Draws()[0].vertices.size() != bytes)
            return false;
        return std::memcmp(scope.device.Draws()[0].vertices.data(), built, bytes) == 0;
    };
    for (bool withUV : {false, true}) {
        fixtures::BinaryWriter w;
        fixtures::WriteIndexedMesh(w, Quad(withUV));
        CR4IMesh mesh;
        ASSERT_TRUE(mesh.LoadFromFile(files.Put("quad.r4imesh", w)));
        for (bool twoSets : {false, true})
            EXPECT_TRUE(drawnAsBuilt(mesh, twoSets)) << withUV << twoSets;

        // Vertex 2 is used by corners 2 and 4, so the move has to show at corner 4 in the next
        // draw. Anything kept from the earlier draw must not hide an edit made through these
        // pointers.
        mesh.Vertices()[2].v = {5, 6, 7}; // as skinning moves it
        EXPECT_TRUE(drawnAsBuilt(mesh, false)) << withUV;
        EXPECT_EQ(scope.device.Draws()[0].Position(4).x, 5.0f);
        // The second face becomes 0, 1, 3, so corner 4 now shows vertex 1 at (0, 1, 0).
        mesh.Faces()[4] = 1;
        if (withUV)
            mesh.UVFaces()[0] = 0;
        EXPECT_TRUE(drawnAsBuilt(mesh, true)) << withUV;
        EXPECT_EQ(scope.device.Draws()[0].Position(4).y, 1.0f);

        // A face naming a missing vertex draws a zero corner there, the other corners as they are.
        mesh.Faces()[5] = 99;
        EXPECT_TRUE(drawnAsBuilt(mesh, false)) << withUV;
        EXPECT_EQ(scope.device.Draws()[0].Position(5).x, 0.0f);
    }
    // The recording device also notes wrong use, and none of the draws above may have caused any.
    EXPECT_TRUE(scope.device.Misuses().empty());
}

// On the OpenGL device the indexed draw shows the pixels of the expanded one: lit, textured, with texture
// seams (vertices with two coordinates) and with one or two coordinate sets.
TEST(CR4IMeshPixels, RenderShowsTheExpandedTriangles)
{
    using namespace wf::gfx;
    std::string error;
    auto gl = OpenHiddenGlDevice(64, 64, error);
    ASSERT_NE(gl, nullptr) << error;
    // Meshes draw through this global pointer, so it has to be set before Render and reset before
    // gl is destroyed at the end of the test.
    EngineDevice = gl.get();

    // A bumpy 4 x 4 grid; the right half of the faces takes its coordinates from a second set.
    CR4IMesh mesh;
    // Three by three cells with two triangles each make 18 faces over 16 vertices. The 32 texture
    // coordinates are two sets of 16.
    ASSERT_TRUE(mesh.Create(18, 16, 32));
    for (int i = 0; i < 16; ++i) {
        const float x = float(i % 4) - 1.5f, y = float(i / 4) - 1.5f;
        // The depth steps through 3.0, 3.3 and 3.6, and the normals tilt with position and are not
        // of unit length, so lighting varies over the grid.
        mesh.Vertices()[i] = {{x, y, 3.0f + 0.3f * float((i * 7) % 3)}, {0.2f * x, 0.3f * y, -1.0f}};
        mesh.UVs()[i] = {float(i % 4) / 3.0f, float(i / 4) / 3.0f};
        mesh.UVs()[16 + i] = {1.0f - float(i % 4) / 5.0f, float(i / 4) / 2.0f};
    }
    int k = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Vertex a is the cell's first corner, a + 1 its neighbour in the row and a + 4 the
            // one in the next row. Row 1, column 2 gives a = 6 and the triangles 6, 10, 7 and 7,
            // 10, 11.
            const int a = 4 * row + col;
            for (int corner : {a, a + 4, a + 1, a + 1, a + 4, a + 5}) {
                mesh.Faces()[k] = std::uint16_t(corner);
                // Cells of the last column read the second set. Vertices 2, 6, 10 and 14 also
                // belong to the column before it, so they carry two different coordinates and form
                // the seam.
                mesh.UVFaces()[k] = std::uint16_t(col == 2 ? 16 + corner : corner);
                ++k;
            }
        }

    std::unique_ptr<ITexture> texture = gl->CreateTexture(4, 4, 1, Format::A8R8G8B8);
    ASSERT_NE(texture, nullptr);
    LockedRect locked;
    ASSERT_TRUE(texture->LockRect(0, locked));
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            // Two opaque colours in a checkerboard make a shifted or swapped texture coordinate
            // visible in the pixels.
            const std::uint32_t texel = (x + y) % 2 ? 0xFFFF8020u : 0xFF2040C0u;
            // Rows are placed by the pitch the device reports, which may be larger than the 16
            // bytes of four texels.
            std::memcpy(locked.bits + y * locked.pitch + x * 4, &texel, 4);
        }
    texture->UnlockRect(0);
    Matrix4 projection{};
    projection.m[0][0] = projection.m[1][1] = 1.0f;
    // Maps z = 1 to depth 0 and z = 100 to depth 1, with w taken from z. The grid's nearest x of
    // 1.5 at z = 3 lands at 0.5, so it stays well inside the picture.
    projection.m[2][2] = 100.0f / 99.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -100.0f / 99.0f;
    Light light;
    light.direction = {0.3f, -0.4f, 1.0f};
    light.ambient = {0.2f, 0.2f, 0.2f, 1};
    Material material;
    material.diffuse = material.ambient = {1, 1, 1, 1};

    // Sets up the full state again for each picture, so the indexed draw and the expanded one
    // differ in nothing but how the triangles are submitted.
    const auto picture = [&](bool twoSets, bool indexed) {
        return DrawnPixels(*gl, 0xFF000000, [&] {
            gl->SetTransform(TransformType::Projection, projection);
            gl->SetRenderState(RenderState::ZEnable, ZBuffer::On);
            gl->SetRenderState(RenderState::CullMode, Cull::None);
            gl->SetRenderState(RenderState::Lighting, 1);
            gl->SetLight(0, light);
            gl->LightEnable(0, true);
            gl->SetMaterial(material);
            gl->SetTexture(0, texture.get());
            gl->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
            gl->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
            gl->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
            if (indexed) {
                mesh.Render(twoSets);
            } else if (twoSets) {
                gl->SetFVF(FVF_VERTEX_T2);
                gl->DrawPrimitiveUP(PrimitiveType::TriangleList, 18, mesh.BuildVertices2(), sizeof(__VertexT2));
            } else {
                gl->SetFVF(FVF_VERTEX_T1);
                gl->DrawPrimitiveUP(PrimitiveType::TriangleList, 18, mesh.BuildVertices(), sizeof(__VertexT1));
            }
        });
    };
    for (bool twoSets : {false, true}) {
        const std::vector<std::uint32_t> expanded = picture(twoSets, false);
        // Two blank pictures would also be equal, so this first proves that the grid covers a fair
        // part of the 4096 pixels.
        EXPECT_GT(std::count_if(expanded.begin(), expanded.end(), [](std::uint32_t p) { return p != 0xFF000000u; }),
                  500);
        // Compares exactly, without a tolerance, so the indexed path has to reproduce every pixel.
        EXPECT_EQ(picture(twoSets, true), expanded) << twoSets;
    }
    EngineDevice = nullptr;
}

TEST(CR4IMesh, RenderDrawsOneTrianglePerFaceUpToTheBufferSize)
{
    DeviceScope scope;
    CR4IMesh mesh;
    // A mesh that was never filled has to return without a draw call.
    mesh.Render();
    EXPECT_TRUE(scope.device.Draws().empty()); // no faces

    // The arguments are faces, vertices and texture coordinates; the 0 selects a mesh without
    // coordinates of its own.
    ASSERT_TRUE(mesh.Create(2, 4, 0));
    mesh.Vertices()[1].v = {0, 1, 0};
    mesh.Vertices()[2].v = {1, 1, 0};
    const std::uint16_t faces[6] = {0, 1, 2, 0, 2, 3};
    std::copy(std::begin(faces), std::end(faces), mesh.Faces());
    mesh.Render(false);
    mesh.Render(true);
    ASSERT_EQ(scope.device.Draws().size(), 2u);
    const auto& one = scope.device.Draws()[0];
    EXPECT_EQ(one.primCount, 2u);
    EXPECT_EQ(one.fvf, FVF_VERTEX_T1);
    // A vertex with one coordinate set has eight floats, 32 bytes; the second set adds two more
    // and makes 40.
    EXPECT_EQ(one.stride, 32u);
    EXPECT_EQ(one.Position(2).x, 1.0f);
    EXPECT_EQ(scope.device.Draws()[1].stride, 40u);
    EXPECT_EQ(scope.device.Draws()[1].Tex(0, 1, 1), 1.0f);

    // A face filled in by code that names a missing vertex expands to a zero corner.
    mesh.Faces()[5] = 99;
    // A bad index must not read beyond the vertex array, so the expansion puts a zero position at
    // that corner.
    EXPECT_EQ(mesh.BuildVertices()[5].v, (__Vector3{0, 0, 0}));

    // Create accepts more faces than can be expanded. Building then returns null and Render draws
    // nothing, so callers have to test the pointer; the draw count stays at the two from before.
    ASSERT_TRUE(mesh.Create(CR4IMesh::MaxBuildFaces + 1, 3, 0));
    EXPECT_EQ(mesh.BuildVertices(), nullptr);
    mesh.Render();
    EXPECT_EQ(scope.device.Draws().size(), 2u);
    EXPECT_TRUE(scope.device.Misuses().empty());
}

} // namespace
