/*
 * Tests whether a sphere of water can be seen, takes water textures from the shared manager,
 * animates the caustics and wraps the device state for drawing. Caustics::Load fills the frames,
 * Tick moves the position among them, and Current gives the texture meant for DrawState. A
 * DrawState saves and sets the state when built, Draw runs once per mesh while it lives, and the
 * destructor restores the saved values. Without an EngineDevice the drawing part does nothing.
 */
#include "R4Base/terrain/WaterCommon.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/File.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

using namespace wf::gfx;

namespace water {

bool Visible(const __Vector3& centre, float radius)
{
    const __CameraData& cam = CurrentCameraData;
    // The cheap distance test comes before the planes: with radius 10 and a far distance of 500, a
    // centre 511 units away is rejected.
    if ((centre - cam.vEye).Length() > radius + cam.fFP)
        return false;
    // Each plane gives a signed distance, positive on the visible side, so one plane with the
    // whole sphere behind it is enough.
    for (const __CameraPlane& p : cam.fFrustum)
        if (p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d <= -radius)
            return false;
    return true;
}

void Require(File& file, std::int64_t bytes, const char* owner)
{
    // A negative size, which a bad count could produce, is refused as well.
    if (bytes < 0 || file.Remaining() < bytes)
        throw std::runtime_error(fmt::format("{}: unexpected end of file", owner));
}

CR4Texture* ReadTexture(File& file, const char* lengthError)
{
    std::int32_t length = 0;
    if (!file.Read(&length, sizeof length))
        throw std::runtime_error(lengthError);
    // The cast turns a negative length into a huge unsigned value, so one comparison refuses both
    // ends and keeps the read inside name.
    if (static_cast<std::uint32_t>(length) > MaxTextureName)
        throw std::runtime_error(lengthError);
    char name[MaxTextureName];
    std::int64_t got = 0;
    if (length > 0 && (!file.Read(name, length, &got) || got != length))
        throw std::runtime_error(lengthError);
    if (length == 0)
        return nullptr;
    // The bytes carry no terminator, so the string is built from the explicit length.
    return CR4Mng<CR4Texture>::Instance().Get("misc\\river\\" + std::string(name, static_cast<std::size_t>(length)));
}

void Caustics::Load()
{
    // Gives back the frames of an earlier Load before their pointers are overwritten.
    Release();
    for (int i = 0; i < 32; ++i)
        m_Textures[i] = CR4Mng<CR4Texture>::Instance().Get(fmt::format("misc\\river\\caust{:02}.dxt", i));
}

void Caustics::Release()
{
    for (CR4Texture*& t : m_Textures)
        CR4Mng<CR4Texture>::Instance().Delete(&t);
    m_Textures.fill(nullptr);
}

void Caustics::Tick(float frameTime)
{
    m_fFrame += frameTime * 15.0f;
    if (m_fFrame >= 32.0f)
        m_fFrame -= 32.0f;
    // One subtraction cannot undo a long step: frame 10 plus 4 s gives 70, then 38, so it restarts
    // at 0. The negated test also catches NaN.
    if (!(m_fFrame >= 0.0f && m_fFrame < 32.0f)) // a huge or broken frame time
        m_fFrame = 0.0f;
}

// The mask keeps the index in 0..31 even for a value SetFrame stored unchecked: 33.5 gives 1.
CR4Texture* Caustics::Current() const { return m_Textures[static_cast<int>(m_fFrame) & 31]; }

namespace {
constexpr RenderState kRender[] = {RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend,
                                   RenderState::CullMode};
constexpr TextureStageState kStage[] = {TextureStageState::ColorOp, TextureStageState::ColorArg1,
                                        TextureStageState::ColorArg2};
} // namespace

DrawState::DrawState(CR4Texture* caustic)
{
    RenderDevice* dev = EngineDevice;
    if (!dev)
        return;
    // 4 render states, 3 states for each of 2 stages and 2 sampler states fill the 12 slots of
    // m_Saved; the destructor must walk them in this same order.
    std::size_t n = 0;
    for (RenderState s : kRender)
        m_Saved[n++] = dev->GetRenderState(s);
    for (std::uint32_t stage = 0; stage < 2; ++stage)
        for (TextureStageState s : kStage)
            m_Saved[n++] = dev->GetTextureStageState(stage, s);
    for (std::uint32_t sampler = 0; sampler < 2; ++sampler)
        m_Saved[n++] = dev->GetSamplerState(sampler, SamplerState::MipFilter);
    m_World = dev->GetTransform(TransformType::World);

    // With an identity world matrix the vertices are taken as world coordinates.
    dev->SetTransform(TransformType::World, Matrix4::Identity());
    dev->SetTexture(0, caustic ? caustic->Texture() : nullptr);
    dev->SetTexture(2, nullptr);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // Water is seen from above and below; pond grids wind away from the sky.
    dev->SetRenderState(RenderState::CullMode, Cull::None);
    // Stage 0 multiplies the caustic by the vertex colour, and stage 1 multiplies that result by
    // the water texture.
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Modulate);
    dev->SetTextureStageState(1, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetTextureStageState(1, TextureStageState::ColorArg2, TexArg::Current);
    dev->SetSamplerState(0, SamplerState::MipFilter, TexFilter::None);
    dev->SetSamplerState(1, SamplerState::MipFilter, TexFilter::None);
    dev->SetFVF(Fvf);
}

DrawState::~DrawState()
{
    RenderDevice* dev = EngineDevice;
    if (!dev)
        return;
    std::size_t n = 0;
    for (RenderState s : kRender)
        dev->SetRenderState(s, m_Saved[n++]);
    for (std::uint32_t stage = 0; stage < 2; ++stage)
        for (TextureStageState s : kStage)
            dev->SetTextureStageState(stage, s, m_Saved[n++]);
    for (std::uint32_t sampler = 0; sampler < 2; ++sampler)
        dev->SetSamplerState(sampler, SamplerState::MipFilter, m_Saved[n++]);
    dev->SetTransform(TransformType::World, m_World);
}

void DrawState::Draw(CR4Texture* texture, const __VertexWater* vertices, int vertexCount,
                     const std::uint16_t* indices, int triangles) const
{
    RenderDevice* dev = EngineDevice;
    if (!dev || triangles <= 0 || vertexCount <= 0)
        return;
    // Only stage 1 changes between meshes; the rest comes from the constructor.
    dev->SetTexture(1, texture ? texture->Texture() : nullptr);
    dev->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, static_cast<std::uint32_t>(vertexCount),
                                static_cast<std::uint32_t>(triangles), indices, vertices, sizeof(__VertexWater));
}

} // namespace water
