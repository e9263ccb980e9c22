#pragma once
// The collision mesh: bare positions and a 16-bit triangle list (without one, consecutive vertex
// triples), with a movement test and a ray pick under a world matrix. Faces are one-sided: their
// front is the side (c1 - c0) × (c2 - c1) points to.
//
// .r4vmesh: object-name record, int32 n, n × 3 float32, int32 m, m × uint16. Every index must
// name one of the n vertices or the file is refused.
//
// Queries look at the bounding box first; meshes of kIndexedTriangles triangles or more also get a
// TriangleTree when FindMinMax runs (at load, or after code wrote the arrays), so a query tests only the
// triangles near its path. Writing through Vertices() or Indices() sets both aside until the next
// FindMinMax.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/mesh/TriangleTree.h"

#include <cstdint>
#include <vector>

enum : std::uint32_t { OBJ_MESH_VECTOR3 = 0x800000 };

class CR4VMesh : public CR4BaseFileAccess {
public:
    static constexpr int MaxPlainCount = 32768;
    static constexpr int kIndexedTriangles = 256;

    CR4VMesh();
    ~CR4VMesh() override = default;

    // Frees both arrays and zeroes counts and box; the file name and name stay.
    void Release() override;
    bool Load(File& file) override;

    // A new zeroed array of n vertices (nothing when n < 1); the box is not recomputed. A failed
    // allocation leaves the mesh without vertices.
    void CreateVertices(int n);
    // A new zeroed array of m indices; above 32768 a warning names the file.
    void CreateIndex(int m);
    // The box between a (minimum) and b (maximum), faces wound outward.
    void CreateCube(const __Vector3& a, const __Vector3& b);
    // Box and radius from the vertices; also builds the triangle tree of a large mesh.
    void FindMinMax();

    // True when the straight movement from -> to is blocked by a face that lies between the two
    // points, or when from lies behind every face (inside a closed mesh; outputs then unwritten).
    // The nearest blocking face gives the world point and the unit world normal.
    bool CheckCollision(const __Matrix44& world, const __Vector3& from, const __Vector3& to,
                        __Vector3* point = nullptr, __Vector3* normal = nullptr) const;
    // True when the ray hits a face; the first face of the list that is hit answers, not the
    // nearest.
    bool Pick(const __Matrix44& world, const __Vector3& origin, const __Vector3& dir, __Vector3* point = nullptr,
              __Vector3* normal = nullptr) const;

    int VertexCount() const { return static_cast<int>(m_vertices.size()); }
    int IndexCount() const { return static_cast<int>(m_indices.size()); }
    // For writing: the queries stop relying on box and tree until FindMinMax runs again.
    __Vector3* Vertices()
    {
        ForgetSearch();
        return m_vertices.data();
    }
    const __Vector3* Vertices() const { return m_vertices.data(); }
    std::uint16_t* Indices()
    {
        ForgetSearch();
        return m_indices.data();
    }
    const std::uint16_t* Indices() const { return m_indices.data(); }
    bool HasTriangleTree() const { return !m_tree.Empty(); }
    const __Vector3& Min() const { return m_vMin; }
    const __Vector3& Max() const { return m_vMax; }
    float Radius() const { return m_fRadius; }

private:
    int TriangleCount() const;
    // The corners of triangle k; false when a code-built index list names a missing vertex.
    bool Triangle(int k, const __Vector3*& c0, const __Vector3*& c1, const __Vector3*& c2) const;
    void ForgetSearch();
    // Calls visit(k) for the triangles the line from + t * dir may touch for t in [0, tMax], never for
    // k at or above `bound` (which visit may lower).
    template <typename Visit>
    void Search(const __Vector3& from, const __Vector3& dir, float tMax, int& bound, Visit&& visit) const;

    std::vector<__Vector3> m_vertices;
    std::vector<std::uint16_t> m_indices;
    __Vector3 m_vMin{}, m_vMax{};
    float m_fRadius = 0.0f;
    bool m_bBoxValid = false; // the box describes the vertices as they are
    TriangleTree m_tree;
};
