#pragma once
// The progressive mesh: vertices ordered so that every level of detail draws a prefix of them, the
// index list of the finest level, and the edge collapses (in split order) that instances walk to
// move between levels. Shared read-only by its instances through CR4Mng<CR4PMesh>.
//
// .r4pmesh: object-name record; int32 collapse count a, index-change count b, vertex count c,
// index count d, minimum vertex count, minimum index count; c render vertices; d uint16 indices;
// a 24-byte collapse records; b int32 index-change positions; int32 control count g; g controls
// (float32 distance, int32 vertex count).
//
// Load refuses a file whose indices, collapse records or index changes could take an instance out
// of its arrays: it walks the whole collapse list once, so that no level change ever needs a check.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/mesh/RenderVertex.h"

#include <cstdint>
#include <vector>

enum : std::uint32_t { OBJ_MESH_PROGRESSIVE = 0x200000 };

struct __EdgeCollapse {
    std::int32_t NumIndicesToLose;   // indices a split adds to the drawn list
    std::int32_t NumIndicesToChange; // index-change entries of this record
    std::int32_t NumVerticesToLose;  // vertices a split adds
    std::int32_t iIndexChanges;      // first index-change entry
    std::int32_t CollapseTo;         // vertex written into the changed positions on a collapse
    std::uint8_t bShouldCollapse;    // nonzero: no level may end just before this record
    std::uint8_t reserved[3];
};
static_assert(sizeof(__EdgeCollapse) == 24);

struct __LODCtrlValue {
    float fDist;
    std::int32_t iNumVertices;
};
static_assert(sizeof(__LODCtrlValue) == 8);

class CR4PMesh : public CR4BaseFileAccess {
public:
    CR4PMesh();
    ~CR4PMesh() override = default;

    void Release() override;
    bool Load(File& file) override;
    // (Re)builds the two-set vertex array, each vertex's second set a copy of its first. Returns 0.
    int CreateUV2Vertices();

    int NumCollapses() const { return m_iNumCollapses; }
    int NumIndexChanges() const { return m_iTotalIndexChanges; }
    int NumVertices() const { return m_iMaxNumVertices; }
    int NumIndices() const { return m_iMaxNumIndices; }
    int MinNumVertices() const { return m_iMinNumVertices; }
    int MinNumIndices() const { return m_iMinNumIndices; }
    const __VertexT1* Vertices() const { return m_vertices.data(); }
    // The vertices for a user that reshapes the mesh in place each frame (the target marker drapes its
    // ground quad); every instance draws what is there.
    __VertexT1* MutableVertices() { return m_vertices.data(); }
    const __VertexT2* VerticesUV2() const { return m_verticesUV2.empty() ? nullptr : m_verticesUV2.data(); }
    const std::uint16_t* Indices() const { return m_indices.data(); }
    // a + 1 records, the last all zero; null without collapses.
    const __EdgeCollapse* Collapses() const { return m_collapses.empty() ? nullptr : m_collapses.data(); }
    const std::int32_t* IndexChanges() const { return m_indexChanges.empty() ? nullptr : m_indexChanges.data(); }
    int NumLODCtrls() const { return static_cast<int>(m_lodCtrls.size()); }
    const __LODCtrlValue* LODCtrls() const { return m_lodCtrls.data(); }
    const __Vector3& Min() const { return m_vMin; }
    const __Vector3& Max() const { return m_vMax; }
    float Radius() const { return m_fRadius; }

protected:
    void FreeArrays();
    // Refuses the file unless every level the collapse list can reach stays inside the arrays.
    void Validate(File& file) const;

    int m_iNumCollapses = 0;
    int m_iTotalIndexChanges = 0;
    int m_iMaxNumVertices = 0;
    int m_iMaxNumIndices = 0;
    int m_iMinNumVertices = 0;
    int m_iMinNumIndices = 0;
    std::vector<__VertexT1> m_vertices;
    std::vector<__VertexT2> m_verticesUV2;
    std::vector<std::uint16_t> m_indices;
    std::vector<__EdgeCollapse> m_collapses;
    std::vector<std::int32_t> m_indexChanges;
    std::vector<__LODCtrlValue> m_lodCtrls;
    __Vector3 m_vMin{}, m_vMax{};
    float m_fRadius = 0.0f;
};
