/*
 * Loads a progressive mesh through the base class and rebuilds its vertices in the effect format,
 * index for index, so that the mesh's indices stay valid.
 */
#include "R4Base/fx/CR4FXPMesh.h"

void CR4FXPMesh::Release()
{
    m_fxVertices = {};
    CR4PMesh::Release();
}

int CR4FXPMesh::Create(int numVertices, int numIndices)
{
    m_iMaxNumVertices = numVertices;
    m_iMaxNumIndices = numIndices;
    // Emptied before the resize, so that no element of an earlier mesh survives in the new arrays.
    m_vertices = {};
    m_indices = {};
    m_fxVertices = {};
    if (numVertices > 0) {
        m_vertices.resize(static_cast<std::size_t>(numVertices));
        m_fxVertices.resize(static_cast<std::size_t>(numVertices));
    }
    if (numIndices > 0)
        m_indices.resize(static_cast<std::size_t>(numIndices));
    return 0;
}

bool CR4FXPMesh::Load(File& file)
{
    if (!CR4PMesh::Load(file))
        return false;
    m_fxVertices.resize(m_vertices.size());
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const __VertexT1& v = m_vertices[i];
        m_fxVertices[i] = {v.v, 0xFFFFFFFF, v.tu, v.tv};
    }
    std::vector<__VertexT1>().swap(m_vertices); // freed, not only emptied
    return true;
}
