#pragma once
// The triangle tests the indoor world and its volumes share: "under the point seen from above" with
// the winding that counts as a floor, the plane height, faces moved along their normal, and walking
// the triangles of a collision mesh under a matrix.
#include "R4Base/math/R4Math.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/mesh/CR4VMesh.h"

namespace dungeon {

// True when (x, z) lies on triangle A B C seen from above (edges count) and the triangle has the
// winding of an upward face; faces of the other winding never count.
inline bool FloorUnder(const __Vector3& A, const __Vector3& B, const __Vector3& C, float x, float z)
{
    if ((C.x - A.x) * (B.z - A.z) - (C.z - A.z) * (B.x - A.x) <= 0.0f)
        return false;
    const float e1 = (z - A.z) * (B.x - A.x) - (x - A.x) * (B.z - A.z);
    const float e2 = (z - B.z) * (C.x - B.x) - (C.z - B.z) * (x - B.x);
    const float e3 = (A.x - C.x) * (z - C.z) - (A.z - C.z) * (x - C.x);
    return (e1 <= 0.0f && e2 <= 0.0f && e3 <= 0.0f) || (e1 >= 0.0f && e2 >= 0.0f && e3 >= 0.0f);
}

// The y of the triangle's plane at (x, z); the triangle must not be vertical.
inline float PlaneHeight(const __Vector3& A, const __Vector3& B, const __Vector3& C, float x, float z)
{
    const __Vector3 n = (B - A).Cross(C - A);
    return A.y - (n.x * (x - A.x) + n.z * (z - A.z)) / n.y;
}

inline __Vector3 UnitNormal(const __Vector3& A, const __Vector3& B, const __Vector3& C)
{
    __Vector3 n = (B - A).Cross(C - A);
    Vec3Normalize(&n);
    return n;
}

// Calls f(A, B, C) with the world corners of every triangle of mesh under m (its index list, or
// consecutive vertex triples without one), skipping triangles that name a missing vertex, until f
// returns true. True when f did.
template <typename F>
bool ForEachTriangle(const CR4VMesh& mesh, const __Matrix44& m, F&& f)
{
    const int vertices = mesh.VertexCount();
    const __Vector3* v = mesh.Vertices();
    const int indexCount = mesh.IndexCount();
    const std::uint16_t* idx = mesh.Indices();
    const int triangles = (indexCount > 0 ? indexCount : vertices) / 3;
    for (int k = 0; k < triangles; ++k) {
        int i0 = 3 * k, i1 = 3 * k + 1, i2 = 3 * k + 2;
        if (indexCount > 0) {
            i0 = idx[i0];
            i1 = idx[i1];
            i2 = idx[i2];
            if (i0 >= vertices || i1 >= vertices || i2 >= vertices)
                continue;
        }
        if (f(Vec3TransformCoord(v[i0], m), Vec3TransformCoord(v[i1], m), Vec3TransformCoord(v[i2], m)))
            return true;
    }
    return false;
}

} // namespace dungeon
