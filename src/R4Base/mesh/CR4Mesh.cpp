/*
 * Holds render vertices with a 16-bit index list and loads both from a file. For each array Load
 * reads the count, checks that the file holds that much, sizes the array through Create and reads
 * it whole. The vertices must come first, because the indices are checked against them.
 */
#include "R4Base/mesh/CR4Mesh.h"

#include "R4Base/files/File.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/mesh/MeshBounds.h"

namespace {
constexpr const char* kClass = "CR4Mesh";
} // namespace

CR4Mesh::CR4Mesh() { m_dwType |= OBJ_MESH; }

void CR4Mesh::Release()
{
    m_vertices = {};
    m_indices = {};
    m_vMin = m_vMax = {};
    CR4BaseFileAccess::Release();
}

// A count of 0 or less leaves its array as it is, which lets Load make vertices and indices in two
// separate calls.
void CR4Mesh::Create(int n, int m)
{
    if (n > 0) {
        if (n > MaxPlainCount)
            WriteLog("CR4Mesh::Create - Too many vertices. (more than 32768) ({})", m_szFileName);
        m_vertices = {};
        m_vMin = m_vMax = {};
        m_vertices.assign(static_cast<std::size_t>(n), __VertexT1{});
    }
    if (m > 0) {
        if (m > MaxPlainCount)
            WriteLog("CR4Mesh::Create - Too many indices. (more than 32768) ({})", m_szFileName);
        m_indices = {};
        m_indices.assign(static_cast<std::size_t>(m), 0);
    }
}

bool CR4Mesh::Load(File& file)
{
    if (!m_vertices.empty() || !m_indices.empty())
        Release();
    const std::int32_t n = loadcheck::ReadInt32(file, kClass);
    if (n > 0) {
        loadcheck::CheckFits(file, n, sizeof(__VertexT1), kClass);
        Create(n, 0);
        loadcheck::ReadArray(file, m_vertices.data(), n, kClass);
        FindMinMax();
    }
    const std::int32_t m = loadcheck::ReadInt32(file, kClass);
    if (m > 0) {
        loadcheck::CheckFits(file, m, 2, kClass);
        Create(0, m);
        loadcheck::ReadArray(file, m_indices.data(), m, kClass);
        // Without vertices every index fails, so a file that has indices must have vertices too.
        for (std::uint16_t i : m_indices)
            if (i >= m_vertices.size())
                loadcheck::Refuse(file, kClass, "index " + std::to_string(i) + " beyond the vertices");
    }
    return true;
}

// Call this again after changing vertices through Vertices(); the box is not updated by itself.
void CR4Mesh::FindMinMax()
{
    m_vMin = m_vMax = {};
    meshbounds::Extend(m_vertices.data(), m_vertices.size(), [](const __VertexT1& v) { return v.v; }, m_vMin, m_vMax);
}
