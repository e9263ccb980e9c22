/*
 * Carries what the effect parts share: reading and writing the header, the references to the frame
 * textures, the clock with its states, and two ways of drawing. Load or Duplicate fills the header
 * values, Start sets the part running, and Tick advances the age from which AnimationFrame and
 * FadeColour work out the frame and the colour. A derived part then draws at once through
 * DrawFansDirect or hands its vertices to the alpha queue through QueueAlpha. The texture pointers
 * are references taken from the manager, given back on reload, on duplication and at destruction.
 */
#include "R4Base/fx/CR4FXPartBase.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/FXAlphaQueue.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/fx/FXMath.h"
#include "R4Base/mesh/RenderVertex.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kClass = "CR4FXPartBase";

template <typename T>
T Read(File& file)
{
    return fxio::Read<T>(file, kClass);
}
} // namespace
using fxio::Write;

CR4FXPartBase::CR4FXPartBase() = default;

CR4FXPartBase::~CR4FXPartBase() { GiveTexturesBack(); }

void CR4FXPartBase::GiveTexturesBack()
{
    for (CR4Texture*& t : m_RefTex)
        CR4Mng<CR4Texture>::Instance().Delete(&t);
    m_RefTex.clear();
}

void CR4FXPartBase::TakeTextures()
{
    // The old frames go back first, or a second Load would overwrite their pointers and lose the
    // references.
    GiveTexturesBack();
    if (m_iNumTex <= 0)
        return;
    m_RefTex.resize(static_cast<std::size_t>(m_iNumTex), nullptr);
    // With the base name "smoke" and a count of 3 the frames are smoke0000.dxt, smoke0001.dxt and
    // smoke0002.dxt. The slot is the frame number, so a missing frame keeps its place as null.
    for (int i = 0; i < m_iNumTex; ++i)
        m_RefTex[i] = CR4Mng<CR4Texture>::Instance().Get(fmt::format("{}{:04}.dxt", m_szTexName, i));
}

CR4Texture* CR4FXPartBase::Texture(int frame) const
{
    // An animation without loop runs past its last frame, so an index out of range is an ordinary
    // case here.
    if (frame < 0 || frame >= static_cast<int>(m_RefTex.size()))
        return nullptr;
    return m_RefTex[static_cast<std::size_t>(frame)];
}

void CR4FXPartBase::ApplyRenderFlags(std::uint32_t flags)
{
    // Bits 6, 8 and 10 switch lighting, depth write and depth test off when set; bit 0 switches
    // alpha on and bit 2 picks cull mode 1 instead of 3. The word 199 (bits 0, 1, 2, 6 and 7)
    // gives alpha 1, cull 1, light 0 and both depth switches 1.
    m_dwRenderFlag = flags;
    m_bAlpha = (flags & 0x1) ? 1 : 0;
    m_dwCullMode = (flags & 0x4) ? 1 : 3;
    m_dwLight = (flags & 0x40) ? 0 : 1;
    m_dwZWrite = (flags & 0x100) ? 0 : 1;
    m_dwZEnable = (flags & 0x400) ? 0 : 1;
}

std::uint32_t CR4FXPartBase::BuildRenderFlags() const
{
    // Starts with all the bits set and clears those the switches speak against; bits 1 and 7 have
    // no switch and stay set. The members' default values clear bits 10 and 8: 1479 - 1024 - 256 =
    // 199.
    std::uint32_t flags = 1479; // bits 0, 1, 2, 6, 7, 8 and 10
    if (m_dwZEnable == 1)
        flags &= ~0x400u;
    if (m_dwZWrite == 1)
        flags &= ~0x100u;
    if (m_dwCullMode != 1)
        flags &= ~0x4u;
    if (m_dwLight == 1)
        flags &= ~0x40u;
    if (m_bAlpha == 0)
        flags &= ~0x1u;
    return flags;
}

bool CR4FXPartBase::Load(File& file)
{
    // The first byte is the version of the derived part's own data, tested by its Load after this
    // one returns; the second steers the branches below.
    m_iVersion = Read<std::uint8_t>(file);
    m_iBaseVersion = Read<std::uint8_t>(file);
    m_fLife = fxio::ReadLife(file, kClass, MaxLife);
    if (m_iBaseVersion >= 3)
        fxio::Skip(file, 8, kClass);
    // The header repeats the part type; the part keeps the type of its own kind, so that a damaged byte
    // can never make a copy treat one kind as another.
    Read<std::uint8_t>(file);
    m_vVelocity = Read<__Vector3>(file);
    m_vAcceleration = Read<__Vector3>(file);
    m_vRotVelocity = Read<__Vector3>(file);
    m_bOnGround = Read<std::uint8_t>(file) != 0;
    m_vPos = Read<__Vector3>(file);
    const std::int32_t numTex = Read<std::int32_t>(file);
    // Checked before any texture is requested: 10000 frames still fit the names 0000 to 9999. A
    // negative count is taken as 0.
    if (numTex > MaxTextures)
        loadcheck::Refuse(file, kClass, fmt::format("texture count {} beyond the frame names", numTex));
    m_iNumTex = std::max(numTex, 0);
    m_fTexFPS = Read<float>(file);
    fxio::ReadFixedName(file, m_szTexName, NameLength, kClass);
    // Both layouts fill 20 bytes, but the older one starts with an alpha integer and has no flag
    // word, so the depth, light and cull switches keep the values they had.
    if (m_iBaseVersion >= 2) {
        m_dwSrcBlend = Read<std::uint32_t>(file);
        m_dwDestBlend = Read<std::uint32_t>(file);
        m_fFadeOut = Read<float>(file);
        m_fFadeIn = Read<float>(file);
        ApplyRenderFlags(Read<std::uint32_t>(file));
    } else {
        m_bAlpha = Read<std::int32_t>(file);
        m_dwSrcBlend = Read<std::uint32_t>(file);
        m_dwDestBlend = Read<std::uint32_t>(file);
        m_fFadeOut = Read<float>(file);
        m_fFadeIn = Read<float>(file);
    }
    if (m_iBaseVersion >= 4)
        fxio::Skip(file, NameLength, kClass);
    // Needs both the count and the base name, so it comes after the whole header is read.
    TakeTextures();
    return true;
}

bool CR4FXPartBase::Save(File& file)
{
    // The newest layout is written whatever version was loaded, so the stamp comes before the
    // bytes. The flag word is rebuilt from the switches because an old header supplies none.
    m_iBaseVersion = HeaderVersion;
    m_dwRenderFlag = BuildRenderFlags();
    Write(file, static_cast<std::uint8_t>(m_iVersion));
    Write(file, static_cast<std::uint8_t>(m_iBaseVersion));
    Write(file, m_fLife);
    // Fills the 8 bytes Load skips from header version 3 on; without them each later field would
    // be read from the wrong place.
    fxio::WriteZeros(file, 8);
    Write(file, static_cast<std::uint8_t>(m_iType));
    Write(file, m_vVelocity);
    Write(file, m_vAcceleration);
    Write(file, m_vRotVelocity);
    Write(file, static_cast<std::uint8_t>(m_bOnGround ? 1 : 0));
    Write(file, m_vPos);
    Write(file, m_iNumTex);
    Write(file, m_fTexFPS);
    file.Write(m_szTexName, NameLength);
    Write(file, m_dwSrcBlend);
    Write(file, m_dwDestBlend);
    Write(file, m_fFadeOut);
    Write(file, m_fFadeIn);
    Write(file, m_dwRenderFlag);
    fxio::WriteZeros(file, NameLength);
    return true;
}

float CR4FXPartBase::GetGroundHeight(float, float) const { return 0.01f; }

void CR4FXPartBase::Init()
{
    m_vCurrVelocity = m_vVelocity;
    m_vCurrPos = m_vPos;
    m_fCurrLife = 0.0f;
}

void CR4FXPartBase::Start() { m_dwState = FX_PART_STATE_RUNNING; }

void CR4FXPartBase::Stop()
{
    // Moving the age lets an early stop run the whole fade-out: with fade-in 0.5 and life 2, a
    // stop at age 1 jumps to 2.5.
    m_dwState = FX_PART_STATE_STOPPING;
    m_fCurrLife = m_fFadeIn + m_fLife;
}

bool CR4FXPartBase::Tick()
{
    if (m_dwState == FX_PART_STATE_IDLE || m_dwState == FX_PART_STATE_WAITING)
        return false;
    m_fCurrLife += FrameTime;
    // A life of 0 fails the first test, so such a part goes on until Stop is called from outside.
    // Stop also drops any overshoot: an age of 2.53 returns to 2.5 before the fade-out.
    if (m_fLife > 0.0f && m_dwState == FX_PART_STATE_RUNNING && m_fCurrLife >= m_fFadeIn + m_fLife)
        Stop();
    // Tested in the same step as the stop above, so a part whose IsFinished is already true goes
    // idle without another tick. Init is virtual and rewinds the derived part's values too,
    // leaving it ready for the next Start.
    if (m_dwState == FX_PART_STATE_STOPPING && IsFinished()) {
        m_dwState = FX_PART_STATE_IDLE;
        Init();
        return false;
    }
    return true;
}

void CR4FXPartBase::Duplicate(const CR4FXPartBase& source)
{
    // Age, state, owner, current position and current velocity stay this part's own; a caller that
    // wants a fresh run calls Init afterwards.
    m_iVersion = source.m_iVersion;
    m_fLife = source.m_fLife;
    m_iType = source.m_iType;
    m_vVelocity = source.m_vVelocity;
    m_vAcceleration = source.m_vAcceleration;
    m_vRotVelocity = source.m_vRotVelocity;
    m_bOnGround = source.m_bOnGround;
    m_vPos = source.m_vPos;
    m_iNumTex = source.m_iNumTex;
    m_fTexFPS = source.m_fTexFPS;
    std::memcpy(m_szTexName, source.m_szTexName, NameLength);
    m_bAlpha = source.m_bAlpha;
    m_dwZEnable = source.m_dwZEnable;
    m_dwZWrite = source.m_dwZWrite;
    m_dwLight = source.m_dwLight;
    m_dwCullMode = source.m_dwCullMode;
    m_dwSrcBlend = source.m_dwSrcBlend;
    m_dwDestBlend = source.m_dwDestBlend;
    m_fFadeIn = source.m_fFadeIn;
    m_fFadeOut = source.m_fFadeOut;
    // Each frame once more from the manager; a frame the template lacks stays missing.
    GiveTexturesBack();
    m_RefTex.resize(source.m_RefTex.size(), nullptr);
    // The pointers themselves are not copied: both parts give their references back later, so each
    // must hold its own.
    for (std::size_t i = 0; i < source.m_RefTex.size(); ++i)
        if (source.m_RefTex[i])
            m_RefTex[i] = CR4Mng<CR4Texture>::Instance().Get(source.m_RefTex[i]->FileName());
}

CR4FXPartBase::DirectStates CR4FXPartBase::ApplyDirectStates(wf::gfx::RenderDevice& device) const
{
    using wf::gfx::RenderState;
    // The values follow the member order of DirectStates, where depth write comes before depth
    // test; swapping two of them would compile and restore the wrong states.
    const DirectStates saved{device.GetRenderState(RenderState::AlphaBlendEnable),
                             device.GetRenderState(RenderState::ZWriteEnable), device.GetRenderState(RenderState::ZEnable),
                             device.GetRenderState(RenderState::CullMode), device.GetRenderState(RenderState::Lighting)};
    const auto alpha = static_cast<std::uint32_t>(m_bAlpha);
    if (saved.alphaBlend != alpha) {
        device.SetRenderState(RenderState::AlphaBlendEnable, alpha);
        device.SetRenderState(RenderState::SrcBlend, m_dwSrcBlend);
        device.SetRenderState(RenderState::DestBlend, m_dwDestBlend);
    }
    device.SetRenderState(RenderState::ZWriteEnable, m_dwZWrite);
    device.SetRenderState(RenderState::ZEnable, m_dwZEnable);
    device.SetRenderState(RenderState::CullMode, m_dwCullMode);
    device.SetRenderState(RenderState::Lighting, m_dwLight);
    return saved;
}

void CR4FXPartBase::RestoreDirectStates(wf::gfx::RenderDevice& device, const DirectStates& saved)
{
    using wf::gfx::RenderState;
    device.SetRenderState(RenderState::AlphaBlendEnable, saved.alphaBlend);
    device.SetRenderState(RenderState::ZWriteEnable, saved.zWrite);
    device.SetRenderState(RenderState::ZEnable, saved.zTest);
    device.SetRenderState(RenderState::CullMode, saved.cull);
    device.SetRenderState(RenderState::Lighting, saved.lighting);
}

void CR4FXPartBase::SetModulateStage(wf::gfx::RenderDevice& device)
{
    using namespace wf::gfx;
    // Multiplying both channels is what makes FadeColour work: its white leaves the texture's
    // colour as it is, while its alpha scales the texture's alpha.
    device.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    device.SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);
    device.SetTextureStageState(0, TextureStageState::AlphaArg2, TexArg::Diffuse);
}

void CR4FXPartBase::DrawFansDirect(wf::gfx::ITexture* texture, const __VertexXyzColorT1* vertices, int fans,
                                   int verticesPerFan) const
{
    wf::gfx::RenderDevice* device = EngineDevice;
    // Fewer than 3 vertices form no triangle, and with 1 the count verticesPerFan - 2 would turn
    // into a huge unsigned number.
    if (!device || fans <= 0 || verticesPerFan < 3)
        return;
    device->SetFVF(FVF_XYZCOLORT1);
    device->SetTexture(0, texture);
    SetModulateStage(*device);
    const DirectStates saved = ApplyDirectStates(*device);
    // One fan cannot continue into the next, so each has its own call: quads of 4 vertices give 2
    // triangles each, starting at vertices 0, 4, 8 and so on.
    for (int f = 0; f < fans; ++f)
        device->DrawPrimitiveUP(wf::gfx::PrimitiveType::TriangleFan, static_cast<std::uint32_t>(verticesPerFan - 2),
                                vertices + f * verticesPerFan, sizeof(__VertexXyzColorT1));
    RestoreDirectStates(*device, saved);
}

int CR4FXPartBase::AnimationFrame(bool loop) const
{
    // Age 1.5 at 30 frames per second is frame 45. With loop and 8 textures it becomes 45 % 8 = 5;
    // without loop it stays 45, for which Texture gives null. The count test keeps the remainder
    // from dividing by zero.
    int frame = fxmath::Trunc(m_fCurrLife * m_fTexFPS);
    if (loop && m_iNumTex > 0)
        frame %= m_iNumTex;
    return frame;
}

std::uint32_t CR4FXPartBase::FadeColour() const
{
    std::uint32_t alpha = m_fCurrLife <= m_fFadeIn ? fxmath::FadeAlpha(m_fCurrLife, m_fFadeIn) : 255u;
    if (m_dwState == FX_PART_STATE_STOPPING) {
        // With fade-in 0.5, life 2 and fade-out 1 the end is 3.5, so at age 3 FadeAlpha gets 0.5
        // out of 1. From the end on the alpha is 0, and no negative remainder reaches FadeAlpha.
        const float end = m_fFadeIn + m_fLife + m_fFadeOut;
        alpha = m_fCurrLife >= end ? 0u : fxmath::FadeAlpha(end - m_fCurrLife, m_fFadeOut);
    }
    // Alpha sits in the top byte: 128 gives 0x80FFFFFF.
    return (alpha << 24) | 0xFFFFFFu;
}

bool CR4FXPartBase::QueueAlpha(float sortKey, wf::gfx::ITexture* texture, int primitiveType, int primitives,
                               const __VertexXyzColorT1* vertices, int vertexCount) const
{
    // No device state is touched here; the blend factors and flag word travel with the draw. The
    // vertex format and the stride must both describe __VertexXyzColorT1.
    FXAlphaDraw draw;
    draw.sortKey = sortKey;
    draw.srcBlend = m_dwSrcBlend;
    draw.destBlend = m_dwDestBlend;
    draw.renderFlags = m_dwRenderFlag;
    draw.texture = texture;
    draw.fvf = FVF_XYZCOLORT1;
    draw.type = static_cast<wf::gfx::PrimitiveType>(primitiveType);
    draw.primitiveCount = primitives;
    draw.stride = sizeof(__VertexXyzColorT1);
    draw.vertices = vertices;
    draw.vertexCount = static_cast<std::uint32_t>(vertexCount);
    return QueueAlphaDraw(draw);
}
