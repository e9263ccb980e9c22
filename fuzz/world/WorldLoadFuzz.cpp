// Hostile bytes through the world loaders: shape records, objects files, PVS files and bird files. The first byte picks the
// format; whatever loads is then used the way the world uses it (culling and update, drawing into the
// frame's lists, picking, the cell queries and the move test), so an index the loader let through
// would be caught reading out of bounds. A refused file is an exception that the loader's caller logs.
#include "R4Base/bird/CBird.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/dungeon/CDungeonManager.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/shape/CR4ShapeExtra.h"
#include "R4Base/shape/CR4ShapeMgr.h"

#include <cstdint>
#include <stdexcept>

namespace {

// Expects a shape whose Load() has returned without throwing. The alpha manager is static and not
// part of the shape, so its Render() comes last, after the shape has been drawn.
void UseShape(CR4Shape& shape)
{
    shape.Tick();
    shape.Render();
    // One ray runs almost along +z from 50 in front of the origin, the other almost straight down
    // from 50 above it. The small side components keep both from being exactly parallel to an
    // axis.
    shape.PickMesh(false, {0, 0, -50}, {0.01f, 0.02f, 1}, nullptr, nullptr);
    shape.PickMesh(true, {0, 50, 0}, {0, -1, 0.01f}, nullptr, nullptr);
    shape.BuildCollisionMeshFromParts();
    CR4AlphaPrimitiveManager::Render();
}

void LoadShape(const std::uint8_t* data, std::size_t size, bool turning)
{
    FileReader reader;
    if (!reader.OpenMemory(data, size))
        return;
    CR4ShapeExtra extra;
    CR4Shape plain;
    // Both objects exist in either case; the reference picks the one to load, while extra stays
    // reachable under its own type for the rotations below.
    CR4Shape& shape = turning ? extra : plain;
    try {
        shape.Load(reader);
    } catch (const std::runtime_error&) {
        return;
    }
    // Filled in after loading, when the number of rotations is settled, and before UseShape()
    // ticks the shape.
    if (turning)
        for (__PartRotation& r : extra.m_Rotations)
            r = {10.0f, {0, 1, 0}, 0.0f, 1.0f};
    UseShape(shape);
}

void LoadObjects(const std::uint8_t* data, std::size_t size)
{
    FileReader reader;
    if (!reader.OpenMemory(data, size))
        return;
    CR4ShapeMgr mgr;
    mgr.SetFileName("fuzz.objects");
    // A refusal arrives here as a false return, whereas the shape and PVS loaders are left through
    // a caught exception.
    if (!mgr.LoadWithVersions(reader))
        return;
    // Has to run before the loop, which draws the manager's render list for this view.
    mgr.TickShapesInView({100, 10, 100}, 512);
    for (CR4Shape* s : mgr.RenderList())
        s->Render();
    CR4AlphaPrimitiveManager::Render();
    __Vector3 hit, normal, triangle[3];
    // The direction has unit length, since 0.36 + 0.64 = 1. The second call passes null for the
    // triangle, so the query runs both with and without that output.
    mgr.CheckMoveCollision({10, 1, 10}, {0.6f, 0, 0.8f}, 100, &hit, &normal, triangle);
    mgr.CheckMoveCollision({30, 1, 30}, {0, 0, 1}, 1, &hit, &normal, nullptr);
    __ShapeSubCell* around[9];
    mgr.GatherSubCellsAround({20, 0, 20}, around);
    mgr.FindSubCell(5, 5);
}

void LoadPvs(const std::uint8_t* data, std::size_t size)
{
    FileReader reader;
    if (!reader.OpenMemory(data, size))
        return;
    CDungeonManager world;
    try {
        world.Pvs().Load(reader);
    } catch (const std::runtime_error&) {
        return;
    }
    // The points cover the origin, positive coordinates and a negative x. Each round looks up the
    // volume for its point first, ahead of the height, collision and picking queries.
    for (const __Vector3& p : {__Vector3{0, 0, 0}, __Vector3{10, 1, 10}, __Vector3{-5, 2, 50}}) {
        world.Pvs().FindCurrentVolume(true, &p);
        world.GetHeight(p.x, p.z);
        world.GetShapeHeight(p, nullptr);
        world.GetShapeHeightAt(p.x, p.z, nullptr);
        __Vector3 hit, normal, triangle[3];
        world.CheckShapeCollisionAlongMove(p, {1, 0, 0}, 20, &hit, &normal, triangle);
        __Vector3 end = p + __Vector3{0, 0, 20};
        world.CheckShapeCollision(end, p, 0.5f);
        __Vector3 eye = p + __Vector3{0, 5, 0};
        world.PushAboveGround(eye, p, 0.5f);
        world.GetShapeById(1);
        world.PickShape(10, 10, false, &hit);
        world.PickGround(10, 10, hit);
        world.RenderTerrain();
    }
    CR4AlphaPrimitiveManager::Render();
}

// The view covers the raw input and has no terminating zero, so parsing has to go by its size.
void ParseBird(const std::uint8_t* data, std::size_t size)
{
    CBird bird;
    std::string resource;
    bird.Parse(std::string_view(reinterpret_cast<const char*>(data), size), resource);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The camera is global and outlives a single input, so it is set once, on the first non-empty
    // one. Its 64 by 64 viewport contains the pick position (10, 10) used in LoadPvs().
    static const bool once = [] {
        CurrentCameraData = __CameraData::Default();
        CurrentCameraData.fFP = 512.0f;
        CurrentCameraData.fFOV = 1.0f;
        CurrentCameraData.vp = {0, 0, 64, 64, 0, 1};
        return true;
    }();
    (void)once;
    // The remainder gives every byte value a format: 7 becomes 2 and loads an objects file. The
    // selector is then stripped, so a one-byte input hands its loader zero bytes.
    const std::uint8_t kind = data[0] % 5;
    ++data;
    --size;
    switch (kind) {
    case 0: LoadShape(data, size, false); break;
    case 1: LoadShape(data, size, true); break;
    case 2: LoadObjects(data, size); break;
    case 3: LoadPvs(data, size); break;
    default: ParseBird(data, size); break;
    }
    return 0;
}
