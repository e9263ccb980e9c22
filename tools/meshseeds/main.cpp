// wf-mesh-seeds <folder>: one small valid file per format that fuzz_meshes reads, each prefixed
// with the byte that selects its loader.
#include "R4Base/mesh/CR4VMesh.h"
#include "tools/fixtures/MeshWriter.h"
#include "tools/fixtures/TransformWriter.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    // The exit code tells the cases apart: 2 for wrong arguments, 1 when a seed could not be
    // saved, 0 when all six were.
    if (argc != 2) {
        std::fprintf(stderr, "usage: wf-mesh-seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Collected with &= rather than &&, so one failed save does not keep the later seeds from
    // being written.
    bool ok = true;

    fixtures::BinaryWriter plain;
    fixtures::WritePlainMesh(plain, {{{{0, 0, 0}, {0, 1, 0}, 0, 0}, {{1, 0, 0}, {0, 1, 0}, 1, 0}, {{0, 0, 1}, {0, 1, 0}, 0, 1}},
                                     {0, 1, 2}});
    ok &= fixtures::SaveSeed(folder, "plain", 0, plain);

    // A unit square of four corners cut into the triangles 0,1,2 and 0,2,3, which share the edge
    // from corner 0 to corner 2. The last list has six numbers, as many as the triangle list, and
    // each is 0 or 1, so it stays inside the list of two pairs before it.
    fixtures::IndexedMeshDesc quad{"quad",
                                   {{{0, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {0, 0, -1}}, {{1, 1, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, -1}}},
                                   {0, 1, 2, 0, 2, 3},
                                   {{0, 0}, {1, 1}},
                                   {0, 1, 1, 0, 1, 0}};
    fixtures::BinaryWriter indexed;
    fixtures::WriteIndexedMesh(indexed, quad);
    ok &= fixtures::SaveSeed(folder, "indexed", 1, indexed);
    fixtures::BinaryWriter skin;
    // The four entries repeat the quad's corner positions in the same order. Their lists differ in
    // length on purpose of coverage: one is empty, two hold a single number without weights, and
    // one holds two numbers with weights that add up to 1.
    fixtures::WriteSkin(skin, quad, {{{0, 0, 0}, {}, {}}, {{0, 1, 0}, {1}, {}}, {{1, 1, 0}, {0, 2}, {0.5f, 0.5f}}, {{1, 0, 0}, {3}, {}}});
    ok &= fixtures::SaveSeed(folder, "skin", 2, skin);

    auto fan = fixtures::MakeFanProgressiveMesh(6);
    fan.collapses[2].bShouldCollapse = 1;
    fan.controls = {{5.0f, 8}, {30.0f, 3}};
    fixtures::BinaryWriter progressive;
    fixtures::WriteProgressiveMesh(progressive, fan);
    ok &= fixtures::SaveSeed(folder, "progressive", 3, progressive);

    CR4VMesh cube;
    cube.CreateCube({-1, -1, -1}, {1, 1, 1});
    // The box starts empty and takes its vertices and indices from the cube, so its counts always
    // agree with what CreateCube made.
    fixtures::CollisionMeshDesc box{"box", {}, {}};
    box.vertices.assign(cube.Vertices(), cube.Vertices() + cube.VertexCount());
    box.indices.assign(cube.Indices(), cube.Indices() + cube.IndexCount());
    fixtures::BinaryWriter collision;
    fixtures::WriteCollisionMesh(collision, box);
    ok &= fixtures::SaveSeed(folder, "collision", 4, collision);

    fixtures::TransformDesc t;
    t.name = "t";
    // The two tracks differ in their first number and in their second, 30 against 15, so the seed
    // does not use one setting for both.
    t.positionTrack = {0, 30.0f, {{0, 0, 0, 0}, {1, 2, 3, 0}}};
    t.rotationTrack = {1, 15.0f, {{0, 0, 0, 1}, {0, 1, 0, 0}}};
    fixtures::BinaryWriter transform;
    fixtures::WriteTransform(transform, t);
    ok &= fixtures::SaveSeed(folder, "transform", 5, transform);
    return ok ? 0 : 1;
}
