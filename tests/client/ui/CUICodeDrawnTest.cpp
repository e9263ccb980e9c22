/*
 * Checks the drawing helpers and the window base class that build an interface from coloured
 * rectangles and text instead of loaded layouts. A recording device keeps the draw calls and a
 * fixed-width font keeps the texts, so positions, colours and cut texts can be compared exactly.
 * Drawing a button or a window frame also registers its hit rectangle, which is why several tests
 * draw first and then ask HitTest. Fonts, cut texts and textures are cached in the window, and the
 * tests count how often new ones are made.
 */
#include "client/ui/CUICodeDrawn.h"

#include "R4Base/engine/EngineGlobals.h"
#include "client/ui/CodeDrawnRects.h"
#include "R4Base/ui/UITextures.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/FixedFont.h"

#include <gtest/gtest.h>

namespace {

struct KitFixture {
    FixedFont::Install fonts;
    wf::gfx::RecordingDevice device;
    // The helpers draw through the global EngineDevice, so it is set for the fixture's lifetime
    // and the scene is kept open while a test draws.
    KitFixture()
    {
        EngineDevice = &device;
        device.BeginScene();
    }
    ~KitFixture()
    {
        device.EndScene();
        EngineDevice = nullptr;
    }
};

TEST(CodeDrawnRects, GradientQuadAtPixelCentresAndEmptySizesDrawNothing)
{
    KitFixture f;
    FillRectGradient(10, 20, 0, 5, 1, 2);
    FillRectGradient(10, 20, 5, 0, 1, 2);
    EXPECT_TRUE(f.device.Draws().empty());
    FillRectGradient(10, 20, 30, 40, 0xFF000001, 0xFF000002);
    ASSERT_EQ(f.device.Draws().size(), 1u);
    const auto& d = f.device.Draws()[0];
    EXPECT_EQ(d.type, wf::gfx::PrimitiveType::TriangleFan);
    // Corners lie half a pixel up and left of the given numbers: x is 10 - 0.5 = 9.5, and the
    // bottom is 20 + 40 - 0.5 = 59.5.
    EXPECT_FLOAT_EQ(d.Position(0).x, 9.5f);
    EXPECT_FLOAT_EQ(d.Position(2).y, 59.5f);
    // Vertex 1 has the top colour and vertex 3 the bottom one, so the gradient runs downwards.
    EXPECT_EQ(d.Diffuse(1), 0xFF000001u);
    EXPECT_EQ(d.Diffuse(3), 0xFF000002u);
    EXPECT_EQ(d.state.Get(0, wf::gfx::TextureStageState::ColorOp), wf::gfx::TexOp::SelectArg1);
    // The stage is put back.
    EXPECT_EQ(f.device.GetTextureStageState(0, wf::gfx::TextureStageState::ColorOp),
              wf::gfx::DeviceState::Initial().Get(0, wf::gfx::TextureStageState::ColorOp));

    f.device.ClearLog();
    DrawRectOutline(0, 0, 10, 1, 0xFFFFFFFF); // height 1: top and bottom line are the same
    ASSERT_EQ(f.device.Draws().size(), 4u);
    EXPECT_EQ(f.device.Draws()[0].vertices, f.device.Draws()[1].vertices);
}

TEST(CodeDrawnRects, LerpColorAndLauncherRects)
{
    // Half of 255 is 127.5, which is cut to 127 (0x7F) and not rounded up.
    EXPECT_EQ(LerpColor(0xFF000000, 0xFFFFFFFF, 0.5f), 0xFF7F7F7Fu);
    EXPECT_EQ(LerpColor(0x10203040, 0x10203040, 0.3f), 0x10203040u);
    EXPECT_EQ(GetLauncherButtonRect(2), (UIRect{10, 150, 38, 178}));
    // With both anchors known, the buttons continue their row: power starts 25 to the right of
    // quest, so button 1 starts at 125 + 25 = 150 and keeps the width of 20. Without a provider
    // the fixed column checked above is used.
    SetLauncherAnchorProvider([](UIRect& quest, UIRect& power) {
        quest = {100, 10, 120, 30};
        power = {125, 10, 145, 30};
        return true;
    });
    EXPECT_EQ(GetLauncherButtonRect(1), (UIRect{150, 10, 170, 30}));
    // The provider is global, so it is removed for the tests that follow.
    SetLauncherAnchorProvider({});
}

TEST(CodeDrawn, HitTestPrefersTheLaterRectangleAndExcludesFarEdges)
{
    CUICodeDrawn w;
    w.AddHitRect(1, 0, 0, 50, 50);
    w.AddHitRect(2, 25, 25, 50, 50);
    // The point lies in both rectangles (the second covers 25 to 75), and the one added later
    // wins, as it is drawn on top.
    EXPECT_EQ(w.HitTest({30, 30}), 2);
    EXPECT_EQ(w.HitTest({10, 10}), 1);
    EXPECT_EQ(w.HitTest({75, 30}), -1);
    // x = 50 is the first column outside rectangle 1, and y = 10 is above rectangle 2.
    EXPECT_EQ(w.HitTest({50, 10}), -1);
    w.SetMousePos({10, 10});
    EXPECT_TRUE(w.IsMouseInRect(0, 0, 11, 11));
    EXPECT_FALSE(w.IsMouseInRect(0, 0, 10, 10));
}

TEST(CodeDrawn, FittedTextsAreCutWithDotsAndCached)
{
    KitFixture f;
    CUICodeDrawn w;
    struct Case {
        std::string text;
        int max;
        std::string fitted;
    };
    // One character of two bytes, which the fixed font counts as two widths of 6 pixels.
    const std::string han = "\xB0\xA1";
    // A width of zero or less means no limit. In the fourth case 8 letters need 48 pixels, so the
    // text is cut to "abc..", 5 times 6 = 30, which just fits. At least one character stays even
    // when it is too wide, as with a width of 1.
    const Case cases[] = {
        {"abcdef", 0, "abcdef"},
        {"abcdef", -5, "abcdef"},
        {"abc", 18, "abc"},
        {"abcdefgh", 30, "abc.."},
        {"abcdefgh", 1, "a.."},
        {"a" + han + "bcd", 35, "a" + han + ".."}, // never half a character
        {han + han, 1, han + ".."},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "k" + std::to_string(n++);
        w.DrawTextFitted(key, c.text, 0, 0, c.max, 0xFFFFFFFF, false, 9);
        // The cache entry is named by the key, the width, the weight flag and the size, so a
        // change in one of them gives a new fit.
        EXPECT_EQ(w.FittedText(key + "#" + std::to_string(c.max) + "#0#9"), c.fitted) << c.text << " " << c.max;
        auto* font = static_cast<FixedFont*>(w.GetFont(key, c.fitted, false, 9));
        EXPECT_EQ(font->draws.back().text, c.fitted);
    }
    // Steady state: no new measuring font, no new text on the font.
    auto* font = static_cast<FixedFont*>(w.GetFont("k3", "abc..", false, 9));
    const int sets = font->setTextCount;
    const std::size_t fonts = w.CachedFontCount();
    w.DrawTextFitted("k3", "abcdefgh", 0, 0, 30, 0xFFFFFFFF, false, 9);
    EXPECT_EQ(font->setTextCount, sets);
    EXPECT_EQ(w.CachedFontCount(), fonts);
}

TEST(CodeDrawn, FontsAreCachedByKeyWeightAndSize)
{
    FixedFont::Install fonts;
    CUICodeDrawn w;
    IUIFont* a = w.GetFont("t", "", false, 9);
    EXPECT_EQ(a->Text(), " ");
    // A new text for the same key, weight and size goes to the same font object; the weight and
    // the sign of the size each make another.
    EXPECT_EQ(w.GetFont("t", "x", false, 9), a);
    EXPECT_NE(w.GetFont("t", "x", true, 9), a);
    EXPECT_NE(w.GetFont("t", "x", false, -9), a);
    EXPECT_EQ(a->Height(), 9);
    EXPECT_EQ(w.CachedFontCount(), 3u);
}

TEST(CodeDrawn, ButtonRegistersItsHitRectAndCentresItsLabel)
{
    KitFixture f;
    CUICodeDrawn w;
    w.SetMousePos({5, 5});
    w.DrawButton(7, 0, 0, 60, 20, "OK", 0xFF102030, false);
    EXPECT_EQ(w.HitTest({5, 5}), 7);
    ASSERT_EQ(f.device.Draws().size(), 3u);
    // The colour is lightened twice: 12 percent because the mouse is over the button, then 15
    // percent for the top of the gradient.
    const std::uint32_t hovered = LerpColor(0xFF102030, 0xFFFFFFFF, 0.12f);
    EXPECT_EQ(f.device.Draws()[1].Diffuse(0), LerpColor(hovered, 0xFFFFFFFF, 0.15f));
    auto* label = static_cast<FixedFont*>(w.GetFont("btn7", "OK", false, 9));
    ASSERT_EQ(label->draws.size(), 1u);
    EXPECT_FLOAT_EQ(label->draws[0].x, 24.0f); // (60 - 12) / 2
    EXPECT_FLOAT_EQ(label->draws[0].y, 5.0f);
}

TEST(CodeDrawn, WindowFrameDrawsItsPartsAndACloseButton)
{
    KitFixture f;
    CUICodeDrawn w;
    w.DrawWindowFrame(100, 50, 200, 150, "Title", "sub", 99);
    // shadow, 4 outline lines, body, 4 inner lines, title bar and its line, then the close button's 3
    ASSERT_EQ(f.device.Draws().size(), 1u + 4 + 1 + 4 + 2 + 3);
    EXPECT_EQ(f.device.Draws()[0].Diffuse(0), 0xC0000000u);
    EXPECT_EQ(f.device.Draws()[5].Diffuse(0), 0xF2241C12u);
    EXPECT_EQ(w.HitTest({100 + 200 - 20, 60}), 99);
    auto* title = static_cast<FixedFont*>(w.GetFont("wnd_title", "Title", true, 12));
    ASSERT_EQ(title->draws.size(), 1u);
    EXPECT_FLOAT_EQ(title->draws[0].x, 112.0f);
    auto* sub = static_cast<FixedFont*>(w.GetFont("wnd_title_sub", "sub", false, 9));
    ASSERT_EQ(sub->draws.size(), 1u);
    // The subtitle follows the title: the title starts at 112 and is 5 times 6 = 30 wide, and 12
    // pixels later is 154.
    EXPECT_FLOAT_EQ(sub->draws[0].x, 100.0f + 24 + 30);
}

TEST(CodeDrawn, LauncherCellPrefersPressedOverHovered)
{
    KitFixture f;
    // The device refuses to bind a texture it does not know, so a real one is made.
    auto texture = f.device.CreateTexture(256, 32, 1, wf::gfx::Format::A8R8G8B8);
    class RealTextures : public IUITextureSource {
    public:
        // Counts what is taken and given back, to show that the window pairs the two.
        explicit RealTextures(wf::gfx::ITexture* t) : t(t) {}
        wf::gfx::ITexture* Get(const std::string&) override
        {
            ++gets;
            return t;
        }
        void Put(wf::gfx::ITexture*) override { ++puts; }
        wf::gfx::ITexture* t;
        int gets = 0, puts = 0;
    } real(texture.get());
    SetUITextureSource(&real);
    CUICodeDrawn::OwnNation = [] { return 2; };
    {
        // The inner block ends the window's life before `puts` is checked, since the texture is
        // given back when the window goes.
        CUICodeDrawn w;
        w.DrawLauncherButton("launcher.dxt", {10, 90, 38, 118}, true, true, "");
        w.DrawLauncherButton("launcher.dxt", {10, 90, 38, 118}, true, true, "");
        ASSERT_FALSE(f.device.Draws().empty());
        // Both state flags are true and the pressed picture wins: cell 4 of a strip 256 wide with
        // cells of 32 starts at 128 / 256 = 0.5.
        EXPECT_FLOAT_EQ(f.device.Draws()[0].Tex(0, 0, 0), 4 * 32 / 256.0f);
        EXPECT_EQ(w.HitTest({20, 100}), 1);
        // The second draw uses the texture the window already holds.
        EXPECT_EQ(real.gets, 1);
    }
    EXPECT_EQ(real.puts, 1);
    CUICodeDrawn::OwnNation = {};
    SetUITextureSource(nullptr);
}

} // namespace
