#pragma once
// The plain mesh: render vertices and a 16-bit index list, shared through CR4Mng<CR4Mesh>.
//
// .r4mesh (no object-name record): int32 n, n render vertices, int32 m, m × uint16. Every index
// must name one of the n vertices or the file is refused.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/mesh/RenderVertex.h"

#include <cstdint>
#include <vector>

enum : std::uint32_t { OBJ_MESH = 0x100000 };

class CR4Mesh : public CR4BaseFileAccess {
public:
    static constexpr int MaxPlainCount = 32768;

    CR4Mesh();
    ~CR4Mesh() override = default;

    void Release() override;
    bool Load(File& file) override;

    // (Re)makes the zeroed arrays whose count is above 0; counts above 32768 are logged and kept.
    void Create(int vertexCount, int indexCount);
    void FindMinMax();

    int VertexCount() const { return static_cast<int>(m_vertices.size()); }
    int IndexCount() const { return static_cast<int>(m_indices.size()); }
    __VertexT1* Vertices() { return m_vertices.data(); }
    const __VertexT1* Vertices() const { return m_vertices.data(); }
    std::uint16_t* Indices() { return m_indices.data(); }
    const std::uint16_t* Indices() const { return m_indices.data(); }
    const __Vector3& Min() const { return m_vMin; }
    const __Vector3& Max() const { return m_vMax; }

private:
    std::vector<__VertexT1> m_vertices;
    std::vector<std::uint16_t> m_indices;
    __Vector3 m_vMin{}, m_vMax{};
};
