#include "R4Base/font/CDFont.h"

#include "platform/base/CodePage.h"
#include "platform/base/Dbcs.h"
#include "platform/font/FontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace wf::gfx;

int CDFont::s_iInstanceCount = 0;

namespace {

constexpr int kDotsPerInch = 96;
// The reference character the texture side is sized by: a Hangul syllable (CP949).
constexpr char kReferenceChar[] = "\xC1\xF8";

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
    m_pVB.reset();
    m_pFont.reset();
    m_pTexture.reset();
    --s_iInstanceCount;
}

bool CDFont::OpenFace(float scale)
{
    const int em = static_cast<int>(static_cast<float>(m_dwFontHeight) * (kDotsPerInch * scale) / 72.0f);
    m_pFont = platform::FontRasterizer::Create(platform::CodePageToUtf8(m_strFontName), em, (m_dwFontFlags & BOLD) != 0,
                                               (m_dwFontFlags & ITALIC) != 0);
    m_fFontScale = scale;
    return m_pFont != nullptr;
}

DeviceResult CDFont::CreateGdiFont()
{
    if (!OpenFace(m_fTextScale))
        return DeviceResult::Fail;
    if (!m_pd3dDevice)
        return DeviceResult::Fail;
    m_pVB = m_pd3dDevice->CreateVertexBuffer(MaxVertices * VertexSize);
    if (!m_pVB)
        return DeviceResult::OutOfVideoMemory;
    m_Vertices.assign(std::size_t(MaxVertices) * VertexSize, 0);
    m_bVBStale = false;
    return DeviceResult::Ok;
}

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

DeviceResult CDFont::SetText(std::string_view text, std::uint32_t flags)
{
    if (!m_pFont)
        return DeviceResult::Fail;
    if (text.empty()) {
        m_iPrimitiveCount = 0;
        m_pTexture.reset();
        return DeviceResult::Ok;
    }
    // The measured copy: line feeds out, two-byte characters kept whole.
    std::string measured;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLength(text, i);
        if (n == 0)
            break;
        if (text[i] != '\n')
            measured.append(text.substr(i, n));
        i += n;
    }
    FontSize extent;
    if (!GetTextExtent(measured, measured.size(), &extent) || extent.cx < 1 || extent.cy < 1)
        return DeviceResult::Fail;

    FontSize ref;
    GetTextExtent(kReferenceChar, 2, &ref);
    const std::int64_t c = ref.cx / 2 + ref.cx % 2, k = ref.cy;
    std::uint32_t side = m_dwTexWidth; // an area too large for every side keeps the previous side
    for (std::uint32_t s : {32u, 64u, 128u, 256u, 512u, 1024u, 2048u}) {
        if ((std::int64_t(s) - 1 - k - c) * std::int64_t(s) >= std::int64_t(extent.cx) * extent.cy) {
            side = s;
            break;
        }
    }
    float scale = 1.0f;
    const std::uint32_t maxSide = m_pd3dDevice ? m_pd3dDevice->GetCaps().maxTextureWidth : 0;
    if (side > 0 && maxSide > 0 && maxSide < side) {
        scale = static_cast<float>(maxSide) / static_cast<float>(side);
        side = maxSide;
    }
    m_fTextScale = scale;
    // A smaller scale renders smaller glyphs into the texture; they are stretched back on screen.
    if (m_fFontScale != m_fTextScale && !OpenFace(m_fTextScale))
        return DeviceResult::Fail;

    if (m_pTexture && m_dwTexWidth != side)
        m_pTexture.reset();
    if (!m_pTexture) {
        if (!m_pd3dDevice)
            return DeviceResult::Fail;
        DeviceResult result = DeviceResult::Fail;
        m_pTexture = side ? m_pd3dDevice->CreateTexture(side, side, (flags & FILTERED) ? 0 : 1, Format::A4R4G4B4, &result)
                          : nullptr;
        if (!m_pTexture)
            return result == DeviceResult::Ok ? DeviceResult::Fail : result;
        m_dwTexWidth = m_dwTexHeight = side;
    }

    // One bitmap for every text of the program (main thread only), so a text that changes allocates nothing.
    static std::vector<std::uint8_t> bitmap;
    bitmap.assign(std::size_t(side) * side, 0);
    const std::int32_t lineHeight = m_pFont->LineHeight();
    BuildTextQuads(lineHeight, text, bitmap.data());

    LockedRect lr;
    if (!m_pTexture->LockRect(0, lr))
        return DeviceResult::Fail;
    for (std::uint32_t y = 0; y < side; ++y) {
        std::uint8_t* row = lr.bits + std::size_t(y) * lr.pitch;
        for (std::uint32_t x = 0; x < side; ++x) {
            const std::uint32_t a = bitmap[std::size_t(y) * side + x] >> 4;
            const std::uint16_t texel = a == 0 ? 0 : static_cast<std::uint16_t>(a * 4096 + 4095);
            row[x * 2] = static_cast<std::uint8_t>(texel);
            row[x * 2 + 1] = static_cast<std::uint8_t>(texel >> 8);
        }
    }
    m_pTexture->UnlockRect(0);
    if (flags & FILTERED)
        m_pTexture->GenerateMipSubLevels();
    return DeviceResult::Ok;
}

void CDFont::BuildTextQuads(std::int32_t h, std::string_view text, std::uint8_t* bitmap)
{
    if (!m_pVB || !m_pFont || text.empty() || m_Vertices.empty())
        return;
    auto* v = reinterpret_cast<FontVertex*>(m_Vertices.data());
    m_dwFontColor = 0xFFFFFFFFu;
    const int side = static_cast<int>(m_dwTexWidth);
    const float s = static_cast<float>(side);
    const float scale = m_fTextScale;
    int x = 0, y = 0, runStart = 0;
    float sx = 0, sy = 0;
    std::uint32_t quads = 0;
    float right = 0, bottom = 0;

    auto closeRun = [&] {
        if (x <= runStart || quads * 6 >= MaxVertices)
            return;
        const float x0 = sx - 0.5f, x1 = sx + float(x - runStart) / scale - 0.5f;
        const float y0 = sy - 0.5f, y1 = sy + float(h) / scale - 0.5f;
        const float u0 = float(runStart) / s, u1 = float(x) / s;
        const float v0 = float(y) / s, v1 = float(y + h) / s;
        FontVertex* q = v + quads * 6;
        q[0] = {x0, y1, 0.9f, 1.0f, 0xFFFFFFFFu, u0, v1};
        q[1] = {x0, y0, 0.9f, 1.0f, 0xFFFFFFFFu, u0, v0};
        q[2] = {x1, y1, 0.9f, 1.0f, 0xFFFFFFFFu, u1, v1};
        q[3] = {x1, y0, 0.9f, 1.0f, 0xFFFFFFFFu, u1, v0};
        q[4] = {x1, y1, 0.9f, 1.0f, 0xFFFFFFFFu, u1, v1};
        q[5] = {x0, y0, 0.9f, 1.0f, 0xFFFFFFFFu, u0, v0};
        ++quads;
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    };

    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLength(text, i);
        if (n == 0)
            break; // a lead byte without its trail is dropped
        if (text[i] == '\n') {
            closeRun();
            sy += float(h) / scale;
            sx = 0;
            runStart = x;
            i += n;
            continue;
        }
        const char32_t cp = CodePoint(text.substr(i, n));
        const int width = m_pFont->Advance(cp);
        if (x + width > side) {
            closeRun();
            sx += float(x - runStart) / scale;
            x = 0;
            y += h;
            runStart = 0;
        }
        m_pFont->Draw(cp, x, y, bitmap, side, side, side);
        x += width;
        i += n;
    }
    closeRun();
    m_iPrimitiveCount = static_cast<std::int32_t>(quads * 2);
    FillVertexBuffer();
    m_PrevLeftTop[0] = m_PrevLeftTop[1] = 0;
    m_Size.cx = static_cast<std::int32_t>(right);
    m_Size.cy = static_cast<std::int32_t>(bottom);
}

DeviceResult CDFont::SetFontColor(std::uint32_t argb)
{
    if (m_iPrimitiveCount <= 0 || !m_pVB)
        return DeviceResult::Fail;
    if (argb == m_dwFontColor)
        return DeviceResult::Ok;
    auto* v = reinterpret_cast<FontVertex*>(m_Vertices.data());
    for (std::int32_t i = 0; i < m_iPrimitiveCount * 3; ++i)
        v[i].color = argb;
    m_dwFontColor = argb;
    FillVertexBuffer();
    return DeviceResult::Ok;
}

void CDFont::FillVertexBuffer()
{
    if (void* v = m_pVB->Lock(0, 0)) {
        std::memcpy(v, m_Vertices.data(), std::size_t(m_iPrimitiveCount) * 3 * VertexSize);
        m_pVB->Unlock();
        m_bVBStale = false;
    }
}

bool CDFont::NeedsPlacing(const float prev[2], std::uint32_t colour, float x, float y, std::uint32_t argb)
{
    return std::fabs(x - prev[0]) > 0.5f || std::fabs(y - prev[1]) > 0.5f || argb != colour;
}

void CDFont::Place(void* vertices, std::int32_t count, float prev[2], std::uint32_t& colour, float x, float y,
                   std::uint32_t argb)
{
    auto* v = static_cast<FontVertex*>(vertices);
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
    if (!m_pVB || !m_pFont)
        return DeviceResult::Fail;
    if (m_iPrimitiveCount <= 0)
        return DeviceResult::Ok;
    if (!m_pd3dDevice)
        return DeviceResult::Fail;

    if (NeedsPlacing(m_PrevLeftTop, m_dwFontColor, x, y, argb)) {
        Place(m_Vertices.data(), m_iPrimitiveCount * 3, m_PrevLeftTop, m_dwFontColor, x, y, argb);
        m_bVBStale = true;
    }
    if (m_bVBStale)
        FillVertexBuffer();
    return Submit(nullptr, static_cast<std::uint32_t>(m_iPrimitiveCount), flags);
}

DeviceResult CDFont::DrawPasses(const Pass* passes, std::size_t count, std::uint32_t flags)
{
    if (!m_pVB || !m_pFont)
        return DeviceResult::Fail;
    if (m_iPrimitiveCount <= 0 || count == 0)
        return DeviceResult::Ok;
    if (!m_pd3dDevice)
        return DeviceResult::Fail;

    // Pass i's vertices are what the vertex buffer would hold at its Draw: the previous pass's, placed anew.
    // The buffer lives for the run (only the main thread draws), so drawing allocates nothing once grown.
    static std::vector<FontVertex> passVertices;
    const auto n = static_cast<std::size_t>(m_iPrimitiveCount) * 3;
    passVertices.resize(n * count);
    std::memcpy(passVertices.data(), m_Vertices.data(), n * sizeof(FontVertex));
    float prev[2] = {m_PrevLeftTop[0], m_PrevLeftTop[1]};
    std::uint32_t colour = m_dwFontColor;
    bool placed = false;
    for (std::size_t p = 0; p < count; ++p) {
        FontVertex* v = passVertices.data() + p * n;
        if (p > 0)
            std::memcpy(v, v - n, n * sizeof(FontVertex));
        const Pass& pass = passes[p];
        if (NeedsPlacing(prev, colour, pass.x, pass.y, pass.argb)) {
            Place(v, m_iPrimitiveCount * 3, prev, colour, pass.x, pass.y, pass.argb);
            placed = true;
        }
    }
    // The font ends as the last pass left it; the vertex buffer follows when a Draw needs it.
    if (placed) {
        std::memcpy(m_Vertices.data(), passVertices.data() + (count - 1) * n, n * sizeof(FontVertex));
        m_PrevLeftTop[0] = prev[0];
        m_PrevLeftTop[1] = prev[1];
        m_dwFontColor = colour;
        m_bVBStale = true;
    }
    return Submit(passVertices.data(), static_cast<std::uint32_t>(m_iPrimitiveCount * count), flags);
}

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

DeviceResult CDFont::Submit(const void* vertices, std::uint32_t triangles, std::uint32_t flags)
{
    RenderDevice& d = *m_pd3dDevice;
    StateSaver saved = SaveTextStates(d);
    SetTextStates(d);
    const std::uint32_t filter = (flags & FILTERED) ? TexFilter::Linear : TexFilter::Point;
    d.SetSamplerState(0, SamplerState::MipFilter, filter);
    d.SetSamplerState(0, SamplerState::MinFilter, filter);

    d.SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
    d.SetTexture(0, m_pTexture.get());
    DeviceResult result;
    if (vertices) {
        result = d.DrawPrimitiveUP(PrimitiveType::TriangleList, triangles, vertices, VertexSize);
    } else {
        d.SetStreamSource(m_pVB.get(), 0, VertexSize);
        result = d.DrawPrimitive(PrimitiveType::TriangleList, 0, triangles);
    }
    saved.Restore();
    return result;
}
