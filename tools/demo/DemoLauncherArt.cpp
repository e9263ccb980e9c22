// The demo's launcher button of the events window, drawn in code: a strip of 32-pixel cells 256 pixels
// wide, as the code-drawn windows read it (cells 0..2 for the first nation, 3..5 for the second: plain,
// pressed, under the cursor), each a framed button with a small calendar on it. Written as an A8R8G8B8
// engine texture to ui_us.
#include "tools/demo/DemoAreas.h"

namespace demo {
namespace fs = std::filesystem;

namespace {

using fixtures::Picture;

// A calendar: a page with a bound top band and a grid of days.
void Calendar(Picture& p, int x0, int y0, std::uint32_t band)
{
    p.FillRect(x0 + 6, y0 + 7, x0 + 22, y0 + 22, 0xFFEDE4D2u);
    p.FillRect(x0 + 6, y0 + 7, x0 + 22, y0 + 11, band);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.FillRect(x0 + 8 + col * 4, y0 + 13 + row * 3, x0 + 10 + col * 4, y0 + 15 + row * 3, 0xFF3B3326u);
}

Picture LauncherStrip()
{
    Picture p(256, 32, 0x00000000u);
    const std::uint32_t nations[2] = {0xFFB0402Cu, 0xFF3C6CB0u};
    for (int nation = 0; nation < 2; ++nation)
        for (int state = 0; state < 3; ++state) {
            const int x0 = (nation * 3 + state) * 32;
            const std::uint32_t body = state == 1 ? 0xFF231909u : state == 2 ? 0xFF5A4220u : 0xFF3D2C10u;
            p.FillRect(x0, 2, x0 + 28, 30, 0xFF000000u);
            p.FillRect(x0 + 1, 3, x0 + 27, 29, state == 2 ? 0xFFD9B25Au : 0xFF7A5E26u);
            p.FillRect(x0 + 2, 4, x0 + 26, 28, body);
            Calendar(p, x0, 1 + (state == 1 ? 1 : 0), nations[nation]);
        }
    return p;
}

} // namespace

bool WriteLauncherArt(const DemoContext& ctx, std::string* error)
{
    const fs::path ui = ctx.folder / "ui_us";
    std::error_code ec;
    fs::create_directories(ui, ec);
    if (!fixtures::SaveTexture(fixtures::PictureTexture(LauncherStrip()), ui / "events_btn.dxt"))
        return Fail(error, "the events launcher button");
    return true;
}

} // namespace demo
