/*
 * Answers whether a movement or a ray meets a triangle mesh placed by a world matrix. Load and
 * CreateCube fill the arrays and end in FindMinMax, which prepares the box and, for a large mesh,
 * the tree; code that fills the arrays by hand must call it too, or queries fall back to scanning
 * the list. CheckCollision and Pick take their input into mesh space with the inverse matrix, give
 * Search a callback that tests one triangle, and carry the result back to world space.
 */
#include "R4Base/mesh/CR4VMesh.h"

#include "R4Base/files/File.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/mesh/MeshBounds.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <new>

namespace {
constexpr const char* kClass = "CR4VMesh";
} // namespace

CR4VMesh::CR4VMesh() { m_dwType |= OBJ_MESH_VECTOR3; }

void CR4VMesh::Release()
{
    m_vertices = {};
    m_indices = {};
    m_vMin = m_vMax = {};
    m_fRadius = 0.0f;
    ForgetSearch();
}

// Only the flag and the tree go; the box values and the radius stay readable, though they may no
// longer match the vertices.
void CR4VMesh::ForgetSearch()
{
    m_bBoxValid = false;
    m_tree.Clear();
}

void CR4VMesh::CreateVertices(int n)
{
    // A count below 1 keeps the present vertices, unlike CreateIndex, where 0 empties the list.
    if (n < 1)
        return;
    ForgetSearch();
    m_vertices = {};
    try {
        m_vertices.assign(static_cast<std::size_t>(n), __Vector3{});
    } catch (const std::bad_alloc&) {
        m_vertices = {};
    }
}

void CR4VMesh::CreateIndex(int m)
{
    // The warning does not stop the creation: 40000 indices are still allocated.
    if (m > MaxPlainCount)
        WriteLog("R4VMesh creation warning ({}) - Too many Indices.", m_szFileName);
    ForgetSearch();
    m_indices = {};
    if (m > 0)
        m_indices.assign(static_cast<std::size_t>(m), 0);
}

bool CR4VMesh::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        loadcheck::Refuse(file, kClass, "object name cut short");
    const std::int32_t n = loadcheck::ReadInt32(file, kClass);
    if (n > 0) {
        loadcheck::CheckFits(file, n, 12, kClass);
        CreateVertices(n);
        // CreateVertices swallows a failed allocation and leaves no vertices, so the count is the
        // only sign of it; without this test the read would write through an empty array.
        if (VertexCount() != n)
            loadcheck::Refuse(file, kClass, "vertex array could not be allocated");
        loadcheck::ReadArray(file, m_vertices.data(), n, kClass);
    }
    const std::int32_t m = loadcheck::ReadInt32(file, kClass);
    if (m > 0) {
        loadcheck::CheckFits(file, m, 2, kClass);
        CreateIndex(m);
        loadcheck::ReadArray(file, m_indices.data(), m, kClass);
        // The vertices must be loaded before this check. With 8 vertices, index 7 passes and index
        // 8 refuses the file.
        for (std::uint16_t i : m_indices)
            if (i >= VertexCount())
                loadcheck::Refuse(file, kClass, "index " + std::to_string(i) + " beyond the vertices");
    }
    FindMinMax();
    return true;
}

void CR4VMesh::FindMinMax()
{
    // Everything is reset before the empty test, so a mesh without vertices ends with a zero box
    // that is not marked valid.
    m_vMin = m_vMax = {};
    m_fRadius = 0.0f;
    ForgetSearch();
    if (m_vertices.empty())
        return;
    meshbounds::Extend(m_vertices.data(), m_vertices.size(), [](const __Vector3& p) { return p; }, m_vMin, m_vMax);
    // Half the box diagonal: a box of 3 by 4 by 12 has a diagonal of 13 and gives 6.5.
    m_fRadius = (m_vMax - m_vMin).Length() * 0.5f;
    m_bBoxValid = true;
    if (TriangleCount() >= kIndexedTriangles)
        m_tree.Build(m_vertices.data(), m_vertices.size(), m_indices.data(), m_indices.size());
}

void CR4VMesh::CreateCube(const __Vector3& a, const __Vector3& b)
{
    CreateVertices(8);
    CreateIndex(36);
    // If the vertex allocation failed there is nothing to copy the corners into.
    if (VertexCount() != 8)
        return;
    const __Vector3 corners[8] = {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}, {a.x, a.y, a.z},
                                  {b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z}};
    // Two triangles per side over shared corners. The first, 0 1 2, runs along +x and then -y, so
    // its cross product points to -z, out of the side at a.z.
    static constexpr std::uint16_t kFaces[36] = {0, 1, 2, 0, 2, 3, 1, 4, 7, 1, 7, 2, 4, 5, 6, 4, 6, 7,
                                                 5, 0, 3, 5, 3, 6, 5, 4, 1, 5, 1, 0, 3, 2, 7, 3, 7, 6};
    std::copy(std::begin(corners), std::end(corners), m_vertices.begin());
    std::copy(std::begin(kFaces), std::end(kFaces), m_indices.begin());
    FindMinMax();
}

int CR4VMesh::TriangleCount() const
{
    // Leftover entries that fill no triangle are ignored: 10 indices give 3 triangles.
    return (m_indices.empty() ? VertexCount() : IndexCount()) / 3;
}

bool CR4VMesh::Triangle(int k, const __Vector3*& c0, const __Vector3*& c1, const __Vector3*& c2) const
{
    if (m_indices.empty()) {
        c0 = &m_vertices[3 * k];
        c1 = c0 + 1;
        c2 = c0 + 2;
        return true;
    }
    const std::size_t n = m_vertices.size();
    const std::uint16_t i0 = m_indices[3 * k], i1 = m_indices[3 * k + 1], i2 = m_indices[3 * k + 2];
    // Load has checked the indices of a file, but those written through Indices() arrive here
    // unchecked.
    if (i0 >= n || i1 >= n || i2 >= n)
        return false;
    c0 = &m_vertices[i0];
    c1 = &m_vertices[i1];
    c2 = &m_vertices[i2];
    return true;
}

namespace {

// Not normalized: the length is twice the triangle's area, which is enough for a sign test;
// callers that hand the normal out normalize it.
__Vector3 FaceNormal(const __Vector3& c0, const __Vector3& c1, const __Vector3& c2)
{
    return (c1 - c0).Cross(c2 - c1);
}

// How far past the end of a movement a face may lie and still count (the end's own test decides; this
// only keeps rounding at the end from hiding a face that test would take).
constexpr float kMovementSlack = 1e-3f;

} // namespace

template <typename Visit>
void CR4VMesh::Search(const __Vector3& from, const __Vector3& dir, float tMax, int& bound, Visit&& visit) const
{
    // The tree visits triangles in its own order, not that of the list, so callbacks must settle
    // ties and lowest numbers themselves. It is also empty when none of the triangles had valid
    // indices, and then the box or the plain loop takes over.
    if (!m_tree.Empty()) {
        m_tree.ForEachAlong(from, dir, tMax, bound, visit);
        return;
    }
    if (m_bBoxValid) {
        // The box is widened by a margin taken from its largest absolute coordinate, so that
        // rounding, or a flat mesh with a box of no thickness, does not reject a line that touches
        // a face.
        const float margin = TriangleTree::Margin(std::max({std::fabs(m_vMin.x), std::fabs(m_vMin.y),
                                                            std::fabs(m_vMin.z), std::fabs(m_vMax.x),
                                                            std::fabs(m_vMax.y), std::fabs(m_vMax.z)}));
        const float lo[3] = {m_vMin.x - margin, m_vMin.y - margin, m_vMin.z - margin};
        const float hi[3] = {m_vMax.x + margin, m_vMax.y + margin, m_vMax.z + margin};
        if (!TriangleTree::LineMeetsBox(from, dir, tMax, lo, hi))
            return;
    }
    const int triangles = TriangleCount();
    // The bound is read again on each pass because visit may lower it, which ends the loop early.
    for (int k = 0; k < triangles && k < bound; ++k)
        visit(k);
}

bool CR4VMesh::CheckCollision(const __Matrix44& world, const __Vector3& from, const __Vector3& to, __Vector3* point,
                              __Vector3* normal) const
{
    if (m_vertices.empty())
        return false;
    __Matrix44 inv;
    MatrixInverse(&world, &inv);
    const __Vector3 f = Vec3TransformCoord(from, inv);
    const __Vector3 e = Vec3TransformCoord(to, inv);
    // With d = e - f, t = 0 is the start and t = 1 the end of the movement.
    const __Vector3 d = e - f;
    const int triangles = TriangleCount();

    // The nearest face between start and end; of equally near ones, the first in the list.
    float nearest = FLT_MAX;
    int best = -1;
    __Vector3 bestHit{};
    int bound = INT_MAX;
    Search(f, d, 1.0f + kMovementSlack, bound, [&](int k) {
        const __Vector3 *c0, *c1, *c2;
        if (!Triangle(k, c0, c1, c2))
            return;
        float t, u, v;
        __Vector3 hit;
        // A face counts when the line hits it from the start but no longer from the end, in the
        // same direction. For a movement from 0 to 10, a face at 4 blocks, while one at 12 is
        // still ahead of the end and does not.
        if (!IntersectTriangle(f, d, *c0, *c1, *c2, t, u, v, &hit) || CheckIntersectTriangle(e, d, *c0, *c1, *c2))
            return;
        const float dist = (hit - f).Length();
        // Distances are compared in mesh space. The second condition makes the answer independent
        // of the visiting order: of faces 7 and 3 at equal distance, 3 wins even when 7 came
        // first.
        if (dist < nearest || (dist == nearest && k < best)) {
            nearest = dist;
            best = k;
            bestHit = hit;
        }
    });
    const __Vector3 *c0, *c1, *c2;
    if (best >= 0) {
        Triangle(best, c0, c1, c2);
        if (point)
            *point = Vec3TransformCoord(bestHit, world);
        if (normal) {
            *normal = Vec3TransformNormal(FaceNormal(*c0, *c1, *c2), world);
            Vec3Normalize(normal);
        }
        return true;
    }
    // Vertices without a single complete triangle count as blocking.
    if (triangles == 0)
        return true;
    // With no face crossed, one face that has the start strictly in front of it proves the start
    // is not inside. A start lying exactly in a face's plane does not count as in front, and
    // triangles with missing vertices are passed over.
    for (int k = 0; k < triangles; ++k) {
        if (Triangle(k, c0, c1, c2) && FaceNormal(*c0, *c1, *c2).Dot(f - *c0) > 0.0f)
            return false;
    }
    return true; // behind every face: inside a closed mesh
}

bool CR4VMesh::Pick(const __Matrix44& world, const __Vector3& origin, const __Vector3& dir, __Vector3* point,
                    __Vector3* normal) const
{
    if (m_vertices.empty())
        return false;
    __Matrix44 inv;
    MatrixInverse(&world, &inv);
    const __Vector3 o = Vec3TransformCoord(origin, inv);
    // A direction takes the transform for normals, which leaves out the translation that the
    // origin needs.
    const __Vector3 r = Vec3TransformNormal(dir, inv);
    // The first face of the list that the ray hits: the search skips everything after the best so far.
    int first = INT_MAX;
    // first is both result and search bound: after a hit on triangle 40 only 0 to 39 can still
    // replace it. The callback compares k again before it pays for the intersection.
    Search(o, r, INFINITY, first, [&](int k) {
        const __Vector3 *c0, *c1, *c2;
        if (k < first && Triangle(k, c0, c1, c2) && CheckIntersectTriangle(o, r, *c0, *c1, *c2))
            first = k;
    });
    if (first == INT_MAX)
        return false;
    const __Vector3 *c0, *c1, *c2;
    Triangle(first, c0, c1, c2);
    if (point) {
        float t, u, v;
        __Vector3 hit;
        // The search asked only whether there was a hit, so the position is computed here, once,
        // for the winning triangle.
        IntersectTriangle(o, r, *c0, *c1, *c2, t, u, v, &hit);
        *point = Vec3TransformCoord(hit, world);
    }
    if (normal) {
        *normal = Vec3TransformNormal(FaceNormal(*c0, *c1, *c2), world);
        Vec3Normalize(normal);
    }
    return true;
}
