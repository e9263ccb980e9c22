// The rankings window and the drop finder's panel drawn through the kit on the real OpenGL device,
// headless: each image shows the panel where its rectangles say, its rows of text, the rankings' grade and
// clan symbols in their colours, and nothing else outside the panel but the launcher buttons.
#include "platform/device_gl/GlDevice.h"
#include "tests/support/CodeDrawnPanels.h"
#include "tests/support/HiddenGlDevice.h"
#include "tests/support/TempDir.h"
#include "client/ui/CodeDrawnRects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr int kW = 1024, kH = 768;

std::uint32_t Pixel(const std::vector<std::uint32_t>& frame, int x, int y) { return frame[std::size_t(y) * kW + std::size_t(x)]; }

// The share of the pixels in r that differ from the colour most of them have.
double ShareOffTheCommonColour(const std::vector<std::uint32_t>& frame, const UIRect& r)
{
    std::map<std::uint32_t, int> counts;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ++counts[Pixel(frame, x, y)];
    int total = 0, most = 0;
    for (const auto& [colour, n] : counts) {
        total += n;
        most = std::max(most, n);
    }
    return total ? double(total - most) / double(total) : 0.0;
}

// The share of the pixels outside every rectangle given that are not the clear colour.
double ShareDrawnOutside(const std::vector<std::uint32_t>& frame, const std::vector<UIRect>& inside)
{
    int drawn = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            bool in = false;
            for (const UIRect& r : inside)
                in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            drawn += !in && (Pixel(frame, x, y) & 0xFFFFFF) != 0;
        }
    return double(drawn) / double(kW * kH);
}

// Whether the colour lies within tolerance of (r, g, b) in every channel.
bool Near(std::uint32_t c, int r, int g, int b, int tolerance)
{
    return std::abs(int((c >> 16) & 0xFF) - r) <= tolerance && std::abs(int((c >> 8) & 0xFF) - g) <= tolerance &&
           std::abs(int(c & 0xFF) - b) <= tolerance;
}

// The corner where the UI manager shows its frame rate.
UIRect FrameRate() { return {kW - 120, 0, kW, 30}; }

void Dump(const std::vector<std::uint32_t>& frame, const char* variable)
{
    const char* path = std::getenv(variable);
    if (!path)
        return;
    if (FILE* f = std::fopen(path, "wb")) {
        std::fprintf(f, "P6 %d %d 255\n", kW, kH);
        for (std::uint32_t p : frame) {
            const unsigned char rgb[3] = {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
}

struct CodeDrawnPanelsRender : ::testing::Test {
    void SetUp() override
    {
        gl = OpenHiddenGlDevice(kW, kH, error);
        if (!gl)
            GTEST_SKIP() << "no OpenGL device: " << error;
        EngineDevice = gl.get();
        panels = std::make_unique<CodeDrawnPanels>(dir.Path());
        ASSERT_TRUE(panels->Ready()) << panels->error;
    }
    void TearDown() override
    {
        panels.reset();
        EngineDevice = nullptr;
    }
    template <typename Draw>
    std::vector<std::uint32_t> Frame(Draw draw)
    {
        std::vector<std::uint32_t> frame = DrawnPixels(*gl, 0xFF000000, draw);
        EXPECT_EQ(frame.size(), std::size_t(kW) * kH);
        frame.resize(std::size_t(kW) * kH);
        return frame;
    }

    std::string error;
    std::unique_ptr<wf::gfx::GlDevice> gl;
    TempDir dir{true};
    std::unique_ptr<CodeDrawnPanels> panels;
};

TEST_F(CodeDrawnPanelsRender, TheRankingsShowTwentyFiveRowsWithTheirSymbols)
{
    const std::vector<std::uint32_t> frame = Frame([&] { panels->RenderRankings(); });
    Dump(frame, "RANKINGS_DUMP");
    const UIRect window = panels->rankings.WindowRect();
    ASSERT_EQ(window.right - window.left, 700);
    const UIRect launcher = panels->rankings.LauncherRect();
    const UIRect shadow{window.left - 2, window.top - 2, window.right + 2, window.bottom + 2};
    EXPECT_LT(ShareDrawnOutside(frame, {shadow, launcher, FrameRate()}), 0.0005) << "nothing but the window and its button";
    EXPECT_GT(ShareOffTheCommonColour(frame, launcher), 0.05) << "the launcher sprite";

    const int a = window.left + 12, b = window.top + 72;
    for (int i = 0; i < 25; ++i) {
        const int r = b + 25 + 19 * i;
        EXPECT_GT(ShareOffTheCommonColour(frame, {a + 66, r, a + 240, r + 19}), 0.03) << "the name of row " << i;
        EXPECT_GT(ShareOffTheCommonColour(frame, {a + 560, r, a + 652, r + 19}), 0.03) << "the points of row " << i;
        // Clan 900 + i % 6 has a symbol of its own colour: red 40 x (i % 6), green 248 - 32 x (i % 6), blue 130.
        const int c = i % CodeDrawnPanels::kClans;
        EXPECT_TRUE(Near(Pixel(frame, a + 258, r + 9), c * 40, 248 - c * 32, 130, 40))
            << "clan symbol of row " << i << ": " << std::hex << Pixel(frame, a + 258, r + 9);
    }
    // The grade symbols: gold for the first, silver for ranks 2 to 4, none past rank 100.
    EXPECT_TRUE(Near(Pixel(frame, a + 50, b + 25 + 9), 0xFF, 0xD3, 0x4A, 60)) << std::hex << Pixel(frame, a + 50, b + 34);
    EXPECT_TRUE(Near(Pixel(frame, a + 50, b + 25 + 19 + 9), 0xE6, 0xE6, 0xE6, 60));
    // The footer: the range line, the refresh button and the own place.
    EXPECT_GT(ShareOffTheCommonColour(frame, {window.left + 12, window.top + 580, window.left + 300, window.top + 596}), 0.03);
    EXPECT_GT(ShareOffTheCommonColour(frame, {window.left + 20, window.top + 606, window.left + 400, window.top + 624}), 0.03);
}

TEST_F(CodeDrawnPanelsRender, TheDropFinderShowsItsResultsAndTheMonstersDrops)
{
    const std::vector<std::uint32_t> frame = Frame([&] { panels->RenderDropFinder(); });
    Dump(frame, "DROPS_DUMP");
    const UIRect panel = panels->drops.PanelRect();
    ASSERT_EQ(panel.right - panel.left, 680);
    EXPECT_LT(ShareDrawnOutside(frame, {{panel.left - 2, panel.top - 2, panel.right + 2, panel.bottom + 2},
                                        GetLauncherButtonRect(2), FrameRate()}),
              0.0005);
    const UIRect list = panels->drops.ResultListRect(), detail = panels->drops.DetailRect();
    // 17 result rows of 22 pixels with a name each, and a scroll bar for the 20 results.
    for (int k = 0; k < 17; ++k)
        EXPECT_GT(ShareOffTheCommonColour(frame, {list.left + 8, list.top + 22 * k + 4, list.left + 150, list.top + 22 * k + 20}), 0.03)
            << "result row " << k;
    EXPECT_GT(ShareOffTheCommonColour(frame, {list.right - 8, list.top + 2, list.right - 2, list.bottom - 2}), 0.01) << "scroll bar";
    // The detail pane: the monster's name and money, then 10 drop rows of 30 pixels.
    EXPECT_GT(ShareOffTheCommonColour(frame, {detail.left + 10, detail.top + 8, detail.left + 300, detail.top + 46}), 0.03);
    for (int k = 0; k < 10; ++k) {
        const int y = detail.top + 72 + 30 * k;
        EXPECT_GT(ShareOffTheCommonColour(frame, {detail.left + 40, y + 4, detail.right - 140, y + 26}), 0.03) << "drop row " << k;
        EXPECT_GT(ShareOffTheCommonColour(frame, {detail.right - 130, y + 4, detail.right - 14, y + 26}), 0.02) << "rates of row " << k;
    }
}

} // namespace
