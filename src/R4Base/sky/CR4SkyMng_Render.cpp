// The sky pass: horizon band, stars, moon, sun and clouds drawn around the eye with the camera's view
// turned but not moved.
#include "R4Base/sky/CR4SkyMng.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/sky/CR4Cloud.h"
#include "R4Base/sky/CR4Moon.h"
#include "R4Base/sky/CR4Sky.h"
#include "R4Base/sky/CR4Star.h"
#include "R4Base/sky/CR4Sun.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <cmath>
#include <cstring>

using namespace wf::gfx;

namespace {

// A plain byte copy: both matrix types must keep their elements in the same order, and Matrix4
// must not be the larger of the two.
Matrix4 ToDevice(const __Matrix44& m)
{
    Matrix4 out;
    std::memcpy(&out, &m, sizeof out);
    return out;
}

// The screen position of the point 5 units out along the angle about Z, seen through the sky view and
// the camera's projection; false when it lies outside the depth range.
bool ProjectSkyPoint(float angle, const __Matrix44& view, const __CameraData& cam, float& x, float& y)
{
    // Angle 0 lies on +x and pi / 2 straight up, at (0, 5, 0). As the view carries no translation,
    // under a perspective projection the distance of 5 matters only to the depth test, not to
    // where the point lands on the screen.
    const float p[4] = {5.0f * std::cos(angle), 5.0f * std::sin(angle), 0.0f, 1.0f};
    __Matrix44 viewProj;
    // The product goes into the second argument. The view comes first because points are row
    // vectors here, with the translation in row 3.
    MatrixMultiply(&view, &viewProj, &cam.mtxProjection);
    float clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = p[0] * viewProj.m[0][c] + p[1] * viewProj.m[1][c] + p[2] * viewProj.m[2][c] + viewProj.m[3][c];
    // A w of 0 or less is a point beside or behind the eye and has to go before the division; the
    // negated comparison rejects NaN as well.
    if (!(clip[3] > 0.0f))
        return false;
    const float z = clip[2] / clip[3];
    if (!(z >= 0.0f && z <= 1.0f))
        return false;
    // Maps -1..1 to pixels, with y flipped because screen rows grow downward: in an 800 x 600
    // viewport at (0, 0), the point (0.5, 0.5) lands at (600, 150).
    x = (clip[0] / clip[3] + 1.0f) * float(cam.vp.Width) / 2.0f + float(cam.vp.X);
    y = (1.0f - clip[1] / clip[3]) * float(cam.vp.Height) / 2.0f + float(cam.vp.Y);
    return true;
}

// Writes the square of half-size `half` around (cx, cy) into the quad; false when it misses the viewport.
bool PlaceQuad(std::array<__VertexSkyScreen, 4>& quad, float cx, float cy, float half, const __CameraData& cam)
{
    const float left = cx - half, right = cx + half, top = cy - half, bottom = cy + half;
    // A square that is partly outside, or just touches the edge, still counts as visible. On a
    // miss the quad keeps its old corners.
    if (right < float(cam.vp.X) || left > float(cam.vp.X + cam.vp.Width) || bottom < float(cam.vp.Y) ||
        top > float(cam.vp.Y + cam.vp.Height))
        return false;
    // Corners run clockwise from the top left; the triangle fan and the texture coordinates set in
    // CR4Sun::SetPart rely on this order.
    quad[0].x = left, quad[0].y = top;
    quad[1].x = right, quad[1].y = top;
    quad[2].x = right, quad[2].y = bottom;
    quad[3].x = left, quad[3].y = bottom;
    return true;
}

void DrawQuad(RenderDevice& dev, const std::array<__VertexSkyScreen, 4>& quad, const CR4Texture* texture)
{
    dev.SetTexture(0, texture ? texture->Texture() : nullptr);
    dev.DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad.data(), sizeof(__VertexSkyScreen));
}

} // namespace

void CR4SkyMng::RenderSky()
{
    RenderDevice* dev = EngineDevice;
    if (!dev)
        return;
    const __CameraData& cam = CurrentCameraData;
    __Matrix44 view = cam.mtxView;
    // Row 3 holds the translation; with it zeroed, sky coordinates are measured from the eye.
    view.m[3][0] = view.m[3][1] = view.m[3][2] = 0.0f;

    // A render state or stage 0 state changed in this pass must be listed here, because the loops
    // at the end write back only what these two arrays name.
    static constexpr RenderState kStates[] = {RenderState::AlphaBlendEnable, RenderState::SrcBlend,
                                              RenderState::DestBlend,        RenderState::ZEnable,
                                              RenderState::FogEnable,        RenderState::Lighting};
    static constexpr TextureStageState kStage[] = {TextureStageState::ColorOp,   TextureStageState::ColorArg1,
                                                   TextureStageState::ColorArg2, TextureStageState::AlphaOp,
                                                   TextureStageState::AlphaArg1, TextureStageState::AlphaArg2};
    std::uint32_t savedStates[std::size(kStates)], savedStage[std::size(kStage)];
    for (std::size_t i = 0; i < std::size(kStates); ++i)
        savedStates[i] = dev->GetRenderState(kStates[i]);
    for (std::size_t i = 0; i < std::size(kStage); ++i)
        savedStage[i] = dev->GetTextureStageState(0, kStage[i]);
    const Matrix4 savedWorld = dev->GetTransform(TransformType::World);

    dev->SetTransform(TransformType::View, ToDevice(view));
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // Without a depth test the drawing order alone layers the sky, so the blocks below must keep
    // their sequence from band to clouds.
    dev->SetRenderState(RenderState::ZEnable, ZBuffer::Off);
    dev->SetRenderState(RenderState::FogEnable, 0);
    dev->SetRenderState(RenderState::Lighting, 0);
    // The moon's blend alpha thus comes from its texture alone; the alpha of its vertex colour has
    // no effect.
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);

    if (m_pSky) {
        // The band turns about Y to face the direction the camera looks in.
        const float dx = cam.vEye.x - cam.vAt.x, dz = cam.vEye.z - cam.vAt.z;
        __Matrix44 world = __Matrix44::Identity();
        // atan covers only half a turn, so the sign of dx picks the other half. Looking along +x
        // gives dx < 0 and dz = 0, a turn of pi / 2; looking along -x gives -pi / 2.
        if (dx > 0.0f)
            MatrixRotationY(&world, -std::atan(dz / dx) - R4_PI / 2);
        else if (dx < 0.0f)
            MatrixRotationY(&world, R4_PI / 2 - std::atan(dz / dx));
        dev->SetTransform(TransformType::World, ToDevice(world));
        dev->SetTexture(0, nullptr);
        dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
        dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
        dev->SetFVF(skyfvf::Color);
        const auto& band = m_pSky->Band();
        // The band holds two fans of four vertices. The one from index 4 goes first, so the one
        // from index 0 lies on top where they overlap.
        dev->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, band.data() + 4, sizeof(__VertexSkyColor));
        dev->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, band.data(), sizeof(__VertexSkyColor));
    }
    if (m_pStars)
        m_pStars->Render();

    const float width = float(cam.vp.Width);
    float x = 0.0f, y = 0.0f;
    // The band and the stars leave stage 0 on vertex colour alone, so texture times vertex colour
    // has to be set up again for the moon and sun.
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetFVF(skyfvf::Screen);
    if (m_pMoon && ProjectSkyPoint(m_pMoon->Angle(), view, cam, x, y)) {
        // Cut to whole pixels before and after halving: a width of 1020 and a size of 0.25 give
        // 255, then a half-size of 127.
        const float half = float(static_cast<int>(width * m_pMoon->Size()) / 2);
        if (PlaceQuad(m_pMoon->Quad(), x, y, half, cam))
            DrawQuad(*dev, m_pMoon->Quad(), m_pMoon->Texture());
    }
    if (m_pSun && ProjectSkyPoint(m_pSun->Angle(), view, cam, x, y)) {
        // The three parts share this one rounded centre, which keeps them concentric.
        x = std::round(x);
        y = std::round(y);
        // Additive blending: the parts brighten what lies behind them and each other, and black
        // texels add nothing.
        dev->SetRenderState(RenderState::SrcBlend, Blend::One);
        dev->SetRenderState(RenderState::DestBlend, Blend::One);
        for (int k = 0; k < CR4Sun::Parts; ++k) {
            __SunPart& part = m_pSun->Part(k);
            if (PlaceQuad(part.quad, x, y, width * part.size.Current() / 2.0f, cam))
                DrawQuad(*dev, part.quad, part.texture);
        }
        // Back to ordinary alpha blending before the clouds are drawn over the sun.
        dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    }
    if (m_pCloud)
        m_pCloud->Render();

    for (std::size_t i = 0; i < std::size(kStates); ++i)
        dev->SetRenderState(kStates[i], savedStates[i]);
    for (std::size_t i = 0; i < std::size(kStage); ++i)
        dev->SetTextureStageState(0, kStage[i], savedStage[i]);
    dev->SetTransform(TransformType::World, savedWorld);
    // The view is put back from the camera data, translation included, not from a saved device
    // value.
    dev->SetTransform(TransformType::View, ToDevice(cam.mtxView));
}
