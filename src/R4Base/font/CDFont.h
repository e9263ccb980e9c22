#pragma once
// One piece of text on the screen. The text is laid out as screen quads (pre-transformed vertices) onto the
// glyphs of its device's atlas (GlyphAtlas), where each character of a face and size is rendered once;
// drawing it is one draw call from memory, which joins the texts drawn around it, and moving or recolouring
// it only rewrites the vertices. Texts are byte strings in the game code page; a byte with its high bit set
// starts a two-byte character that is never split.
//
// The text shows as if rendered into a texture of its own of the side the engine would give it, in runs
// of glyphs that wrap inside that texture's rows and close at line feeds: each glyph is cut to its run
// and its line, and runs past the fiftieth are dropped. Where two glyphs' inked boxes overlap, both are
// blended (a single texture kept the brighter of the two).
//
// Use: construct, set the device (normally EngineDevice), CreateGdiFont, then SetText and Draw.
#include "R4Base/base/CR4Base.h"
#include "R4Base/font/GlyphAtlas.h"
#include "platform/device/RenderDevice.h"
#include "platform/device/StateSaver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FontRasterizer;
}

struct FontSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

class CDFont : public CR4Base {
public:
    enum : std::uint32_t { BOLD = 0x01, ITALIC = 0x02, FILTERED = 0x20 };
    static constexpr std::uint32_t MaxRuns = 50;    // runs of glyphs a text shows at most
    static constexpr std::uint32_t VertexSize = 28; // x, y, z, rhw, colour, u, v; six to a glyph

    CDFont(const std::string& faceName, std::int32_t height, std::uint32_t flags = 0);
    ~CDFont() override;

    void SetDevice(wf::gfx::RenderDevice* device);
    void SetScale(float scale) { m_fTextScale = scale; }
    // Opens the face at the font's height (96 dots per inch) and takes the device's glyph atlas.
    wf::gfx::DeviceResult CreateGdiFont();
    wf::gfx::DeviceResult SetText(std::string_view text, std::uint32_t flags = 0);
    wf::gfx::DeviceResult Draw(float x, float y, std::uint32_t argb, std::uint32_t flags = 0);
    // One placement of the text for DrawPasses.
    struct Pass {
        float x, y;
        std::uint32_t argb;
    };
    // The same as Draw for each pass in turn (the same pixels, and the font left as the last Draw leaves
    // it), in one draw call: an outlined text costs one draw instead of one per pass.
    wf::gfx::DeviceResult DrawPasses(const Pass* passes, std::size_t count, std::uint32_t flags = 0);
    wf::gfx::DeviceResult SetFontColor(std::uint32_t argb);
    // The states texts are drawn in, which other drawings on the screen share so that they go out in one
    // command with the texts around them: alpha blending, no depth test and no fog, stage 0 the texture
    // (white without one) times the vertex colour. SaveTextStates keeps what SetTextStates changes, and
    // sampler 0's filters, and puts them back when it goes.
    static wf::gfx::StateSaver SaveTextStates(wf::gfx::RenderDevice& device);
    static void SetTextStates(wf::gfx::RenderDevice& device);
    // Pixel size of a text in this font (its first `length` bytes); false when it cannot be measured.
    bool GetTextExtent(std::string_view text, std::size_t length, FontSize* size) const;

    const std::string& FaceName() const { return m_strFontName; }
    std::int32_t FontHeight() const { return m_dwFontHeight; }
    std::uint32_t Flags() const { return m_dwFontFlags; }
    FontSize GetSize() const { return m_Size; }
    // The side of the square texture the text's runs wrap in.
    std::uint32_t TextureSize() const { return m_dwTexWidth; }
    float Scale() const { return m_fTextScale; }
    std::int32_t TriangleCount() const { return m_iPrimitiveCount; }
    std::uint32_t FontColor() const { return m_dwFontColor; }
    // The atlas page the text's first glyph lies on (null without glyphs).
    wf::gfx::ITexture* Texture() const;
    static int LiveCount() { return s_iInstanceCount; }

private:
    bool OpenFace(float scale);
    // The glyphs of the face on the device's atlas, taken when both are there.
    bool TakeGlyphs();
    void BuildTextQuads(std::int32_t lineHeight, std::string_view text);
    // True when a draw at (x, y) in argb must rewrite the vertices (a move of more than half a pixel, or
    // another colour) after the draws placed as `prev` and `colour`.
    static bool NeedsPlacing(const float prev[2], std::uint32_t colour, float x, float y, std::uint32_t argb);
    // Rewrites `count` vertices for that draw and updates `prev` and `colour` as Draw does.
    static void Place(void* vertices, std::int32_t count, float prev[2], std::uint32_t& colour, float x, float y,
                      std::uint32_t argb);
    // Draws `passes` placements of the text's vertices, which follow one another in `vertices`, in the
    // text's states.
    wf::gfx::DeviceResult Submit(const std::uint8_t* vertices, std::size_t passes, std::uint32_t flags);

    // The glyphs on one page of the atlas, which one draw shows.
    struct PageRun {
        std::uint16_t page;
        std::uint32_t first, quads;
    };
    struct RunGlyph {
        const GlyphAtlas::Glyph* glyph;
        std::int32_t x; // the pen's place in the texture's row
    };

    std::string m_strFontName;
    std::int32_t m_dwFontHeight;
    std::uint32_t m_dwFontFlags;
    wf::gfx::RenderDevice* m_pd3dDevice = nullptr;
    std::vector<std::uint8_t> m_Vertices; // the vertices as last placed, VertexSize bytes each
    std::vector<PageRun> m_Pages;
    std::vector<RunGlyph> m_RunGlyphs;    // the run being laid out
    std::vector<std::uint16_t> m_QuadPages;
    std::uint32_t m_dwTexWidth = 0;
    std::uint32_t m_dwTexHeight = 0;
    float m_fTextScale = 1.0f;
    std::shared_ptr<platform::FontRasterizer> m_pFont;
    std::shared_ptr<GlyphAtlas> m_pAtlas;
    GlyphAtlas::Set* m_pGlyphs = nullptr;
    float m_fFontScale = 0.0f; // the scale the face was opened at
    std::int32_t m_iPrimitiveCount = 0;
    float m_PrevLeftTop[2] = {0, 0};
    std::uint32_t m_dwFontColor = 0xFFFFFFFFu;
    FontSize m_Size;

    static int s_iInstanceCount;
};
