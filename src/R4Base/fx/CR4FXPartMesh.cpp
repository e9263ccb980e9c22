/*
 * Plays an animated mesh as an effect part. Load and Duplicate fetch a shared template by file
 * name, make a working copy of it and pass this part's blend, depth and timing values on to it.
 * Each Tick paints the fade into the vertices, picks the animation frame, scrolls the texture
 * coordinates and builds one extra matrix from spin, direction, scale and position. Render then
 * queues alpha parts for sorted drawing and draws the others at once. Without a working copy, Tick
 * and Render leave early.
 */
#include "R4Base/fx/CR4FXPartMesh.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/CR4FXPMesh.h"
#include "R4Base/fx/CR4FXShape.h"
#include "R4Base/fx/FXAlphaQueue.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/fx/FXMath.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/MeshRender.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kClass = "CR4FXPartMesh";

template <typename T>
T Read(File& file)
{
    return fxio::Read<T>(file, kClass);
}
} // namespace
using fxio::Write;

CR4FXPartMesh::CR4FXPartMesh() { SetKind(FX_PART_TYPE_MESH, DataVersion); }

CR4FXPartMesh::~CR4FXPartMesh()
{
    CR4Mng<CR4FXShape>::Instance().Delete(&m_pRefShape);
    m_pShape.reset();
}

void CR4FXPartMesh::TakeTemplate(const std::string& fileName)
{
    CR4Mng<CR4FXShape>::Instance().Delete(&m_pRefShape);
    // A fresh copy replaces the old one, so colours and scrolled coordinates written into the
    // previous copy are gone. The render flags come from this part, so its base values must be in
    // place before this call.
    m_pShape = std::make_unique<CR4FXShape>();
    m_pRefShape = CR4Mng<CR4FXShape>::Instance().Get(fileName);
    m_pShape->Duplicate(m_pRefShape);
    m_pShape->SetRenderFlags(m_bAlpha, static_cast<int>(m_dwSrcBlend), static_cast<int>(m_dwDestBlend),
                             static_cast<int>(m_dwZEnable), static_cast<int>(m_dwZWrite), static_cast<int>(m_dwLight),
                             static_cast<int>(m_dwCullMode));
}

void CR4FXPartMesh::SetPartTiming()
{
    // m_pShape is used without a check, so TakeTemplate has to run first, as it does in Load and
    // Duplicate.
    for (int i = 0; i < m_pShape->PartCount(); ++i) {
        CR4FXSPart* part = m_pShape->Part(i);
        part->fTexFPS = m_fTexFPS;
        part->bTexLoop = m_bTexLoop;
    }
}

bool CR4FXPartMesh::Load(File& file)
{
    if (!CR4FXPartBase::Load(file))
        return false;
    char name[NameLength];
    fxio::ReadFixedName(file, name, NameLength, kClass);
    TakeTemplate(name);
    __Vector3 keyScale;
    // The base scale starts as the object's scale key at frame 0, or its fixed scale when the
    // track gives no value. A file of version 5 or later replaces it below.
    m_vScale0 = m_pShape->KeyScale().EvaluateVector(0.0f, keyScale) ? keyScale : m_pShape->Scale();
    m_cTexScroll = Read<std::int8_t>(file);
    m_fScrollU = Read<float>(file);
    m_fScrollV = Read<float>(file);
    m_vScaleVel0 = Read<__Vector3>(file);
    m_vCurScaleVel = m_vScaleVel0;
    if (m_iVersion >= 2)
        m_bTexLoop = Read<std::uint8_t>(file) != 0;
    if (m_iVersion >= 3)
        m_vScaleAccel = Read<__Vector3>(file);
    if (m_iVersion >= 4)
        m_fMeshFPS = Read<float>(file);
    if (m_iVersion >= 5)
        m_vScale0 = Read<__Vector3>(file);
    // One spare byte belongs to each of versions 6, 7 and 8: a version 7 file fills slots 0 and 1
    // and leaves slot 2 as it was.
    for (int v = 6; v <= 8; ++v)
        if (m_iVersion >= v)
            m_bySpare[v - 6] = Read<std::uint8_t>(file);
    if (m_iVersion >= 9)
        fxio::Skip(file, NameLength, kClass);
    SetPartTiming();
    Init();
    return true;
}

bool CR4FXPartMesh::Save(File& file)
{
    m_iVersion = DataVersion;
    CR4FXPartBase::Save(file);
    // Every field is written regardless of version, since the stamp above makes Load expect them
    // all.
    fxio::WriteFixedName(file, m_pShape ? m_pShape->FileName() : std::string(), NameLength);
    Write(file, m_cTexScroll);
    Write(file, m_fScrollU);
    Write(file, m_fScrollV);
    Write(file, m_vScaleVel0);
    Write(file, static_cast<std::uint8_t>(m_bTexLoop ? 1 : 0));
    Write(file, m_vScaleAccel);
    Write(file, m_fMeshFPS);
    Write(file, m_vScale0);
    file.Write(m_bySpare, sizeof m_bySpare);
    fxio::WriteZeros(file, NameLength);
    return true;
}

bool CR4FXPartMesh::IsFinished() const { return FadeOutOver(); }

void CR4FXPartMesh::Init()
{
    CR4FXPartBase::Init();
    m_vCurScaleVel = m_vScaleVel0;
    m_dwCurColor = 0xFFFFFFFF;
    m_vRefDir = {0, 0, 1};
    if (!m_pShape)
        return;
    m_pShape->SetPosition(m_pRefBundle ? m_pRefBundle->Position() + m_vPos : m_vPos);
    m_pShape->SetRenderFlags(m_bAlpha, static_cast<int>(m_dwSrcBlend), static_cast<int>(m_dwDestBlend),
                             static_cast<int>(m_dwZEnable), static_cast<int>(m_dwZWrite), static_cast<int>(m_dwLight),
                             static_cast<int>(m_dwCullMode));
}

void CR4FXPartMesh::Start()
{
    m_dwCurColor = 0xFFFFFFFF;
    // A part with no object leaves before the base Start, so this call does not set it running.
    if (!m_pShape)
        return;
    for (int i = 0; i < m_pShape->PartCount(); ++i) {
        CR4FXSPart* part = m_pShape->Part(i);
        part->Mtl.dwSrcBlend = m_dwSrcBlend;
        part->Mtl.dwDestBlend = m_dwDestBlend;
        // Bit 0 marks the object part as alpha blended and decides its path in Render; the other
        // flag bits are kept. Flags of 6 become 7 with alpha on and stay 6 with it off.
        part->Mtl.nRenderFlags = (part->Mtl.nRenderFlags & ~1u) | (m_bAlpha ? 1u : 0u);
        __VertexXyzColorT1* v = part->MeshInstance.Vertices();
        for (int k = 0; v && k < part->MeshInstance.NumAllVertices(); ++k)
            v[k].color = m_dwCurColor;
    }
    CR4FXPartBase::Start();
}

void CR4FXPartMesh::Duplicate(const CR4FXPartMesh& source)
{
    CR4FXPartBase::Duplicate(source);
    // Copies from the shared template and not from the source's working copy, so fades and
    // scrolling already applied there do not carry over. The base part is duplicated first because
    // TakeTemplate uses its render values.
    TakeTemplate(source.m_pRefShape ? source.m_pRefShape->FileName() : std::string());
    m_cTexScroll = source.m_cTexScroll;
    m_fScrollU = source.m_fScrollU;
    m_fScrollV = source.m_fScrollV;
    m_vScaleVel0 = source.m_vScaleVel0;
    m_vScaleAccel = source.m_vScaleAccel;
    m_fMeshFPS = source.m_fMeshFPS;
    m_bTexLoop = source.m_bTexLoop;
    m_vScale0 = source.m_vScale0;
    SetPartTiming();
    Init();
}

void CR4FXPartMesh::PaintVertices(std::uint32_t colour)
{
    m_dwCurColor = colour;
    for (int i = 0; i < m_pShape->PartCount(); ++i) {
        CR4FXPMeshInstance& instance = m_pShape->Part(i)->MeshInstance;
        __VertexXyzColorT1* v = instance.Vertices();
        const int n = std::min(instance.NumVertices(), instance.NumAllVertices());
        for (int k = 0; v && k < n; ++k)
            v[k].color = colour;
    }
}

bool CR4FXPartMesh::Tick()
{
    if (!CR4FXPartBase::Tick() || !m_pShape)
        return false;
    const float dt = FrameTime;
    // The fade lives in the vertices, so they are repainted each tick of the fade-in, with alpha
    // in the top byte over white. Afterwards they are painted white once: m_dwCurColor then equals
    // white, which keeps the second branch out.
    if (m_fFadeIn >= m_fCurrLife)
        PaintVertices((fxmath::FadeAlpha(m_fCurrLife, m_fFadeIn) << 24) | 0xFFFFFFu);
    else if (m_dwCurColor != 0xFFFFFFFF && m_fCurrLife < m_fFadeIn + m_fLife)
        PaintVertices(0xFFFFFFFF);
    if (m_dwState == FX_PART_STATE_STOPPING) {
        // With fade-in 1, life 2 and fade-out 1 the end is 4, so at 3.5 half the fade-out is left.
        // From the end on alpha is 0, which also avoids a negative remainder.
        const float end = m_fFadeIn + m_fLife + m_fFadeOut;
        PaintVertices(m_fCurrLife >= end ? 0x00FFFFFFu
                                         : (fxmath::FadeAlpha(end - m_fCurrLife, m_fFadeOut) << 24) | 0xFFFFFFu);
    }

    // Plays once and holds the last frame: with 60 frames at 30 per second, 3 seconds give 90,
    // limited to 59.
    m_pShape->SetFrame(std::min(m_pShape->FrameWhole() - 1.0f, m_fMeshFPS * m_fCurrLife));

    if (m_cTexScroll > 0) {
        for (int i = 0; i < m_pShape->PartCount(); ++i) {
            CR4FXPMeshInstance& instance = m_pShape->Part(i)->MeshInstance;
            __VertexXyzColorT1* v = instance.Vertices();
            // Moves the coordinates of all levels of detail, so a change of level does not make
            // the texture jump.
            for (int k = 0; v && k < instance.NumAllVertices(); ++k) {
                v[k].tu += dt * m_fScrollU;
                v[k].tv += dt * m_fScrollV;
            }
        }
    }

    const __Vector3 angles = m_vRotVelocity * m_fCurrLife;
    __Matrix44 extra;
    MatrixRotationEuler(&extra, &angles);
    const __Vector3 direction = m_pRefBundle ? m_pRefBundle->Direction() : __Vector3{0, 0, 1};
    // m_vRefDir is +Z after Init, so the mesh's +Z comes to lie along the bundle's direction;
    // without a bundle the direction is +Z as well and nothing turns.
    const __Matrix44 turn = fxmath::TurnOnto(m_vRefDir, direction);
    MatrixMultiplyInPlace(&extra, &turn);

    m_vCurScaleVel += m_vScaleAccel * m_fCurrLife;
    __Vector3 scale = m_vScale0 + m_vCurScaleVel * m_fCurrLife;
    if (m_pRefBundle && m_pRefBundle->ScaleToTarget())
        scale *= m_pRefBundle->Scale();
    // A shrinking scale stops at 0: base 1 with speed -0.5 would be -0.5 after 3 seconds, and a
    // negative scale would mirror the mesh.
    scale = {std::max(scale.x, 0.0f), std::max(scale.y, 0.0f), std::max(scale.z, 0.0f)};
    __Matrix44 scaling;
    MatrixScaling(&scaling, scale.x, scale.y, scale.z);
    MatrixMultiplyInPlace(&extra, &scaling);

    m_vCurrVelocity += m_vAcceleration * dt;
    m_vCurrPos += m_vCurrVelocity * dt;
    // The path is turned like the mesh, so movement along local +Z follows the bundle's direction.
    // The position is set after the scaling was multiplied in, so the scale does not stretch the
    // path.
    extra.SetPosition(Vec3TransformNormal(m_vCurrPos, turn) +
                      (m_pRefBundle ? m_pRefBundle->Position() : __Vector3{0, 0, 0}));
    m_pShape->SetExtraMatrix(extra);
    m_pShape->Tick(FRAME_ADVANCE);
    return true;
}

void CR4FXPartMesh::Render()
{
    if (!m_pShape)
        return;
    using namespace wf::gfx;
    RenderDevice* device = EngineDevice;
    std::uint32_t savedAlpha = 0;
    if (device) {
        savedAlpha = device->GetRenderState(RenderState::AlphaBlendEnable);
        // A part that is normally opaque still needs blending while it fades, or its vertex alpha
        // would have no effect.
        const bool fading = m_dwState == FX_PART_STATE_STOPPING || m_fFadeIn > m_fCurrLife;
        device->SetRenderState(RenderState::AlphaBlendEnable, (m_bAlpha || fading) ? 1u : 0u);
        device->SetRenderState(RenderState::SrcBlend, m_dwSrcBlend);
        device->SetRenderState(RenderState::DestBlend, m_dwDestBlend);
        device->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
        device->SetTextureStageState(1, TextureStageState::AlphaOp, TexOp::Disable);
    }
    for (int i = 0; i < m_pShape->PartCount(); ++i) {
        const CR4FXSPart& part = *m_pShape->Part(i);
        const CR4FXPMeshInstance& instance = part.MeshInstance;
        if (part.bOutOfCameraRange || !instance.Vertices() || instance.NumVertices() <= 0)
            continue;
        ITexture* texture = nullptr;
        // An object part with no textures is drawn in its vertex colours; one with a texture list
        // but no valid current texture is skipped.
        if (!part.Textures.empty()) {
            bool valid = false;
            const CR4Texture* t = part.CurrentTexture(valid);
            if (!valid || !t)
                continue;
            texture = t->Texture();
        }
        if (part.Mtl.nRenderFlags & 1u) {
            __Vector3 centre{0, 0, 0};
            // Averaging the two transformed corners gives the box centre in world space, because
            // the transform keeps midpoints.
            if (const CR4FXPMesh* mesh = instance.Mesh())
                centre = (Vec3TransformCoord(mesh->Min(), part.mtxWorld) + Vec3TransformCoord(mesh->Max(), part.mtxWorld)) *
                         0.5f;
            FXAlphaDraw draw;
            draw.sortKey = (CurrentCameraData.vEye - centre).Length();
            draw.srcBlend = part.Mtl.dwSrcBlend;
            draw.destBlend = part.Mtl.dwDestBlend;
            draw.renderFlags = part.Mtl.nRenderFlags;
            draw.texture = texture;
            draw.fvf = FVF_XYZCOLORT1;
            draw.type = PrimitiveType::TriangleList;
            draw.primitiveCount = instance.NumIndices() / 3;
            draw.stride = sizeof(__VertexXyzColorT1);
            draw.vertices = instance.Vertices();
            draw.vertexCount = static_cast<std::uint32_t>(instance.NumVertices());
            draw.indices = instance.Indices();
            draw.world = &part.mtxWorld;
            QueueAlphaDraw(draw);
            continue;
        }
        if (!device)
            continue;
        device->SetMaterial(part.Mtl);
        device->SetTexture(0, texture);
        if (texture) {
            SetModulateStage(*device);
        } else {
            device->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
            device->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
        }
        // The world transform and the four states set below are read first and put back after the
        // draw, so one object part's settings do not leak into the next draw.
        const Matrix4 savedWorld = device->GetTransform(TransformType::World);
        Matrix4 world;
        std::memcpy(&world, &part.mtxWorld, sizeof world);
        device->SetTransform(TransformType::World, world);
        const std::uint32_t zWrite = device->GetRenderState(RenderState::ZWriteEnable);
        const std::uint32_t zTest = device->GetRenderState(RenderState::ZEnable);
        const std::uint32_t cull = device->GetRenderState(RenderState::CullMode);
        const std::uint32_t lighting = device->GetRenderState(RenderState::Lighting);
        device->SetRenderState(RenderState::ZWriteEnable, static_cast<std::uint32_t>(m_pShape->m_dwZWrite));
        device->SetRenderState(RenderState::ZEnable, static_cast<std::uint32_t>(m_pShape->m_dwZEnable));
        device->SetRenderState(RenderState::CullMode, static_cast<std::uint32_t>(m_pShape->m_dwCullMode));
        device->SetRenderState(RenderState::Lighting, static_cast<std::uint32_t>(m_pShape->m_dwLight));
        if (instance.Mesh()) {
            device->SetFVF(FVF_XYZCOLORT1);
            meshrender::DrawIndexedBatches(*device, instance.Vertices(), sizeof(__VertexXyzColorT1),
                                           instance.NumVertices(), instance.Indices(), instance.NumIndices());
        }
        device->SetRenderState(RenderState::ZWriteEnable, zWrite);
        device->SetRenderState(RenderState::ZEnable, zTest);
        device->SetRenderState(RenderState::CullMode, cull);
        device->SetRenderState(RenderState::Lighting, lighting);
        device->SetTransform(TransformType::World, savedWorld);
    }
    if (device)
        device->SetRenderState(RenderState::AlphaBlendEnable, savedAlpha);
}
