/*
 * Queues see-through primitives during a frame and draws them in one pass, farthest first, because
 * blending mixes each one with what is already on screen. Add hands out slots of a static array,
 * callers fill them, and Render sorts pointers to them, draws and resets the count. Vertices,
 * indices, textures and buffers are only pointed to, so they must stay valid until Render has run.
 * The rectangle outline at the end bypasses the queue and is drawn at once.
 */
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"

#include "R4Base/engine/EngineGlobals.h"
#include "platform/device/RenderDevice.h"
#include "platform/device/StateSaver.h"

#include <algorithm>
#include <cstring>

using namespace wf::gfx;

__AlphaPrimitive CR4AlphaPrimitiveManager::s_Primitives[MaxPrimitives];
__AlphaPrimitive* CR4AlphaPrimitiveManager::s_pSorted[MaxPrimitives];
int CR4AlphaPrimitiveManager::s_nCount = 0;
CR4AlphaPrimitiveManager AlphaPrimitiveManager;

__AlphaPrimitive* CR4AlphaPrimitiveManager::Add()
{
    // Past 1024 records the caller gets null and the primitive is missing from this frame. A
    // reused record is not cleared, so a field left unset keeps an earlier frame's value.
    if (s_nCount >= MaxPrimitives)
        return nullptr;
    return &s_Primitives[s_nCount++];
}

void CR4AlphaPrimitiveManager::Render()
{
    if (s_nCount <= 0)
        return;
    RenderDevice* dev = EngineDevice;
    // The list is emptied here too; otherwise it would fill up and could later be drawn through
    // stale pointers.
    if (!dev) {
        s_nCount = 0;
        return;
    }
    // Pointers are sorted instead of the records, which each carry a whole matrix. Equal distances
    // may come out in either order, as std::sort is not stable.
    for (int i = 0; i < s_nCount; ++i)
        s_pSorted[i] = &s_Primitives[i];
    std::sort(s_pSorted, s_pSorted + s_nCount,
              [](const __AlphaPrimitive* a, const __AlphaPrimitive* b) { return a->fCameraDistance > b->fCameraDistance; });

    // Must come before the first state change: the saved values are the defaults for cleared flag
    // bits as well as what Restore puts back.
    StateSaver saved(*dev,
                     {RenderState::AlphaBlendEnable, RenderState::FogEnable, RenderState::CullMode, RenderState::Lighting,
                      RenderState::ZWriteEnable, RenderState::ZEnable, RenderState::SrcBlend, RenderState::DestBlend},
                     {{0, TextureStageState::AlphaOp}, {0, TextureStageState::AlphaArg1}, {0, TextureStageState::AlphaArg2},
                      {0, TextureStageState::ColorOp}, {0, TextureStageState::ColorArg1}, {0, TextureStageState::ColorArg2}},
                     {{0, SamplerState::MipFilter}, {0, SamplerState::AddressU}, {0, SamplerState::AddressV}});
    const uint32_t alphaBlend = saved.Saved(RenderState::AlphaBlendEnable);
    const uint32_t fog = saved.Saved(RenderState::FogEnable);
    const uint32_t cull = saved.Saved(RenderState::CullMode);
    const uint32_t lighting = saved.Saved(RenderState::Lighting);
    const uint32_t zWrite = saved.Saved(RenderState::ZWriteEnable);
    const uint32_t zTest = saved.Saved(RenderState::ZEnable);
    const uint32_t alphaOp = saved.Saved(0, TextureStageState::AlphaOp);
    const uint32_t alphaArg1 = saved.Saved(0, TextureStageState::AlphaArg1);
    const uint32_t alphaArg2 = saved.Saved(0, TextureStageState::AlphaArg2);
    const uint32_t mipFilter = saved.Saved(0, SamplerState::MipFilter);
    const uint32_t addressU = saved.Saved(0, SamplerState::AddressU);
    const uint32_t addressV = saved.Saved(0, SamplerState::AddressV);

    if (!alphaBlend)
        dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // Records carry no material, so this one serves them all, whatever colours the material of a
    // queued mesh part has.
    Material mtl;
    mtl.diffuse = {1, 1, 1, 1};
    mtl.ambient = {0.5f, 0.5f, 0.5f, 1};
    dev->SetMaterial(mtl);

    for (int i = 0; i < s_nCount; ++i) {
        const __AlphaPrimitive& p = *s_pSorted[i];
        const uint32_t flags = p.dwRenderFlags;
        // These states are written for every record, so no flag leaks into the next one. With fog
        // on, a record with RF_NOTUSEFOG gets 0 and a following one without it gets the saved
        // value again.
        dev->SetRenderState(RenderState::FogEnable, (flags & RF_NOTUSEFOG) ? 0 : fog);
        dev->SetRenderState(RenderState::CullMode, (flags & RF_DOUBLESIDED) ? Cull::None : cull);
        dev->SetRenderState(RenderState::Lighting, (flags & RF_NOTUSELIGHT) ? 0 : lighting);
        dev->SetRenderState(RenderState::ZWriteEnable, (flags & RF_NOTZWRITE) ? 0 : zWrite);
        dev->SetRenderState(RenderState::ZEnable, (flags & RF_NOTZBUFFER) ? ZBuffer::Off : zTest);
        // Texture and diffuse alpha are multiplied, so 0.5 and 0.5 give 0.25. Without a texture
        // the diffuse alpha is used alone, and AlphaArg2 can keep its old value because SelectArg1
        // does not read it.
        if ((flags & RF_DIFFUSEALPHA) && p.pTexture) {
            dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::Modulate);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg2, TexArg::Diffuse);
        } else if (flags & RF_DIFFUSEALPHA) {
            dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Diffuse);
        } else {
            dev->SetTextureStageState(0, TextureStageState::AlphaOp, alphaOp);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg1, alphaArg1);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg2, alphaArg2);
        }
        dev->SetSamplerState(0, SamplerState::MipFilter, (flags & RF_POINTSAMPLING) ? TexFilter::Point : mipFilter);
        dev->SetSamplerState(0, SamplerState::AddressU, (flags & RF_UV_CLAMP) ? TexAddress::Clamp : addressU);
        dev->SetSamplerState(0, SamplerState::AddressV, (flags & RF_UV_CLAMP) ? TexAddress::Clamp : addressV);
        dev->SetRenderState(RenderState::SrcBlend, p.dwBlendSrc);
        dev->SetRenderState(RenderState::DestBlend, p.dwBlendDest);
        dev->SetFVF(p.dwFVF);
        dev->SetTexture(0, p.pTexture);
        Matrix4 world;
        std::memcpy(&world, &p.MtxWorld, sizeof world);
        dev->SetTransform(TransformType::World, world);
        if (p.pTexture) {
            dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
            dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
            dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
        } else {
            dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
            dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
        }
        // Tested before the cast to unsigned, where -1 would become 4294967295.
        if (p.nPrimitiveCount <= 0)
            continue;
        const auto type = static_cast<PrimitiveType>(p.ePrimitiveType);
        const auto count = static_cast<uint32_t>(p.nPrimitiveCount);
        // The count is in primitives, not indices: 12 triangles of a list use 36 indices. Buffers
        // or memory, an index source selects indexed drawing in both cases.
        if (p.bUseVB) {
            dev->SetStreamSource(p.pVB, 0, p.dwPrimitiveSize);
            if (p.pIB) {
                dev->SetIndices(p.pIB);
                dev->DrawIndexedPrimitive(type, 0, 0, p.nVertexCount, 0, count);
            } else {
                dev->DrawPrimitive(type, 0, count);
            }
        } else if (p.pwIndices) {
            dev->DrawIndexedPrimitiveUP(type, 0, p.nVertexCount, count, p.pwIndices, p.pVertices, p.dwPrimitiveSize);
        } else {
            dev->DrawPrimitiveUP(type, count, p.pVertices, p.dwPrimitiveSize);
        }
    }
    s_nCount = 0;
    saved.Restore();
}

void DrawScreenRectLines(const std::int32_t rect[4], std::uint32_t argb)
{
    RenderDevice* dev = EngineDevice;
    if (!dev || !rect)
        return;
    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t color;
    };
    // The layout must match the vertex format set below: four position floats and one packed
    // colour, 20 bytes.
    static_assert(sizeof(Vertex) == 20);
    const float l = float(rect[0]), t = float(rect[1]), r = float(rect[2]), b = float(rect[3]);
    // Five points make four joined lines, the last one closing the outline: {10, 20, 110, 70} runs
    // (10,20), (110,20), (110,70), (10,70), (10,20). These are screen positions already, so no
    // matrix or lighting applies to them.
    const Vertex v[5] = {{l, t, 0.9f, 1.0f, argb}, {r, t, 0.9f, 1.0f, argb}, {r, b, 0.9f, 1.0f, argb},
                         {l, b, 0.9f, 1.0f, argb}, {l, t, 0.9f, 1.0f, argb}};

    StateSaver saved(*dev,
                     {RenderState::ZEnable, RenderState::FogEnable, RenderState::AlphaBlendEnable, RenderState::SrcBlend,
                      RenderState::DestBlend},
                     {{0, TextureStageState::ColorOp}, {0, TextureStageState::ColorArg1}, {0, TextureStageState::AlphaOp},
                      {0, TextureStageState::AlphaArg1}});
    // The vertex format is not in the saver's lists, so it is read here and put back by hand after
    // Restore.
    const uint32_t fvf = dev->GetFVF();

    dev->SetRenderState(RenderState::ZEnable, ZBuffer::Off);
    dev->SetRenderState(RenderState::FogEnable, 0);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 0);
    dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // Selecting only the diffuse colour means a texture still bound to stage 0 does not show and
    // need not be unbound.
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Diffuse);
    dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
    dev->DrawPrimitiveUP(PrimitiveType::LineStrip, 4, v, sizeof(Vertex));
    saved.Restore();
    dev->SetFVF(fvf);
}
