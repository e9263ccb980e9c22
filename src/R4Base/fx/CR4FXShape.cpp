/*
 * Places, culls and measures an effect object made of several mesh parts on top of an animated
 * transform. Load fills the parts and then the bounds. Tick passes the given frame to the
 * transform, places the parts that have a mesh and advances the textures of those in view, while
 * SetFrame only changes the stored frame. Duplicate rebuilds the object from another one, fetching
 * its meshes and textures by file name.
 */
#include "R4Base/fx/CR4FXShape.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXPMesh.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/resource/CR4Mng.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>

namespace {
constexpr const char* kClass = "CR4FXShape";
// The smallest part record: pivot, two lengths, material, frame rate.
constexpr std::int64_t kMinPartRecord = 12 + 4 + 92 + 4 + 4;
} // namespace

CR4FXShape::CR4FXShape() { m_dwType |= OBJ_FX_SHAPE; }

CR4FXShape::~CR4FXShape() { m_Parts.clear(); }

void CR4FXShape::Release()
{
    m_Parts.clear();
    CR4TransformCollision::Release();
}

CR4FXSPart* CR4FXShape::Part(int index) const
{
    if (index < 0 || index >= PartCount())
        return nullptr;
    return m_Parts[static_cast<std::size_t>(index)].get();
}

bool CR4FXShape::Load(File& file)
{
    if (!CR4TransformCollision::Load(file))
        return false;
    m_Parts.clear();
    const auto count = fxio::Read<std::int32_t>(file, kClass);
    if (count > MaxParts)
        loadcheck::Refuse(file, kClass, fmt::format("part count {} too large", count));
    loadcheck::CheckFits(file, count, kMinPartRecord, kClass);
    for (int i = 0; i < count; ++i) {
        auto part = std::make_unique<CR4FXSPart>();
        // Set before the part loads, because the part takes the folder for its mesh and texture
        // names from this shape's file name.
        part->pRefShape = this;
        if (!part->Load(file))
            return false;
        m_Parts.push_back(std::move(part));
    }
    std::int32_t unused[5];
    file.Read(unused, sizeof unused); // not used; a file that ends before them is still whole
    FindMinMax();
    return true;
}

void CR4FXShape::Tick(float frame)
{
    CR4Transform::Tick(frame);
    MatrixMultiply(&m_Matrix, &m_mtxWorld, &m_mtxExtra);
    for (const auto& part : m_Parts) {
        const CR4FXPMesh* mesh = part->MeshInstance.Mesh();
        if (!mesh)
            continue;
        __Matrix44 pivot;
        MatrixTranslation(&pivot, part->vPivot.x, part->vPivot.y, part->vPivot.z);
        // The pivot shift comes first and is therefore in the shape's space: a pivot of (0, 2, 0)
        // in a world matrix that only moves by (10, 0, 0) puts the part at (10, 2, 0).
        MatrixMultiply(&pivot, &part->mtxWorld, &m_mtxWorld);
        part->bOutOfCameraRange = 0;
        const __Vector3 position = part->mtxWorld.Position();
        const float distance = (CurrentCameraData.vEye - position).Length();
        // The test uses three times the mesh radius, 6 for a radius of 2, which leaves a wide
        // margin at the edge of the view. A part outside keeps its detail level, and its texture
        // time stands still until it returns.
        if (IsOutOfFrustum(CurrentCameraData, position, 3.0f * mesh->Radius())) {
            part->bOutOfCameraRange = 1;
            continue;
        }
        // The distance is scaled by the field of view, so zooming in counts as coming closer: 100
        // units at 0.5 count as 50.
        part->MeshInstance.SetLOD(distance * CurrentCameraData.fFOV);
        // The time grows without wrapping here; CurrentTexture wraps it when the part loops. At 10
        // frames per second a FrameTime of 0.02 adds 0.2.
        if (part->Textures.size() > 1)
            part->fTexIndex += FrameTime * part->fTexFPS;
    }
}

void CR4FXShape::FindMinMax()
{
    __Matrix44 inverse;
    MatrixInverse(&m_mtxWorld, &inverse);
    __Vector3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    bool any = false;
    for (const auto& part : m_Parts) {
        const CR4FXPMesh* mesh = part->MeshInstance.Mesh();
        if (!mesh)
            continue;
        // Each corner goes to the world by its part's matrix and back into the shape's space, so
        // that the boxes of all parts are merged in one space before the result is turned to the
        // world below.
        const __Vector3 a = Vec3TransformCoord(Vec3TransformCoord(mesh->Min(), part->mtxWorld), inverse);
        const __Vector3 b = Vec3TransformCoord(Vec3TransformCoord(mesh->Max(), part->mtxWorld), inverse);
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
        any = true;
    }
    if (!any)
        lo = hi = {0, 0, 0}; // no box of the largest floats, which would make the centre NaN
    m_vMin = Vec3TransformCoord(lo, m_mtxWorld);
    m_vMax = Vec3TransformCoord(hi, m_mtxWorld);
    // Half the diagonal: a box from (0, 0, 0) to (2, 3, 6) has a diagonal of 7 and a radius of
    // 3.5.
    m_fRadius = (m_vMax - m_vMin).Length() * 0.5f;
}

void CR4FXShape::Duplicate(const CR4FXShape* source)
{
    if (!source)
        return;
    m_dwSrcBlend = source->m_dwSrcBlend;
    m_dwDestBlend = source->m_dwDestBlend;
    m_bAlpha = source->m_bAlpha;
    m_dwZEnable = source->m_dwZEnable;
    m_dwZWrite = source->m_dwZWrite;
    m_dwLight = source->m_dwLight;
    m_dwCullMode = source->m_dwCullMode;
    m_fRadius = source->m_fRadius * source->m_vScale.y;
    m_vMin = Vec3TransformCoord(source->m_vMin, source->m_Matrix);
    m_vMax = Vec3TransformCoord(source->m_vMax, source->m_Matrix);
    CR4Mng<CR4VMesh>& meshes = CR4Mng<CR4VMesh>::Instance();
    meshes.Delete(&m_pMeshCollision);
    meshes.Delete(&m_pMeshClimb);
    if (source->m_pMeshCollision)
        m_pMeshCollision = meshes.Get(source->m_pMeshCollision->FileName());
    if (source->m_pMeshClimb)
        m_pMeshClimb = meshes.Get(source->m_pMeshClimb->FileName());
    SetScale(source->m_vScale);
    SetPosition(source->m_vPos);
    SetRotation(source->m_qRot);
    SetFileName(source->FileName());
    m_Matrix = source->m_Matrix;
    m_KeyPos.Duplicate(source->m_KeyPos);
    m_KeyRot.Duplicate(source->m_KeyRot);
    m_KeyScale.Duplicate(source->m_KeyScale);
    m_fFrmWhole = source->m_fFrmWhole;
    // The copy starts from frame 0, wherever the source is in its animation; its new parts
    // likewise start at texture time 0.
    m_fFrmCur = 0.0f;
    m_Parts.clear();
    for (const auto& from : source->m_Parts) {
        auto part = std::make_unique<CR4FXSPart>();
        part->pRefShape = this;
        part->CopyFrom(*from);
        m_Parts.push_back(std::move(part));
    }
}

void CR4FXShape::SetRenderFlags(int alphaBlend, int srcBlend, int destBlend, int zTest, int zWrite, int lighting,
                                int cullMode)
{
    m_bAlpha = alphaBlend;
    m_dwSrcBlend = srcBlend;
    m_dwDestBlend = destBlend;
    m_dwZEnable = zTest;
    m_dwZWrite = zWrite;
    m_dwLight = lighting;
    m_dwCullMode = cullMode;
    // The two start values differ only in bit 0x100. Both have 0x1, 0x4 and 0x40 set, so each XOR
    // below clears its bit, while 0x400 is added by OR. With every argument 1 the result is 199 -
    // 64 = 135.
    std::uint32_t flags = zWrite == 1 ? 199u : 455u;
    if (zTest != 1)
        flags |= 0x400u;
    if (cullMode != 1)
        flags ^= 0x4u;
    if (lighting == 1)
        flags ^= 0x40u;
    if (alphaBlend != 1)
        flags ^= 0x1u;
    // Only parts that exist now get the flags, and a later Load replaces the whole material, so
    // the flags have to be set after loading.
    for (const auto& part : m_Parts)
        part->Mtl.nRenderFlags = flags;
}

void CR4FXShape::SetFrame(float frame)
{
    if (frame != FRAME_ADVANCE) {
        m_fFrmCur = frame;
        return;
    }
    m_fFrmCur += FrameTime;
    // Passing the end goes back to 0 and drops the overshoot: with a length of 2.0, 1.99 plus 0.02
    // gives 0, not 0.01. A length of 0 holds the frame at 0. A frame set directly above is not
    // checked against the length.
    if (m_fFrmCur < 0.0f || m_fFrmCur >= m_fFrmWhole)
        m_fFrmCur = 0.0f;
}
