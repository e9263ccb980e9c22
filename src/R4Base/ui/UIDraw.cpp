/*
 * Draws diffuse-coloured primitives straight from caller memory, between a save and a restore of
 * the device state. The order is fixed: read the old values, set the new ones, draw, then write
 * the old ones back, so that later drawing is not affected. The depth, fog and blend states are
 * changed and restored only on request; otherwise the draw uses whatever the device currently
 * holds.
 */
#include "R4Base/ui/UIDraw.h"

#include "R4Base/engine/EngineGlobals.h"
#include "platform/device/RenderDevice.h"

namespace ui_draw {

using namespace wf::gfx;

void DrawColored(Prim prim, const UIColorVertex* vertices, std::uint32_t vertexCount, std::uint32_t primCount,
                 const std::uint16_t* indices, std::uint32_t indexCount, bool plainStates)
{
    RenderDevice* dev = EngineDevice;
    if (!dev || !vertices || vertexCount == 0)
        return;
    // Values other than the first three fall through to a triangle list.
    const PrimitiveType type = prim == Prim::LineList      ? PrimitiveType::LineList
                               : prim == Prim::LineStrip   ? PrimitiveType::LineStrip
                               : prim == Prim::TriangleFan ? PrimitiveType::TriangleFan
                                                           : PrimitiveType::TriangleList;
    // Everything is read before the first change, since a later read would return the values set
    // here.
    ITexture* oldTexture = dev->GetTexture(0);
    const uint32_t oldFvf = dev->GetFVF();
    const uint32_t oldColorOp = dev->GetTextureStageState(0, TextureStageState::ColorOp);
    const uint32_t oldColorArg1 = dev->GetTextureStageState(0, TextureStageState::ColorArg1);
    const uint32_t oldAlphaOp = dev->GetTextureStageState(0, TextureStageState::AlphaOp);
    const uint32_t oldAlphaArg1 = dev->GetTextureStageState(0, TextureStageState::AlphaArg1);
    const uint32_t oldZ = dev->GetRenderState(RenderState::ZEnable);
    const uint32_t oldFog = dev->GetRenderState(RenderState::FogEnable);
    const uint32_t oldBlend = dev->GetRenderState(RenderState::AlphaBlendEnable);
    const uint32_t oldSrc = dev->GetRenderState(RenderState::SrcBlend);
    const uint32_t oldDst = dev->GetRenderState(RenderState::DestBlend);

    dev->SetTexture(0, nullptr);
    // This format must match UIColorVertex: four floats of transformed position, then the 32-bit
    // colour, 20 bytes in all. Positions are already in screen space and skip the transforms.
    dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
    // SelectArg1 passes its first argument through unchanged, so colour and alpha both come from
    // the vertex.
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Diffuse);
    if (plainStates) {
        dev->SetRenderState(RenderState::ZEnable, ZBuffer::Off);
        dev->SetRenderState(RenderState::FogEnable, 0);
        dev->SetRenderState(RenderState::AlphaBlendEnable, 0);
        dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    }
    // primCount decides how much is read, not indexCount: a line list of 4 lines reads 8 indices,
    // a triangle list of 2 triangles reads 6. Every index must be below vertexCount. Without
    // indices, a line strip of 4 lines needs 5 vertices.
    if (indices)
        dev->DrawIndexedPrimitiveUP(type, 0, vertexCount, primCount, indices, vertices, sizeof(UIColorVertex));
    else
        dev->DrawPrimitiveUP(type, primCount, vertices, sizeof(UIColorVertex));
    (void)indexCount;

    dev->SetTexture(0, oldTexture);
    dev->SetFVF(oldFvf);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, oldColorOp);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, oldColorArg1);
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, oldAlphaOp);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg1, oldAlphaArg1);
    // Uses the same condition as the change above, so states left alone are not written again.
    if (plainStates) {
        dev->SetRenderState(RenderState::ZEnable, oldZ);
        dev->SetRenderState(RenderState::FogEnable, oldFog);
        dev->SetRenderState(RenderState::AlphaBlendEnable, oldBlend);
        dev->SetRenderState(RenderState::SrcBlend, oldSrc);
        dev->SetRenderState(RenderState::DestBlend, oldDst);
    }
}

} // namespace ui_draw
