#pragma once
// One user's view of an effect progressive mesh: its own copies of the vertices and the indices (so
// colours and texture coordinates are per copy) and the current level of detail. Holds one reference of
// CR4Mng<CR4FXPMesh>: Create takes over the caller's, Release and the destructor give it back.
#include "R4Base/base/CR4Base.h"
#include "R4Base/mesh/PMeshLevel.h"
#include "R4Base/mesh/RenderVertex.h"

#include <string>
#include <vector>

class CR4FXPMesh;

class CR4FXPMeshInstance : public CR4Base {
public:
    CR4FXPMeshInstance() = default;
    ~CR4FXPMeshInstance() override;
    CR4FXPMeshInstance(const CR4FXPMeshInstance&) = delete;
    CR4FXPMeshInstance& operator=(const CR4FXPMeshInstance&) = delete;

    void Release() override;
    // Binds to mesh at its coarsest level with fresh copies; a null mesh releases and gives false.
    bool Create(CR4FXPMesh* mesh);
    // True at once when the mesh of that exact file name is held; else binds to the manager's mesh.
    bool CreateByName(const std::string& fileName);
    void SetLODByNumVertices(int n);
    // The vertex count the mesh's control table gives for value d (full detail without a table).
    void SetLOD(float d);

    CR4FXPMesh* Mesh() const { return m_pMesh; }
    int NumIndices() const { return m_level.numIndices; }
    int NumVertices() const { return m_level.numVertices; }
    __VertexXyzColorT1* Vertices() { return m_vertices.empty() ? nullptr : m_vertices.data(); }
    const __VertexXyzColorT1* Vertices() const { return m_vertices.empty() ? nullptr : m_vertices.data(); }
    // Vertices of the copy (all of the mesh's).
    int NumAllVertices() const { return static_cast<int>(m_vertices.size()); }
    const std::uint16_t* Indices() const { return m_indices.empty() ? nullptr : m_indices.data(); }

private:
    std::vector<__VertexXyzColorT1> m_vertices;
    std::vector<std::uint16_t> m_indices;
    PMeshLevel m_level;
    CR4FXPMesh* m_pMesh = nullptr;
};
