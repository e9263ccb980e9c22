// The ground shadow, made on the processor each frame: the vertices of a coarse level of the body parts
// and of the held items are cast along the sun onto a square around the character, the texels they land
// on are set in a 32 x 32 bit mask, and the mask becomes a 16-bit texture drawn on a quad laid on the
// ground under the character.
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/ChrDraw.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/CR4Skin.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/players/CPlayerBase.h"
#include "client/players/PlayerHost.h"
#include "platform/device/StateSaver.h"

#include <algorithm>
#include <cmath>

using namespace wf::gfx;

namespace {

// A skin or mesh with more vertices than this is skipped whole, not cut short, so it casts no
// shadow at all.
constexpr int kMaxCastVertices = 10000;
// Compared with radius times vertical scale times height: 1.5 * 1 * 2 = 3 keeps factor 1, while 3
// * 1 * 2.5 = 7.5 switches to kLargeFactor. There is nothing in between.
constexpr float kLargeShadow = 6.6f;
constexpr float kLargeFactor = 2.2f;
constexpr std::uint16_t kShadowTexel = 0xA000; // black, alpha 10 of 15
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;

} // namespace

// Turns the sun's angle in radians into the unit direction its light travels. z stays 0, so
// shadows lean only along x; 90 degrees gives (0, -1, 0), straight down.
__Vector3 ShadowLightDirection(float sunAngle)
{
    double a = sunAngle;
    // Mirrors the angle about 3.14, so 3.5 becomes 2.78. Angles from 4.0 to 6.1 are left alone and
    // wrap in the remainder below instead: 5.0 is 286 whole degrees, which leaves 106.
    if ((a < 4.0 || a > 6.1) && a > 3.14)
        a = 3.14 - (a - 3.14);
    // The remainder keeps the sign of the whole degrees, whatever their size.
    const double d = std::fmod(std::trunc(a * kRadToDeg), 180.0);
    double e = d;
    // A low sun is held at 50 or 130 degrees, so a vertex at height h lands at most about 0.84 h
    // to the side and long shadows do not run off the square. The 2.78 above is 159 degrees and
    // becomes 130.
    if (d >= 0.0 && d < 50.0)
        e = 50.0;
    else if (d > 130.0 && d <= 180.0)
        e = 130.0;
    __Vector3 dir{float(-std::cos(e * kDegToRad)), float(-std::sin(e * kDegToRad)), 0.0f};
    Vec3Normalize(&dir);
    return dir;
}

// Casts in world space onto a flat square, then draws the resulting mask on a separate quad that
// is tilted to the ground. It rebuilds the mask and the texture on each call that gets past the
// early returns.
void CPlayerBase::RenderShadow(float sunAngle)
{
    const int lod = m_Chr.ChrLOD();
    if (!m_Chr.JointRoot() || lod < 0 || lod > 1)
        return;
    RenderDevice* d = EngineDevice;
    if (!d)
        return;
    // Level 2 or 3 of the skins is used, for LOD 0 or 1. Characters at LOD 2 and 3 are still drawn
    // as models but get no shadow.
    const int level = lod + 2;
    const Matrix4 savedWorld = d->GetTransform(TransformType::World);
    // The quad's vertices are computed in world space, so the device must not transform them
    // again. Each return after this point has to put savedWorld back.
    d->SetTransform(TransformType::World, chrdraw::ToDevice(__Matrix44::Identity()));

    // The ground's tilt under the character.
    const __Matrix44& world = m_Chr.Matrix();
    const __Vector3 at = world.Position();
    // Straight up is the fallback without a world, and it makes both rotations below zero.
    __Vector3 normal{0, 1, 0};
    if (CR4WorldBase* w = ThePlayerHost().World())
        w->GetNormal(at.x, at.z, normal);
    Vec3Normalize(&normal);
    __Matrix44 tilt = __Matrix44::Identity(), turn;
    {
        __Quaternion q;
        // The clamp matters because rounding can leave a component just past 1, for which asin
        // gives NaN and would spoil the whole quad.
        QuaternionRotationAxis(&q, 0, 0, 1, std::asin(std::clamp(-normal.x, -1.0f, 1.0f)));
        QuaternionToMatrix(&turn, &q);
        MatrixMultiplyInPlace(&tilt, &turn);
        QuaternionRotationAxis(&q, 1, 0, 0, std::asin(std::clamp(normal.z, -1.0f, 1.0f)));
        QuaternionToMatrix(&turn, &q);
        MatrixMultiplyInPlace(&tilt, &turn);
    }
    // Set after the rotations so that they do not swing the position. The 0.1 lift keeps the quad
    // from fighting with the ground for depth.
    tilt.SetPosition({at.x, at.y + 0.1f, at.z});

    // castVertex only ever sets bits, so last frame's silhouette would remain without this.
    for (auto& row : m_ShadowScanLines)
        row = {0, 0};

    const float size = (m_pShapeExtraRef ? m_pShapeExtraRef->Radius() * m_pShapeExtraRef->Scale().y
                                         : m_Chr.Radius() * m_Chr.Scale().y) *
                       Height();
    m_fShadowSizeFactor = size > kLargeShadow ? kLargeFactor : 1.0f;
    const float side = 2.0f * kShadowHalf * m_fShadowSizeFactor;
    __Vector3 cast[4];
    // The receiving square is scaled and moved but not tilted, which lets a hit become a texel
    // from its x and z alone.
    for (int i = 0; i < 4; ++i)
        cast[i] = m_vShadows[std::size_t(i)].v * m_fShadowSizeFactor + __Vector3{at.x, at.y + 0.1f, at.z};

    const __Vector3 light = ShadowLightDirection(sunAngle);
    const __Vector3& corner = cast[3];
    // Sets the bit where the ray from p along the light meets the square. The two triangles share
    // the diagonal 1-3, and the second is tried only when the first is missed. Only vertices leave
    // marks; the triangles between them are not filled.
    const auto castVertex = [&](const __Vector3& p) {
        float t, u, v;
        __Vector3 hit;
        if (!IntersectTriangle(p, light, cast[0], cast[1], cast[3], t, u, v, &hit) &&
            !IntersectTriangle(p, light, cast[2], cast[3], cast[1], t, u, v, &hit))
            return;
        // Measured from corner 3 in texels: a hit halfway along the side gives 0.5 * 32 = 16.
        const float fc = (hit.x - corner.x) / side * float(kShadowSide);
        const float fr = (hit.z - corner.z) / side * float(kShadowSide);
        // Row 0 and column 0 stay empty, and the upper bounds keep the array index and the shift
        // in range. Written as a negated test, it also rejects NaN.
        if (!(fc >= 1.0f && fc < float(kShadowSide) && fr >= 1.0f && fr < float(kShadowSide)))
            return;
        m_ShadowScanLines[std::size_t(fr)][0] |= 1u << unsigned(fc);
    };

    // Must come before the loop: the skin vertices read there get only the world matrix, so the
    // pose has to be in them already.
    m_Chr.SkinLevel(level);
    for (int i = 0; i < m_Chr.PartCount(); ++i) {
        const CR4CPart* part = m_Chr.Part(i);
        const CR4Skin* skin = part && part->Skins() ? part->Skin(level) : nullptr;
        if (!skin || skin->VertexCount() < 1 || skin->VertexCount() > kMaxCastVertices)
            continue;
        const __VertexXyzNormal* v = skin->Vertices();
        for (int k = 0; k < skin->VertexCount(); ++k)
            castVertex(Vec3TransformCoord(v[k].v, world));
    }
    for (int i = 0; i < m_Chr.PlugCount(); ++i) {
        const CR4CPlug* plug = m_Chr.Plug(i);
        const CR4PMesh* mesh = plug ? plug->PMeshInstance().Mesh() : nullptr;
        const int joint = plug ? plug->m_nJointIndex : -1;
        // The joint index is checked here because it indexes JointMatrices() directly below.
        if (!mesh || mesh->NumVertices() < 1 || mesh->NumVertices() > kMaxCastVertices || joint < 0 ||
            joint >= m_Chr.JointCount())
            continue;
        __Matrix44 placed, plugWorld;
        // Plug vertices are in the plug's own space, so they go through plug, joint and character
        // matrices in that order.
        MatrixMultiply(&plug->LocalMatrix(), &placed, &m_Chr.JointMatrices()[joint]);
        MatrixMultiply(&placed, &plugWorld, &world);
        const __VertexT1* v = mesh->Vertices();
        for (int k = 0; k < mesh->NumVertices(); ++k)
            castVertex(Vec3TransformCoord(v[k].v, plugWorld));
    }

    // The drawn quad is smaller than the square cast on: 0.5 against 1 normally, 0.82 * 2.2 =
    // 1.804 against 2.2 when large. The exact comparison works because the factor is only ever
    // assigned one of two constants.
    const float drawScale = m_fShadowSizeFactor == 1.0f ? 0.5f : 0.82f * kLargeFactor;
    for (int i = 0; i < 4; ++i) {
        // The whole vertex is copied first to keep its other fields; only the position is then
        // replaced.
        m_vShadowsWorld[std::size_t(i)] = m_vShadows[std::size_t(i)];
        m_vShadowsWorld[std::size_t(i)].v = Vec3TransformCoord(m_vShadows[std::size_t(i)].v * drawScale, tilt);
    }

    // Created on first use and kept; if creation fails, the next call tries again.
    if (!m_ShadowTexture.Texture())
        m_ShadowTexture.Create(kShadowSide, kShadowSide, std::uint32_t(Format::A4R4G4B4), false);
    ITexture* texture = m_ShadowTexture.Texture();
    LockedRect locked;
    if (!texture || !texture->LockRect(0, locked)) {
        d->SetTransform(TransformType::World, savedWorld);
        return;
    }
    for (int r = 0; r < kShadowSide; ++r) {
        // The pitch is in bytes and may exceed the 64 bytes of a row, so each row is addressed
        // from it.
        auto* texels = reinterpret_cast<std::uint16_t*>(locked.bits + std::size_t(r) * locked.pitch);
        const std::uint32_t bits = m_ShadowScanLines[std::size_t(r)][0];
        for (int c = 0; c < kShadowSide; ++c)
            texels[c] = (bits >> c) & 1u ? kShadowTexel : 0;
    }
    texture->UnlockRect(0);

    {
        // This scope restores the listed states when it closes, after the draw.
        StateSaver saved(*d,
                         {RenderState::AlphaBlendEnable, RenderState::FogEnable, RenderState::CullMode,
                          RenderState::ColorVertex, RenderState::DiffuseMaterialSource, RenderState::ZWriteEnable,
                          RenderState::SrcBlend, RenderState::DestBlend, RenderState::BlendOp},
                         {{0, TextureStageState::ColorOp}, {0, TextureStageState::ColorArg1},
                          {0, TextureStageState::ColorArg2}, {0, TextureStageState::AlphaOp},
                          {0, TextureStageState::AlphaArg1}, {0, TextureStageState::AlphaArg2},
                          {1, TextureStageState::ColorOp}, {1, TextureStageState::ColorArg1},
                          {1, TextureStageState::ColorArg2}, {1, TextureStageState::AlphaOp},
                          {1, TextureStageState::AlphaArg1}, {1, TextureStageState::AlphaArg2}},
                         {{0, SamplerState::MagFilter}, {0, SamplerState::MinFilter}, {1, SamplerState::MagFilter},
                          {1, SamplerState::MinFilter}});
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetRenderState(RenderState::CullMode, Cull::CCW);
        d->SetRenderState(RenderState::ColorVertex, 1);
        d->SetRenderState(RenderState::DiffuseMaterialSource, MaterialSource::Material);
        // The quad floats just above the ground, so writing its depth could hide things drawn
        // later.
        d->SetRenderState(RenderState::ZWriteEnable, 0);
        d->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
        d->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
        d->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Current);
        d->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::Modulate);
        d->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);
        d->SetTextureStageState(0, TextureStageState::AlphaArg2, TexArg::Current);
        d->SetTexture(0, texture);
        d->SetRenderState(RenderState::BlendOp, BlendOp::Add);
        d->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        d->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        for (std::uint32_t s : {0u, 1u}) {
            // Linear filtering softens the blocky edges of the 32 x 32 mask.
            d->SetSamplerState(s, SamplerState::MagFilter, TexFilter::Linear);
            d->SetSamplerState(s, SamplerState::MinFilter, TexFilter::Linear);
        }
        d->SetFVF(Fvf::Xyz | Fvf::Normal | Fvf::Tex1);
        d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, m_iShadowIndices.data(), m_vShadowsWorld.data(),
                                  sizeof(__VertexShadow));
    }
    d->SetTransform(TransformType::World, savedWorld);
}
