/*
 * Draws the plain rectangles of code-drawn windows and works out where the launcher buttons sit.
 * Fills, outlines and tab bodies all end in FillRectGradient, which hands four ready-placed
 * vertices to the engine device. Button positions come from an installed provider, with a fixed
 * column as the fallback.
 */
#include "client/ui/CodeDrawnRects.h"

#include "R4Base/engine/EngineGlobals.h"
#include "platform/device/RenderDevice.h"

using namespace wf::gfx;

namespace {
LauncherAnchorProvider g_anchors;

struct GradientVertex {
    float x, y, z, rhw;
    std::uint32_t color;
};
} // namespace

void FillRectGradient(int x, int y, int width, int height, std::uint32_t top, std::uint32_t bottom)
{
    RenderDevice* dev = EngineDevice;
    if (!dev || width < 1 || height < 1)
        return;
    // The half-pixel shift puts the edges between pixel centres that lie on whole numbers: x 10
    // with width 20 runs from 9.5 to 29.5 and covers pixels 10 to 29.
    const float l = float(x) - 0.5f, t = float(y) - 0.5f;
    const float r = float(x + width) - 0.5f, b = float(y + height) - 0.5f;
    const GradientVertex v[4] = {
        {l, t, 0.000001f, 0.99f, top}, {r, t, 0.000001f, 0.99f, top},
        {r, b, 0.000001f, 0.99f, bottom}, {l, b, 0.000001f, 0.99f, bottom},
    };
    // These four stage settings are put back after the draw; the texture and the vertex format are
    // not.
    const uint32_t colorOp = dev->GetTextureStageState(0, TextureStageState::ColorOp);
    const uint32_t colorArg = dev->GetTextureStageState(0, TextureStageState::ColorArg1);
    const uint32_t alphaOp = dev->GetTextureStageState(0, TextureStageState::AlphaOp);
    const uint32_t alphaArg = dev->GetTextureStageState(0, TextureStageState::AlphaArg1);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Diffuse);
    dev->SetTexture(0, nullptr);
    dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
    dev->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, v, sizeof(GradientVertex));
    dev->SetTextureStageState(0, TextureStageState::ColorOp, colorOp);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, colorArg);
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, alphaOp);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg1, alphaArg);
}

void FillRectSolid(int x, int y, int width, int height, std::uint32_t color) { FillRectGradient(x, y, width, height, color, color); }

void DrawRectOutline(int x, int y, int width, int height, std::uint32_t color)
{
    FillRectGradient(x, y, width, 1, color, color);
    FillRectGradient(x, y + height - 1, width, 1, color, color);
    FillRectGradient(x, y, 1, height, color, color);
    FillRectGradient(x + width - 1, y, 1, height, color, color);
}

void FillTabBody(int x, int y, int width, int height, bool selected, bool hovered)
{
    if (selected)
        FillRectGradient(x, y, width, height, 0xFF7A5E26, 0xFF3D2C10);
    else
        FillRectGradient(x, y, width, height, hovered ? 0xFF4A3A20 : 0xFF2C2316, 0xFF15100A);
}

std::uint32_t LerpColor(std::uint32_t a, std::uint32_t b, float t)
{
    std::uint32_t out = 0;
    // One channel per round, top byte first: from 0x00 to 0xFF at t 0.5 gives 127.5, cut to 0x7F.
    // The mask keeps a t outside 0 to 1 from spilling into the neighbouring channels.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        const auto c = static_cast<std::uint32_t>(static_cast<int>(ca + (cb - ca) * t)) & 0xFF;
        out |= c << shift;
    }
    return out;
}

void SetLauncherAnchorProvider(LauncherAnchorProvider provider) { g_anchors = std::move(provider); }

UIRect GetLauncherButtonRect(int index)
{
    UIRect quest, power;
    if (g_anchors && g_anchors(quest, power)) {
        // The step from quest to power is repeated beyond power: with left edges 100 and 140,
        // index 0 starts at 140 and index 1 at 180.
        const int dx = (power.left - quest.left) * index, dy = (power.top - quest.top) * index;
        return {power.left + dx, power.top + dy, power.right + dx, power.bottom + dy};
    }
    // Without anchors, 28-pixel squares stand 30 apart: index 2 runs from y 150 to 178.
    return {10, 90 + 30 * index, 38, 118 + 30 * index};
}
