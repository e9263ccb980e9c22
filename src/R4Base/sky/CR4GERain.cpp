/*
 * Fills a box with rain drops, moves them each frame and draws them as blended lines. Create sizes
 * the vertex buffer and scatters the drops; Tick moves those currently visible; Render draws the
 * same leading part of the buffer. The buffer is the only place the drop positions are kept, so
 * Tick reads them back from it. Each drop is a vertex pair, head first, and the tail is worked out
 * from the head.
 */
#include "R4Base/sky/CR4GERain.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "platform/device/RenderDevice.h"

#include <cmath>
#include <cstring>

using namespace wf::gfx;

namespace {
constexpr std::uint32_t kHeadColor = 0x00BFBFBF;
constexpr std::uint32_t kTailColor = 0x80BFBFBF;
constexpr float kMaxParticles = 1 << 20;

} // namespace

CR4GERain::CR4GERain() { Release(); }

CR4GERain::~CR4GERain() = default;

void CR4GERain::Release() { CR4GlobalEffect::Release(); }

void CR4GERain::Create(float density, float width, float height, float length, const __Vector3& velocity,
                       float fadeInSeconds)
{
    if (!Begin(width, height, length, velocity, fadeInSeconds))
        return;
    const float wanted = width * width * height * density;
    // A box 20 wide and 10 high at density 0.05 gives 20 * 20 * 10 * 0.05 = 200 drops, or 400
    // vertices. The cap keeps the conversion to int in range, and a negative or NaN product gives
    // no drops.
    const int drops = wanted > 0.0f ? static_cast<int>(std::fmin(wanted, kMaxParticles)) : 0;
    m_iVertexCount = 2 * drops;
    if (drops == 0)
        return;
    m_pVertexBuffer = EngineDevice->CreateVertexBuffer(static_cast<std::uint32_t>(drops) * 2 * sizeof(__VertexRain));
    auto* v = m_pVertexBuffer ? static_cast<__VertexRain*>(m_pVertexBuffer->Lock(0, 0)) : nullptr;
    if (!v)
        return;
    // The offset from head to tail points along the velocity, so the more opaque tail leads the
    // fall.
    __Vector3 d = velocity;
    Vec3Normalize(&d);
    d *= length;
    for (int i = 0; i < drops; ++i) {
        __VertexRain& head = v[2 * i];
        head.z = RandomIn(width);
        head.y = RandomIn(height);
        head.x = RandomIn(width);
        head.color = kHeadColor;
        v[2 * i + 1] = {head.x + d.x, head.y + d.y, head.z + d.z, kTailColor};
    }
    m_pVertexBuffer->Unlock();
}

void CR4GERain::Tick(float frame)
{
    CR4GlobalEffect::Tick(frame);
    const int n = VisibleDrops();
    if (n < 1)
        return;
    // The lock must keep the old contents, since the heads are moved on from where the last tick
    // left them. Drops past n keep their place until they become visible.
    auto* v = static_cast<__VertexRain*>(m_pVertexBuffer->Lock(0, 0));
    if (!v)
        return;
    const float dt = FrameTime;
    __Vector3 d = m_vVelocity;
    Vec3Normalize(&d);
    d *= m_fLength;
    for (int i = 0; i < n; ++i) {
        __VertexRain& head = v[2 * i];
        head.x += m_vVelocity.x * dt;
        head.y += m_vVelocity.y * dt;
        head.z += m_vVelocity.z * dt;
        // New random x and z keep a returning drop from falling down the same column again.
        if (WrapIntoBox(head.x, head.y, head.z)) {
            head.x = RandomIn(m_fWidth);
            head.z = RandomIn(m_fWidth);
        }
        // Set from the head instead of being moved itself, so rounding cannot change the drop's
        // length over time.
        v[2 * i + 1] = {head.x + d.x, head.y + d.y, head.z + d.z, kTailColor};
    }
    m_pVertexBuffer->Unlock();
}

void CR4GERain::Render(const __Vector3& position)
{
    RenderDevice* dev = EngineDevice;
    const int n = VisibleDrops();
    if (!dev || n < 1)
        return;
    CR4GlobalEffect::Render(position);
    // The order here must match the restoring calls at the end; a state added to one list needs
    // its partner in the other.
    const std::uint32_t saved[5] = {dev->GetRenderState(RenderState::ColorVertex),
                                    dev->GetRenderState(RenderState::Lighting),
                                    dev->GetRenderState(RenderState::AlphaBlendEnable),
                                    dev->GetRenderState(RenderState::SrcBlend),
                                    dev->GetRenderState(RenderState::DestBlend)};
    dev->SetRenderState(RenderState::ColorVertex, 1);
    dev->SetRenderState(RenderState::Lighting, 0);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    Matrix4 world;
    static_assert(sizeof world == sizeof m_Matrix);
    std::memcpy(&world, &m_Matrix, sizeof world);
    dev->SetTransform(TransformType::World, world);
    dev->SetTexture(0, nullptr);
    dev->SetFVF(Fvf);
    dev->SetStreamSource(m_pVertexBuffer.get(), 0, sizeof(__VertexRain));
    dev->DrawPrimitive(PrimitiveType::LineList, 0, static_cast<std::uint32_t>(n));
    dev->SetRenderState(RenderState::ColorVertex, saved[0]);
    dev->SetRenderState(RenderState::Lighting, saved[1]);
    dev->SetRenderState(RenderState::AlphaBlendEnable, saved[2]);
    dev->SetRenderState(RenderState::SrcBlend, saved[3]);
    dev->SetRenderState(RenderState::DestBlend, saved[4]);
}
