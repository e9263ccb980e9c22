/*
 * Draws windows out of code: filled rectangles, textured quads and text, recording clickable areas
 * and window frames along the way. HitTest, FrameAt and LauncherTakes answer from those records,
 * so they reflect what was drawn, and the drawing functions here only append to them. Textures,
 * fonts and shortened texts are cached under string keys, which lets repeated drawing reuse them
 * while the text stays the same.
 */
#include "client/ui/CUICodeDrawn.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/UIFont.h"
#include "R4Base/ui/UITextures.h"
#include "client/ui/CodeDrawnRects.h"
#include "platform/base/Dbcs.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

using namespace wf::gfx;

// May be unset; DrawLauncherButton tests it before calling.
std::function<int()> CUICodeDrawn::OwnNation;

CUICodeDrawn::CUICodeDrawn() = default;

// Textures came from the shared source through Get and are handed back with Put. Null entries
// stand for failed loads and are skipped.
CUICodeDrawn::~CUICodeDrawn()
{
    m_Fonts.clear();
    if (IUITextureSource* src = UITextureSource())
        for (auto& [name, tex] : m_Textures)
            if (tex)
                src->Put(tex);
    m_Textures.clear();
    m_Fitted.clear();
    m_HitRects.clear();
    m_Frames.clear();
}

void CUICodeDrawn::AddHitRect(int id, int x, int y, int width, int height)
{
    // Stored as edges rather than sizes: x 10 with width 20 gives left 10 and right 30.
    m_HitRects.push_back({{x, y, x + width, y + height}, id});
}

int CUICodeDrawn::HitTest(const UIPoint& point) const
{
    // Searched from the end, so where areas overlap the one added last, drawn on top, wins. -1
    // means no hit, so it cannot serve as an id.
    for (auto it = m_HitRects.rbegin(); it != m_HitRects.rend(); ++it)
        if (it->rect.Contains(point))
            return it->id;
    return -1;
}

bool CUICodeDrawn::FrameAt(const UIPoint& point) const
{
    return std::any_of(m_Frames.begin(), m_Frames.end(), [&](const UIRect& r) { return r.Contains(point); });
}

// Decides whether a launcher may take a click at the point, or whether another window covers it.
bool CUICodeDrawn::LauncherTakes(const UIRect& rect, const UIPoint& point) const
{
    if (!rect.Contains(point))
        return false;
    // Without a parent there are no siblings that could cover it.
    if (!Parent())
        return true;
    for (const CR4UIBase* w : Parent()->Children()) {
        if (!w || w == this || !w->IsVisible())
            continue;
        // A code-drawn sibling is judged only by the frames it recorded; its IsIn is not asked.
        if (const auto* drawn = dynamic_cast<const CUICodeDrawn*>(w)) {
            if (drawn->FrameAt(point))
                return false;
            continue;
        }
        // The HUD's own pieces (bars, chat, hot keys) share the launchers' layer.
        if (w->Style() & (UISTYLE_INDEPENDENT | UISTYLE_NEVER_RAISED))
            continue;
        // A child dialog may reach beyond its owner's area, so it is tested on its own.
        const CR4UIBase* dialog = w->ChildDialog();
        if (w->IsIn(point) || (dialog && dialog->IsVisible() && dialog->IsIn(point)))
            return false;
    }
    return true;
}

bool CUICodeDrawn::IsMouseInRect(int x, int y, int width, int height) const
{
    // The right and bottom edges are outside: x 10 with width 20 covers 10 to 29, so touching
    // areas never share a pixel.
    return m_ptMouse.x >= x && m_ptMouse.x < x + width && m_ptMouse.y >= y && m_ptMouse.y < y + height;
}

void CUICodeDrawn::DrawSprite(std::string_view textureFile, int x, int y, int width, int height, float u0, float v0,
                              float u1, float v1, std::uint32_t color)
{
    if (textureFile.empty())
        return;
    // The search uses the view directly; a string is built only for a name not seen before.
    auto it = m_Textures.find(textureFile);
    if (it == m_Textures.end()) {
        IUITextureSource* src = UITextureSource();
        const std::string name(textureFile);
        it = m_Textures.emplace(name, src ? src->Get(name) : nullptr).first; // failures cached too
    }
    RenderDevice* dev = EngineDevice;
    if (!it->second || !dev)
        return;
    // The field order must match the vertex format set below: position with rhw, colour, then one
    // pair of texture coordinates.
    struct V {
        float x, y, z, rhw;
        std::uint32_t color;
        float u, v;
    };
    // The half-pixel shift lines texels up with pixels for pretransformed vertices: x 10 with
    // width 20 runs from 9.5 to 29.5. Without it the image would be blurred by filtering.
    const float l = float(x) - 0.5f, t = float(y) - 0.5f, r = float(x + width) - 0.5f, b = float(y + height) - 0.5f;
    // The corners go round from the top left, as the fan needs to form its two triangles.
    const V v[4] = {{l, t, 0.000001f, 0.99f, color, u0, v0}, {r, t, 0.000001f, 0.99f, color, u1, v0},
                    {r, b, 0.000001f, 0.99f, color, u1, v1}, {l, b, 0.000001f, 0.99f, color, u0, v1}};
    // These six states are saved and put back after the draw, or the modulate set-up would leak
    // into whatever is drawn next.
    const TextureStageState saved[6] = {TextureStageState::ColorOp, TextureStageState::ColorArg1,
                                        TextureStageState::ColorArg2, TextureStageState::AlphaOp,
                                        TextureStageState::AlphaArg1, TextureStageState::AlphaArg2};
    uint32_t values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = dev->GetTextureStageState(0, saved[i]);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::Modulate);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);
    dev->SetTextureStageState(0, TextureStageState::AlphaArg2, TexArg::Diffuse);
    dev->SetTexture(0, it->second);
    dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
    dev->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, v, sizeof(V));
    // The texture slot is emptied, not restored to what it held before.
    dev->SetTexture(0, nullptr);
    for (int i = 0; i < 6; ++i)
        dev->SetTextureStageState(0, saved[i], values[i]);
}

// Returns the cached font for this key, weight and size, with the text already set; it may be null
// and stays owned by the cache. Texts drawn side by side should have different keys, since sharing
// one sets the text anew at each change.
IUIFont* CUICodeDrawn::GetFont(std::string_view key, std::string_view text, bool bold, int size)
{
    m_FontKey.clear();
    // The key is built in a member string to reuse its memory; "launcher_tip" in bold at size 9
    // becomes "launcher_tip#b9".
    fmt::format_to(std::back_inserter(m_FontKey), "{}#{}{}", key, bold ? 'b' : 'n', size);
    auto it = m_Fonts.find(m_FontKey);
    if (it == m_Fonts.end()) {
        FontEntry entry;
        entry.font = CreateUIFont("Arial", size, bold ? std::uint32_t(IUIFont::FLAG_BOLD) : 0u);
        it = m_Fonts.emplace(m_FontKey, std::move(entry)).first;
        // An empty text is set as one space, so it measures as a space and not as zero. The entry
        // still remembers the empty text for the comparison on the next call.
        if (it->second.font)
            it->second.font->SetText(text.empty() ? std::string_view(" ") : text);
        it->second.text = text;
    } else if (it->second.text != text) {
        if (it->second.font)
            it->second.font->SetText(text.empty() ? std::string_view(" ") : text);
        it->second.text = text;
    }
    return it->second.font.get();
}

std::pair<int, int> CUICodeDrawn::MeasureText(std::string_view key, std::string_view text, bool bold, int size)
{
    // Stays 0 by 0 when no font could be made.
    int w = 0, h = 0;
    if (IUIFont* f = GetFont(key, text, bold, size))
        f->GetSize(w, h);
    return {w, h};
}

std::pair<int, int> CUICodeDrawn::DrawText(std::string_view key, std::string_view text, int x, int y,
                                           std::uint32_t color, bool bold, int size)
{
    IUIFont* f = GetFont(key, text, bold, size);
    int w = 0, h = 0;
    if (f) {
        f->Draw(float(x), float(y), color, 0);
        f->GetSize(w, h);
    }
    return {w, h};
}

std::string CUICodeDrawn::FittedText(const std::string& fitKey) const
{
    // Expects the full key that DrawTextFitted builds, such as "name#100#1#9" for width 100, bold,
    // size 9. An unknown key gives an empty string.
    const auto it = m_Fitted.find(fitKey);
    return it == m_Fitted.end() ? std::string() : it->second.fitted;
}

void CUICodeDrawn::DrawTextFitted(std::string_view key, std::string_view text, int x, int y, int maxWidth,
                                  std::uint32_t color, bool bold, int size)
{
    m_FitKey.clear();
    fmt::format_to(std::back_inserter(m_FitKey), "{}#{}#{}#{}", key, maxWidth, bold ? 1 : 0, size);
    auto cached = m_Fitted.find(m_FitKey);
    // The fit is worked out again only when the source text differs; width, weight and size are
    // already part of the key.
    if (cached == m_Fitted.end() || cached->second.source != text) {
        std::string fitted(text);
        // A width of 0 or less turns shortening off.
        if (maxWidth > 0) {
            // One measuring font per weight and size, always asked for with the same text, so
            // measuring never disturbs the text of a drawn font.
            IUIFont* measure = GetFont("#measure", " ", bold, size);
            int w = 0, h = 0;
            if (measure && measure->GetTextExtent(text, w, h) && w > maxWidth) {
                // Drop whole characters from the end until the rest and ".." fit; at least one stays.
                const std::string whole(text);
                std::size_t keep = whole.size();
                for (;;) {
                    // The test of keep stops the unsigned subtraction from wrapping. For "ABCD"
                    // the tries are "ABC..", "AB.." and "A.."; then the length is 0 and "A.." is
                    // kept even if it is too wide.
                    const std::size_t shorter = keep > 0 ? platform::DbcsSafeLength(whole, keep - 1) : 0;
                    if (shorter == 0)
                        break;
                    keep = shorter;
                    if (measure->GetTextExtent(whole.substr(0, keep) + "..", w, h) && w <= maxWidth)
                        break;
                }
                fitted = whole.substr(0, keep) + "..";
            }
        }
        FitEntry& entry = m_Fitted[m_FitKey];
        // The uncut text is stored, because that is what the next call compares with.
        entry.source = text;
        entry.fitted = std::move(fitted);
        // Looked up again because the earlier iterator may have been the end before the entry was
        // inserted.
        cached = m_Fitted.find(m_FitKey);
    }
    if (IUIFont* f = GetFont(key, cached->second.fitted, bold, size))
        f->Draw(float(x), float(y), color, 0);
}

void CUICodeDrawn::DrawButton(int id, int x, int y, int width, int height, std::string_view label,
                              std::uint32_t color, bool bold)
{
    AddHitRect(id, x, y, width, height);
    const bool lighter = m_Style.buttonHover && IsMouseInRect(x, y, width, height);
    const std::uint32_t base = lighter ? LerpColor(color, 0xFFFFFFFF, 0.12f) : color;
    // Painted from back to front: a black plate one pixel larger on each side shows as the border,
    // then come the body and a light line along the top.
    FillRectGradient(x - 1, y - 1, width + 2, height + 2, 0xFF000000, 0xFF000000);
    FillRectGradient(x, y, width, height, LerpColor(base, 0xFFFFFFFF, 0.15f), LerpColor(base, 0xFF000000, 0.35f));
    FillRectGradient(x, y, width, 1, 0x40FFFFFF, 0x40FFFFFF);
    // Buttons with the same id, weight and size share one font entry, so different labels on them
    // would reset its text at every draw.
    const std::string key = "btn" + std::to_string(id);
    const auto [cx, cy] = MeasureText(key, label, bold, 9);
    // Centres the label: width 100 and text 40 give an offset of 30. A text of 120 gives -10 and
    // sticks out on both sides.
    DrawText(key, label, x + (width - cx) / 2, y + (height - cy) / 2, 0xFFEDE4D2, bold, 9);
}

void CUICodeDrawn::DrawTab(int id, int x, int y, int width, int height, bool selected)
{
    AddHitRect(id, x, y, width, height);
    FillRectSolid(x - 1, y - 1, width + 2, height + 2, 0xFF000000);
    FillTabBody(x, y, width, height, selected, IsMouseInRect(x, y, width, height));
}

void CUICodeDrawn::DrawWindowFrame(int x, int y, int w, int h, std::string_view title, std::string_view subtitle,
                                   int closeId, int subtitleX)
{
    // Records the window body without the two-pixel shade around it; LauncherTakes relies on this
    // through FrameAt.
    m_Frames.push_back({x, y, x + w, y + h});
    FillRectGradient(x - 2, y - 2, w + 4, h + 4, 0xC0000000, 0xC0000000);
    DrawRectOutline(x - 1, y - 1, w + 2, h + 2, 0xFF7A5E26);
    FillRectGradient(x, y, w, h, 0xF2241C12, 0xF20C0A07);
    DrawRectOutline(x + 3, y + 3, w - 6, h - 6, 0x40D9B25A);
    FillRectGradient(x, y, w, 30, 0xFF4A3818, 0xFF1E160A);
    FillRectGradient(x, y + 29, w, 1, 0xFFD9B25A, 0xFFD9B25A);
    const auto [tw, th] = DrawText(m_Style.titleKey, title, x + 12, y + 6, 0xFFD9B25A, true, 12);
    (void)th;
    // A negative subtitleX places the subtitle 12 pixels after the title's end: a title 80 wide
    // starts at 12, ends at 92, and the subtitle begins at 104.
    if (!subtitle.empty())
        DrawText(m_Style.subtitleKey, subtitle, x + (subtitleX < 0 ? 24 + tw : subtitleX), y + 10, 0xFF9C9584, false, 9);
    // For a window 300 wide the button spans 272 to 292, leaving 8 pixels to the right edge.
    DrawButton(closeId, x + w - 28, y + 5, 20, 20, "X", 0xFF5A2018, true);
}

void CUICodeDrawn::DrawLauncherButton(std::string_view textureFile, const UIRect& rect, bool pressed, bool hovered,
                                      std::string_view tooltip)
{
    // The sheet holds two sets of three cells: nation 1 uses 0 to 2, everything else, an unset
    // OwnNation included, 3 to 5. Within a set, pressed wins over hovered.
    int cell = (OwnNation && OwnNation() == 1) ? 0 : 3;
    cell += pressed ? 1 : (hovered ? 2 : 0);
    // Cells start every 32 pixels of a 256-wide sheet, with 28 used: cell 4 runs from 128/256 =
    // 0.5 to 156/256, about 0.61.
    DrawSprite(textureFile, rect.left, rect.top, rect.Width(), rect.Height(), float(cell * 32) / 256.0f, 0.0625f,
               float(cell * 32 + 28) / 256.0f, 0.9375f, 0xFFFFFFFF);
    AddHitRect(1, rect.left, rect.top, rect.Width(), rect.Height());
    if (hovered && !tooltip.empty()) {
        // Measured first, because the box goes under the text and must fit it with 5 pixels at the
        // sides and 3 above and below.
        const auto [cx, cy] = MeasureText("launcher_tip", tooltip, true, 9);
        FillRectGradient(rect.right + 4, rect.top + 4, cx + 10, cy + 6, 0xE0000000, 0xE0000000);
        DrawRectOutline(rect.right + 4, rect.top + 4, cx + 10, cy + 6, 0xFF7A5E26);
        DrawText("launcher_tip", tooltip, rect.right + 9, rect.top + 7, 0xFFD9B25A, true, 9);
    }
}
