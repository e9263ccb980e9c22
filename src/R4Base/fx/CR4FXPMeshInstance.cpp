/*
 * Gives each user its own copy of a shared effect mesh's vertices and indices, with a level of
 * detail bound to the index copy.
 */
#include "R4Base/fx/CR4FXPMeshInstance.h"

#include "R4Base/fx/CR4FXPMesh.h"
#include "R4Base/resource/CR4Mng.h"

// Named with its class because virtual dispatch in a destructor never reaches a further derived
// Release.
CR4FXPMeshInstance::~CR4FXPMeshInstance() { CR4FXPMeshInstance::Release(); }

void CR4FXPMeshInstance::Release()
{
    m_vertices = {};
    m_indices = {};
    CR4Mng<CR4FXPMesh>::Instance().Delete(&m_pMesh);
    m_level.Unbind();
}

bool CR4FXPMeshInstance::Create(CR4FXPMesh* mesh)
{
    if (!mesh) {
        Release();
        return false;
    }
    if (m_pMesh)
        Release(); // the reference held so far goes back; the caller's new one is kept
    m_pMesh = mesh;
    m_szName = mesh->Name();
    if (const __VertexXyzColorT1* v = mesh->EffectVertices())
        m_vertices.assign(v, v + mesh->NumVertices());
    if (mesh->NumIndices() > 0)
        m_indices.assign(mesh->Indices(), mesh->Indices() + mesh->NumIndices());
    // Bound only after the copy is filled, since assign can move the storage that data() points
    // to.
    m_level.Bind(*mesh, m_indices.data());
    return true;
}

bool CR4FXPMeshInstance::CreateByName(const std::string& fileName)
{
    if (m_pMesh && m_pMesh->FileName() == fileName)
        return true;
    Release();
    // A null from the manager takes Create's null branch and comes back as false.
    return Create(CR4Mng<CR4FXPMesh>::Instance().Get(fileName));
}

void CR4FXPMeshInstance::SetLODByNumVertices(int n)
{
    if (m_pMesh)
        m_level.SetByNumVertices(*m_pMesh, n);
}

void CR4FXPMeshInstance::SetLOD(float d)
{
    if (m_pMesh)
        m_level.SetByControl(*m_pMesh, d);
}
