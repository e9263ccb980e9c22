/*
 * Ties a transform to two shared meshes whose names Load reads from the file, collision first and
 * climb second. Both are borrowed from the mesh manager, so a reload, Release and the destructor
 * hand them back instead of deleting them. FindMinMax and Pick read the collision mesh only, and
 * Pick also needs the static camera pointer to be set.
 */
#include "R4Base/transform/CR4TransformCollision.h"

#include "R4Base/files/File.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/mesh/MeshBounds.h"
#include "R4Base/resource/CR4Mng.h"


namespace {
constexpr const char* kClass = "CR4TransformCollision";
} // namespace

const __PickCamera* CR4TransformCollision::CurrentPickCamera = nullptr;

CR4TransformCollision::CR4TransformCollision() { m_dwType |= OBJ_TRANSFORM_COLLISION; }

CR4TransformCollision::~CR4TransformCollision() { GiveMeshesBack(); }

void CR4TransformCollision::GiveMeshesBack()
{
    auto& mng = CR4Mng<CR4VMesh>::Instance();
    mng.Delete(&m_pMeshCollision);
    mng.Delete(&m_pMeshClimb);
}

void CR4TransformCollision::Release()
{
    m_fRadius = 0.0f;
    m_vMin = m_vMax = {0, 0, 0};
    GiveMeshesBack();
    CR4Transform::Release();
}

void CR4TransformCollision::LoadMeshName(File& file, CR4VMesh*& mesh)
{
    bool present = false;
    const std::string name = loadcheck::ReadName(file, MaxMeshNameLength, kClass, "mesh name", &present);
    // Without a name in the record, the mesh held so far stays in place.
    if (!present)
        return;
    // A mesh held from an earlier load is given back before the new one is taken.
    auto& mng = CR4Mng<CR4VMesh>::Instance();
    mng.Delete(&mesh);
    mesh = mng.Get(name);
}

bool CR4TransformCollision::Load(File& file)
{
    CR4Transform::Load(file);
    LoadMeshName(file, m_pMeshCollision);
    LoadMeshName(file, m_pMeshClimb);
    return true;
}

void CR4TransformCollision::FindMinMax()
{
    m_fRadius = 0.0f;
    m_vMin = m_vMax = {0, 0, 0};
    if (!m_pMeshCollision || m_pMeshCollision->VertexCount() <= 0)
        return;
    meshbounds::Extend(m_pMeshCollision->Vertices(), static_cast<std::size_t>(m_pMeshCollision->VertexCount()),
                       [](const __Vector3& p) { return p; }, m_vMin, m_vMax);
    // Half the box diagonal: a box from (0,0,0) to (2,4,4) has a diagonal of 6 and gives radius 3.
    m_fRadius = (m_vMax - m_vMin).Length() * 0.5f;
}

int CR4TransformCollision::Pick(std::uint32_t, int x, int y, __Vector3* hit, __Vector3* normal)
{
    if (!m_pMeshCollision || !CurrentPickCamera)
        return -1;
    const __PickCamera& cam = *CurrentPickCamera;
    __Vector3 origin, dir;
    // The pixel becomes a world-space ray; the mesh stays in its own space, so m_Matrix goes along
    // to relate the two.
    ScreenToWorldRay(x, y, cam.view, cam.proj, cam.width, cam.height, origin, dir);
    return m_pMeshCollision->Pick(m_Matrix, origin, dir, hit, normal) ? 0 : -1;
}
