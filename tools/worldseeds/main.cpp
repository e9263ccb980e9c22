// wf-world-seeds <folder>: one small valid file per format that fuzz_world reads, each prefixed with
// the byte that selects its loader.
#include "tools/fixtures/BirdWriter.h"
#include "tools/fixtures/ObjectsWriter.h"
#include "tools/fixtures/PvsWriter.h"
#include "tools/fixtures/ShapeWriter.h"

#include <cstdio>
#include <filesystem>

namespace {

// Puts the kind byte in front of a copy of the body, which stays unchanged, so one body can be
// saved under several kinds. Returns false when the write fails.
bool Save(const std::filesystem::path& folder, const char* name, std::uint8_t kind, const fixtures::BinaryWriter& body)
{
    fixtures::BinaryWriter w;
    w.U8(kind).Bytes(body.Data());
    return w.SaveTo(folder / name);
}

// Describes a shape whose second part starts as a copy of the first, sharing its mesh and textures
// and differing in pivot and render flags. The first position key repeats the resting position {1,
// 2, 3}, and the second raises y to 3.
fixtures::ShapeDesc TwoPartShape()
{
    fixtures::ShapeDesc s;
    s.transform.name = "seed";
    s.transform.position = {1, 2, 3};
    s.transform.positionTrack.keys = {{1, 2, 3, 0}, {1, 3, 3, 0}};
    fixtures::ShapePartDesc a;
    a.mesh = "box.r4pmesh";
    a.textures = {"a.dxt", ""};
    fixtures::ShapePartDesc b = a;
    b.pivot = {0, 2, 0};
    b.material.nRenderFlags = MTL_ALPHABLEND | MTL_BILLBOARD;
    s.parts = {a, b};
    s.objectId = 5;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wf-world-seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    bool ok = true;

    fixtures::BinaryWriter shape;
    fixtures::WriteShape(shape, TwoPartShape());
    ok &= Save(folder, "shape", 0, shape);
    // Same bytes as the seed above except for the first, which sends them to another loader.
    ok &= Save(folder, "shape_turning", 1, shape);

    fixtures::ObjectsFileDesc objects;
    objects.width = 64;
    objects.length = 48;
    // Three points make a triangle: the first stands upright in the plane z = 2, the second lies
    // flat at y = 0.
    objects.triangles = {{2, 0, 2}, {2, 4, 2}, {14, 4, 2}, {20, 0, 20}, {20, 0, 30}, {30, 0, 30}};
    fixtures::PlaceTrianglesInCells(objects);
    objects.shapes = {{0, TwoPartShape()}, {0x1000, TwoPartShape()}};
    fixtures::PlaceShapeInCells(objects, 0, 8, 8, 10);
    fixtures::PlaceShapeInCells(objects, 1, 40, 20, 2);
    fixtures::BinaryWriter objectsFile;
    fixtures::WriteObjects(objectsFile, objects);
    ok &= Save(folder, "objects", 2, objectsFile);
    // Writes the same description again without its header, under the same kind, so one loader
    // gets both layouts. The fresh writer keeps the first file's bytes out of the second.
    objects.header = false;
    fixtures::BinaryWriter oldObjects;
    fixtures::WriteObjects(oldObjects, objects);
    ok &= Save(folder, "objects_1098", 2, oldObjects);

    fixtures::PvsFileDesc pvs;
    fixtures::PvsPlacementDesc floor;
    floor.id = 1;
    floor.shapePath = "maps\\floor.r4shape";
    pvs.placements = {floor};
    fixtures::PvsVolumeDesc room;
    room.id = 10;
    room.transform.position = {10, 0, 10};
    room.transform.scale = {10, 3, 10};
    // Keeps the floor's shape path; only the two ids change.
    fixtures::PvsPlacementDesc wall = floor;
    wall.id = 2;
    wall.objectId = 7;
    room.shapes = {wall};
    // The first number of a link matches a volume id: room links to itself (10) and to next (20),
    // and next links back to room.
    room.links = {{10, 0}, {20, 2}};
    // The six indices form two triangles, 0-1-2 and 0-2-3, which share the edge 0-2.
    room.partLists = {{1, {{0, {0, 1, 2, 0, 2, 3}}}}};
    room.collisionLists = {{1, {0, 1, 2, 0, 2, 3}}};
    // Copied after room is filled, so next keeps its scale, shapes and both lists.
    fixtures::PvsVolumeDesc next = room;
    next.id = 20;
    next.transform.position = {30, 0, 10};
    next.links = {{10, 1}};
    pvs.volumes = {room, next};
    fixtures::BinaryWriter pvsFile;
    fixtures::WritePvs(pvsFile, pvs);
    ok &= Save(folder, "pvs", 3, pvsFile);

    fixtures::BirdDesc bird;
    bird.shape = "misc\\bird\\crow.r4shape";
    bird.pivot = {100, 40, 100};
    fixtures::BinaryWriter birdFile;
    // The bird format is text, wrapped in a writer so that Save can prefix its kind byte like the
    // others.
    birdFile.Bytes(fixtures::BirdFileText(bird));
    ok &= Save(folder, "bird", 4, birdFile);

    if (!ok) {
        std::fprintf(stderr, "wf-world-seeds: cannot write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
