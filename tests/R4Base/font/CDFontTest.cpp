#include "R4Base/font/CDFont.h"
#include "R4Base/font/GlyphAtlas.h"

#include "platform/device/MemoryTexture.h"
#include "platform/device/RecordingDevice.h"
#include "platform/base/CodePage.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/font/FontRasterizer.h"
#include "tests/support/HiddenGlDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace wf::gfx;

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { dev.BeginScene(); }

    std::unique_ptr<CDFont> MakeFont(const char* face = "Arial", int height = 12, std::uint32_t flags = 0)
    {
        auto f = std::make_unique<CDFont>(face, height, flags);
        f->SetDevice(&dev);
        EXPECT_EQ(f->CreateGdiFont(), DeviceResult::Ok);
        return f;
    }

    // Quad q of the font's vertex buffer as drawn: left, top, right, bottom.
    std::array<float, 4> Quad(const RecordedDraw& d, std::uint32_t q)
    {
        return {d.Position(q * 6 + 1).x, d.Position(q * 6 + 1).y, d.Position(q * 6 + 2).x, d.Position(q * 6 + 2).y};
    }

    const RecordedDraw& DrawOnce(CDFont& f, float x = 0, float y = 0, std::uint32_t colour = 0xFFFFFFFF)
    {
        EXPECT_EQ(f.Draw(x, y, colour), DeviceResult::Ok);
        return dev.Draws().back();
    }

    // The column of a character's first inked pixel from its pen position, in the font's face and size.
    static int GlyphBoxLeft(const CDFont& f, char c)
    {
        auto r = platform::FontRasterizer::Create("Arial", f.FontHeight() * 96 / 72, false, false);
        platform::FontRasterizer::Glyph g;
        EXPECT_TRUE(r->Render(char32_t(c), g));
        for (int col = 0; col < g.width; ++col)
            for (int row = 0; row < g.height; ++row)
                if (g.coverage[row * g.pitch + col] >> 4)
                    return g.left + col;
        return g.left;
    }

    RecordingDevice dev;
};

TEST(FontRasterizer, MapsTheLayoutFacesToInstalledFonts)
{
    struct Case {
        const char* face;
        const char* family;
        const char* fileHas;
    } cases[] = {
        {"Gulim", "NanumGothic", "Nanum"},          {"GULIMCHE", "NanumGothicCoding", "Nanum"},
        {"Batang", "NanumMyeongjo", "Nanum"},       {"Dotum", "NanumGothic", "Nanum"},
        {"Arial", "Liberation Sans", "Liberation"}, {"\xea\xb5\xb4\xeb\xa6\xbc", "NanumGothic", "Nanum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(platform::FontRasterizer::SubstituteFamily(c.face), c.family);
        auto r = platform::FontRasterizer::Create(c.face, 16, false, false);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->FilePath().find(c.fileHas), std::string::npos) << r->FilePath();
        EXPECT_GT(r->LineHeight(), 16);
        EXPECT_GE(r->Advance(U'W'), r->Advance(U'i')); // equal for the fixed-pitch face
        EXPECT_GT(r->Advance(U'i'), 0);
    }
    auto hangul = platform::FontRasterizer::Create("Gulim", 16, false, false);
    EXPECT_GT(hangul->Advance(U'\uAC00'), 8); // a syllable is about one em wide
}

TEST(FontRasterizer, ClipsGlyphsToTheBitmap)
{
    auto r = platform::FontRasterizer::Create("Arial", 20, false, false);
    ASSERT_NE(r, nullptr);
    std::vector<std::uint8_t> bitmap(8 * 8 + 8, 0); // 8 x 8 plus a guard row
    r->Draw(U'W', -5, -5, bitmap.data(), 8, 8, 8);
    r->Draw(U'W', 4, 4, bitmap.data(), 8, 8, 8);
    for (int i = 64; i < 72; ++i)
        EXPECT_EQ(bitmap[i], 0) << "guard byte " << i;
    EXPECT_NE(std::count(bitmap.begin(), bitmap.begin() + 64, 0), 64);
}

// A text is one quad per inked glyph, each a box of atlas texels shown one to one, the first at the
// screen origin's pen and the last ending inside the text's extent.
// However many faces, sizes and styles of it are open, a font file is mapped once; fonts of one face, size
// and style share one rasterizer.
TEST(FontRasterizer, AFontFileIsMappedOnceWhateverReadsIt)
{
    std::vector<std::unique_ptr<platform::FontRasterizer>> own;
    std::vector<std::shared_ptr<platform::FontRasterizer>> shared;
    for (int em = 9; em <= 20; ++em) {
        own.push_back(platform::FontRasterizer::Create("Arial", em, false, false));
        shared.push_back(platform::FontRasterizer::Shared("Arial", em, false, false));
        ASSERT_NE(own.back(), nullptr);
    }
    EXPECT_EQ(platform::FontRasterizer::Shared("ARIAL", 12, false, false), shared[3]);
    EXPECT_NE(platform::FontRasterizer::Shared("Arial", 12, true, false), shared[3]);
    std::ifstream maps("/proc/self/maps");
    int mappings = 0;
    for (std::string line; std::getline(maps, line);)
        mappings += line.find(own[0]->FilePath()) != std::string::npos;
    EXPECT_EQ(mappings, 1) << own[0]->FilePath();
}

TEST_F(FontTest, ATextIsLaidOutGlyphByGlyphFromTheAtlas)
{
    auto f = MakeFont();
    ASSERT_EQ(f->SetText("Hello"), DeviceResult::Ok);
    EXPECT_EQ(f->TriangleCount(), 2 * 5);
    EXPECT_TRUE(f->TextureSize() == 32 || f->TextureSize() == 64) << f->TextureSize();
    FontSize extent;
    ASSERT_TRUE(f->GetTextExtent("Hello", 5, &extent));
    EXPECT_EQ(f->GetSize().cx, int(extent.cx - 0.5f));
    EXPECT_EQ(f->GetSize().cy, int(extent.cy - 0.5f));
    const RecordedDraw& d = DrawOnce(*f, 0, 0);
    ASSERT_EQ(d.VertexCount(), 30u);
    constexpr float kPage = float(GlyphAtlas::kPageSize);
    float previousLeft = -1.0f;
    for (std::uint32_t q = 0; q < 5; ++q) {
        const auto box = Quad(d, q);
        EXPECT_GE(box[0], -0.5f);
        EXPECT_GT(box[0], previousLeft) << "glyphs follow the pen";
        previousLeft = box[0];
        EXPECT_LE(box[2], extent.cx - 0.5f);
        EXPECT_GE(box[1], -0.5f);
        EXPECT_LE(box[3], extent.cy - 0.5f);
        // Texels shown one to one.
        EXPECT_FLOAT_EQ((d.Tex(q * 6 + 2, 0, 0) - d.Tex(q * 6 + 1, 0, 0)) * kPage, box[2] - box[0]) << q;
        EXPECT_FLOAT_EQ((d.Tex(q * 6 + 2, 0, 1) - d.Tex(q * 6 + 1, 0, 1)) * kPage, box[3] - box[1]) << q;
    }
    EXPECT_FLOAT_EQ(Quad(d, 0)[0], float(GlyphBoxLeft(*f, 'H')) - 0.5f);
    // Drawn with blending over everything and the device states put back.
    EXPECT_EQ(d.state.Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.state.Get(RenderState::ZEnable), 0u);
    EXPECT_EQ(d.state.Get(0, TextureStageState::AlphaOp), TexOp::Modulate);
    EXPECT_EQ(d.state.stages[0].texture, f->Texture());
    EXPECT_EQ(dev.GetRenderState(RenderState::ZEnable), DeviceState::Initial().Get(RenderState::ZEnable));
    EXPECT_TRUE(dev.Misuses().empty());

    // Texels are white with 4-bit alpha.
    const auto& texels = static_cast<const MemoryTexture*>(f->Texture())->LevelData(0);
    int inked = 0;
    for (std::size_t i = 0; i < texels.size(); i += 2) {
        const int t = texels[i] | (texels[i + 1] << 8);
        EXPECT_TRUE(t == 0 || (t & 0x0FFF) == 0x0FFF) << t;
        inked += t != 0;
    }
    EXPECT_GT(inked, 20);
}

TEST_F(FontTest, LinesAndWrappedRunsKeepTheirPlaces)
{
    auto f = MakeFont();
    ASSERT_EQ(f->SetText("ab\ncd"), DeviceResult::Ok);
    ASSERT_EQ(f->TriangleCount(), 8);
    const RecordedDraw& two = DrawOnce(*f);
    FontSize line, ab;
    f->GetTextExtent("ab", 2, &ab);
    line = ab;
    EXPECT_LT(Quad(two, 1)[3], line.cy - 0.5f + 0.001f); // "b" on the first line
    EXPECT_GE(Quad(two, 2)[1], line.cy - 0.5f);          // "c" one line lower
    EXPECT_FLOAT_EQ(Quad(two, 2)[0], float(GlyphBoxLeft(*f, 'c')) - 0.5f); // from the left again
    EXPECT_EQ(f->GetSize().cy, int(2 * line.cy - 0.5f));

    // A long single line wraps inside the texture but stays one screen line: each glyph where the pen is.
    const std::string longLine(120, 'W');
    ASSERT_EQ(f->SetText(longLine), DeviceResult::Ok);
    ASSERT_EQ(f->TriangleCount(), 2 * 120);
    const RecordedDraw& d = DrawOnce(*f);
    FontSize w, extent;
    f->GetTextExtent("W", 1, &w);
    f->GetTextExtent(longLine, longLine.size(), &extent);
    for (std::uint32_t q = 0; q < 120; ++q) {
        EXPECT_FLOAT_EQ(Quad(d, q)[0], Quad(d, 0)[0] + float(q * w.cx)) << q;
        EXPECT_FLOAT_EQ(Quad(d, q)[1], Quad(d, 0)[1]) << q;
    }
    EXPECT_LE(Quad(d, 119)[2], extent.cx - 0.5f);
    EXPECT_EQ(f->GetSize().cx, int(extent.cx - 0.5f));
}

// Runs past the fiftieth are dropped, as the texture's quads were: 60 lines show 50.
TEST_F(FontTest, RunsPastTheFiftiethAreDropped)
{
    auto f = MakeFont();
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "x\n";
    ASSERT_EQ(f->SetText(lines), DeviceResult::Ok);
    EXPECT_EQ(f->TriangleCount(), 2 * int(CDFont::MaxRuns));
    FontSize x;
    f->GetTextExtent("x", 1, &x);
    EXPECT_EQ(f->GetSize().cy, int(50 * x.cy - 0.5f));
}

// Every font of a face and size draws from the same glyphs: a text of characters already rendered adds
// nothing to the atlas and writes no texture; another size renders its own.
TEST_F(FontTest, EachGlyphIsRenderedOncePerFaceAndSize)
{
    auto a = MakeFont(), b = MakeFont(), larger = MakeFont("Arial", 20);
    ASSERT_EQ(a->SetText("stone"), DeviceResult::Ok);
    DrawOnce(*a);
    const std::shared_ptr<GlyphAtlas> atlas = GlyphAtlas::For(dev);
    const std::size_t glyphs = atlas->GlyphCount();
    const auto* page = static_cast<const MemoryTexture*>(a->Texture());
    const std::uint64_t revision = page->Revision();
    ASSERT_EQ(b->SetText("notes on tones"), DeviceResult::Ok);
    DrawOnce(*b);
    EXPECT_EQ(atlas->GlyphCount(), glyphs);
    EXPECT_EQ(page->Revision(), revision);
    EXPECT_EQ(b->Texture(), a->Texture());
    ASSERT_EQ(larger->SetText("stone"), DeviceResult::Ok);
    DrawOnce(*larger);
    EXPECT_EQ(atlas->GlyphCount(), glyphs + 5); // s, t, o, n and e once more at that size
    EXPECT_GT(page->Revision(), revision);
}

TEST_F(FontTest, TwoByteTextAndATruncatedLastCharacter)
{
    auto f = MakeFont("Gulim", 12);
    FontSize hangul, cut, plain;
    ASSERT_TRUE(f->GetTextExtent("\xB0\xA1\xB3\xAA", 4, &hangul)); // two syllables in the game code page
    EXPECT_GT(hangul.cx, 2 * 8);
    ASSERT_EQ(f->SetText("ab\xB0"), DeviceResult::Ok);
    const FontSize withLead = f->GetSize();
    ASSERT_EQ(f->SetText("ab"), DeviceResult::Ok);
    EXPECT_EQ(withLead.cx, f->GetSize().cx);
    f->GetTextExtent("ab\xB0", 3, &cut);
    f->GetTextExtent("ab", 2, &plain);
    EXPECT_EQ(cut.cx, plain.cx);
}

TEST_F(FontTest, SmallMovesKeepTheVerticesAndColourChangesRewriteThem)
{
    auto f = MakeFont();
    ASSERT_EQ(f->SetText("move"), DeviceResult::Ok);
    const float left = float(GlyphBoxLeft(*f, 'm'));
    const float x0 = DrawOnce(*f, 100, 50).Position(1).x;
    EXPECT_FLOAT_EQ(x0, left + 99.5f);
    EXPECT_FLOAT_EQ(DrawOnce(*f, 100.4f, 50.5f).Position(1).x, x0);
    EXPECT_FLOAT_EQ(DrawOnce(*f, 100.6f, 50).Position(1).x, left + 100.1f);
    const RecordedDraw& red = DrawOnce(*f, 100.6f, 50, 0xFFFF0000);
    EXPECT_EQ(red.Diffuse(0), 0xFFFF0000u);
    EXPECT_EQ(f->SetFontColor(0x8000FF00), DeviceResult::Ok);
    EXPECT_EQ(DrawOnce(*f, 100.6f, 50, 0x8000FF00).Diffuse(5), 0x8000FF00u);
}

// Passes drawn in one call give the vertices of one Draw per pass, in order, small moves included, and
// leave the font as those Draws leave it.
TEST_F(FontTest, PassesDrawWhatOneDrawPerPassDraws)
{
    auto single = MakeFont(), passes = MakeFont();
    ASSERT_EQ(single->SetText("outline"), DeviceResult::Ok);
    ASSERT_EQ(passes->SetText("outline"), DeviceResult::Ok);
    const std::vector<std::vector<CDFont::Pass>> groups = {
        {{99, 49, 0xFF000000}, {101, 51, 0xFF000000}, {100, 50, 0xFFFFFF00}},
        {{99.3f, 49.2f, 0xFF000000}, {101.3f, 51.2f, 0xFF000000}, {100.3f, 50.2f, 0xFFFFFF00}}, // under half a pixel
        {{100.3f, 50.2f, 0xFFFFFF00}},                                                          // nothing to place
        {{140.7f, 80, 0xFF000000}, {142.7f, 82, 0x80FF0000}},
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        dev.ClearLog();
        for (const CDFont::Pass& p : groups[g])
            ASSERT_EQ(single->Draw(p.x, p.y, p.argb), DeviceResult::Ok);
        std::vector<std::uint8_t> separate;
        for (const RecordedDraw& d : dev.Draws())
            separate.insert(separate.end(), d.vertices.begin(), d.vertices.end());
        const DeviceState state = dev.Draws().back().state;
        dev.ClearLog();
        ASSERT_EQ(passes->DrawPasses(groups[g].data(), groups[g].size()), DeviceResult::Ok);
        ASSERT_EQ(dev.Draws().size(), 1u) << g;
        EXPECT_EQ(dev.Draws()[0].vertices, separate) << g;
        EXPECT_EQ(dev.Draws()[0].state.Get(RenderState::ZEnable), state.Get(RenderState::ZEnable));
        EXPECT_EQ(dev.Draws()[0].state.Get(0, TextureStageState::AlphaOp), state.Get(0, TextureStageState::AlphaOp));
        EXPECT_EQ(dev.Draws()[0].state.stages[0].texture, passes->Texture());
        EXPECT_EQ(passes->FontColor(), single->FontColor()) << g;
        EXPECT_EQ(DrawOnce(*passes, 100.4f, 50.6f).vertices, DrawOnce(*single, 100.4f, 50.6f).vertices) << g;
    }
    EXPECT_TRUE(dev.Misuses().empty());
}

TEST_F(FontTest, EmptyTextsLimitsAndScale)
{
    auto f = MakeFont();
    EXPECT_EQ(f->SetText(""), DeviceResult::Ok);
    EXPECT_EQ(f->Texture(), nullptr);
    EXPECT_EQ(f->Draw(0, 0, 0xFFFFFFFF), DeviceResult::Ok);
    EXPECT_TRUE(dev.Draws().empty());

    // Too large for every texture side with no earlier texture: the creation error comes back.
    const std::string huge(20000, 'W');
    EXPECT_NE(f->SetText(huge), DeviceResult::Ok);

    // A device with small textures: rendered smaller and stretched back on screen.
    DeviceCaps caps = dev.GetCaps();
    caps.maxTextureWidth = 32;
    dev.SetCaps(caps);
    auto small = MakeFont();
    const std::string text(40, 'W');
    ASSERT_EQ(small->SetText(text), DeviceResult::Ok);
    EXPECT_EQ(small->TextureSize(), 32u);
    EXPECT_LT(small->Scale(), 1.0f);
    FontSize full;
    f->GetTextExtent(text, text.size(), &full);
    EXPECT_NEAR(small->GetSize().cx, full.cx, full.cx * 0.15);
}

TEST(FontPixels, TextShowsOnTheOpenGLDevice)
{
    std::string error;
    auto gl = OpenHiddenGlDevice(64, 32, error);
    ASSERT_NE(gl, nullptr) << error;
    CDFont font("Arial", 14, 0);
    font.SetDevice(gl.get());
    ASSERT_EQ(font.CreateGdiFont(), DeviceResult::Ok);
    ASSERT_EQ(font.SetText("IIII"), DeviceResult::Ok);
    gl->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    gl->BeginScene();
    gl->SetRenderState(RenderState::CullMode, Cull::CCW);
    ASSERT_EQ(font.Draw(4, 4, 0xFFFF0000), DeviceResult::Ok);
    gl->EndScene();
    std::vector<std::uint32_t> px;
    ASSERT_TRUE(gl->ReadBackBuffer(px));
    int red = 0, other = 0;
    for (std::uint32_t p : px) {
        if (((p >> 16) & 0xFF) > 0x80 && (p & 0xFFFF) == 0)
            ++red;
        else if ((p & 0xFFFFFF) != 0 && (p & 0xFFFF) != 0)
            ++other;
    }
    EXPECT_GT(red, 20);   // strokes of the four letters in the text colour
    EXPECT_EQ(other, 0);  // nothing but red shades on black
}

// A text drawn from the atlas shows what the text rendered into a bitmap of its own shows (each glyph
// drawn at its pen, white with the coverage's top four bits as alpha), but where two glyphs' inked boxes
// overlap.
TEST(FontPixels, TheAtlasShowsWhatABitmapOfTheTextShows)
{
    struct Case {
        const char* face;
        const char* text; // in the game code page
    } cases[] = {{"Arial", "Wyrmfall gift, 42%"}, {"Gulim", "\xB0\xA1\xB3\xAA\xB4\xD9 ok"}};
    constexpr int kW = 160, kH = 32, kX = 3, kY = 5;
    std::string error;
    auto gl = OpenHiddenGlDevice(kW, kH, error);
    ASSERT_NE(gl, nullptr) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        CDFont font(c.face, 12, 0);
        font.SetDevice(gl.get());
        ASSERT_EQ(font.CreateGdiFont(), DeviceResult::Ok);
        ASSERT_EQ(font.SetText(c.text), DeviceResult::Ok);
        const std::vector<std::uint32_t> shown =
            DrawnPixels(*gl, 0xFF000000, [&] { EXPECT_EQ(font.Draw(kX, kY, 0xFFFFFFFF), DeviceResult::Ok); });
        ASSERT_EQ(shown.size(), std::size_t(kW) * kH);

        auto raster = platform::FontRasterizer::Create(c.face, 16, false, false);
        std::vector<std::uint8_t> bitmap(std::size_t(kW) * kH, 0);
        std::vector<int> boxes(std::size_t(kW) * kH, 0); // inked glyph boxes over each pixel
        int pen = 0;
        const std::u32string cps = platform::DecodeUtf8(platform::CodePageToUtf8(c.text));
        for (char32_t cp : cps) {
            platform::FontRasterizer::Glyph g;
            ASSERT_TRUE(raster->Render(cp, g));
            int x0 = g.width, x1 = 0, y0 = g.height, y1 = 0;
            for (int row = 0; row < g.height; ++row)
                for (int col = 0; col < g.width; ++col)
                    if (g.coverage[row * g.pitch + col] >> 4) {
                        x0 = std::min(x0, col), x1 = std::max(x1, col + 1);
                        y0 = std::min(y0, row), y1 = std::max(y1, row + 1);
                    }
            for (int row = y0; row < y1; ++row)
                for (int col = x0; col < x1; ++col) {
                    const int x = kX + pen + g.left + col, y = kY + g.top + row;
                    if (x >= 0 && x < kW && y >= 0 && y < kH)
                        ++boxes[std::size_t(y) * kW + x];
                }
            pen += raster->Draw(cp, kX + pen, kY, bitmap.data(), kW, kH, kW);
        }
        int compared = 0, differing = 0, overlapping = 0;
        for (std::size_t i = 0; i < bitmap.size(); ++i) {
            if (boxes[i] > 1) {
                ++overlapping;
                continue;
            }
            const int expected = (bitmap[i] >> 4) * 17, got = int(shown[i] & 0xFF);
            ++compared;
            differing += std::abs(expected - got) > 1;
        }
        EXPECT_EQ(differing, 0) << "of " << compared << " pixels (" << overlapping << " under two glyphs)";
        EXPECT_LT(overlapping, compared / 20);
    }
}

// An outlined text drawn as passes in one call shows the same pixels as one Draw per pass.
TEST(FontPixels, PassesShowWhatOneDrawPerPassShows)
{
    std::string error;
    auto gl = OpenHiddenGlDevice(96, 32, error);
    ASSERT_NE(gl, nullptr) << error;
    CDFont font("Arial", 14, 0);
    font.SetDevice(gl.get());
    ASSERT_EQ(font.CreateGdiFont(), DeviceResult::Ok);
    ASSERT_EQ(font.SetText("Name"), DeviceResult::Ok);
    const CDFont::Pass passes[] = {{9, 7, 0xFF000000}, {11, 9, 0xFF000000}, {10, 8, 0xFF30E030}};
    const auto picture = [&](bool together) {
        return DrawnPixels(*gl, 0xFF808080, [&] {
            if (together) {
                EXPECT_EQ(font.DrawPasses(passes, 3), DeviceResult::Ok);
            } else {
                for (const CDFont::Pass& p : passes)
                    EXPECT_EQ(font.Draw(p.x, p.y, p.argb), DeviceResult::Ok);
            }
        });
    };
    const std::vector<std::uint32_t> separate = picture(false);
    EXPECT_GT(std::count(separate.begin(), separate.end(), 0xFF000000u), 10); // the outline shows
    EXPECT_EQ(picture(true), separate);
}

} // namespace
