/*
 * Loads the finest level of a progressive mesh together with the records that lead up to it from
 * the coarsest one. Load stores six counts, reads one array for each positive count in file order,
 * lets Validate walk the records, and then derives the box and radius. The second vertex array is
 * a separate step: Load drops it, and CreateUV2Vertices must run afterwards where two texture sets
 * are wanted.
 */
#include "R4Base/mesh/CR4PMesh.h"

#include "R4Base/files/File.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/mesh/MeshBounds.h"

#include <string>

namespace {
constexpr const char* kClass = "CR4PMesh";
} // namespace

CR4PMesh::CR4PMesh() { m_dwType |= OBJ_MESH_PROGRESSIVE; }

// Leaves the counts alone, because Load calls this when it has already stored the new ones.
void CR4PMesh::FreeArrays()
{
    m_vertices = {};
    m_verticesUV2 = {};
    m_indices = {};
    m_collapses = {};
    m_indexChanges = {};
    m_lodCtrls = {};
}

void CR4PMesh::Release()
{
    m_iNumCollapses = m_iTotalIndexChanges = 0;
    m_iMaxNumVertices = m_iMaxNumIndices = m_iMinNumVertices = m_iMinNumIndices = 0;
    FreeArrays();
    m_vMin = m_vMax = {};
    m_fRadius = 0.0f;
    CR4BaseFileAccess::Release();
}

bool CR4PMesh::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        loadcheck::Refuse(file, kClass, "object name cut short");
    std::int32_t counts[6];
    loadcheck::ReadExact(file, counts, sizeof counts, kClass);
    m_iNumCollapses = counts[0];
    m_iTotalIndexChanges = counts[1];
    m_iMaxNumVertices = counts[2];
    m_iMaxNumIndices = counts[3];
    m_iMinNumVertices = counts[4];
    m_iMinNumIndices = counts[5];

    FreeArrays();
    if (m_iMaxNumVertices > 0) {
        // As with each array below, the check comes before the resize, so a wrong count cannot ask
        // for memory the file has no data for.
        loadcheck::CheckFits(file, m_iMaxNumVertices, sizeof(__VertexT1), kClass);
        m_vertices.resize(static_cast<std::size_t>(m_iMaxNumVertices));
        loadcheck::ReadArray(file, m_vertices.data(), m_iMaxNumVertices, kClass);
    }
    if (m_iMaxNumIndices > 0) {
        loadcheck::CheckFits(file, m_iMaxNumIndices, 2, kClass);
        m_indices.resize(static_cast<std::size_t>(m_iMaxNumIndices));
        loadcheck::ReadArray(file, m_indices.data(), m_iMaxNumIndices, kClass);
    }
    if (m_iNumCollapses > 0) {
        loadcheck::CheckFits(file, m_iNumCollapses, sizeof(__EdgeCollapse), kClass);
        m_collapses.resize(static_cast<std::size_t>(m_iNumCollapses) + 1); // the extra record stays zero
        loadcheck::ReadArray(file, m_collapses.data(), m_iNumCollapses, kClass);
        // A negative start becomes 0, which leaves Validate only the upper end to test.
        for (__EdgeCollapse& c : m_collapses)
            if (c.iIndexChanges < 0)
                c.iIndexChanges = 0;
    }
    if (m_iTotalIndexChanges > 0) {
        loadcheck::CheckFits(file, m_iTotalIndexChanges, 4, kClass);
        m_indexChanges.resize(static_cast<std::size_t>(m_iTotalIndexChanges));
        loadcheck::ReadArray(file, m_indexChanges.data(), m_iTotalIndexChanges, kClass);
    }
    const std::int32_t g = loadcheck::ReadInt32(file, kClass);
    if (g > 0) {
        loadcheck::CheckFits(file, g, sizeof(__LODCtrlValue), kClass);
        m_lodCtrls.resize(static_cast<std::size_t>(g));
        loadcheck::ReadArray(file, m_lodCtrls.data(), g, kClass);
    }
    // This compares array sizes with each other, so it has to wait until all of them are read.
    Validate(file);

    m_vMin = m_vMax = {};
    meshbounds::Extend(m_vertices.data(), m_vertices.size(), [](const __VertexT1& v) { return v.v; }, m_vMin, m_vMax);
    // Half the box diagonal, so it is measured from the middle of the box and not from the origin.
    // A box of 2 x 3 x 6 has a diagonal of 7 and a radius of 3.5.
    m_fRadius = (m_vMax - m_vMin).Length() * 0.5f;
    return true;
}

void CR4PMesh::Validate(File& file) const
{
    // Signed 64-bit copies keep comparisons with negative values right and the running sums from
    // wrapping. Sizes are used instead of the stored counts, since a negative count leaves its
    // array empty.
    const std::int64_t vertices = m_vertices.size(), indices = m_indices.size(), changes = m_indexChanges.size();
    for (std::uint16_t i : m_indices)
        if (i >= vertices)
            loadcheck::Refuse(file, kClass, "index " + std::to_string(i) + " beyond the vertices");
    // An index change is a position in the index list, not a vertex number, so its limit is the
    // index count.
    for (std::int32_t pos : m_indexChanges)
        if (pos < 0 || pos >= indices)
            loadcheck::Refuse(file, kClass, "index change " + std::to_string(pos) + " beyond the indices");
    // The walk below starts from these minimums, so they have to fit the arrays themselves.
    if (m_iMinNumVertices < 0 || m_iMinNumVertices > vertices || m_iMinNumIndices < 0 || m_iMinNumIndices > indices)
        loadcheck::Refuse(file, kClass, "minimum counts beyond the arrays");

    // Walk every split: the counts of each level must stay within the arrays, and each record's
    // index changes must lie in the change array, write a real vertex when split (the newest,
    // count - 1) and when collapsed (its collapse-to vertex).
    std::int64_t v = m_iMinNumVertices, n = m_iMinNumIndices;
    // Starting from 3 vertices and 3 indices, a record that adds 1 and 3 leads to 4 and 6; the
    // file is refused if either array is shorter than that.
    for (int k = 0; k < m_iNumCollapses; ++k) {
        const __EdgeCollapse& c = m_collapses[k];
        v += c.NumVerticesToLose;
        n += c.NumIndicesToLose;
        if (v < 0 || v > vertices || n < 0 || n > indices)
            loadcheck::Refuse(file, kClass, "collapse " + std::to_string(k) + " leaves the arrays");
        if (changes == 0 || c.NumIndicesToChange <= 0)
            continue;
        // Widened before adding so the sum cannot overflow. With 10 changes in the array, a start
        // of 8 with 2 entries ends at 10 and fits, while 3 entries end at 11 and do not.
        if (static_cast<std::int64_t>(c.iIndexChanges) + c.NumIndicesToChange > changes)
            loadcheck::Refuse(file, kClass, "collapse " + std::to_string(k) + " names missing index changes");
        if (v < 1 || c.CollapseTo < 0 || c.CollapseTo >= vertices)
            loadcheck::Refuse(file, kClass, "collapse " + std::to_string(k) + " names a missing vertex");
    }
}

// The copy is taken from the vertices as they are now, so changes made later through
// MutableVertices need another call.
int CR4PMesh::CreateUV2Vertices()
{
    m_verticesUV2 = {};
    if (m_iMaxNumVertices <= 0)
        return 0;
    m_verticesUV2.resize(m_vertices.size());
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const __VertexT1& s = m_vertices[i];
        m_verticesUV2[i] = {s.v, s.n, s.tu, s.tv, s.tu, s.tv};
    }
    return 0;
}
