/*
 * Draws two scrolling cloud layers on one small dome mesh and cross-fades new textures into the
 * second layer. SetTextures decides which texture stays, which comes in and which waits; Tick
 * scrolls the coordinates and carries that plan forward; Render draws what the layer indices then
 * say. They share m_iIncoming, where -1 means no cross-fade. Both layers use the same eight
 * vertices with a coordinate set each, so colours are written anew before each draw.
 */
#include "R4Base/sky/CR4Cloud.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <cmath>

using namespace wf::gfx;

namespace {
float g_fCloudClock = 0.0f;

constexpr std::uint16_t kIndices[30] = {0, 1, 4, 1, 2, 5, 2, 3, 6, 3, 0, 7, 5, 4, 1,
                                        6, 5, 2, 7, 6, 3, 4, 7, 0, 4, 5, 7, 5, 6, 7};

bool ValidIndex(int i) { return i >= 0 && i < CR4Cloud::Textures; }
} // namespace

void CR4Cloud::ResetClock() { g_fCloudClock = 0.0f; }

CR4Cloud::CR4Cloud()
{
    // The inner square lies about 9.62 high. Texture coordinates run evenly across the dome as
    // seen from above: x from -24 to 24 gives 0 to 4, so x = -8 gives 16 / 48 * 4 = 4/3.
    const float h = 8.0f / std::sqrt(3.0f) + 5.0f;
    static constexpr float kUV[8][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {4.0f / 3, 4.0f / 3}, {8.0f / 3, 4.0f / 3},
                                        {8.0f / 3, 8.0f / 3}, {4.0f / 3, 8.0f / 3}};
    const float pos[8][3] = {{-24, 5, -24}, {24, 5, -24}, {24, 5, 24}, {-24, 5, 24},
                             {-8, h, -8},   {8, h, -8},   {8, h, 8},   {-8, h, 8}};
    for (int i = 0; i < 8; ++i)
        m_Vertices[static_cast<std::size_t>(i)] = {pos[i][0], pos[i][1], pos[i][2], 0xFFFFFFFFu,
                                                   kUV[i][0], kUV[i][1], kUV[i][0], kUV[i][1]};
}

CR4Cloud::~CR4Cloud() { Release(); }

void CR4Cloud::Release()
{
    CR4Base::Release();
    for (CR4Texture*& t : m_Textures) {
        CR4Mng<CR4Texture>::Instance().Delete(&t);
        t = nullptr;
    }
    for (std::string& n : m_Names)
        n.clear();
    m_Color1.Set(0xFFFFFFFFu);
    m_Color2.Set(0xFFFFFFFFu);
    m_Fade.Set(0xFFFFFFFFu);
    m_iLayer1 = 0;
    m_iLayer2 = 1;
    m_iIncoming = -1;
    m_fFadeLeft = 0.0f;
    m_iQueued = -1;
    m_fQueuedSeconds = 0.0f;
}

void CR4Cloud::SetTextureNames(const std::array<std::string, Textures>& names) { m_Names = names; }

// Only the alpha differs between start and target: it is the share left to the outgoing layer 2
// texture. Zero or negative time puts the fade at its end at once.
void CR4Cloud::StartFade(float seconds)
{
    m_Fade.Set(0xFFFFFFFFu);
    if (seconds > 0.0f)
        m_Fade.ChangeColor(0x00FFFFFFu, seconds);
    else
        m_Fade.Set(0x00FFFFFFu);
}

void CR4Cloud::SetTextures(int a, int b, float seconds)
{
    if (!ValidIndex(a) || !ValidIndex(b))
        return;
    // A running cross-fade is dropped before the shown textures are compared, so one that was
    // still coming in counts as not shown.
    m_Fade.Set(0xFFFFFFFFu);
    m_fFadeLeft = 0.0f;
    m_iIncoming = m_iQueued = -1;
    m_fQueuedSeconds = 0.0f;
    auto shown = [this](int t) { return t == m_iLayer1 || t == m_iLayer2; };
    const int count = (shown(a) ? 1 : 0) + (shown(b) ? 1 : 0);
    if (count == 2)
        return;
    if (count == 1) {
        int incoming;
        if (a == m_iLayer1) {
            incoming = b;
        } else if (b == m_iLayer1) {
            incoming = a;
        } else {
            // The shown one is in layer 2: it moves to layer 1.
            const int kept = a == m_iLayer2 ? a : b;
            incoming = kept == a ? b : a;
            // Layer 2 is the one that fades out, so the texture that stays must be in layer 1.
            // With layers 0 and 1, asking for 1 and 3 gives layers 1 and 0, then 3 replaces 0.
            m_iLayer2 = m_iLayer1;
            m_iLayer1 = kept;
        }
        m_iIncoming = incoming;
        if (seconds != 0.0f) {
            StartFade(seconds);
            m_fFadeLeft = seconds;
        } else {
            m_iLayer2 = incoming;
            m_iIncoming = -1;
        }
        return;
    }
    // Neither is shown. With layers 0 and 1, asking for 2 and 3 over 4 seconds fades 2 in over 1
    // for 2 seconds, then 3 over 0 for 2 more, ending with layers 2 and 3.
    if (seconds != 0.0f) {
        m_iIncoming = a;
        m_iQueued = b;
        m_fFadeLeft = m_fQueuedSeconds = seconds / 2.0f;
        StartFade(seconds / 2.0f);
    } else {
        m_iLayer1 = a;
        m_iLayer2 = b;
    }
}

void CR4Cloud::Tick(float frameTime)
{
    // Time is gathered up to 0.05 s and then applied whole, so the scroll speed does not hang on
    // the frame rate: frames of 0.02 s scroll on every third tick, by 0.06 s.
    g_fCloudClock += frameTime;
    if (g_fCloudClock >= 0.05f) {
        const float t = g_fCloudClock;
        for (auto& v : m_Vertices) {
            v.tu1 += 0.005f * t;
            v.tv1 += 0.015f * t;
            v.tu2 += 0.015f * t;
            v.tv2 += 0.025f * t;
        }
        g_fCloudClock = 0.0f;
    }
    // Whole multiples of 10 wrap both sets, which wrapping addressing draws the same.
    if (m_Vertices[0].tu1 > 10.0f)
        for (auto& v : m_Vertices)
            v.tu1 -= 10.0f;
    // The first vertex decides for all eight, so the distances between their coordinates stay the
    // same.
    if (m_Vertices[0].tv1 > 10.0f)
        for (auto& v : m_Vertices)
            v.tv1 -= 10.0f;
    if (m_Vertices[0].tu2 > 10.0f)
        for (auto& v : m_Vertices)
            v.tu2 -= 10.0f;
    if (m_Vertices[0].tv2 > 10.0f)
        for (auto& v : m_Vertices)
            v.tv2 -= 10.0f;

    m_Color1.Tick(frameTime);
    m_Color2.Tick(frameTime);
    if (m_iIncoming == -1)
        return;
    m_Fade.Tick(frameTime);
    m_fFadeLeft -= frameTime;
    if (m_fFadeLeft >= 0.0f)
        return;
    m_fFadeLeft = 0.0f;
    const int arrived = m_iIncoming;
    m_iLayer2 = arrived;
    m_iIncoming = -1;
    m_Fade.Set(0xFFFFFFFFu);
    if (m_iQueued == -1)
        return;
    m_iLayer2 = m_iLayer1;
    m_iLayer1 = arrived;
    m_iIncoming = m_iQueued;
    m_iQueued = -1;
    m_fFadeLeft = m_fQueuedSeconds;
    m_fQueuedSeconds = 0.0f;
    StartFade(m_fFadeLeft);
    // The coordinate sets change places along with the textures; otherwise both would jump to
    // another scroll position at the swap.
    for (auto& v : m_Vertices) {
        std::swap(v.tu1, v.tu2);
        std::swap(v.tv1, v.tv2);
    }
}

CR4Texture* CR4Cloud::TextureOf(int index)
{
    if (!ValidIndex(index))
        return nullptr;
    CR4Texture*& t = m_Textures[static_cast<std::size_t>(index)];
    // Fetched on first use, then kept until Release; an empty name gives no texture.
    if (!t && !m_Names[static_cast<std::size_t>(index)].empty())
        t = CR4Mng<CR4Texture>::Instance().Get(m_Names[static_cast<std::size_t>(index)]);
    return t;
}

void CR4Cloud::DrawLayer(std::uint32_t color, int texture)
{
    RenderDevice& dev = *EngineDevice;
    // The outer corners get alpha 0, so the layer thins out towards the edge of the dome.
    for (int i = 0; i < 4; ++i)
        m_Vertices[static_cast<std::size_t>(i)].color = color & 0x00FFFFFFu;
    for (int i = 4; i < 8; ++i)
        m_Vertices[static_cast<std::size_t>(i)].color = color;
    CR4Texture* t = TextureOf(texture);
    dev.SetTexture(0, t ? t->Texture() : nullptr);
    dev.DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 8, 10, kIndices, m_Vertices.data(),
                               sizeof(__VertexSkyCloud));
}

void CR4Cloud::Render()
{
    RenderDevice* dev = EngineDevice;
    if (!dev)
        return;
    dev->SetTransform(TransformType::World, Matrix4::Identity());
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::Modulate);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg2, TexArg::Diffuse);
    dev->SetFVF(skyfvf::Cloud);

    DrawLayer(m_Color1.Current(), m_iLayer1);
    dev->SetTextureStageState(0, TextureStageState::TexCoordIndex, 1);
    std::uint32_t c2 = m_Color2.Current();
    if (m_iIncoming == -1) {
        DrawLayer(c2, m_iLayer2);
    } else {
        // Alpha is the top byte, so it decides this comparison and the lower alpha wins. With an
        // opaque layer colour and the fade at alpha 64, the old texture gets 64 and the incoming
        // one 255 - 64 = 191.
        if (m_Fade.Current() < c2)
            c2 = (c2 & 0x00FFFFFFu) | (m_Fade.Current() & 0xFF000000u);
        DrawLayer(c2, m_iLayer2);
        DrawLayer((c2 & 0x00FFFFFFu) | ((255u - (c2 >> 24)) << 24), m_iIncoming);
    }
    dev->SetTextureStageState(0, TextureStageState::TexCoordIndex, 0);
}
