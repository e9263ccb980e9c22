#pragma once
// Walking the listed triangles of a volume's collision lists, shared by the volume's floor heights and
// the indoor world's floor pick and ground push.
#include "R4Base/dungeon/CPortalVolume.h"
#include "R4Base/dungeon/CPvsMgr.h"
#include "R4Base/dungeon/tagShapeInfo.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/shape/CR4Shape.h"

namespace dungeon {

// The frame value indoor shapes are updated with: the key animation posed at a fixed frame.
constexpr float IndoorFrame = -1000.0f;

// Calls f(A, B, C) with the world corners of every listed triangle of the volume's collision lists,
// in order, each list's shape placed and updated first, until f returns true. True when f did.
// Lists whose placement, shape or collision mesh is missing, and triangles naming a vertex the mesh
// lacks, are passed over.
template <typename F>
bool ForEachListedTriangle(const CPvsMgr& pvs, const CPortalVolume& volume, F&& f)
{
    for (const PortalCollisionList& list : volume.m_CollisionLists) {
        const tagShapeInfo* placement = pvs.FindPlacement(list.shapeId);
        CR4Shape* shape = placement ? placement->m_pShape : nullptr;
        if (!shape)
            continue;
        placement->PlaceShape();
        shape->Tick(IndoorFrame);
        const CR4VMesh* mesh = shape->CollisionMesh();
        if (!mesh || mesh->VertexCount() <= 0)
            continue;
        const int vertices = mesh->VertexCount();
        const __Vector3* v = mesh->Vertices();
        const __Matrix44& m = shape->Matrix();
        for (std::size_t t = 0; t + 2 < list.indices.size(); t += 3) {
            const std::int32_t i0 = list.indices[t], i1 = list.indices[t + 1], i2 = list.indices[t + 2];
            if (i0 >= vertices || i1 >= vertices || i2 >= vertices)
                continue; // a turning shape's rebuilt mesh may hold fewer vertices
            if (f(Vec3TransformCoord(v[i0], m), Vec3TransformCoord(v[i1], m), Vec3TransformCoord(v[i2], m)))
                return true;
        }
    }
    return false;
}

} // namespace dungeon
