/*
 * Draws one progressive mesh at a level of detail of its own. Create copies the mesh's indices and
 * binds m_level to the copy, the SetLOD calls move that level, and Render draws as many vertices
 * and indices as it currently counts. Without a mesh the last two do nothing.
 */
#include "R4Base/mesh/CR4PMeshInstance.h"

#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/MeshRender.h"
#include "R4Base/resource/CR4Mng.h"

CR4PMeshInstance::~CR4PMeshInstance() { CR4PMeshInstance::Release(); }

void CR4PMeshInstance::Release()
{
    m_indices = {};
    CR4Mng<CR4PMesh>::Instance().Delete(&m_pMesh);
    m_level.Unbind();
}

bool CR4PMeshInstance::Create(CR4PMesh* mesh)
{
    if (!mesh) {
        Release();
        return false;
    }
    m_pMesh = mesh;
    m_szName = mesh->Name();
    if (mesh->NumIndices() > 0)
        m_indices.assign(mesh->Indices(), mesh->Indices() + mesh->NumIndices());
    // The level gets a pointer into m_indices, so the copy must be complete before this and must
    // not be resized while bound.
    m_level.Bind(*mesh, m_indices.data());
    return true;
}

void CR4PMeshInstance::SetLODByNumVertices(int n)
{
    if (m_pMesh)
        m_level.SetByNumVertices(*m_pMesh, n);
}

void CR4PMeshInstance::SetLOD(float d)
{
    if (m_pMesh)
        m_level.SetByControl(*m_pMesh, d);
}

void CR4PMeshInstance::Render() const
{
    wf::gfx::RenderDevice* device = meshrender::Device();
    if (!m_pMesh || !device)
        return;
    device->SetFVF(FVF_VERTEX_T1);
    meshrender::DrawIndexedBatches(*device, m_pMesh->Vertices(), sizeof(__VertexT1), m_level.numVertices,
                                   m_indices.data(), m_level.numIndices);
}
