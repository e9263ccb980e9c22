#pragma once
// The glyphs every text of one device is drawn from: each character of each face, size and style is
// rendered once, into pages of one texture size (A4R4G4B4: white with 4-bit alpha, as texts were always
// drawn), and texts are laid out as quads onto those pages. Since every text samples the same pages, the
// texts of a window go out together, and a text that changes only lays its quads out anew.
//
// One atlas per device, shared by the fonts that draw on it and gone with the last of them. New glyphs
// are written into the pages' memory at once and reach the textures at the next Upload, which the fonts
// call before they draw, so the glyphs of many texts set in a row go up together. Main thread only.
#include "platform/font/FontRasterizer.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace wf::gfx {
class ITexture;
class RenderDevice;
} // namespace wf::gfx

class GlyphAtlas {
public:
    static constexpr std::uint32_t kPageSize = 512;

    // Where a glyph lies: its box from the cell's top-left corner, its place on a page and its advance.
    struct Glyph {
        std::int16_t left = 0, top = 0, width = 0, height = 0; // width 0: nothing to draw
        std::uint16_t page = 0, x = 0, y = 0;
        std::int32_t advance = 0;
    };

    // The glyphs of one rasterizer (face, size and style).
    class Set {
    public:
        // A character by its code in the game code page: a byte, or lead byte << 8 | trail byte.
        const Glyph& Get(std::uint16_t code);
        platform::FontRasterizer& Rasterizer() const { return *m_raster; }

    private:
        friend class GlyphAtlas;
        Set(GlyphAtlas& atlas, std::shared_ptr<platform::FontRasterizer> raster);
        Glyph Render(std::uint16_t code);

        GlyphAtlas& m_atlas;
        std::shared_ptr<platform::FontRasterizer> m_raster;
        std::array<Glyph, 256> m_single{};
        std::array<bool, 256> m_singleKnown{};
        std::unordered_map<std::uint16_t, Glyph> m_double;
    };

    // The atlas of `device`, made on its first use.
    static std::shared_ptr<GlyphAtlas> For(wf::gfx::RenderDevice& device);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyphs of a rasterizer; they stay as long as the atlas.
    Set& SetFor(const std::shared_ptr<platform::FontRasterizer>& raster);
    // The page's texture (null when it could not be made).
    wf::gfx::ITexture* Page(std::uint16_t page) const;
    std::size_t PageCount() const { return m_pages.size(); }
    // Glyphs rendered so far (each once).
    std::size_t GlyphCount() const { return m_glyphs; }
    // Writes the glyphs rendered since the last call into their pages' textures.
    void Upload();

private:
    struct PageData {
        std::unique_ptr<wf::gfx::ITexture> texture;
        std::vector<std::uint16_t> texels; // kPageSize x kPageSize, rows top-down
        bool dirty = false;
        // Shelves of glyphs: rows of one height filled from the left.
        struct Shelf {
            std::uint16_t y, height, x;
        };
        std::vector<Shelf> shelves;
        std::uint16_t top = 0; // the first row below the shelves
    };

    explicit GlyphAtlas(wf::gfx::RenderDevice& device);
    bool AddPage();
    // A place of width x height texels (plus a gutter), on a new page when the last is full.
    bool Place(int width, int height, std::uint16_t& page, std::uint16_t& x, std::uint16_t& y);

    wf::gfx::RenderDevice& m_device;
    std::vector<PageData> m_pages;
    bool m_dirty = false;
    std::size_t m_glyphs = 0;
    std::map<const platform::FontRasterizer*, std::unique_ptr<Set>> m_sets;
};
