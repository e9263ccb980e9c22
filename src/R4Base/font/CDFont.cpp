/*
 * Lays double-byte text out as textured quads over glyphs held in an atlas and draws them at
 * screen positions. CreateGdiFont must open the face before SetText can measure. SetText picks a
 * texture side, which decides where runs break and whether glyphs shrink, and BuildTextQuads fills
 * the vertices and the list of atlas pages. Draw and DrawPasses move and recolour those stored
 * vertices and hand them to Submit, which uploads, sets states, draws and restores. A device
 * change drops the layout, so SetText must be called again.
 */
#include "R4Base/font/CDFont.h"

#include "platform/base/CodePage.h"
#include "platform/base/Dbcs.h"
#include "platform/font/FontRasterizer.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>
#include <vector>

using namespace wf::gfx;

int CDFont::s_iInstanceCount = 0;

namespace {

constexpr int kDotsPerInch = 96;
// The reference character the texture side is sized by: a Hangul syllable (CP949).
constexpr char kReferenceChar[] = "\xC1\xF8";

// The field order must match the vertex format set in Submit: a screen position with rhw, a colour
// and one texture coordinate pair, 28 bytes in all.
struct FontVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(FontVertex) == CDFont::VertexSize);

// Length in bytes of the character at i: 2 for a lead byte with its trail, 1 for a single byte, 0 for a
// lead byte without a trail (the text ends there).
std::size_t CharLength(std::string_view s, std::size_t i)
{
    if (!platform::IsDbcsLeadByte(static_cast<unsigned char>(s[i])))
        return 1;
    return i + 1 < s.size() ? 2 : 0;
}

char32_t CodePoint(std::string_view ch)
{
    // ASCII skips the conversion. A character that converts to nothing becomes U+FFFD, so it still
    // gets an advance.
    if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80)
        return static_cast<unsigned char>(ch[0]);
    const std::u32string cps = platform::DecodeUtf8(platform::CodePageToUtf8(ch));
    return cps.empty() ? U'\uFFFD' : cps[0];
}

} // namespace

CDFont::CDFont(const std::string& faceName, std::int32_t height, std::uint32_t flags)
    : m_strFontName(faceName), m_dwFontHeight(height), m_dwFontFlags(flags)
{
    ++s_iInstanceCount;
}

CDFont::~CDFont()
{
    m_pGlyphs = nullptr;
    m_pAtlas.reset();
    m_pFont.reset();
    --s_iInstanceCount;
}

void CDFont::SetDevice(RenderDevice* device)
{
    // The face stays open, since it is made without a device; TakeGlyphs fetches the atlas and
    // glyph set again.
    if (device != m_pd3dDevice) {
        m_pGlyphs = nullptr;
        m_pAtlas.reset();
        m_iPrimitiveCount = 0; // the glyphs laid out lie on the other device's atlas
    }
    m_pd3dDevice = device;
}

bool CDFont::OpenFace(float scale)
{
    // Points become pixels at 96 dots per inch, rounded down: height 12 gives 12 * 96 / 72 = 16 at
    // scale 1, and 8 at scale 0.5.
    const int em = static_cast<int>(static_cast<float>(m_dwFontHeight) * (kDotsPerInch * scale) / 72.0f);
    m_pFont = platform::FontRasterizer::Shared(platform::CodePageToUtf8(m_strFontName), em, (m_dwFontFlags & BOLD) != 0,
                                               (m_dwFontFlags & ITALIC) != 0);
    m_fFontScale = scale;
    // The old glyph set belongs to the former face, so TakeGlyphs must look up a new one.
    m_pGlyphs = nullptr;
    return m_pFont != nullptr;
}

// Fetches the atlas and glyph set when they are first needed. The set is a plain pointer into the
// atlas, so wherever the atlas is let go the pointer is cleared first.
bool CDFont::TakeGlyphs()
{
    if (m_pGlyphs)
        return true;
    if (!m_pFont || !m_pd3dDevice)
        return false;
    if (!m_pAtlas)
        m_pAtlas = GlyphAtlas::For(*m_pd3dDevice);
    m_pGlyphs = &m_pAtlas->SetFor(m_pFont);
    return true;
}

DeviceResult CDFont::CreateGdiFont()
{
    if (!OpenFace(m_fTextScale))
        return DeviceResult::Fail;
    if (!TakeGlyphs())
        return DeviceResult::Fail;
    return m_pAtlas->PageCount() > 0 ? DeviceResult::Ok : DeviceResult::OutOfVideoMemory;
}

// The length counts bytes, and one that cuts a two-byte character in half leaves that character
// out. A line feed is measured like other characters here, unlike in SetText, and the height is
// one line whatever the text holds.
bool CDFont::GetTextExtent(std::string_view text, std::size_t length, FontSize* size) const
{
    if (!m_pFont || !size)
        return false;
    text = text.substr(0, std::min(length, text.size()));
    std::int32_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLength(text, i);
        if (n == 0)
            break;
        width += m_pFont->Advance(CodePoint(text.substr(i, n)));
        i += n;
    }
    size->cx = width;
    size->cy = m_pFont->LineHeight();
    return true;
}

ITexture* CDFont::Texture() const
{
    return m_iPrimitiveCount > 0 && m_pAtlas && !m_Pages.empty() ? m_pAtlas->Page(m_Pages.front().page) : nullptr;
}

DeviceResult CDFont::SetText(std::string_view text, std::uint32_t flags)
{
    (void)flags; // glyphs are drawn one to one from the atlas: a text has no mipmaps of its own
    if (!m_pFont)
        return DeviceResult::Fail;
    if (text.empty()) {
        m_iPrimitiveCount = 0;
        m_Vertices.clear();
        m_Pages.clear();
        return DeviceResult::Ok;
    }
    // The measured copy: line feeds out, two-byte characters kept whole.
    std::int32_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLength(text, i);
        if (n == 0)
            break;
        if (text[i] != '\n')
            width += m_pFont->Advance(CodePoint(text.substr(i, n)));
        i += n;
    }
    const FontSize extent{width, m_pFont->LineHeight()};
    // A text of nothing but line feeds has no width and fails, leaving the previous layout in
    // place.
    if (extent.cx < 1 || extent.cy < 1)
        return DeviceResult::Fail;

    FontSize ref;
    GetTextExtent(kReferenceChar, 2, &ref);
    // c is half the reference character's width, rounded up, and k its height. For a 16 by 16
    // character and a text 200 wide and 16 high the area is 3200: side 32 offers 7 * 32 = 224,
    // side 64 offers 39 * 64 = 2496, and side 128 offers 103 * 128 = 13184 and is taken.
    const std::int64_t c = ref.cx / 2 + ref.cx % 2, k = ref.cy;
    std::uint32_t side = m_dwTexWidth; // an area too large for every side keeps the previous side
    for (std::uint32_t s : {32u, 64u, 128u, 256u, 512u, 1024u, 2048u}) {
        if ((std::int64_t(s) - 1 - k - c) * std::int64_t(s) >= std::int64_t(extent.cx) * extent.cy) {
            side = s;
            break;
        }
    }
    if (side == 0 || !m_pd3dDevice)
        return DeviceResult::Fail; // no texture side fits, and none was taken before
    float scale = 1.0f;
    const std::uint32_t maxSide = m_pd3dDevice->GetCaps().maxTextureWidth;
    // A side of 1024 on a device limited to 256 gives scale 0.25 and side 256. The layout later
    // divides by the scale, so the text keeps its size on screen.
    if (maxSide > 0 && maxSide < side) {
        scale = static_cast<float>(maxSide) / static_cast<float>(side);
        side = maxSide;
    }
    m_fTextScale = scale;
    // A smaller scale lays out smaller glyphs; they are stretched back on screen.
    if (m_fFontScale != m_fTextScale && !OpenFace(m_fTextScale))
        return DeviceResult::Fail;
    // Opening the face again or changing the device has cleared the glyph set, so it is fetched
    // before the layout uses it.
    if (!TakeGlyphs() || m_pAtlas->PageCount() == 0)
        return DeviceResult::Fail;
    // The side is stored only once everything has succeeded, as a later oversized text falls back
    // on it.
    m_dwTexWidth = m_dwTexHeight = side;
    BuildTextQuads(m_pFont->LineHeight(), text);
    return DeviceResult::Ok;
}

void CDFont::BuildTextQuads(std::int32_t h, std::string_view text)
{
    m_Vertices.clear();
    m_QuadPages.clear();
    m_RunGlyphs.clear();
    m_dwFontColor = 0xFFFFFFFFu;
    const int side = static_cast<int>(m_dwTexWidth);
    const float page = float(GlyphAtlas::kPageSize);
    const float scale = m_fTextScale;
    // x and runStart count texture columns at the font's scale, while sx and sy are unscaled
    // screen pixels where the current run starts. No texture of this side is filled; the columns
    // only decide the breaks.
    int x = 0, runStart = 0;
    float sx = 0, sy = 0;
    std::uint32_t runs = 0;
    float right = 0, bottom = 0;

    // A run covers the texture's columns runStart to x on one line of height h; each of its glyphs shows
    // the part of its box inside the run.
    auto closeRun = [&] {
        // An empty run is dropped without counting, and once MaxRuns runs are laid out the rest of
        // the text is left out.
        if (x <= runStart || runs >= MaxRuns) {
            m_RunGlyphs.clear();
            return;
        }
        for (const RunGlyph& rg : m_RunGlyphs) {
            const GlyphAtlas::Glyph& g = *rg.glyph;
            const int boxLeft = rg.x + g.left;
            // A glyph's box can reach outside its run and is cut there. With the run starting at
            // 40, a glyph at 40 with left -2 and width 12 covers 38 to 50, so columns 40 to 50 are
            // shown and u starts 2 texels into the glyph.
            const int c0 = std::max(boxLeft, runStart), c1 = std::min(boxLeft + g.width, x);
            const int r0 = std::max<int>(g.top, 0), r1 = std::min(g.top + g.height, h);
            if (c1 <= c0 || r1 <= r0)
                continue;
            // Taking off half a pixel lines texels up with pixel centres, as Direct3D 9 needs for
            // screen-space vertices. At scale 0.5, column 10 of a run at 0 lands at 20 - 0.5 =
            // 19.5.
            const float x0 = sx + float(c0 - runStart) / scale - 0.5f, x1 = sx + float(c1 - runStart) / scale - 0.5f;
            const float y0 = sy + float(r0) / scale - 0.5f, y1 = sy + float(r1) / scale - 0.5f;
            const float u0 = float(g.x + c0 - boxLeft) / page, u1 = float(g.x + c1 - boxLeft) / page;
            const float v0 = float(g.y + r0 - g.top) / page, v1 = float(g.y + r1 - g.top) / page;
            // Two triangles of three vertices each, both clockwise on screen, so the engine's
            // default culling keeps them.
            const FontVertex q[6] = {{x0, y1, 0.9f, 1.0f, 0xFFFFFFFFu, u0, v1}, {x0, y0, 0.9f, 1.0f, 0xFFFFFFFFu, u0, v0},
                                     {x1, y1, 0.9f, 1.0f, 0xFFFFFFFFu, u1, v1}, {x1, y0, 0.9f, 1.0f, 0xFFFFFFFFu, u1, v0},
                                     {x1, y1, 0.9f, 1.0f, 0xFFFFFFFFu, u1, v1}, {x0, y0, 0.9f, 1.0f, 0xFFFFFFFFu, u0, v0}};
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(q);
            m_Vertices.insert(m_Vertices.end(), bytes, bytes + sizeof q);
            // One page entry goes with six vertices; the sorting by page below depends on the two
            // lists staying in step.
            m_QuadPages.push_back(g.page);
        }
        m_RunGlyphs.clear();
        ++runs;
        // The size follows the advances rather than the visible boxes, so trailing spaces widen
        // the text.
        right = std::max(right, sx + float(x - runStart) / scale - 0.5f);
        bottom = std::max(bottom, sy + float(h) / scale - 0.5f);
    };

    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLength(text, i);
        if (n == 0)
            break; // a lead byte without its trail is dropped
        if (text[i] == '\n') {
            // The run must be closed before sx and sy move, since its quads are placed from them.
            // x is not set back, so the new line goes on in the same texture row, and an empty
            // line still moves sy down.
            closeRun();
            sy += float(h) / scale;
            sx = 0;
            runStart = x;
            i += n;
            continue;
        }
        // A two-byte character has its lead byte on top: C1 F8 becomes 0xC1F8.
        const auto code = static_cast<std::uint16_t>(
            n == 1 ? static_cast<unsigned char>(text[i])
                   : (static_cast<unsigned char>(text[i]) << 8) | static_cast<unsigned char>(text[i + 1]));
        const GlyphAtlas::Glyph& g = m_pGlyphs->Get(code);
        // Reaching the side breaks the run but not the line on screen. With side 128 and scale 1,
        // a glyph of advance 16 at column 120 would end at 136, so the run closes, sx grows by 120
        // and the glyph starts at column 0. A glyph wider than the side is placed at column 0 all
        // the same.
        if (x + g.advance > side) {
            closeRun();
            sx += float(x - runStart) / scale;
            x = 0;
            runStart = 0;
        }
        // The glyph's address is used until the run closes, so it must stay valid through later
        // calls of Get.
        m_RunGlyphs.push_back({&g, x});
        x += g.advance;
        i += n;
    }
    closeRun();

    // One draw per page the glyphs lie on (nearly always one): the quads of each page together.
    const auto quads = static_cast<std::uint32_t>(m_QuadPages.size());
    m_Pages.clear();
    // Two unequal neighbours mean more than one page; with a single page the vertices are kept as
    // they are.
    if (std::adjacent_find(m_QuadPages.begin(), m_QuadPages.end(), std::not_equal_to<>()) != m_QuadPages.end()) {
        std::vector<std::uint8_t> sorted;
        sorted.reserve(m_Vertices.size());
        std::vector<std::uint16_t> pages(m_QuadPages);
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        for (std::uint16_t p : pages) {
            const auto first = static_cast<std::uint32_t>(sorted.size() / (6 * VertexSize));
            // The quads of a page keep their text order. The first and count stored for the page
            // are in quads, each six vertices long.
            for (std::uint32_t q = 0; q < quads; ++q)
                if (m_QuadPages[q] == p)
                    sorted.insert(sorted.end(), m_Vertices.begin() + q * 6 * VertexSize,
                                  m_Vertices.begin() + (q + 1) * 6 * VertexSize);
            m_Pages.push_back({p, first, static_cast<std::uint32_t>(sorted.size() / (6 * VertexSize)) - first});
        }
        m_Vertices.swap(sorted);
    } else if (quads > 0) {
        m_Pages.push_back({m_QuadPages.front(), 0, quads});
    }
    m_iPrimitiveCount = static_cast<std::int32_t>(quads * 2);
    // The quads are laid out from the origin, and Draw moves them by the difference from this
    // position.
    m_PrevLeftTop[0] = m_PrevLeftTop[1] = 0;
    // The half pixel and the rounding down show here: 100 columns at scale 1 give 99.5 and are
    // stored as 99.
    m_Size.cx = static_cast<std::int32_t>(right);
    m_Size.cy = static_cast<std::int32_t>(bottom);
}

DeviceResult CDFont::SetFontColor(std::uint32_t argb)
{
    if (m_iPrimitiveCount <= 0)
        return DeviceResult::Fail;
    if (argb == m_dwFontColor)
        return DeviceResult::Ok;
    auto* v = reinterpret_cast<FontVertex*>(m_Vertices.data());
    // Each triangle has three vertices of its own, so this reaches the whole layout.
    for (std::int32_t i = 0; i < m_iPrimitiveCount * 3; ++i)
        v[i].color = argb;
    m_dwFontColor = argb;
    return DeviceResult::Ok;
}

bool CDFont::NeedsPlacing(const float prev[2], std::uint32_t colour, float x, float y, std::uint32_t argb)
{
    // The limit of half a pixel must match the one in Place, or a call would touch the vertices
    // without moving them.
    return std::fabs(x - prev[0]) > 0.5f || std::fabs(y - prev[1]) > 0.5f || argb != colour;
}

void CDFont::Place(void* vertices, std::int32_t count, float prev[2], std::uint32_t& colour, float x, float y,
                   std::uint32_t argb)
{
    auto* v = static_cast<FontVertex*>(vertices);
    // Each axis is judged alone. From 10, a move to 10.4 leaves the quads and the remembered
    // position at 10; a following move to 10.8 differs by 0.8 and is made in full.
    const float dx = x - prev[0], dy = y - prev[1];
    const bool moveX = std::fabs(dx) > 0.5f, moveY = std::fabs(dy) > 0.5f;
    for (std::int32_t i = 0; i < count; ++i) {
        if (moveX)
            v[i].x += dx;
        if (moveY)
            v[i].y += dy;
        v[i].color = argb;
    }
    // Only a move that was made is remembered, so small steps add up instead of being lost.
    if (moveX)
        prev[0] = x;
    if (moveY)
        prev[1] = y;
    colour = argb;
}

DeviceResult CDFont::Draw(float x, float y, std::uint32_t argb, std::uint32_t flags)
{
    if (!m_pFont)
        return DeviceResult::Fail;
    // An empty text counts as drawn, even without a device.
    if (m_iPrimitiveCount <= 0)
        return DeviceResult::Ok;
    if (!m_pd3dDevice)
        return DeviceResult::Fail;
    if (NeedsPlacing(m_PrevLeftTop, m_dwFontColor, x, y, argb))
        Place(m_Vertices.data(), m_iPrimitiveCount * 3, m_PrevLeftTop, m_dwFontColor, x, y, argb);
    return Submit(m_Vertices.data(), 1, flags);
}

DeviceResult CDFont::DrawPasses(const Pass* passes, std::size_t count, std::uint32_t flags)
{
    if (!m_pFont)
        return DeviceResult::Fail;
    if (m_iPrimitiveCount <= 0 || count == 0)
        return DeviceResult::Ok;
    if (!m_pd3dDevice)
        return DeviceResult::Fail;

    // Pass i's vertices are what Draw would send: the previous pass's, placed anew. The buffer lives for
    // the run (only the main thread draws), so drawing allocates nothing once grown.
    static std::vector<FontVertex> passVertices;
    const auto n = static_cast<std::size_t>(m_iPrimitiveCount) * 3;
    passVertices.resize(n * count);
    std::memcpy(passVertices.data(), m_Vertices.data(), n * sizeof(FontVertex));
    // These working copies carry the position and colour from one pass to the next; the members
    // are updated only after the loop.
    float prev[2] = {m_PrevLeftTop[0], m_PrevLeftTop[1]};
    std::uint32_t colour = m_dwFontColor;
    for (std::size_t p = 0; p < count; ++p) {
        FontVertex* v = passVertices.data() + p * n;
        // Place moves by a difference from the previous position, so each pass has to start from
        // the vertices of the one before.
        if (p > 0)
            std::memcpy(v, v - n, n * sizeof(FontVertex));
        const Pass& pass = passes[p];
        if (NeedsPlacing(prev, colour, pass.x, pass.y, pass.argb))
            Place(v, m_iPrimitiveCount * 3, prev, colour, pass.x, pass.y, pass.argb);
    }
    // The font ends as the last pass left it.
    std::memcpy(m_Vertices.data(), passVertices.data() + (count - 1) * n, n * sizeof(FontVertex));
    m_PrevLeftTop[0] = prev[0];
    m_PrevLeftTop[1] = prev[1];
    m_dwFontColor = colour;
    return Submit(reinterpret_cast<const std::uint8_t*>(passVertices.data()), count, flags);
}

// The list must hold every render, stage and sampler state that SetTextStates and Submit change,
// or text drawing would leak into what is drawn next. The texture and vertex format are not in it,
// so later drawing sets its own.
StateSaver CDFont::SaveTextStates(RenderDevice& d)
{
    return StateSaver(d,
                      {RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend, RenderState::ZEnable,
                       RenderState::FogEnable},
                      {{0, TextureStageState::ColorOp}, {0, TextureStageState::ColorArg1}, {0, TextureStageState::ColorArg2},
                       {0, TextureStageState::AlphaOp}, {0, TextureStageState::AlphaArg1}, {0, TextureStageState::AlphaArg2}},
                      {{0, SamplerState::MipFilter}, {0, SamplerState::MinFilter}});
}

void CDFont::SetTextStates(RenderDevice& d)
{
    // Texture and vertex colour are multiplied and blended by alpha, so white vertices show the
    // glyph as stored and the argb given to Draw tints it. With depth testing off, the fixed z of
    // 0.9 has no effect on order.
    d.SetRenderState(RenderState::AlphaBlendEnable, 1);
    d.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    d.SetRenderState(RenderState::ZEnable, ZBuffer::Off);
    d.SetRenderState(RenderState::FogEnable, 0);
    d.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    d.SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);
    d.SetTextureStageState(0, TextureStageState::AlphaArg2, TexArg::Diffuse);
}

DeviceResult CDFont::Submit(const std::uint8_t* vertices, std::size_t passes, std::uint32_t flags)
{
    RenderDevice& d = *m_pd3dDevice;
    m_pAtlas->Upload(); // glyphs new since the last draw
    StateSaver saved = SaveTextStates(d);
    SetTextStates(d);
    // Point sampling keeps glyphs crisp at their own size; FILTERED smooths ones that are scaled.
    const std::uint32_t filter = (flags & FILTERED) ? TexFilter::Linear : TexFilter::Point;
    d.SetSamplerState(0, SamplerState::MipFilter, filter);
    d.SetSamplerState(0, SamplerState::MinFilter, filter);
    d.SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
    DeviceResult result = DeviceResult::Ok;
    const std::size_t passBytes = std::size_t(m_iPrimitiveCount) * 3 * VertexSize;
    if (m_Pages.size() == 1) {
        // The passes follow one another: one draw.
        d.SetTexture(0, m_pAtlas->Page(m_Pages[0].page));
        result = d.DrawPrimitiveUP(PrimitiveType::TriangleList, std::uint32_t(m_iPrimitiveCount * passes), vertices,
                                   VertexSize);
    } else {
        // Passes are the outer loop so that a later pass lies over all of an earlier one. Going
        // page by page across passes could put one page's shadow over another page's text.
        for (std::size_t p = 0; p < passes; ++p)
            for (const PageRun& run : m_Pages) {
                d.SetTexture(0, m_pAtlas->Page(run.page));
                const DeviceResult r = d.DrawPrimitiveUP(PrimitiveType::TriangleList, run.quads * 2,
                                                         vertices + p * passBytes + std::size_t(run.first) * 6 * VertexSize,
                                                         VertexSize);
                // A failed draw doesn't stop the rest; the last failure is returned, and the
                // states are restored either way.
                if (r != DeviceResult::Ok)
                    result = r;
            }
    }
    saved.Restore();
    return result;
}
