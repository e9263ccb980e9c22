// Hostile bytes through the mesh and transform loaders. The first byte picks the format; whatever
// loads is then used the way the game uses it (level-of-detail walks, expansion, collision and
// picking, animation), so an index the loader let through would be caught reading out of bounds.
// A refused file is an exception that the file-access layer turns into a failure line.
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4Mesh.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/CR4PMeshInstance.h"
#include "R4Base/mesh/CR4Skin.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/transform/CR4Transform.h"
#include "fuzz/support/LoadFromBytes.h"

#include <cstdint>

namespace {

void UseProgressive(const std::uint8_t* data, std::size_t size)
{
    CR4PMesh mesh;
    if (!LoadInto(mesh, data, size))
        return;
    mesh.CreateUV2Vertices();
    CR4PMeshInstance inst; // destroyed before the mesh; the mesh is not registered, so nothing is given back
    inst.Create(&mesh);
    for (int n : {mesh.NumVertices(), 0, mesh.NumVertices() / 2, 1 << 30, -5, mesh.MinNumVertices() + 1})
        inst.SetLODByNumVertices(n);
    for (float d : {-1.0f, 0.0f, 5.0f, 50.0f, 1e9f})
        inst.SetLOD(d);
    inst.Render();
}

void UseCollision(const std::uint8_t* data, std::size_t size)
{
    CR4VMesh mesh;
    if (!LoadInto(mesh, data, size))
        return;
    const __Matrix44 world = __Matrix44::Identity();
    __Vector3 point, normal;
    mesh.CheckCollision(world, {0, 0, -10}, {0.1f, 0.2f, 10}, &point, &normal);
    mesh.Pick(world, {0, 5, 0}, {0, -1, 0.01f}, &point, &normal);
}

void UseIndexed(const std::uint8_t* data, std::size_t size, bool skin)
{
    if (skin) {
        CR4Skin mesh;
        if (LoadInto(mesh, data, size)) {
            mesh.BuildVertices();
            mesh.FitsJointCount(64);
        }
        return;
    }
    CR4IMesh mesh;
    if (LoadInto(mesh, data, size)) {
        mesh.BuildVertices();
        mesh.BuildVertices2();
    }
}

void UseTransform(const std::uint8_t* data, std::size_t size)
{
    CR4Transform t;
    if (!LoadInto(t, data, size))
        return;
    for (float frame : {0.0f, 0.5f, 3.7f, -0.2f, 1e7f})
        t.Tick(frame);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t kind = data[0] % 6;
    ++data;
    --size;
    switch (kind) {
    case 0: {
        CR4Mesh mesh;
        LoadInto(mesh, data, size);
        break;
    }
    case 1: UseIndexed(data, size, false); break;
    case 2: UseIndexed(data, size, true); break;
    case 3: UseProgressive(data, size); break;
    case 4: UseCollision(data, size); break;
    default: UseTransform(data, size); break;
    }
    return 0;
}
