// The head-up display drawn from the demo's layouts on the real OpenGL device, headless: bars, minimap,
// buff icons, chat and system lines, the command and target bars and the character window each show
// something in their part of the frame.
#include "platform/device_gl/GlDevice.h"
#include "tests/support/DemoHud.h"
#include "tests/support/HiddenGlDevice.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The share of the pixels in r that differ from the colour most of them have.
double ShareOffTheCommonColour(const std::vector<std::uint32_t>& pixels, int width, const UIRect& r)
{
    std::map<std::uint32_t, int> counts;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ++counts[pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]];
    int total = 0, most = 0;
    for (const auto& [colour, n] : counts) {
        total += n;
        most = std::max(most, n);
    }
    return total ? double(total - most) / double(total) : 0.0;
}

TEST(HudRender, EachWindowOfTheHudShowsItsContents)
{
    std::string error;
    auto gl = OpenHiddenGlDevice(1024, 768, error);
    if (!gl)
        GTEST_SKIP() << "no OpenGL device: " << error;
    EngineDevice = gl.get();
    {
        TempDir dir(true);
        DemoHud hud(dir.Path());
        ASSERT_TRUE(hud.Ready()) << hud.error;
        ASSERT_EQ(hud.stateBar.Buffs().size(), std::size_t(DemoHud::kBuffs)) << "every buff icon loaded";
        hud.Tick();
        const std::vector<std::uint32_t> empty = DrawnPixels(*gl, 0xFF000000, [] {});
        hud.Tick();
        const std::vector<std::uint32_t> frame = DrawnPixels(*gl, 0xFF000000, [&] { hud.Render(); });
        ASSERT_EQ(frame.size(), 1024u * 768u);
        if (const char* dump = std::getenv("HUD_DUMP")) {
            FILE* f = std::fopen(dump, "wb");
            std::fprintf(f, "P6 1024 768 255\n");
            for (std::uint32_t p : frame) {
                const unsigned char rgb[3] = {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
                std::fwrite(rgb, 1, 3, f);
            }
            std::fclose(f);
        }
        const std::pair<const char*, UIRect> parts[] = {
            {"HP bar", DemoHud::HPBar()},         {"minimap", DemoHud::MiniMap()},
            {"buff icons", hud.Buffs()},          {"chat lines", DemoHud::ChatLines()},
            {"system lines", DemoHud::SystemLines()}, {"command bar", DemoHud::CommandBar()},
            {"target bar", DemoHud::TargetBar()}, {"character window", DemoHud::CharacterWindow()}};
        for (const auto& [name, r] : parts) {
            EXPECT_GT(ShareOffTheCommonColour(frame, 1024, r), 0.05) << name << " is uniform";
            EXPECT_EQ(ShareOffTheCommonColour(empty, 1024, r), 0.0) << name;
        }
    }
    EngineDevice = nullptr;
}

} // namespace
