/*
 * Simulates a hanging cloth on a small grid of points and draws it as a textured mesh. Build
 * copies the source mesh and lays out the points. Each Tick turns spring pulls, gravity and gusts
 * into velocities, moves the points and adds the same displacements to the copied vertices, which
 * Render then draws in layers with a symbol patch on top. Points and vertices are linked only
 * through these displacements, so both must start from the same Build. Until Build has run, and
 * again after Release, nothing is simulated or drawn.
 */
#include "R4Base/chr/CR4Cloak.h"

#include "R4Base/chr/ChrDraw.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/mesh/CR4Mesh.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cmath>

using namespace wf::gfx;

namespace {

// Share of the net spring pull that is added to the velocity in one step: a stretch of 0.1 adds
// 0.03.
constexpr float kStiffness = 0.3f;
// Share of the velocity kept after each step. It bounds the speed of a free fall: a pull of
// -0.0015 per step levels off near -0.0015 / 0.01 = -0.15 per step.
constexpr float kDamping = 0.99f;

// The pull of a neighbour: the stretch beyond the rest length along the link, or the raw difference
// for points on top of each other.
__Vector3 Spring(const __Vector3& from, const __Vector3& to)
{
    // With a rest length of 0.2, a link of 0.25 is scaled by 0.2 and pulls by 0.05, while a link
    // of 0.1 is scaled by -1 and pushes away by 0.1. The length test keeps the division away from
    // zero.
    __Vector3 d = to - from;
    const float len = d.Length();
    if (len > 1e-6f)
        d *= 1.0f - CR4Cloak::RestLength / len;
    return d;
}

} // namespace

// The grid size, source mesh and base texture keep their values. Tick then stops because the
// points are gone, and the next Build lays everything out again.
void CR4Cloak::Release()
{
    m_Points = {};
    m_Vertices = {};
    m_Indices = {};
    m_SymbolIndices = {};
    m_nSymbolTriangles = 0;
    m_nBuilt = -1;
    CR4Base::Release();
}

// The yaw is only stored for Facing(); neither Tick nor Render turns the cloth by it. A Tick with
// one of the three known move modes sets the gravity anew.
void CR4Cloak::SetWind(int mode, float yaw)
{
    if (mode != 0)
        return;
    m_fGravity = -0.0015f;
    m_fFacing = yaw;
}

void CR4Cloak::Build(CR4Mesh* source, CR4Texture* baseTexture)
{
    if (!source)
        return;
    // Done on every call, even for a built cloth, so calling again changes the base texture and
    // calms the wind without disturbing the cloth's shape.
    m_pSourceMesh = source;
    m_pTexBase = baseTexture;
    m_fWindX = m_fWindZ = 0.0f;
    m_vGust = {0, 0, 0};
    m_fGravity = -0.0015f;
    // A built cloth keeps the vertices of its first mesh; Release has to come before Build for
    // another mesh to be copied.
    if (IsBuilt())
        return;

    m_nGridW = GridWidth;
    m_nGridH = GridHeight;
    // A private copy, because Tick moves these vertices and the source mesh must keep its shape.
    m_Vertices.assign(source->Vertices(), source->Vertices() + source->VertexCount());
    m_Indices.assign(source->Indices(), source->Indices() + source->IndexCount());

    m_SymbolIndices.clear();
    const int w = m_nGridW;
    // Two rows of two quads, over columns 2 to 4 and vertex rows 2 to 4. For r = 2, a is 14 and b
    // is 21, so the first quad is 16, 17, 24 and 24, 23, 16. The highest index is 32, so the patch
    // needs at least 33 vertices.
    for (int r = 2; r <= 3; ++r) {
        const int a = w * r, b = w * (r + 1);
        for (int i : {a + 2, a + 3, b + 3, b + 3, b + 2, a + 2, a + 3, a + 4, b + 4, b + 4, b + 3, a + 3})
            m_SymbolIndices.push_back(static_cast<std::uint16_t>(i));
    }
    m_nSymbolTriangles = 8;
    float uMin = 1e30f, vMin = 1e30f, uMax = -1e30f, vMax = -1e30f;
    for (std::uint16_t i : m_SymbolIndices) {
        if (i >= m_Vertices.size())
            continue;
        uMin = std::min(uMin, m_Vertices[i].tu);
        uMax = std::max(uMax, m_Vertices[i].tu);
        vMin = std::min(vMin, m_Vertices[i].tv);
        vMax = std::max(vMax, m_Vertices[i].tv);
    }
    // Render divides by the width and height of this rectangle, so a flat one is replaced by the
    // middle third. This also catches a mesh that holds none of the patch vertices, whose limits
    // are still inverted.
    if (uMax - uMin < 0.001f || vMax - vMin < 0.001f) {
        uMin = vMin = 1.0f / 3;
        uMax = vMax = 2.0f / 3;
    }
    m_fSymbolRect[0] = uMin;
    m_fSymbolRect[1] = vMin;
    m_fSymbolRect[2] = uMax;
    m_fSymbolRect[3] = vMax;

    m_Points.assign(static_cast<std::size_t>(m_nGridW * m_nGridH), __CloakPoint{});
    for (int j = 0; j < m_nGridH; ++j)
        for (int k = 0; k < m_nGridW; ++k) {
            __CloakPoint& p = m_Points[static_cast<std::size_t>(j * m_nGridW + k)];
            // Neighbours start one rest length apart, so the springs are at rest at first. The
            // grid spans x from 2.0 down to 0.8 and y from 2.0 down to 1.2, whatever the mesh
            // looks like.
            p.vPos = {2.0f - RestLength * k, 2.0f - RestLength * j, 0.0f};
            p.fMass = 0.5f;
        }
    m_nBuilt = 0;
}

// Works in three stages: the move mode sets gravity and gust, all spring forces are computed, then
// the points and mesh vertices move.
void CR4Cloak::Tick(int level, float value, int moveMode)
{
    switch (moveMode) {
    case CLOAK_STANDING:
        m_fGravity = -0.0015f;
        break;
    case CLOAK_WALKING: {
        m_fGravity = -0.0015f;
        // The angle varies a little from step to step so that the cloth flutters. A remainder of 5
        // gives 0.85 * 0.314159 = 0.267 radians, a gust of about -0.00008 in y and -0.00029 in z.
        const float a = (float(R4Rand() % 10) * 0.03f + 0.7f) * 0.314159f;
        m_vGust = {0.0f, -0.0003f * std::sin(a), -0.0003f * std::cos(a)};
        break;
    }
    case CLOAK_RUNNING: {
        // Running cuts gravity to a third and makes the gust over three times as strong as
        // walking, at a steeper angle: a remainder of 5 gives 0.89 radians, about -0.00078 in y
        // and -0.00063 in z.
        m_fGravity = -0.0005f;
        const float a = (float(R4Rand() % 10) * 0.03f + 0.7f) * 1.0472f;
        m_vGust = {0.0f, -0.001f * std::sin(a), -0.001f * std::cos(a)};
        break;
    }
    default:
        break;
    }
    const int w = m_nGridW, h = m_nGridH;
    if (m_Points.size() < static_cast<std::size_t>(w * h))
        return;

    // Every force of the step before any point moves.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            __CloakPoint& p = m_Points[static_cast<std::size_t>(i * w + j)];
            __Vector3 f{0, 0, 0};
            if (j > 0)
                f += Spring(p.vPos, m_Points[static_cast<std::size_t>(i * w + j - 1)].vPos);
            if (j < w - 1)
                f += Spring(p.vPos, m_Points[static_cast<std::size_t>(i * w + j + 1)].vPos);
            if (i > 0)
                f += Spring(p.vPos, m_Points[static_cast<std::size_t>((i - 1) * w + j)].vPos);
            if (i < h - 1)
                f += Spring(p.vPos, m_Points[static_cast<std::size_t>((i + 1) * w + j)].vPos);
            // Used directly as a change of velocity, with no division by mass. Points on the
            // border simply have fewer pulls to add up.
            p.vForce = f * kStiffness;
        }

    const std::size_t vertexCount = m_Vertices.size();
    // Starts at the second row, which leaves the top row pinned; without that the whole cloth
    // would fall.
    for (int k = w; k < w * h; ++k) {
        __CloakPoint& p = m_Points[static_cast<std::size_t>(k)];
        p.vVelocity.x += m_vGust.x + m_fWindX + p.vForce.x;
        p.vVelocity.y += m_vGust.y + m_fGravity + p.vForce.y;
        p.vVelocity.z += m_vGust.z + m_fWindZ + p.vForce.z;
        p.vPos += p.vVelocity;
        // A mesh too small for the grid has only the vertices it holds moved.
        const std::size_t v = static_cast<std::size_t>(k + 2 * w);
        // The vertex takes the same displacement as its point, so this must stay ahead of the
        // damping or mesh and grid would drift apart. The first vertex moved is 3w, which is 21.
        if (v < vertexCount)
            m_Vertices[v].v += p.vVelocity;
        p.vVelocity *= kDamping;
    }
    // A gust lasts one step, whereas m_fWindX and m_fWindZ act on every step until changed.
    m_vGust = {0, 0, 0};
}

void CR4Cloak::Render(const __Matrix44& matrix, CR4Texture* layer1, CR4Texture* layer2, CR4Texture* symbol)
{
    RenderDevice* d = EngineDevice;
    ITexture* base = m_pTexBase ? m_pTexBase->Texture() : nullptr;
    // The base texture is required; the layers and the symbol are optional.
    if (!d || !IsBuilt() || !base || m_Indices.size() < 3 || m_Vertices.empty())
        return;
    ITexture* t1 = layer1 ? layer1->Texture() : nullptr;
    ITexture* t2 = layer2 ? layer2->Texture() : nullptr;
    ITexture* ts = symbol ? symbol->Texture() : nullptr;

    d->SetTransform(TransformType::World, chrdraw::ToDevice(matrix));
    // Culling is turned off so that both sides of the cloth show, and the old mode is kept for the
    // end.
    const std::uint32_t cull = d->GetRenderState(RenderState::CullMode);
    if (cull != Cull::None)
        d->SetRenderState(RenderState::CullMode, Cull::None);

    d->SetTexture(0, base);
    d->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    d->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    d->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Texture);
    // Each layer covers what lies beneath by its own alpha: 0.25 gives a quarter layer and three
    // quarters of the result so far. Coordinate set 0 is chosen because the vertices carry just
    // one set.
    const auto layer = [d](std::uint32_t stage, ITexture* tex) {
        d->SetTexture(stage, tex);
        d->SetTextureStageState(stage, TextureStageState::TexCoordIndex, 0);
        d->SetTextureStageState(stage, TextureStageState::ColorOp, TexOp::BlendTextureAlpha);
        d->SetTextureStageState(stage, TextureStageState::ColorArg1, TexArg::Texture);
        d->SetTextureStageState(stage, TextureStageState::ColorArg2, TexArg::Current);
    };
    if (t1) {
        layer(1, t1);
    } else {
        d->SetTexture(1, nullptr);
        d->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
    }
    if (t2) {
        layer(2, t2);
        d->SetTextureStageState(3, TextureStageState::ColorOp, TexOp::Disable);
    } else {
        d->SetTextureStageState(2, TextureStageState::ColorOp, TexOp::Disable);
    }

    const auto vertexCount = static_cast<std::uint32_t>(m_Vertices.size());
    d->SetFVF(FVF_VERTEX_T1);
    d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, vertexCount,
                              static_cast<std::uint32_t>(m_Indices.size() / 3), m_Indices.data(), m_Vertices.data(),
                              sizeof(__VertexT1));

    // The patch is drawn only when all of its corners lie in the mesh.
    const bool patchFits = std::all_of(m_SymbolIndices.begin(), m_SymbolIndices.end(),
                                       [&](std::uint16_t i) { return i < vertexCount; });
    if (ts && m_nSymbolTriangles > 0 && m_SymbolIndices.size() >= std::size_t(3 * m_nSymbolTriangles) && patchFits) {
        // The patch reuses the cloth's own vertices and so lies at the same depth; the bias draws
        // it in front and prevents flicker.
        d->SetRenderStateF(RenderState::DepthBias, -0.001f);
        d->SetTexture(0, ts);
        d->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
        d->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
        d->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
        d->SetTextureStageState(2, TextureStageState::ColorOp, TexOp::Disable);
        const float su = 1.0f / (m_fSymbolRect[2] - m_fSymbolRect[0]);
        const float sv = 1.0f / (m_fSymbolRect[3] - m_fSymbolRect[1]);
        // Stretches the patch's part of the texture coordinates to 0..1. For a rectangle from 1/3
        // to 2/3 the scale is 3, so u = 0.5 becomes 1.5 - 1 = 0.5. The offset sits in the third
        // row because two-component coordinates are extended with a 1 there.
        const Matrix4 texMatrix{{{su, 0, 0, 0},
                                 {0, sv, 0, 0},
                                 {-m_fSymbolRect[0] * su, -m_fSymbolRect[1] * sv, 1, 0},
                                 {0, 0, 0, 1}}};
        d->SetTransform(TransformType::Texture0, texMatrix);
        d->SetTextureStageState(0, TextureStageState::TextureTransformFlags, TexTransformFlags::Count2);

        // Read before the changes below, so that the states can be put back after the patch is
        // drawn.
        const std::uint32_t alphaTest = d->GetRenderState(RenderState::AlphaTestEnable);
        const std::uint32_t alphaRef = d->GetRenderState(RenderState::AlphaRef);
        const std::uint32_t alphaFunc = d->GetRenderState(RenderState::AlphaFunc);
        const std::uint32_t addressU = d->GetSamplerState(0, SamplerState::AddressU);
        const std::uint32_t addressV = d->GetSamplerState(0, SamplerState::AddressV);
        const std::uint32_t alphaOp = d->GetTextureStageState(0, TextureStageState::AlphaOp);
        const std::uint32_t alphaArg = d->GetTextureStageState(0, TextureStageState::AlphaArg1);
        // Cuts out the symbol's shape: texels with alpha below 128 are dropped. Clamping keeps the
        // opposite edge of the symbol from bleeding in at the border.
        d->SetRenderState(RenderState::AlphaTestEnable, 1);
        d->SetRenderState(RenderState::AlphaRef, 128);
        d->SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
        d->SetSamplerState(0, SamplerState::AddressU, TexAddress::Clamp);
        d->SetSamplerState(0, SamplerState::AddressV, TexAddress::Clamp);
        d->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
        d->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);

        d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, vertexCount,
                                  static_cast<std::uint32_t>(m_nSymbolTriangles), m_SymbolIndices.data(),
                                  m_Vertices.data(), sizeof(__VertexT1));

        d->SetRenderState(RenderState::AlphaTestEnable, alphaTest);
        d->SetRenderState(RenderState::AlphaRef, alphaRef);
        d->SetRenderState(RenderState::AlphaFunc, alphaFunc);
        d->SetSamplerState(0, SamplerState::AddressU, addressU);
        d->SetSamplerState(0, SamplerState::AddressV, addressV);
        d->SetTextureStageState(0, TextureStageState::AlphaOp, alphaOp);
        d->SetTextureStageState(0, TextureStageState::AlphaArg1, alphaArg);
        d->SetRenderStateF(RenderState::DepthBias, 0.0f);
        d->SetTextureStageState(0, TextureStageState::TextureTransformFlags, TexTransformFlags::Disable);
        // Stage 0 goes back to the modulate setup used for the base pass.
        d->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
        d->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
        d->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Texture);
    }

    d->SetTexture(1, nullptr);
    d->SetTexture(2, nullptr);
    d->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
    d->SetTextureStageState(2, TextureStageState::ColorOp, TexOp::Disable);
    // Stages 1 and 2 return to their own coordinate sets, since a layer may have pointed them at
    // set 0.
    d->SetTextureStageState(1, TextureStageState::TexCoordIndex, 1);
    d->SetTextureStageState(2, TextureStageState::TexCoordIndex, 2);
    if (cull != Cull::None)
        d->SetRenderState(RenderState::CullMode, cull);
}
