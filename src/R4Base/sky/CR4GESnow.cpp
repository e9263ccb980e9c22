/*
 * Fills a box with textured snowflakes that sink with the velocity while circling slowly, one
 * triangle per flake. Unlike the rain, the flakes live in m_Flakes and the vertex buffer only
 * receives the result. Create scatters the flakes and writes the texture coordinates once; Tick
 * moves the visible flakes and writes their corner positions; Render draws that same leading part.
 * A Tick must therefore come before the first Render for flakes to show.
 */
#include "R4Base/sky/CR4GESnow.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <cmath>
#include <cstring>

using namespace wf::gfx;

namespace {
constexpr float kMaxParticles = 1 << 20;
constexpr float kTwoPi = 2.0f * R4_PI;

// Steps of 1/10000; the result stays below 1.
float Unit() { return float(R4Rand() % 10000) / 10000.0f; }

// The three corner offsets of a flake turned by angle a about the vertical.
void Shape(__SnowFlake& f, float a, float up, float down, float size)
{
    // Left and right lie half a size from the centre in opposite directions, so the lower edge is
    // one size long at whatever angle.
    const float c = std::cos(a) * size / 2, s = std::sin(a) * size / 2;
    f.top = {0.0f, up, 0.0f};
    f.left = {c, -down, s};
    f.right = {-c, -down, -s};
}
} // namespace

CR4GESnow::CR4GESnow() { Release(); }

CR4GESnow::~CR4GESnow() { CR4Mng<CR4Texture>::Instance().Delete(&m_pTexture); }

void CR4GESnow::Release()
{
    CR4Mng<CR4Texture>::Instance().Delete(&m_pTexture);
    m_pTexture = nullptr;
    m_Flakes.clear();
    // clear alone would keep the memory; Create leaves this out, so a new set of flakes can reuse
    // it.
    m_Flakes.shrink_to_fit();
    CR4GlobalEffect::Release();
}

void CR4GESnow::Create(float density, float width, float height, float size, const __Vector3& velocity,
                       float fadeInSeconds)
{
    CR4Mng<CR4Texture>::Instance().Delete(&m_pTexture);
    m_Flakes.clear();
    if (!Begin(width, height, size, velocity, fadeInSeconds))
        return;
    const float wanted = density * (width * width * height);
    // Capped before the conversion so that the count fits an int; a negative or NaN product gives
    // no flakes.
    const int flakes = wanted > 0.0f ? static_cast<int>(std::fmin(wanted, kMaxParticles)) : 0;
    m_Flakes.resize(static_cast<std::size_t>(flakes));
    m_iVertexCount = 3 * flakes;
    if (flakes > 0) {
        m_pVertexBuffer =
            EngineDevice->CreateVertexBuffer(static_cast<std::uint32_t>(flakes) * 3 * sizeof(__VertexSnow));
        auto* v = m_pVertexBuffer ? static_cast<__VertexSnow*>(m_pVertexBuffer->Lock(0, 0)) : nullptr;
        if (!v)
            return;
        for (int i = 0; i < flakes; ++i) {
            __SnowFlake& f = m_Flakes[static_cast<std::size_t>(i)];
            f.z = RandomIn(width);
            f.y = RandomIn(height);
            f.x = RandomIn(width);
            f.phase = Unit() * kTwoPi;
            // Half a turn is enough range for the angle, since a further half turn only swaps the
            // left and right corners. This first shape is as high as it is wide.
            Shape(f, Unit() * R4_PI, size / 2, size / 2, size);
            // The positions stay zero until Tick fills them in. The texture coordinates put the
            // top corner at the middle of the upper edge and the other two at the lower corners;
            // Tick leaves them alone.
            v[3 * i] = {0, 0, 0, 0.5f, 0.0f};
            v[3 * i + 1] = {0, 0, 0, 1.0f, 1.0f};
            v[3 * i + 2] = {0, 0, 0, 0.0f, 1.0f};
        }
        m_pVertexBuffer->Unlock();
    }
    m_pTexture = CR4Mng<CR4Texture>::Instance().Get("Misc\\Snow.DXT");
}

void CR4GESnow::Tick(float frame)
{
    CR4GlobalEffect::Tick(frame);
    const int n = VisibleFlakes();
    // The second test keeps the index into m_Flakes in range.
    if (n < 1 || static_cast<std::size_t>(n) > m_Flakes.size())
        return;
    auto* v = static_cast<__VertexSnow*>(m_pVertexBuffer->Lock(0, 0));
    if (!v)
        return;
    const float dt = FrameTime;
    const float size = m_fLength;
    static const float kThird = std::sqrt(3.0f) / 3.0f, kSixth = std::sqrt(3.0f) / 6.0f;
    for (int i = 0; i < n; ++i) {
        __SnowFlake& f = m_Flakes[static_cast<std::size_t>(i)];
        f.x += m_vVelocity.x * dt;
        f.y += m_vVelocity.y * dt;
        f.z += m_vVelocity.z * dt;
        if (WrapIntoBox(f.x, f.y, f.z)) {
            f.x = RandomIn(m_fWidth);
            f.z = RandomIn(m_fWidth);
            f.phase = Unit() * kTwoPi;
            // A returning flake becomes an equilateral triangle around its centre: with size 1 it
            // reaches 0.577 up and 0.289 down, together 0.866, the height for a side of 1.
            Shape(f, Unit() * R4_PI, kThird * size, kSixth * size, size);
        }
        // A full circle takes 2 / 0.1 = 20 seconds. Its radius is 1 unit and it is added only to
        // the drawn centre, so the box test works on the plain falling position and a flake can
        // show up to 1 unit outside the box.
        f.phase += dt * R4_PI * 0.1f;
        const __Vector3 centre{f.x + std::cos(f.phase), f.y, f.z + std::sin(f.phase)};
        const __Vector3 corners[3] = {centre + f.top, centre + f.left, centre + f.right};
        for (int k = 0; k < 3; ++k) {
            v[3 * i + k].x = corners[k].x;
            v[3 * i + k].y = corners[k].y;
            v[3 * i + k].z = corners[k].z;
        }
    }
    m_pVertexBuffer->Unlock();
}

void CR4GESnow::Render(const __Vector3& position)
{
    RenderDevice* dev = EngineDevice;
    const int n = VisibleFlakes();
    if (!dev || n < 1)
        return;
    CR4GlobalEffect::Render(position);
    const std::uint32_t saved[7] = {dev->GetRenderState(RenderState::AlphaBlendEnable),
                                    dev->GetRenderState(RenderState::SrcBlend),
                                    dev->GetRenderState(RenderState::DestBlend),
                                    dev->GetRenderState(RenderState::CullMode),
                                    dev->GetRenderState(RenderState::Lighting),
                                    dev->GetSamplerState(0, SamplerState::AddressU),
                                    dev->GetSamplerState(0, SamplerState::AddressV)};
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // The flakes stand at random angles, so about half would vanish if back faces were culled.
    dev->SetRenderState(RenderState::CullMode, Cull::None);
    dev->SetRenderState(RenderState::Lighting, 0);
    Matrix4 world;
    std::memcpy(&world, &m_Matrix, sizeof world);
    dev->SetTransform(TransformType::World, world);
    dev->SetSamplerState(0, SamplerState::BorderColor, 0xFFFF0000u);
    dev->SetSamplerState(0, SamplerState::AddressU, TexAddress::Border);
    dev->SetSamplerState(0, SamplerState::AddressV, TexAddress::Border);
    dev->SetTexture(0, m_pTexture ? m_pTexture->Texture() : nullptr);
    dev->SetFVF(Fvf);
    dev->SetStreamSource(m_pVertexBuffer.get(), 0, sizeof(__VertexSnow));
    // The count is in triangles: n flakes use the first 3 * n vertices, the ones Tick writes.
    dev->DrawPrimitive(PrimitiveType::TriangleList, 0, static_cast<std::uint32_t>(n));
    dev->SetRenderState(RenderState::AlphaBlendEnable, saved[0]);
    dev->SetRenderState(RenderState::SrcBlend, saved[1]);
    dev->SetRenderState(RenderState::DestBlend, saved[2]);
    dev->SetRenderState(RenderState::CullMode, saved[3]);
    dev->SetRenderState(RenderState::Lighting, saved[4]);
    dev->SetSamplerState(0, SamplerState::AddressU, saved[5]);
    dev->SetSamplerState(0, SamplerState::AddressV, saved[6]);
}
