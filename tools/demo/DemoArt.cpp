// The demo's interface pictures, drawn here in code: the landscapes behind the log-in and nation screens,
// window panels with their frames, the four button states, edits, the server list's marks, and the
// cursor images. Written as A8R8G8B8 engine textures to ui\demo and ui\cursor.
#include "platform/window/CursorImages.h"
#include "tools/demo/DemoAreas.h"
#include "tools/fixtures/PictureWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace demo {
namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265f;

using fixtures::Picture;
using fixtures::Random;
constexpr auto Mix = fixtures::MixArgb;

// A colour through several evenly spaced stops, t from 0 to 1.
std::uint32_t Ramp(const std::vector<std::uint32_t>& stops, float t)
{
    t = std::clamp(t, 0.0f, 1.0f) * float(stops.size() - 1);
    const std::size_t i = std::min(std::size_t(t), stops.size() - 2);
    return Mix(stops[i], stops[i + 1], t - float(i));
}

struct LandscapeColours {
    std::vector<std::uint32_t> sky; // top to horizon
    std::uint32_t glow;             // the moon or the low sun
    std::uint32_t far, near;        // mountain layers
    std::uint32_t windows;
    float glowX, glowY, glowRadius; // centre as parts of the width and height, radius in pixels
    bool stars;
    float castleX;    // as a part of the width; 0: none
    bool seas = true; // grey seas on the disc: a moon, not a sun
};

// Hills as a sum of waves: the ridge's height above the baseline at x.
float Ridge(float x, float amplitude, float phase)
{
    return amplitude * (0.55f * std::sin(x * 2.1f + phase) + 0.3f * std::sin(x * 5.3f + phase * 1.7f)
                        + 0.15f * std::sin(x * 13.7f + phase * 2.3f) + 0.03f * std::sin(x * 31.0f + phase * 3.1f));
}

// A keep with two towers standing on the ground line at x, crenellated, with lit windows.
void Castle(Picture& p, int x, int ground, std::uint32_t colour, std::uint32_t light)
{
    const auto battlements = [&](int x0, int x1, int top) {
        p.FillRect(x0, top, x1, ground, colour);
        for (int bx = x0; bx < x1; bx += 6)
            p.FillRect(bx, top - 4, std::min(bx + 3, x1), top, colour);
    };
    battlements(x - 40, x + 40, ground - 46); // wall
    battlements(x - 56, x - 34, ground - 80); // towers
    battlements(x + 34, x + 56, ground - 80);
    battlements(x - 14, x + 14, ground - 104); // keep
    for (int i = 0; i < 3; ++i) {               // the keep's spire
        const int w = 10 - 3 * i;
        p.FillRect(x - w, ground - 112 - 8 * i, x + w, ground - 104 - 8 * i, colour);
    }
    const int lit[][2] = {{-46, 62}, {42, 66}, {-4, 90}, {4, 76}, {-24, 30}, {22, 34}};
    for (const auto& w : lit)
        p.FillRect(x + w[0], ground - w[1], x + w[0] + 3, ground - w[1] + 5, light);
}

Picture Landscape(int width, int height, const LandscapeColours& c, std::uint32_t seed)
{
    Picture p(width, height, 0xFF000000u);
    const int horizon = height * 62 / 100;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t colour = Ramp(c.sky, float(y) / float(horizon));
        for (int x = 0; x < width; ++x)
            p.At(x, y) = colour;
    }
    Random rnd(seed);
    if (c.stars) {
        for (int i = 0; i < 420; ++i) {
            const int x = int(rnd.Next() * float(width));
            const int y = int(rnd.Next() * float(horizon) * 0.9f);
            const float bright = 0.3f + 0.7f * rnd.Next() * rnd.Next();
            const float fade = 1.0f - float(y) / float(horizon);
            p.Blend(x, y, 0xFFFFFFF0u, bright * fade);
            if (bright > 0.8f) { // the brightest ones twinkle as a small cross
                for (const auto& d : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    p.Blend(x + d.first, y + d.second, 0xFFFFFFF0u, 0.4f * fade);
            }
        }
    }
    // The glow: a soft halo and a disc.
    const float gx = c.glowX * float(width), gy = c.glowY * float(height), r = c.glowRadius;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = std::hypot(float(x) - gx, float(y) - gy);
            if (d < r) {
                // Darker towards the rim, with a few soft grey seas.
                float shade = 1.0f - 0.18f * (d / r) * (d / r);
                const float seas[][3] = {{-0.3f, -0.2f, 0.35f}, {0.25f, 0.1f, 0.3f}, {-0.05f, 0.4f, 0.22f}};
                for (const auto& sea : seas) {
                    if (!c.seas)
                        break;
                    const float sd = std::hypot(float(x) - gx - sea[0] * r, float(y) - gy - sea[1] * r) / (sea[2] * r);
                    if (sd < 1.0f)
                        shade -= 0.12f * (1.0f - sd * sd);
                }
                p.Blend(x, y, Mix(0xFF000000u, c.glow, shade), std::min(1.0f, r - d));
            } else if (d < r * 5.0f) {
                const float halo = 1.0f - (d - r) / (r * 4.0f);
                p.Blend(x, y, c.glow, 0.35f * halo * halo);
            }
        }
    }
    // Three ranges of hills, the farther ones paler, each with mist at its foot.
    const float phases[3] = {rnd.Next() * 6.0f, rnd.Next() * 6.0f, rnd.Next() * 6.0f};
    for (int layer = 0; layer < 3; ++layer) {
        const float base = float(height) * (0.60f + 0.13f * float(layer));
        const float amplitude = float(height) * (0.16f - 0.035f * float(layer));
        const std::uint32_t colour = Mix(c.far, c.near, float(layer) / 2.0f);
        for (int x = 0; x < width; ++x) {
            const float ridge = base - Ridge(float(x) / float(width) * 2.0f * kPi, amplitude, phases[layer]);
            for (int y = std::max(0, int(ridge)); y < height; ++y) {
                const float below = (float(y) - ridge) / float(height);
                p.At(x, y) = Mix(colour, 0xFF000000u, below * (1.2f - 0.3f * float(layer)));
            }
            // An edge lit by the glow on the ridge line.
            p.Blend(x, int(ridge), c.glow, 0.25f);
        }
        if (layer == 1 && c.castleX > 0.0f) {
            const int cx = int(c.castleX * float(width));
            const float ridge = base - Ridge(float(cx) / float(width) * 2.0f * kPi, amplitude, phases[layer]);
            Castle(p, cx, int(ridge) + 6, Mix(colour, 0xFF000000u, 0.15f), c.windows);
        }
        const float mistY = base + float(height) * 0.02f;
        for (int y = 0; y < height; ++y) {
            const float d = (float(y) - mistY) / (float(height) * 0.03f);
            const float a = 0.18f * std::exp(-d * d);
            if (a > 0.01f)
                for (int x = 0; x < width; ++x)
                    p.Blend(x, y, c.sky.back(), a);
        }
    }
    // Darker towards the edges, so windows in the middle stand out.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = float(x) / float(width) - 0.5f, dy = float(y) / float(height) - 0.5f;
            p.Blend(x, y, 0xFF000000u, std::min(0.6f, (dx * dx + dy * dy) * 1.1f));
        }
    return p;
}

// A button face: a vertical gradient with a light top edge and a dark border.
Picture ButtonFace(std::uint32_t top, std::uint32_t bottom, std::uint32_t edge, std::uint32_t highlight)
{
    Picture p(64, 32, top);
    p.VerticalGradient(0, 32, top, bottom);
    p.FillRect(1, 1, 63, 2, highlight);
    p.Frame(1, edge);
    return p;
}

// An arrow pointing right on a transparent ground.
Picture Arrow()
{
    Picture p(16, 16, 0x00000000u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float half = 7.0f * (1.0f - float(x - 2) / 12.0f);
            if (x >= 2 && x <= 14 && std::abs(float(y) - 7.5f) <= half)
                p.At(x, y) = Mix(0xFFF0D070u, 0xFFB08030u, float(y) / 15.0f);
        }
    return p;
}

bool Save(const Picture& picture, const fs::path& path)
{
    return fixtures::SaveTexture(fixtures::PictureTexture(picture), path);
}

} // namespace

Picture DemoLandscape(DemoSky sky, int width, int height)
{
    switch (sky) {
    case DemoSky::Night:
        return Landscape(width, height,
                         {{0xFF060A1Cu, 0xFF1A1840u, 0xFF4A3468u, 0xFFB0685Au}, 0xFFF4ECC8u, 0xFF3A3458u, 0xFF101226u,
                          0xFFFFD070u, 0.76f, 0.2f, 34.0f, true, 0.27f},
                         7);
    case DemoSky::Dusk:
        return Landscape(width, height,
                         {{0xFF1A2450u, 0xFF6A4A78u, 0xFFD07850u, 0xFFF0B060u}, 0xFFFFE0A0u, 0xFF5A3A50u, 0xFF1E1426u,
                          0xFFFFE090u, 0.16f, 0.5f, 40.0f, false, 0.84f},
                         11);
    case DemoSky::Day:
        break;
    }
    return Landscape(width, height,
                     {{0xFF2C5CA8u, 0xFF5A8CD0u, 0xFF9CC0E4u, 0xFFE4E4D4u}, 0xFFFFF8E0u, 0xFF7890B0u, 0xFF2E4A2Cu,
                      0xFFFFE090u, 0.7f, 0.3f, 26.0f, false, 0.3f, false},
                     13);
}

bool WriteInterfaceArt(const DemoContext& ctx, std::string* error)
{
    const fs::path ui = ctx.folder / "ui" / "demo";
    std::error_code ec;
    fs::create_directories(ui, ec);
    fs::create_directories(ctx.folder / "ui" / "cursor", ec);
    // The plain option keeps one flat colour behind every screen, so screenshots compare against it.
    const std::uint32_t plain = kPlainBackground;
    const std::vector<std::pair<const char*, Picture>> pictures = [&] {
        std::vector<std::pair<const char*, Picture>> list;
        list.emplace_back("login_bg", ctx.options.pictures ? DemoLandscape(DemoSky::Night, 1024, 512) : Picture(4, 4, plain));
        list.emplace_back("nation_bg", ctx.options.pictures ? DemoLandscape(DemoSky::Dusk, 1024, 512) : Picture(4, 4, plain));
        list.emplace_back("background", Picture(4, 4, plain));
        Picture panel(64, 64, 0xFF34426Au);
        panel.VerticalGradient(0, 64, 0xFF34426Au, 0xFF1E2638u);
        list.emplace_back("panel", panel);
        Picture title(64, 16, 0xFF000000u);
        title.VerticalGradient(0, 16, 0xFF6A5430u, 0xFF34426Au);
        list.emplace_back("title", title);
        list.emplace_back("frame", Picture(4, 4, 0xFFC8A060u));
        list.emplace_back("frame_inner", Picture(4, 4, 0xFF0A0E18u));
        list.emplace_back("button", ButtonFace(0xFF5478B4u, 0xFF2C4672u, 0xFF121C30u, 0xFF9AB8E8u));
        list.emplace_back("button_down", ButtonFace(0xFF22385Eu, 0xFF3A5A90u, 0xFF0A1220u, 0xFF1A2A48u));
        list.emplace_back("button_on", ButtonFace(0xFF6E94D4u, 0xFF3E609Au, 0xFFE0C070u, 0xFFC0D8FFu));
        list.emplace_back("button_off", ButtonFace(0xFF5A5A62u, 0xFF44444Au, 0xFF2A2A30u, 0xFF6A6A72u));
        Picture edit(64, 32, 0xFF0E131Cu);
        edit.Frame(1, 0xFF56688Cu);
        list.emplace_back("edit", edit);
        Picture segment(8, 16, 0xFF000000u);
        segment.VerticalGradient(0, 16, 0xFF70E090u, 0xFF208040u);
        list.emplace_back("segment", segment);
        list.emplace_back("arrow", Arrow());
        list.emplace_back("place", Picture(4, 4, 0x80101828u));
        list.emplace_back("glass", Picture(4, 4, 0xA8141C2Cu));
        return list;
    }();
    for (const auto& [name, picture] : pictures)
        if (!Save(picture, ui / (std::string(name) + ".dxt")))
            return Fail(error, name);

    for (int i = 0; i < platform::kCursorImageCount; ++i) {
        const platform::CursorImage image = platform::MakeCursorImage(i);
        Picture cursor(platform::CursorImage::kSize, platform::CursorImage::kSize, 0);
        cursor.pixels.assign(image.argb.begin(), image.argb.end());
        if (!Save(cursor, ctx.folder / "ui" / "cursor" / fmt::format("cursor{:02}.dxt", i)))
            return Fail(error, "the cursor textures");
    }
    return true;
}

} // namespace demo
