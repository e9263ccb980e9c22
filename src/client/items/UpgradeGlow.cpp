/*
 * Draws an additive glow as untextured, single-coloured rectangles. DrawUpgradeGlow saves the
 * device states it changes, sets them up for adding plain colour, draws one faint fill and four
 * frame strips through FillGlowRect, and restores the states. Strength acts through GlowColor,
 * which darkens the colour instead of lowering its alpha.
 */
#include "client/items/UpgradeGlow.h"

#include "R4Base/ui/UIDraw.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

using namespace wf::gfx;

void FillGlowRect(RenderDevice& device, int left, int top, int right, int bottom, std::uint32_t argb)
{
    // Where pixel centres lie on whole numbers, as in Direct3D 9, a span from 10 to 12 becomes 9.5
    // to 11.5 and covers exactly pixels 10 and 11.
    const float l = float(left) - 0.5f, t = float(top) - 0.5f, r = float(right) - 0.5f, b = float(bottom) - 0.5f;
    const UIColorVertex v[4] = {
        {l, t, 0.000001f, 0.99f, argb},
        {r, t, 0.000001f, 0.99f, argb},
        {r, b, 0.000001f, 0.99f, argb},
        {l, b, 0.000001f, 0.99f, argb},
    };
    device.DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, v, sizeof(UIColorVertex));
}

std::uint32_t GlowColor(float factor)
{
    // Only the upper end is clamped, so factor must not be negative. A factor of 0.5 gives 127,
    // 115 and 90, that is 0xFF7F735A.
    const float f = std::min(factor, 1.0f);
    const auto channel = [f](float full) { return std::uint32_t(std::uint8_t(full * f)); };
    return 0xFF000000u | channel(255.0f) << 16 | channel(230.0f) << 8 | channel(180.0f);
}

void DrawUpgradeGlow(RenderDevice& device, const UIRect& rect, float strength)
{
    if (strength <= 0.01f)
        return;
    const std::uint32_t fvf = device.GetFVF();
    ITexture* texture = device.GetTexture(0);
    const std::uint32_t colorOp = device.GetTextureStageState(0, TextureStageState::ColorOp);
    const std::uint32_t colorArg1 = device.GetTextureStageState(0, TextureStageState::ColorArg1);
    const std::uint32_t blend = device.GetRenderState(RenderState::AlphaBlendEnable);
    const std::uint32_t src = device.GetRenderState(RenderState::SrcBlend);
    const std::uint32_t dest = device.GetRenderState(RenderState::DestBlend);

    device.SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
    device.SetTexture(0, nullptr);
    device.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    device.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    // With both factors one, alpha plays no part and a black source would add nothing.
    device.SetRenderState(RenderState::SrcBlend, Blend::One);
    device.SetRenderState(RenderState::DestBlend, Blend::One);

    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    FillGlowRect(device, l, t, r, b, GlowColor(strength * 0.22f));
    const std::uint32_t frame = GlowColor(strength * 0.9f);
    FillGlowRect(device, l, t, r, t + 2, frame);
    FillGlowRect(device, l, b - 2, r, b, frame);
    // The sides start below the top strip and end above the bottom one; overlapping corners would
    // be added twice and come out brighter.
    FillGlowRect(device, l, t + 2, l + 2, b - 2, frame);
    FillGlowRect(device, r - 2, t + 2, r, b - 2, frame);

    device.SetFVF(fvf);
    device.SetTexture(0, texture);
    device.SetTextureStageState(0, TextureStageState::ColorOp, colorOp);
    device.SetTextureStageState(0, TextureStageState::ColorArg1, colorArg1);
    device.SetRenderState(RenderState::AlphaBlendEnable, blend);
    device.SetRenderState(RenderState::SrcBlend, src);
    device.SetRenderState(RenderState::DestBlend, dest);
}
