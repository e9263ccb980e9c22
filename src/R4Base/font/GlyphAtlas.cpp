/*
 * Turns character codes into inked boxes on texture pages that many texts share. A Set asks its
 * rasterizer for a character once, trims the empty border, has the atlas place the box on a shelf
 * of the newest page, and writes the texels into that page's copy in memory. Dirty flags on the
 * page and on the atlas carry the change to Upload, which copies whole pages into their textures.
 * A caller therefore gets its glyphs first, then calls Upload, and only then draws from Page.
 */
#include "R4Base/font/GlyphAtlas.h"

#include "platform/base/CodePage.h"
#include "platform/device/MemoryTexture.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cstring>

using namespace wf::gfx;

namespace {

// Every atlas by its device. An atlas whose device has ended (its pages no longer name it) is not the
// atlas of a new device made at the same address.
std::map<const RenderDevice*, std::weak_ptr<GlyphAtlas>>& Atlases()
{
    // Never freed, so the map can still be used while other statics are destroyed. Its weak
    // pointers keep no atlas alive.
    static auto* atlases = new std::map<const RenderDevice*, std::weak_ptr<GlyphAtlas>>();
    return *atlases;
}

char32_t CodePoint(std::uint16_t code)
{
    if (code < 0x80)
        return code;
    // Lead byte first: 0xB0A1 gives B0 A1 and both are converted, while 0x85 gives 00 85 and only
    // the second byte is.
    const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
    const std::u32string cps = platform::DecodeUtf8(
        platform::CodePageToUtf8(code < 0x100 ? std::string_view(bytes + 1, 1) : std::string_view(bytes, 2)));
    return cps.empty() ? U'\uFFFD' : cps[0];
}

} // namespace

GlyphAtlas::GlyphAtlas(RenderDevice& device) : m_device(device) {}

GlyphAtlas::~GlyphAtlas() = default;

std::shared_ptr<GlyphAtlas> GlyphAtlas::For(RenderDevice& device)
{
    std::weak_ptr<GlyphAtlas>& slot = Atlases()[&device];
    if (std::shared_ptr<GlyphAtlas> atlas = slot.lock()) {
        const auto* first = atlas->m_pages.empty() ? nullptr : static_cast<const MemoryTexture*>(atlas->Page(0));
        if (!first || first->Owner() == &device)
            return atlas;
    }
    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas(device));
    // The first page is made at once, so that a later call can compare its owner with the device.
    // If this fails, Place tries again when it finds no pages.
    atlas->AddPage();
    slot = atlas;
    return atlas;
}

GlyphAtlas::Set& GlyphAtlas::SetFor(const std::shared_ptr<platform::FontRasterizer>& raster)
{
    // Keyed by the rasterizer's address. The Set holds a shared pointer to it, so the address
    // cannot pass to another rasterizer while the entry exists.
    std::unique_ptr<Set>& set = m_sets[raster.get()];
    if (!set)
        set.reset(new Set(*this, raster));
    return *set;
}

ITexture* GlyphAtlas::Page(std::uint16_t page) const
{
    return page < m_pages.size() ? m_pages[page].texture.get() : nullptr;
}

bool GlyphAtlas::AddPage()
{
    PageData p;
    p.texture = m_device.CreateTexture(kPageSize, kPageSize, 1, Format::A4R4G4B4);
    if (!p.texture)
        return false;
    // The page starts clear and dirty, so the next Upload clears its texture as well, glyphs or
    // not.
    p.texels.assign(std::size_t(kPageSize) * kPageSize, 0);
    p.dirty = true;
    m_dirty = true;
    m_pages.push_back(std::move(p));
    return true;
}

bool GlyphAtlas::Place(int width, int height, std::uint16_t& page, std::uint16_t& x, std::uint16_t& y)
{
    // A gutter of one empty texel right of and below each glyph.
    const int w = width + 1, h = height + 1;
    // With its gutter a box may be 511 texels a side at most. A larger one is refused before a
    // page is added for it.
    if (w > int(kPageSize) || h > int(kPageSize))
        return false;
    // The first attempt takes the newest page, the second a page just added, whose empty shelves
    // take any box that passed the size test. Older pages are not searched again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_pages.empty() && !AddPage())
            return false;
        PageData& p = m_pages.back();
        // The first shelf of the glyph's height, or up to a quarter taller, with room left.
        for (PageData::Shelf& s : p.shelves) {
            // For a glyph 15 rows high, h is 16 and shelves of 16 to 21 rows will do. The limit
            // keeps small glyphs from wasting tall shelves.
            if (s.height >= h && s.height <= h + h / 4 + 1 && s.x + w <= int(kPageSize)) {
                page = std::uint16_t(m_pages.size() - 1);
                x = s.x;
                y = s.y;
                s.x = std::uint16_t(s.x + w);
                return true;
            }
        }
        if (p.top + h <= int(kPageSize)) {
            // The shelf opens with its x already at w, as this glyph takes the place at 0.
            p.shelves.push_back({p.top, std::uint16_t(h), std::uint16_t(w)});
            page = std::uint16_t(m_pages.size() - 1);
            x = 0;
            y = p.top;
            p.top = std::uint16_t(p.top + h);
            return true;
        }
        if (!AddPage())
            return false;
    }
    return false;
}

void GlyphAtlas::Upload()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    for (PageData& p : m_pages) {
        if (!p.dirty)
            continue;
        p.dirty = false;
        LockedRect lr;
        if (!p.texture->LockRect(0, lr))
            continue;
        // Copied row by row, since the texture's pitch may be more than the 1024 bytes of a row in
        // memory.
        for (std::uint32_t row = 0; row < kPageSize; ++row)
            std::memcpy(lr.bits + std::size_t(row) * lr.pitch, p.texels.data() + std::size_t(row) * kPageSize,
                        kPageSize * 2);
        p.texture->UnlockRect(0);
    }
}

GlyphAtlas::Set::Set(GlyphAtlas& atlas, std::shared_ptr<platform::FontRasterizer> raster)
    : m_atlas(atlas), m_raster(std::move(raster))
{
}

const GlyphAtlas::Glyph& GlyphAtlas::Set::Get(std::uint16_t code)
{
    if (code < 0x100) {
        // A blank glyph looks just like one not rendered yet, so a separate flag tells them apart
        // and blanks are not rendered again.
        if (!m_singleKnown[code]) {
            m_single[code] = Render(code);
            m_singleKnown[code] = true;
        }
        return m_single[code];
    }
    const auto it = m_double.find(code);
    if (it != m_double.end())
        return it->second;
    // Adding to an unordered_map does not move its elements, so references handed out earlier stay
    // valid.
    return m_double.emplace(code, Render(code)).first->second;
}

GlyphAtlas::Glyph GlyphAtlas::Set::Render(std::uint16_t code)
{
    Glyph g;
    platform::FontRasterizer::Glyph image;
    if (!m_raster->Render(CodePoint(code), image))
        return g;
    // Set before the tests for ink and room, so a space, or a glyph that finds no place, still
    // moves the pen.
    g.advance = image.advance;
    // Only the inked part is kept: rows and columns of no coverage around it are left out.
    int x0 = image.width, x1 = 0, y0 = image.height, y1 = 0;
    // Coverage under 16 would become alpha 0, so it counts as empty. The bounds start inside out,
    // and a blank image leaves them so for the test below.
    for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < image.width; ++col)
            if (image.coverage[row * image.pitch + col] >> 4) {
                x0 = std::min(x0, col);
                x1 = std::max(x1, col + 1);
                y0 = std::min(y0, row);
                y1 = std::max(y1, row + 1);
            }
    if (x1 <= x0 || y1 <= y0)
        return g;
    std::uint16_t page = 0, px = 0, py = 0;
    if (!m_atlas.Place(x1 - x0, y1 - y0, page, px, py))
        return g;
    // The trimmed columns and rows are added to the offsets, so the ink stays where it was: left 1
    // with two empty columns becomes 3.
    g.left = std::int16_t(image.left + x0);
    g.top = std::int16_t(image.top + y0);
    g.width = std::int16_t(x1 - x0);
    g.height = std::int16_t(y1 - y0);
    g.page = page;
    g.x = px;
    g.y = py;
    // Taken after Place, which may add a page and move the vector's elements.
    PageData& p = m_atlas.m_pages[page];
    for (int row = y0; row < y1; ++row) {
        std::uint16_t* to = p.texels.data() + std::size_t(py + row - y0) * kPageSize + px;
        for (int col = x0; col < x1; ++col) {
            // White with the coverage's top four bits as alpha.
            const int a = image.coverage[row * image.pitch + col] >> 4;
            *to++ = a == 0 ? 0 : std::uint16_t(a * 4096 + 4095);
        }
    }
    p.dirty = true;
    m_atlas.m_dirty = true;
    ++m_atlas.m_glyphs;
    return g;
}
