/*
 * Loads an indexed mesh, computes its box and turns its faces into render vertices. Load reads the
 * counts, sizes the arrays through Create, then fills and checks them. Render first tries
 * DrawCorners, which relies on the corner list FindCorners caches until m_cornersValid is cleared,
 * and otherwise falls back to Expand with three vertices per face. Both ways write into the same
 * static buffers.
 */
#include "R4Base/mesh/CR4IMesh.h"

#include "R4Base/files/File.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/mesh/MeshBounds.h"
#include "R4Base/mesh/MeshRender.h"

#include <array>
#include <unordered_map>

namespace {

constexpr const char* kClass = "CR4IMesh";

// The two shared expansion buffers. They live for the whole run and are overwritten by every build.
std::array<__VertexT1, 3 * CR4IMesh::MaxBuildFaces>& SharedT1()
{
    // Room for 3 x 3332 = 9996 vertices. Nothing here checks bounds, so Expand and Render test the
    // face count before they write.
    static std::array<__VertexT1, 3 * CR4IMesh::MaxBuildFaces> buffer;
    return buffer;
}
std::array<__VertexT2, 3 * CR4IMesh::MaxBuildFaces>& SharedT2()
{
    static std::array<__VertexT2, 3 * CR4IMesh::MaxBuildFaces> buffer;
    return buffer;
}

// limit is a count, not the last index: with a limit of 100, index 99 passes and 100 refuses the
// file.
void CheckIndices(File& file, const std::vector<std::uint16_t>& indices, int limit, const char* what)
{
    for (std::uint16_t i : indices)
        if (i >= limit)
            loadcheck::Refuse(file, kClass, std::string(what) + " index " + std::to_string(i) + " out of range");
}

} // namespace

void CR4IMesh::Release()
{
    m_nFC = m_nVC = m_nUVC = 0;
    m_faces = {};
    m_uvFaces = {};
    m_uvs = {};
    m_vertices = {};
    m_vMin = m_vMax = {};
    // The old corner list stays in m_corners; this flag is what makes FindCorners rebuild it
    // before anyone reads it.
    m_cornersValid = false;
    CR4BaseFileAccess::Release();
}

bool CR4IMesh::Create(int f, int v, int u)
{
    if (f < 1 || v < 1)
        return false;
    // Release is virtual, so remaking a skin also drops its joint records here.
    if (m_nFC > 0)
        Release();
    // Too high a count is only logged and the arrays are still made, but Render draws nothing
    // above MaxBuildFaces.
    if (f > MaxFaces)
        WriteLog("CR4IMesh::Create - Too many faces. (more than 32768) ({})", m_szFileName);
    m_cornersValid = false;
    m_nFC = f;
    m_nVC = v;
    m_vertices.assign(static_cast<std::size_t>(v), __VertexXyzNormal{});
    m_faces.assign(static_cast<std::size_t>(f) * 3, 0);
    // Without coordinates m_nUVC stays 0, which is the test the drawing code uses to choose noUV.
    if (u > 0) {
        m_nUVC = u;
        m_uvs.assign(static_cast<std::size_t>(u), __UV{});
        m_uvFaces.assign(static_cast<std::size_t>(f) * 3, 0);
    }
    return true;
}

bool CR4IMesh::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        loadcheck::Refuse(file, kClass, "object name cut short");
    const std::int32_t f = loadcheck::ReadInt32(file, kClass);
    const std::int32_t v = loadcheck::ReadInt32(file, kClass);
    const std::int32_t u = loadcheck::ReadInt32(file, kClass);
    // An empty mesh counts as loaded, so a true result does not promise any geometry.
    if (f < 1 || v < 1) {
        // Keep the name just read: only the geometry is emptied.
        const std::string name = m_szName, fileName = m_szFileName;
        Release();
        m_szName = name;
        m_szFileName = fileName;
        return true;
    }
    // Everything the counts promise must be in the file before anything is made.
    const std::int64_t need = static_cast<std::int64_t>(v) * 24 + static_cast<std::int64_t>(f) * 6 +
                              (u > 0 ? static_cast<std::int64_t>(u) * 8 + static_cast<std::int64_t>(f) * 6 : 0);
    // The sum is 64-bit because a large count times 24 would overflow 32 bits. For v = 4, f = 2, u
    // = 4 it is 96 + 12 + 32 + 12 = 152 bytes.
    loadcheck::CheckFits(file, need, 1, kClass);
    Create(f, v, u); // virtual: a skin makes its records here
    loadcheck::ReadArray(file, m_vertices.data(), v, kClass);
    loadcheck::ReadArray(file, m_faces.data(), static_cast<std::int64_t>(f) * 3, kClass);
    CheckIndices(file, m_faces, m_nVC, "face");
    if (m_nUVC > 0) {
        loadcheck::ReadArray(file, m_uvs.data(), m_nUVC, kClass);
        loadcheck::ReadArray(file, m_uvFaces.data(), static_cast<std::int64_t>(f) * 3, kClass);
        CheckIndices(file, m_uvFaces, m_nUVC, "texture-coordinate face");
    }
    FindMinMax();
    return true;
}

// The box does not follow edits made through Vertices(), so call this again after moving any.
void CR4IMesh::FindMinMax()
{
    m_vMin = m_vMax = {};
    meshbounds::Extend(m_vertices.data(), m_vertices.size(), [](const __VertexXyzNormal& p) { return p.v; }, m_vMin,
                       m_vMax);
}

namespace {

// The overload is picked by the output type, which lets one template body serve both vertex
// formats.
void Assign(__VertexT1& out, const __VertexXyzNormal& src, __UV uv) { out = {src.v, src.n, uv.u, uv.v}; }
void Assign(__VertexT2& out, const __VertexXyzNormal& src, __UV uv) { out = {src.v, src.n, uv.u, uv.v, uv.u, uv.v}; }

} // namespace

// k counts corners, not faces, so two faces fill out[0] to out[5] in face order.
template <typename Vertex>
const Vertex* CR4IMesh::Expand(Vertex* out, __UV noUV) const
{
    if (m_nFC < 1 || m_nFC > MaxBuildFaces)
        return nullptr;
    const bool hasUV = m_nUVC > 0;
    // Loaded meshes have checked indices; a face filled in by code that names a missing vertex or
    // coordinate draws a zero corner instead of reading past the arrays.
    static const __VertexXyzNormal kMissing{};
    for (int k = 0; k < 3 * m_nFC; ++k) {
        const std::uint16_t vi = m_faces[k];
        const __VertexXyzNormal& src = vi < m_vertices.size() ? m_vertices[vi] : kMissing;
        __UV uv = noUV;
        // noUV is only for a mesh without coordinates: an out-of-range index gives (0, 0) even
        // where noUV is (0, 1).
        if (hasUV)
            uv = m_uvFaces[k] < m_uvs.size() ? m_uvs[m_uvFaces[k]] : __UV{0.0f, 0.0f};
        Assign(out[k], src, uv);
    }
    return out;
}

const __VertexT1* CR4IMesh::BuildVertices() const { return Expand(SharedT1().data(), {0.0f, 0.0f}); }

const __VertexT2* CR4IMesh::BuildVertices2() const { return Expand(SharedT2().data(), {0.0f, 1.0f}); }

// Numbers each distinct pair of vertex and coordinate in order of first use. Faces 0 1 2, 2 1 3
// with the same uv faces give 4 corners and indices 0 1 2 2 1 3; if the second vertex 2 used
// coordinate 4 instead, it would become a fifth corner.
const CR4IMesh::Corners& CR4IMesh::FindCorners() const
{
    if (m_cornersValid)
        return m_corners;
    // Set before the work, so that an unusable face list is remembered too and not searched again
    // on each Render. Writing through a pointer kept from an earlier Faces() call does not clear
    // it; fetch the pointer again for new edits.
    m_cornersValid = true;
    Corners& c = m_corners;
    c = {};
    const bool hasUV = m_nUVC > 0;
    const std::size_t count = m_faces.size();
    if (count == 0 || (hasUV && m_uvFaces.size() != count))
        return c;
    c.indices.reserve(count);
    std::unordered_map<std::uint32_t, std::uint16_t> seen;
    seen.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint16_t vi = m_faces[k], ui = hasUV ? m_uvFaces[k] : std::uint16_t(0);
        // One bad index drops the whole list, and complete goes back to false with it.
        if (vi >= m_vertices.size() || (hasUV && ui >= m_uvs.size()))
            return c = {};
        // At most 3 x MaxBuildFaces corners, which 16-bit indices always reach.
        const auto [at, added] = seen.try_emplace(std::uint32_t(vi) << 16 | ui, std::uint16_t(c.vertex.size()));
        // The key has the vertex in the high 16 bits: vertex 2 with coordinate 5 is 131077. For a
        // pair already seen, try_emplace keeps the first number, so at->second is right in both
        // cases.
        if (added) {
            c.vertex.push_back(vi);
            c.uv.push_back(ui);
        }
        c.indices.push_back(at->second);
    }
    c.complete = true;
    return c;
}

// There are never more corners than 3 per face, so out needs no more room than Expand does. The
// caller must have checked m_nFC already.
template <typename Vertex>
bool CR4IMesh::DrawCorners(wf::gfx::RenderDevice& device, std::uint32_t fvf, Vertex* out, __UV noUV) const
{
    const Corners& c = FindCorners();
    if (!c.complete)
        return false;
    const bool hasUV = m_nUVC > 0;
    // No index is tested here because complete means FindCorners has tested them all; Create and
    // Release, which resize the arrays, clear its flag.
    for (std::size_t i = 0; i < c.vertex.size(); ++i)
        Assign(out[i], m_vertices[c.vertex[i]], hasUV ? m_uvs[c.uv[i]] : noUV);
    meshrender::DrawIndexedTriangles(device, fvf, out, sizeof(Vertex), static_cast<int>(c.vertex.size()),
                                     c.indices.data(), m_nFC);
    return true;
}

void CR4IMesh::Render(bool twoSets) const
{
    wf::gfx::RenderDevice* device = meshrender::Device();
    if (!device || m_nFC < 1 || m_nFC > MaxBuildFaces)
        return;
    // A face that names a missing vertex or coordinate (filled in by code) keeps the expanded draw, where
    // it becomes a zero corner.
    if (twoSets) {
        if (DrawCorners(*device, FVF_VERTEX_T2, SharedT2().data(), {0.0f, 1.0f}))
            return;
        if (const __VertexT2* v = BuildVertices2())
            meshrender::DrawTriangles(*device, FVF_VERTEX_T2, v, sizeof(__VertexT2), m_nFC);
    } else {
        if (DrawCorners(*device, FVF_VERTEX_T1, SharedT1().data(), {0.0f, 0.0f}))
            return;
        if (const __VertexT1* v = BuildVertices())
            meshrender::DrawTriangles(*device, FVF_VERTEX_T1, v, sizeof(__VertexT1), m_nFC);
    }
}
