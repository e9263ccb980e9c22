#pragma once
// One piece of text on the screen. The text is rendered once into an alpha-only texture and described by
// screen quads (pre-transformed vertices); drawing it is one draw call, and moving or recolouring it only
// rewrites the vertices. Texts are byte strings in the game code page; a byte with its high bit set starts
// a two-byte character that is never split.
//
// Use: construct, set the device (normally EngineDevice), CreateGdiFont, then SetText and Draw.
#include "R4Base/base/CR4Base.h"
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
    static constexpr std::uint32_t MaxVertices = 300; // 50 quads
    static constexpr std::uint32_t VertexSize = 28;   // x, y, z, rhw, colour, u, v

    CDFont(const std::string& faceName, std::int32_t height, std::uint32_t flags = 0);
    ~CDFont() override;

    void SetDevice(wf::gfx::RenderDevice* device) { m_pd3dDevice = device; }
    void SetScale(float scale) { m_fTextScale = scale; }
    // Opens the face at the font's height (96 dots per inch) and makes the vertex buffer.
    wf::gfx::DeviceResult CreateGdiFont();
    wf::gfx::DeviceResult SetText(std::string_view text, std::uint32_t flags = 0);
    wf::gfx::DeviceResult Draw(float x, float y, std::uint32_t argb, std::uint32_t flags = 0);
    // One placement of the text for DrawPasses.
    struct Pass {
        float x, y;
        std::uint32_t argb;
    };
    // The same as Draw for each pass in turn (the same pixels, and the font left as the last Draw leaves
    // it), in one draw call from memory: an outlined text costs one draw instead of one per pass, and the
    // vertex buffer is brought up to date only when a Draw needs it.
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
    std::uint32_t TextureSize() const { return m_dwTexWidth; }
    float Scale() const { return m_fTextScale; }
    std::int32_t TriangleCount() const { return m_iPrimitiveCount; }
    std::uint32_t FontColor() const { return m_dwFontColor; }
    wf::gfx::ITexture* Texture() const { return m_pTexture.get(); }
    wf::gfx::IBuffer* VertexBuffer() const { return m_pVB.get(); }
    static int LiveCount() { return s_iInstanceCount; }

private:
    bool OpenFace(float scale);
    void BuildTextQuads(std::int32_t lineHeight, std::string_view text, std::uint8_t* bitmap);
    // True when a draw at (x, y) in argb must rewrite the vertices (a move of more than half a pixel, or
    // another colour) after the draws placed as `prev` and `colour`.
    static bool NeedsPlacing(const float prev[2], std::uint32_t colour, float x, float y, std::uint32_t argb);
    // Rewrites `count` vertices for that draw and updates `prev` and `colour` as Draw does.
    static void Place(void* vertices, std::int32_t count, float prev[2], std::uint32_t& colour, float x, float y,
                      std::uint32_t argb);
    // Draws `triangles` triangles in the text's states: from the vertex buffer, or from `vertices` in memory.
    wf::gfx::DeviceResult Submit(const void* vertices, std::uint32_t triangles, std::uint32_t flags);
    // Copies the placed vertices into the vertex buffer.
    void FillVertexBuffer();

    std::string m_strFontName;
    std::int32_t m_dwFontHeight;
    std::uint32_t m_dwFontFlags;
    wf::gfx::RenderDevice* m_pd3dDevice = nullptr;
    std::unique_ptr<wf::gfx::ITexture> m_pTexture;
    std::unique_ptr<wf::gfx::IBuffer> m_pVB;
    std::vector<std::uint8_t> m_Vertices; // the vertices as last placed (MaxVertices of VertexSize bytes)
    bool m_bVBStale = false;              // the vertex buffer holds an older placement
    std::uint32_t m_dwTexWidth = 0;
    std::uint32_t m_dwTexHeight = 0;
    float m_fTextScale = 1.0f;
    std::unique_ptr<platform::FontRasterizer> m_pFont;
    float m_fFontScale = 0.0f; // the scale the face was opened at
    std::int32_t m_iPrimitiveCount = 0;
    float m_PrevLeftTop[2] = {0, 0};
    std::uint32_t m_dwFontColor = 0xFFFFFFFFu;
    FontSize m_Size;

    static int s_iInstanceCount;
};
