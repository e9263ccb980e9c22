/*
 * Loads, animates and draws one part of a shape: a mesh at a pivot, with a material and a list of
 * textures shown in turn. Load takes the mesh and textures from the shared managers, and
 * GiveTexturesBack returns the textures. Tick prepares what drawing uses: visibility, level of
 * detail, current texture and, for billboard and swaying parts, the matrix. Both render methods
 * end in Draw, which either queues a blended part for the later alpha pass or draws it at once.
 */
#include "R4Base/shape/CR4SPart.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/File.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/mesh/MeshRender.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "R4Base/world/WorldHost.h"

#include <algorithm>
#include <cmath>

using namespace wf::gfx;

namespace {
constexpr const char* kClass = "CR4SPart";

__Vector3 BoxCentre(const __Vector3& lo, const __Vector3& hi, const __Matrix44& m)
{
    // For a matrix that turns, scales and moves, the midpoint of the moved corners is the moved
    // centre, even though the corners no longer bound the turned box.
    return (Vec3TransformCoord(lo, m) + Vec3TransformCoord(hi, m)) * 0.5f;
}
} // namespace

CR4SPart::CR4SPart()
{
    m_dwType |= OBJ_SHAPE_PART;
}

CR4SPart::~CR4SPart() { GiveTexturesBack(); }

void CR4SPart::GiveTexturesBack()
{
    auto& mng = CR4Mng<CR4Texture>::Instance();
    // Unnamed textures have null slots, which Delete ignores. Each slot is passed by address
    // because Delete clears it.
    for (CR4Texture*& t : m_TexRefs)
        mng.Delete(&t);
    m_TexRefs.clear();
}

void CR4SPart::Release()
{
    m_vPivot = {0, 0, 0};
    m_Matrix = __Matrix44::Identity();
    m_bOutOfCameraRange = 1;
    m_Mtl = __Material();
    m_fTexFPS = 10.0f;
    m_fTimeToSway = m_fSwayTarget = m_fSwayAngle = 0.0f;
    m_fTexIndex = 0.0f;
    GiveTexturesBack();
    m_PMInst.Release();
    CR4BaseFileAccess::Release();
}

bool CR4SPart::Load(File& file)
{
    loadcheck::ReadExact(file, &m_vPivot, sizeof m_vPivot, kClass);
    const std::string meshName = loadcheck::ReadName(file, MaxNameLength, kClass);
    loadcheck::ReadExact(file, &m_Mtl, sizeof m_Mtl, kClass);
    const std::int32_t textures = loadcheck::ReadInt32(file, kClass);
    if (textures < 0 || textures > MaxTextures)
        loadcheck::Refuse(file, kClass, "texture count " + std::to_string(textures));
    loadcheck::ReadExact(file, &m_fTexFPS, sizeof m_fTexFPS, kClass);
    // Every texture record holds at least its byte count.
    loadcheck::CheckFits(file, textures, 4, kClass);

    CR4PMesh* held = m_PMInst.Mesh();
    // A reload that names the same mesh keeps it. The name is compared as a lower-case key, the
    // form file names are held in. For an empty name Get returns null, leaving the part without a
    // mesh.
    if (!held || meshName.empty() || held->FileName() != r4mng::KeyOf(meshName)) {
        m_PMInst.Release();
        m_PMInst.Create(CR4Mng<CR4PMesh>::Instance().Get(meshName));
    }

    GiveTexturesBack();
    // A slot whose name is empty or whose file does not load stays null, so later textures keep
    // their place in the sequence and that step draws untextured.
    m_TexRefs.assign(static_cast<std::size_t>(textures), nullptr);
    const int lod = TheWorldHost().shapeTextureLOD;
    for (CR4Texture*& t : m_TexRefs) {
        const std::string name = loadcheck::ReadName(file, MaxNameLength, kClass);
        if (!name.empty())
            t = CR4Mng<CR4Texture>::Instance().Get(name, lod);
    }
    m_fTexIndex = 0.0f;
    return true;
}

__Vector3 CR4SPart::WorldPivot(const __Matrix44& parent) const { return Vec3TransformCoord(m_vPivot, parent); }

CR4Texture* CR4SPart::CurrentTexture() const
{
    // The fraction is dropped, so an index of 2.7 shows texture 2.
    const auto index = static_cast<std::size_t>(m_fTexIndex);
    return m_fTexIndex >= 0.0f && index < m_TexRefs.size() ? m_TexRefs[index] : nullptr;
}

void CR4SPart::Tick(const __Matrix44& parent, const __Quaternion& parentRotation, float scale)
{
    CR4PMesh* mesh = m_PMInst.Mesh();
    if (!mesh)
        return;
    const __CameraData& cam = CurrentCameraData;
    m_bOutOfCameraRange = 0;
    // Uses the matrix as it stood before this call. A part out of view returns early, so its
    // texture sequence and sway stand still; Draw does not test the flag, so skipping hidden parts
    // is up to the caller.
    const __Vector3 centre = BoxCentre(mesh->Min(), mesh->Max(), m_Matrix);
    if (IsOutOfFrustum(cam, centre, scale * mesh->Radius())) {
        m_bOutOfCameraRange = 1;
        return;
    }
    // A larger scale counts as being nearer: distance 100 with fFOV 1 gives 100 at scale 1 but 50
    // at scale 2.
    m_PMInst.SetLOD((cam.vEye - centre).Length() * cam.fFOV / scale);

    if (m_TexRefs.size() >= 2) {
        // At a rate of 10 and a frame of 0.05 s the index grows by 0.5, so a texture lasts two
        // frames. Past the end it restarts at exactly 0, dropping the excess.
        m_fTexIndex += FrameTime * m_fTexFPS;
        if (m_fTexIndex >= static_cast<float>(m_TexRefs.size()))
            m_fTexIndex = 0.0f;
    }

    const std::uint32_t flags = m_Mtl.nRenderFlags;
    if (flags & MTL_BILLBOARD) {
        const __Vector3 w = WorldPivot(parent);
        const float dx = cam.vEye.x - w.x, dz = cam.vEye.z - w.z;
        // Straight above or below the pivot the facing is undefined; the part keeps yaw 0 there.
        const float a = (dx == 0.0f && dz == 0.0f) ? 0.0f : std::atan(dz / dx);
        // atan covers only half a circle, so the sign of dx picks the half: dx -1, dz 0 gives
        // pi/2, and dx 1, dz 0 gives -pi/2.
        const float yaw = dx > 0.0f ? -a - R4_PI / 2 : R4_PI / 2 - a;
        MatrixRotationY(&m_Matrix, yaw);
        // A unit quaternion's w is the cosine of half its angle, so 0.7071 means a quarter turn.
        // Rounding can push w past 1, where acos would give NaN, hence the clamp.
        const float angle = 2.0f * std::acos(std::fmax(-1.0f, std::fmin(1.0f, parentRotation.w)));
        if (angle != 0.0f) {
            // Cancels the shape's own turn, so the part faces the camera whatever the shape's rotation.
            __Quaternion undo;
            QuaternionRotationAxis(&undo, parentRotation.x, parentRotation.y, parentRotation.z, -angle);
            __Matrix44 r;
            QuaternionToMatrix(&r, &undo);
            MatrixMultiplyInPlace(&m_Matrix, &r);
        }
        MatrixMultiplyInPlace(&m_Matrix, &parent);
        // The product carries the parent's own position, so it is replaced by the pivot's place in
        // the world.
        m_Matrix.SetPosition(w);
    }
    if (flags & MTL_SWAY) {
        m_fTimeToSway -= FrameTime;
        // A remainder of 57 gives the target 0.57, and one of 50 gives 1.5 s until the next
        // choice. The frame that picks a target does not move the part.
        if (m_fTimeToSway <= 0.0f) {
            m_fSwayTarget = static_cast<float>(R4Rand() % 100) / 100.0f;
            m_fTimeToSway = static_cast<float>(R4Rand() % 100) / 100.0f * 3.0f;
        } else if (m_fSwayAngle != m_fSwayTarget) {
            // A frame covers the share FrameTime of the remaining gap, so the motion slows near
            // the target: from 0 toward 0.8 at 0.05 s it moves 0.04. With a FrameTime above 0.5
            // the angle lands on the target.
            const float step = std::fabs(m_fSwayTarget - m_fSwayAngle) * FrameTime;
            if (m_fSwayTarget > m_fSwayAngle)
                m_fSwayAngle += step;
            if (m_fSwayAngle > m_fSwayTarget)
                m_fSwayAngle -= step;
            if (step > std::fabs(m_fSwayTarget - m_fSwayAngle))
                m_fSwayAngle = m_fSwayTarget;
            const __Vector3 angles{m_fSwayAngle * 0.05f, m_fSwayAngle * 0.02f, m_fSwayAngle * 0.05f};
            MatrixRotationEuler(&m_Matrix, &angles);
            MatrixMultiplyInPlace(&m_Matrix, &parent);
            m_Matrix.SetPosition(WorldPivot(parent));
        }
    }
}

void CR4SPart::Render() { Draw(nullptr, 0); }

void CR4SPart::RenderTriangles(const std::uint16_t* indices, int count) { Draw(indices, count); }

void CR4SPart::Draw(const std::uint16_t* indices, int count)
{
    CR4PMesh* mesh = m_PMInst.Mesh();
    if (m_PMInst.NumVertices() < 1 || !mesh)
        return;
    CR4Texture* texture = CurrentTexture();
    ITexture* deviceTexture = texture ? texture->Texture() : nullptr;
    const std::uint32_t flags = m_Mtl.nRenderFlags;

    if (flags & MTL_ALPHABLEND) {
        __AlphaPrimitive* p = CR4AlphaPrimitiveManager::Add();
        if (!p)
            return;
        p->fCameraDistance = (CurrentCameraData.vEye - m_Matrix.Position()).Length();
        p->dwBlendSrc = m_Mtl.dwSrcBlend;
        p->dwBlendDest = m_Mtl.dwDestBlend;
        // The fog and two-sided bits have the same values in both flag sets, 0x02 and 0x04, so
        // they pass unchanged; the billboard and sway bits match no RF flag.
        p->dwRenderFlags = flags;
        p->pTexture = deviceTexture;
        p->dwFVF = FVF_VERTEX_T1;
        p->ePrimitiveType = static_cast<std::uint32_t>(PrimitiveType::TriangleList);
        p->nPrimitiveCount = m_PMInst.NumIndices() / 3;
        p->dwPrimitiveSize = sizeof(__VertexT1);
        p->bUseVB = false;
        // Only pointers are queued, so the index and vertex arrays must stay in place until the
        // alpha pass has run.
        p->pwIndices = m_PMInst.Indices();
        p->nVertexCount = static_cast<std::uint32_t>(m_PMInst.NumVertices());
        p->pVertices = mesh->Vertices();
        p->pVB = p->pIB = nullptr;
        p->MtxWorld = m_Matrix;
        return;
    }

    RenderDevice* device = meshrender::Device();
    if (!device)
        return;
    bool fogWasOn = false;
    if (flags & MTL_NOFOG) {
        fogWasOn = device->GetRenderState(RenderState::FogEnable) != 0;
        if (fogWasOn)
            device->SetRenderState(RenderState::FogEnable, 0);
    }
    std::uint32_t savedCull = Cull::None;
    if (flags & MTL_TWOSIDED) {
        savedCull = device->GetRenderState(RenderState::CullMode);
        device->SetRenderState(RenderState::CullMode, Cull::None);
    }
    device->SetMaterial(m_Mtl);
    device->SetTexture(0, deviceTexture);
    if (deviceTexture) {
        device->SetTextureStageState(0, TextureStageState::ColorOp, m_Mtl.dwColorOp);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, m_Mtl.dwColorArg1);
        device->SetTextureStageState(0, TextureStageState::ColorArg2, m_Mtl.dwColorArg2);
    } else {
        device->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    }
    device->SetTransform(TransformType::World, meshrender::ToDevice(m_Matrix));

    if (!indices) {
        m_PMInst.Render();
    } else {
        device->SetFVF(FVF_VERTEX_T1);
        // The caller's indices refer to the mesh's full vertex array, so the mesh's count is
        // passed, not that of the instance.
        meshrender::DrawIndexedBatches(*device, mesh->Vertices(), sizeof(__VertexT1), mesh->NumVertices(), indices,
                                       count);
    }

    if (fogWasOn)
        device->SetRenderState(RenderState::FogEnable, 1);
    if ((flags & MTL_TWOSIDED) && savedCull != Cull::None)
        device->SetRenderState(RenderState::CullMode, savedCull);
}
