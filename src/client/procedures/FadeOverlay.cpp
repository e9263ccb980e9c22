/*
 * Draws one blended black quad in screen coordinates over whatever the frame already holds. It
 * first records the device settings it is about to change, then draws with the vertex colour
 * alone, and afterwards puts the settings back. The caller's alpha is the only input that varies
 * the darkness.
 */
#include "client/procedures/FadeOverlay.h"

#include "platform/device/StateSaver.h"

using namespace wf::gfx;

namespace {

// The field order and the 20-byte size must match the XyzRhw and Diffuse format set before the
// draw.
struct FadeVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
};

// In front of everything the scene drew, yet inside the depth range.
constexpr float kDepth = 0.000002f;
constexpr float kRhw = 0.99f;

} // namespace

void DrawFadeOverlay(RenderDevice& d, std::uint8_t alpha)
{
    StateSaver saved(d,
                     {RenderState::FogEnable, RenderState::Lighting, RenderState::ColorVertex,
                      RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend},
                     {{0, TextureStageState::ColorOp}, {0, TextureStageState::ColorArg1},
                      {0, TextureStageState::AlphaOp}, {0, TextureStageState::AlphaArg1}});
    // The vertex format, texture and lights are not in the StateSaver's lists, so they are kept by
    // hand and put back after the draw.
    const std::uint32_t fvf = d.GetFVF();
    ITexture* texture = d.GetTexture(0);
    constexpr std::uint32_t kLights = 8;
    bool lightOn[kLights];
    for (std::uint32_t i = 0; i < kLights; ++i) {
        lightOn[i] = d.GetLightEnable(i);
        d.LightEnable(i, false);
    }
    d.SetRenderState(RenderState::FogEnable, 0);
    d.SetRenderState(RenderState::Lighting, 0);
    d.SetRenderState(RenderState::ColorVertex, 1);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1);
    d.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    d.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Diffuse);
    d.SetTexture(0, nullptr);

    const Viewport& vp = d.GetViewport();
    const float l = float(vp.x), t = float(vp.y), r = l + float(vp.width), b = t + float(vp.height);
    // Alpha fills the top byte and the colour stays black, so blending leaves the scene times 1 -
    // alpha / 255: alpha 128 gives 0x80000000 and about half the brightness.
    const std::uint32_t colour = std::uint32_t(alpha) << 24;
    // Top left, top right, bottom left, bottom right: in this order a strip of two triangles
    // covers the rectangle.
    const FadeVertex quad[4] = {{l, t, kDepth, kRhw, colour},
                                {r, t, kDepth, kRhw, colour},
                                {l, b, kDepth, kRhw, colour},
                                {r, b, kDepth, kRhw, colour}};
    d.SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
    d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(FadeVertex));

    d.SetFVF(fvf);
    d.SetTexture(0, texture);
    for (std::uint32_t i = 0; i < kLights; ++i)
        d.LightEnable(i, lightOn[i]);
}
