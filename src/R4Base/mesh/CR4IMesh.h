#pragma once
// The indexed mesh: positions with normals, a face list, and optionally texture coordinates with a
// face list of their own. Its faces expand into render vertices in one of two process-wide buffers
// (3332 faces each), so a mesh must be drawn before another one is built. Render draws the same
// triangles indexed: each distinct corner (a vertex with its texture coordinate) once in the shared
// buffer, and the faces as indices into it, so a skinned mesh sends and transforms every corner once.
//
// Record: object-name record, int32 f, int32 v, int32 u, then when f > 0 and v > 0: v × 24-byte
// vertices, f × 3 uint16 faces, and when u > 0 as well: u × 2 float32, f × 3 uint16 uv faces. Every
// face index must name a vertex (and every uv face index a texture coordinate) or the file is
// refused.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/mesh/RenderVertex.h"

#include <cstdint>
#include <vector>

namespace wf::gfx {
class RenderDevice;
}

struct __VertexXyzNormal {
    __Vector3 v;
    __Vector3 n;
};
static_assert(sizeof(__VertexXyzNormal) == 24);

struct __UV {
    float u, v;
};

class CR4IMesh : public CR4BaseFileAccess {
public:
    static constexpr int MaxFaces = 32768;
    static constexpr int MaxBuildFaces = 3332;

    CR4IMesh() = default;
    ~CR4IMesh() override = default;

    void Release() override;
    bool Load(File& file) override;
    // Makes zeroed arrays for f faces, v vertices and u texture coordinates; false when f or v < 1.
    virtual bool Create(int faceCount, int vertexCount, int uvCount);

    // The shared buffer filled with 3 vertices per face; null for a face count outside 1..3332.
    const __VertexT1* BuildVertices() const;
    // The same with two (equal) texture-coordinate sets; (0, 1) for both without coordinates.
    const __VertexT2* BuildVertices2() const;
    void Render(bool twoSets = false) const;

    int FaceCount() const { return m_nFC; }
    int VertexCount() const { return m_nVC; }
    int UVCount() const { return m_nUVC; }
    __VertexXyzNormal* Vertices() { return m_vertices.data(); }
    const __VertexXyzNormal* Vertices() const { return m_vertices.data(); }
    // Editing the faces through these accessors makes Render find the corners again.
    std::uint16_t* Faces()
    {
        m_cornersValid = false;
        return m_faces.data();
    }
    const std::uint16_t* Faces() const { return m_faces.data(); }
    __UV* UVs() { return m_uvs.data(); }
    std::uint16_t* UVFaces()
    {
        m_cornersValid = false;
        return m_uvFaces.data();
    }
    const __Vector3& Min() const { return m_vMin; }
    const __Vector3& Max() const { return m_vMax; }
    void FindMinMax();

protected:
    // Fills out with 3 vertices per face; noUV is the coordinate pair of a mesh without any.
    template <typename Vertex>
    const Vertex* Expand(Vertex* out, __UV noUV) const;
    // Fills out with one vertex per corner and draws the faces indexed; false (nothing drawn) when a face
    // names a missing vertex or coordinate.
    template <typename Vertex>
    bool DrawCorners(wf::gfx::RenderDevice& device, std::uint32_t fvf, Vertex* out, __UV noUV) const;

    int m_nFC = 0;
    int m_nVC = 0;
    int m_nUVC = 0;
    std::vector<std::uint16_t> m_faces;
    std::vector<std::uint16_t> m_uvFaces;
    std::vector<__UV> m_uvs;
    std::vector<__VertexXyzNormal> m_vertices;
    __Vector3 m_vMin{}, m_vMax{};

private:
    // The distinct corners of the faces in order of first use, and the faces as corner indices.
    struct Corners {
        std::vector<std::uint16_t> vertex, uv;
        std::vector<std::uint16_t> indices; // 3 per face
        bool complete = false;              // every face names existing vertices and coordinates
    };
    const Corners& FindCorners() const;

    mutable bool m_cornersValid = false;
    mutable Corners m_corners;
};
