// Drawing a character: the upgrade glow of its items, its opacity (fading corpses, blinking transparent
// users), the model, the ground shadow, and the name, clan bar, clan symbol, rank badge and text lines
// over its head.
#include "R4Base/camera/__CameraData.h"
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/ChrDraw.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/log/Clock.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/texture/CR4Texture.h"
#include "client/app/ClientOptions.h"
#include "client/base/ItemUpgrade.h"
#include "client/players/CPlayerBase.h"
#include "client/players/ClanSymbols.h"
#include "platform/device/StateSaver.h"

#include <fmt/format.h>

#include <array>
#include <iterator>
#include <vector>

using namespace wf::gfx;

namespace {

constexpr std::uint32_t kGlowColour = 0xFFFFE6B4;
constexpr float kTextDistance = 48.0f;
constexpr float kCorpseFadeStart = 80.0f;
constexpr float kCorpseGone = 90.0f;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kClanBarColour = 0xFF30E030;
constexpr std::uint32_t kClanBarShade = 0x80000000;
constexpr float kIconSize = 16.0f;
constexpr int kBadgeTiers = 6;

} // namespace

int RankBadgeTier(std::int32_t rank)
{
    if (rank < 1 || rank > 100)
        return 0;
    return rank == 1 ? 1 : rank <= 4 ? 2 : rank <= 9 ? 3 : rank <= 25 ? 4 : rank <= 50 ? 5 : 6;
}

int RankBadgeNumber(std::int32_t firstRank, std::int32_t secondRank)
{
    const int first = RankBadgeTier(firstRank), second = RankBadgeTier(secondRank);
    if (first && (!second || first <= second))
        return 19 + first;
    return second ? 29 + second : 0;
}

namespace {

// The badge textures, six tiers of each ranking, kept for the whole run once loaded.
struct BadgeSlot {
    CR4Texture* texture = nullptr;
    bool tried = false;
    std::uint32_t triedTick = 0;
};
std::array<BadgeSlot, 2 * kBadgeTiers> g_Badges;

} // namespace

CR4Texture* RankBadgeTexture(int number)
{
    if (number < 20 || number > 35 || (number > 25 && number < 30))
        return nullptr;
    BadgeSlot& slot = g_Badges[std::size_t(number >= 30 ? number - 30 + kBadgeTiers : number - 20)];
    // A texture that failed to load is asked for again only after a while, not every frame.
    const std::uint32_t now = GetTickMilliseconds();
    if (!slot.texture && (!slot.tried || now - slot.triedTick >= kBadgeRetryMs)) {
        slot.tried = true;
        slot.triedTick = now;
        slot.texture = CR4Mng<CR4Texture>::Instance().Get(fmt::format("symbol_us\\s_0_{}_0.dxt", number), 0);
    }
    return slot.texture;
}

namespace {

bool HasText(const CDFont* font) { return font && font->GetSize().cx > 0 && font->GetSize().cy > 0; }

} // namespace

void CPlayerBase::Render(float sunAngle)
{
    if (!RenderModel())
        return;
    RenderShadowPass(sunAngle);
    RenderOverheadPass();
}

void RenderCharacters(CPlayerBase* const* farToNear, std::size_t count, float sunAngle)
{
    // The characters drawn this frame, with the material their model left on the device (the shadow is
    // lit with it); kept for the run (main thread only), so a frame allocates nothing once it has grown.
    struct Drawn {
        CPlayerBase* character;
        bool opaque;
        Material material;
    };
    static std::vector<Drawn> drawn;
    drawn.clear();
    for (std::size_t i = 0; i < count; ++i)
        if (farToNear[i] && farToNear[i]->PrepareModel())
            drawn.push_back({farToNear[i], farToNear[i]->DrawsOpaque(), {}});
    RenderDevice* d = EngineDevice;
    const auto draw = [d](Drawn& c, CPlayerBase::ModelPieces pieces, const chrdraw::TextureKind* kind = nullptr) {
        c.character->DrawModel(pieces, kind);
        if (d)
            c.material = d->GetMaterial();
    };
    // The opaque models: posed, then their parts kind of texture by kind of texture, then what hangs on
    // them. Their pieces hide each other by depth, whatever the order.
    static std::vector<chrdraw::TextureKind> kinds;
    kinds.clear();
    for (Drawn& c : drawn)
        if (c.opaque) {
            c.character->DrawModel(CPlayerBase::ModelPieces::Pose);
            c.character->Model().AddPartTextureKinds(kinds);
        }
    for (const chrdraw::TextureKind& kind : kinds)
        for (Drawn& c : drawn)
            if (c.opaque)
                draw(c, CPlayerBase::ModelPieces::Parts, &kind);
    for (Drawn& c : drawn)
        if (c.opaque)
            draw(c, CPlayerBase::ModelPieces::Attachments);
    for (Drawn& c : drawn)
        if (!c.opaque)
            draw(c, CPlayerBase::ModelPieces::All);
    for (const Drawn& c : drawn) {
        if (d)
            d->SetMaterial(c.material);
        c.character->RenderShadowPass(sunAngle);
    }
    for (const Drawn& c : drawn)
        c.character->RenderOverheadPass();
}

bool CPlayerBase::RenderModel()
{
    if (!PrepareModel())
        return false;
    DrawModel(ModelPieces::All);
    return true;
}

bool CPlayerBase::PrepareModel()
{
    const int lod = m_Chr.ChrLOD();
    if (lod > 3)
        return false;

    const float clock = GetTimeSeconds();
    for (int i = 0; i < kParts; ++i)
        if (CR4CPart* part = m_Chr.Part(i)) {
            const __TABLE_ITEM_EXT* ext = m_pItemPartExts[std::size_t(i)];
            part->m_fHighlight = GetUpgradeGlowAlpha(GetItemUpgradeLevel(ext ? ext->dwID : 0), clock);
            part->m_crHighlight = kGlowColour;
        }
    for (int i = 0; i < kPlugs; ++i)
        if (CR4CPlug* plug = m_Chr.Plug(i)) {
            const __TABLE_ITEM_EXT* ext = i <= kLeftHandPlug ? m_pItemPlugExts[std::size_t(i)] : nullptr;
            plug->m_fHighlight = ext ? GetUpgradeGlowAlpha(GetItemUpgradeLevel(ext->dwID), clock) : 0.0f;
            plug->m_crHighlight = kGlowColour;
        }

    float a = 1.0f;
    if (m_fTimeDead > kCorpseFadeStart) {
        a = (kCorpseGone - m_fTimeDead) / (kCorpseGone - kCorpseFadeStart);
    } else if (m_fAlpha != 1.0f) {
        m_fBlinkTime += FrameTime;
        if (m_fBlinkTime < 0.5f)
            a = m_fAlpha;
        else if (m_fBlinkTime < 1.0f)
            a = m_fAlpha * 0.5f;
        else {
            m_fBlinkTime = 0.0f;
            a = m_fAlpha;
        }
    }
    m_fDrawnAlpha = a;
    return true;
}

void CPlayerBase::DrawModel(ModelPieces pieces, const chrdraw::TextureKind* kind)
{
    const float a = m_fDrawnAlpha;
    // A model faded out completely (a corpse at the end of its time) is not drawn, rather than drawn
    // whole without blending; its shadow and the lines over its head stay until the corpse is removed.
    if (RenderDevice* d = EngineDevice; d && a > 0.0f) {
        StateSaver saved(*d, {RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend,
                              RenderState::TextureFactor},
                         {{0, TextureStageState::AlphaOp}, {0, TextureStageState::AlphaArg1}});
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        d->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        d->SetRenderState(RenderState::TextureFactor, std::uint32_t(std::min(a, 1.0f) * 255.0f) << 24);
        d->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
        d->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::TFactor);
        switch (pieces) {
        case ModelPieces::All: m_Chr.Render(); break;
        case ModelPieces::Pose: m_Chr.PoseBody(); break;
        case ModelPieces::Parts: m_Chr.DrawPartsOfKind(kind); break;
        case ModelPieces::Attachments: m_Chr.RenderAttachments(); break;
        }
    }
}

void CPlayerBase::RenderShadowPass(float sunAngle)
{
    if (Options.ShadowUse != 0)
        RenderShadow(sunAngle);
}

void CPlayerBase::RenderOverheadPass()
{
    // The cloak borrows the clan symbol; a symbol that arrived since the last frame goes on it now.
    ApplyClanSymbolToCloak();
    RenderTexts();
}

void CPlayerBase::DrawOutlined(CDFont& font, float x, float y, std::uint32_t colour, std::uint32_t flags)
{
    const CDFont::Pass passes[] = {{x - 1.0f, y - 1.0f, kBlack}, {x + 1.0f, y + 1.0f, kBlack}, {x, y, colour}};
    font.DrawPasses(passes, std::size(passes), flags);
}

void CPlayerBase::RenderTexts()
{
    CDFont* name = m_pNameFont.get();
    if (!m_bShowName || !name)
        return;
    const __CameraData& cam = CurrentCameraData;
    const __Vector3 position = m_Chr.Position();
    if ((position - cam.vEye).Length() >= kTextDistance)
        return;

    const float height = Height();
    __Vector3 anchor = position;
    anchor.y += m_Chr.Max().y * m_Chr.Scale().y + height / 10.0f;
    if (m_eState == PSA_SIT && m_Chr.JointCount() > 0)
        anchor.y += m_Chr.JointMatrices()[0].Position().y - height / 2.0f;
    const ScreenPoint screen = WorldToScreen(anchor, cam.mtxView, cam.mtxProjection, int(cam.vp.Width), int(cam.vp.Height));
    if (screen.x == -1 && screen.y == -1)
        return;
    const float X = float(screen.x), Y = float(screen.y);

    const FontSize size = name->GetSize();
    const float x0 = X - float(size.cx) / 2.0f;
    const float y0 = Y - float(size.cy) - 5.0f;
    DrawOutlined(*name, x0, y0, m_crName, 0);

    if (m_iClanID > 0 && ClanBarOn()) {
        const FilledRect2D bar[] = {{x0, Y - 5.0f, float(size.cx), 1.0f, kClanBarColour},
                                    {x0, Y - 4.0f, float(size.cx), 1.0f, kClanBarShade}};
        DrawFilledRects2D(bar, std::size(bar));
    }

    // The clan symbol and the rank badge left of the name.
    const float iconTop = y0 + (float(size.cy) - kIconSize) / 2.0f;
    bool symbolDrawn = false;
    if (m_iClanID > 0 && m_iClanGrade >= 1 && m_iClanGrade <= 3)
        if (CR4Texture* symbol = GetClanSymbolTexture(m_iClanID, m_iClanSymbolVersion)) {
            DrawTexturedQuad2D(symbol, x0 - 19.0f, iconTop, kIconSize);
            symbolDrawn = true;
        }
    if (const int number = RankBadgeNumber(m_iRank1, m_iRank2))
        if (CR4Texture* badge = RankBadgeTexture(number))
            DrawTexturedQuad2D(badge, x0 - (symbolDrawn ? 37.0f : 19.0f), iconTop, kIconSize);

    // The clan name, the info line and the balloon, each above the one before.
    float y = y0;
    for (CDFont* line : {m_pClanFont.get(), m_pInfoFont.get(), m_pBalloonFont.get()}) {
        if (!HasText(line))
            continue;
        const FontSize s = line->GetSize();
        y -= float(s.cy) + 5.0f;
        std::uint32_t colour = line->FontColor();
        std::uint32_t flags = 0;
        if (line == m_pBalloonFont.get()) {
            flags = 1;
            if (m_fTimeBalloon < 2.0f)
                colour = (std::uint32_t(std::max(m_fTimeBalloon, 0.0f) / 2.0f * 255.0f) << 24) | (colour & 0x00FFFFFF);
        }
        DrawOutlined(*line, X - float(s.cx) / 2.0f, y, colour, flags);
    }
}
