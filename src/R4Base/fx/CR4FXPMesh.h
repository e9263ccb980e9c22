#pragma once
// The effect variant of the progressive mesh: the same file, kept in the effect vertex format (position,
// colour, one texture set) so that every effect copy can fade and scroll its own copy of the vertices.
// Shared by name through CR4Mng<CR4FXPMesh>. The progressive mesh's load checks the collapse list,
// index changes and indices once, so no level of detail can reach outside the arrays.
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/RenderVertex.h"

#include <vector>

class CR4FXPMesh : public CR4PMesh {
public:
    CR4FXPMesh() = default;
    ~CR4FXPMesh() override = default;

    void Release() override;
    // The progressive-mesh load, then the vertices turned into white effect vertices; the engine-format
    // vertices are freed.
    bool Load(File& file) override;
    // Sets both counts and allocates the vertices and indices anew (none for a count of 0 or less).
    int Create(int numVertices, int numIndices);

    const __VertexXyzColorT1* EffectVertices() const { return m_fxVertices.empty() ? nullptr : m_fxVertices.data(); }

private:
    std::vector<__VertexXyzColorT1> m_fxVertices;
};
