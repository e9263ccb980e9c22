// The pictures of the demo's head-up display, drawn in code: the bars' backgrounds and fills, the scroll
// bars' track and thumb, the stat highlight mark, and the demo zone's minimap (its ground shaded by height,
// its river and pond in blue). Written as A8R8G8B8 engine textures to ui\demo.
#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoHudLayouts.h"
#include "tools/demo/DemoOutdoorZone.h"

#include <algorithm>
#include <string>
#include <vector>

namespace demo {
namespace fs = std::filesystem;

namespace {

using fixtures::Picture;

Picture Fill(std::uint32_t top, std::uint32_t bottom)
{
    Picture p(8, 16, top);
    p.VerticalGradient(0, 16, top, bottom);
    return p;
}

// North up: the top row is the far end of the map's z.
Picture MiniMap()
{
    constexpr int kSize = 256;
    constexpr float kMapSize = 2048.0f;
    Picture p(kSize, kSize, 0xFF000000u);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float wx = (float(x) + 0.5f) / kSize * kMapSize, wz = (1.0f - (float(y) + 0.5f) / kSize) * kMapSize;
            if (OutdoorIsWater(wx, wz)) {
                p.At(x, y) = 0xFF2A5C9Au;
                continue;
            }
            const float shade = std::clamp(0.55f + OutdoorGroundHeight(wx, wz) / 120.0f, 0.35f, 1.25f);
            p.At(x, y) = fixtures::ScaleArgb(0xFF5C8A44u, shade);
        }
    p.Frame(1, 0xFF1A2418u);
    return p;
}

} // namespace

bool WriteHudArt(const DemoContext& ctx, std::string* error)
{
    const fs::path ui = ctx.folder / "ui" / "demo";
    std::error_code ec;
    fs::create_directories(ui, ec);
    std::vector<std::pair<std::string, Picture>> pictures;
    pictures.emplace_back("bar_back", Fill(0xFF10141Cu, 0xFF202838u));
    pictures.emplace_back("bar_hp", Fill(0xFFE05050u, 0xFF902020u));
    pictures.emplace_back("bar_mp", Fill(0xFF5090F0u, 0xFF204C9Cu));
    pictures.emplace_back("bar_exp", Fill(0xFFF0D070u, 0xFFB08030u));
    pictures.emplace_back("bar_exp_tenth", Fill(0xFFFFF0C0u, 0xFFE0C060u));
    pictures.emplace_back("track", Picture(4, 4, 0xFF141A26u));
    Picture thumb(8, 16, 0xFF5478B4u);
    thumb.Frame(1, 0xFF9AB8E8u);
    pictures.emplace_back("thumb", thumb);
    pictures.emplace_back("mark", Picture(4, 4, 0xFFF0C040u));
    for (const auto& [name, picture] : pictures)
        if (!fixtures::SaveTexture(fixtures::PictureTexture(picture), ui / (name + ".dxt")))
            return Fail(error, name);
    std::string file = kDemoMiniMapFile;
    std::replace(file.begin(), file.end(), '\\', '/');
    if (!fixtures::SaveTexture(fixtures::PictureTexture(MiniMap()), ctx.folder / file))
        return Fail(error, "the minimap picture");
    return true;
}

} // namespace demo
