/*
 * Prepares device state for character draws and puts it back afterwards. MaterialFlags works as a
 * pair: Apply remembers what it found for the flags the material has, and Restore, called on the
 * same object after the draw, uses those notes. HighlightPass does the same by scope: its
 * constructor saves the states and sets up an additive pass, and its destructor writes them back.
 * KindOf reduces two textures to a comparable key for grouping draws.
 */
#include "R4Base/chr/ChrDraw.h"

#include <algorithm>
#include <cstring>

using namespace wf::gfx;

namespace chrdraw {

Matrix4 ToDevice(const __Matrix44& m)
{
    Matrix4 out;
    std::memcpy(&out, &m, sizeof out); // the same row-major layout
    return out;
}

TextureKind KindOf(const ITexture* stage0, const ITexture* stage1)
{
    TextureKind k;
    const ITexture* stages[2] = {stage0, stage1};
    // A missing texture leaves its stage at zero, so two parts that both lack that stage still
    // compare equal there.
    for (int i = 0; i < 2; ++i)
        if (const ITexture* t = stages[i]) {
            k.width[i] = t->Width();
            k.height[i] = t->Height();
            k.levels[i] = t->LevelCount();
            k.format[i] = t->GetFormat();
        }
    return k;
}

void MaterialFlags::Apply(RenderDevice& device, const __Material& material)
{
    m_dwFlags = material.nRenderFlags;
    if (m_dwFlags & MTL_ALPHABLEND) {
        // Written only when the material has the flag. Restore therefore tests the flag first,
        // since the value may be left from an earlier material applied with the same object.
        m_bAlphaWasOff = device.GetRenderState(RenderState::AlphaBlendEnable) == 0;
        if (m_bAlphaWasOff)
            device.SetRenderState(RenderState::AlphaBlendEnable, 1);
        device.SetRenderState(RenderState::SrcBlend, material.dwSrcBlend);
        device.SetRenderState(RenderState::DestBlend, material.dwDestBlend);
    }
    if (m_dwFlags & MTL_NOFOG) {
        m_bFogWasOn = device.GetRenderState(RenderState::FogEnable) != 0;
        if (m_bFogWasOn)
            device.SetRenderState(RenderState::FogEnable, 0);
    }
    if (m_dwFlags & MTL_TWOSIDED) {
        m_dwCull = device.GetRenderState(RenderState::CullMode);
        device.SetRenderState(RenderState::CullMode, Cull::None);
    }
}

void MaterialFlags::Restore(RenderDevice& device) const
{
    if ((m_dwFlags & MTL_ALPHABLEND) && m_bAlphaWasOff)
        device.SetRenderState(RenderState::AlphaBlendEnable, 0);
    if ((m_dwFlags & MTL_NOFOG) && m_bFogWasOn)
        device.SetRenderState(RenderState::FogEnable, 1);
    // When culling was already off before Apply, there is nothing to put back.
    if ((m_dwFlags & MTL_TWOSIDED) && m_dwCull != Cull::None)
        device.SetRenderState(RenderState::CullMode, m_dwCull);
}

HighlightPass::HighlightPass(RenderDevice& device, float strength, std::uint32_t colour, ITexture* texture)
    : m_Device(device)
{
    // Everything is read before the first state is set below; a later read would save the pass's
    // own value and the destructor would make it permanent.
    m_dwAlphaBlend = device.GetRenderState(RenderState::AlphaBlendEnable);
    m_dwSrcBlend = device.GetRenderState(RenderState::SrcBlend);
    m_dwDestBlend = device.GetRenderState(RenderState::DestBlend);
    m_dwZWrite = device.GetRenderState(RenderState::ZWriteEnable);
    m_dwLighting = device.GetRenderState(RenderState::Lighting);
    m_dwFog = device.GetRenderState(RenderState::FogEnable);
    m_dwTFactor = device.GetRenderState(RenderState::TextureFactor);
    m_dwColorOp0 = device.GetTextureStageState(0, TextureStageState::ColorOp);
    m_dwColorArg10 = device.GetTextureStageState(0, TextureStageState::ColorArg1);
    m_dwColorArg20 = device.GetTextureStageState(0, TextureStageState::ColorArg2);
    m_dwAlphaOp0 = device.GetTextureStageState(0, TextureStageState::AlphaOp);
    m_dwAlphaArg10 = device.GetTextureStageState(0, TextureStageState::AlphaArg1);
    m_dwColorOp1 = device.GetTextureStageState(1, TextureStageState::ColorOp);

    const float s = std::min(1.0f, strength);
    // The cap at 1 keeps a channel within 8 bits, so it cannot spill into its neighbour. Colour
    // 0xFF8040 at strength 0.5 gives 127, 64 and 32, which makes the factor 0xFF7F4020.
    const auto channel = [&](int shift) { return std::uint32_t(float((colour >> shift) & 0xFF) * s) & 0xFF; };
    const std::uint32_t factor = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);

    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    // One plus One adds the pass to what is already in the target, so black adds nothing and a
    // weaker strength simply adds less.
    device.SetRenderState(RenderState::SrcBlend, Blend::One);
    device.SetRenderState(RenderState::DestBlend, Blend::One);
    device.SetRenderState(RenderState::ZWriteEnable, 0);
    device.SetRenderState(RenderState::Lighting, 0);
    // Fog would blend its own colour into the pass, and that would then be added to the picture a
    // second time.
    device.SetRenderState(RenderState::FogEnable, 0);
    device.SetRenderState(RenderState::TextureFactor, factor);
    if (texture) {
        device.SetTexture(0, texture);
        device.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
        device.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
        device.SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::TFactor);
    } else {
        device.SetTexture(0, nullptr);
        // SelectArg1 ignores the second argument, so ColorArg2 can stay as it was.
        device.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
        device.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::TFactor);
    }
    device.SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::TFactor);
    // Ends the texture cascade after stage 0, so a second texture of the part does not alter the
    // highlight.
    device.SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
}

HighlightPass::~HighlightPass()
{
    // Passes that overlap must end in reverse order of their creation, which nested scopes give.
    // The texture bound at stage 0 is not among the saved values.
    RenderDevice& d = m_Device;
    d.SetRenderState(RenderState::AlphaBlendEnable, m_dwAlphaBlend);
    d.SetRenderState(RenderState::SrcBlend, m_dwSrcBlend);
    d.SetRenderState(RenderState::DestBlend, m_dwDestBlend);
    d.SetRenderState(RenderState::ZWriteEnable, m_dwZWrite);
    d.SetRenderState(RenderState::Lighting, m_dwLighting);
    d.SetRenderState(RenderState::FogEnable, m_dwFog);
    d.SetRenderState(RenderState::TextureFactor, m_dwTFactor);
    d.SetTextureStageState(0, TextureStageState::ColorOp, m_dwColorOp0);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, m_dwColorArg10);
    d.SetTextureStageState(0, TextureStageState::ColorArg2, m_dwColorArg20);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, m_dwAlphaOp0);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, m_dwAlphaArg10);
    d.SetTextureStageState(1, TextureStageState::ColorOp, m_dwColorOp1);
}

} // namespace chrdraw
