// Seeds of the picture parsers: files of every format the picture decoder and the launcher's background
// read (fuzz_pictures, fuzz_launcher_background), and screenshots as the game's screenshot writer saves
// them with the bitmap blocks the screen capture hands it (fuzz_screenshot).
#include "R4Base/jpeg/CJpegFile.h"
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/fixtures/DibWriter.h"
#include "tools/picture_fixtures/PictureWriter.h"

#include <stdexcept>
#include <string>

using fixtures::PictureFormat;

namespace {

std::uint32_t Gradient(int x, int y) { return 0x80000000u | std::uint32_t(x * 40) << 16 | std::uint32_t(y * 60) << 8 | 0x33u; }

} // namespace

void WritePictureSeeds(const SeedFolder& out)
{
    const struct {
        const char* name;
        PictureFormat format;
        int w, h;
        bool alpha;
    } pictures[] = {
        {"rgba.png", PictureFormat::Png, 6, 4, true},  {"rgb.png", PictureFormat::Png, 5, 3, false},
        {"photo.jpg", PictureFormat::Jpeg, 16, 9, false}, {"rgb.bmp", PictureFormat::Bmp, 7, 3, false},
        {"rgba.tga", PictureFormat::Tga, 4, 4, true},  {"rgb.tga", PictureFormat::Tga, 3, 5, false},
    };
    int selector = 0;
    for (const auto& p : pictures) {
        const std::string file = fixtures::WritePicture(p.format, p.w, p.h, Gradient, p.alpha);
        if (file.empty())
            throw std::runtime_error(std::string("cannot encode ") + p.name);
        out.Write("fuzz_pictures", p.name, std::string(1, char(selector++ & 3)) + file);
        out.Write("fuzz_launcher_background", p.name, file);
    }

    // fuzz_screenshot: byte 0 odd, a screenshot file; even, a bitmap block for the writer's conversion.
    const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const struct {
        int bits, w, h;
    } blocks[] = {{1, 9, 3}, {4, 5, 2}, {8, 3, 3}, {16, 4, 2}, {24, 5, 3}, {32, 2, 2}};
    for (const auto& b : blocks) {
        const std::vector<std::uint8_t> dib = fixtures::MakeDib(b.w, b.h, b.bits, palette, [&](int x, int y) {
            return b.bits <= 8 ? std::uint32_t((x + y) % (1 << std::min(b.bits, 2))) : Gradient(x, y) & 0x7FFF7FFF;
        });
        std::vector<std::uint8_t> block{0};
        block.insert(block.end(), dib.begin(), dib.end());
        out.Write("fuzz_screenshot", "bitmap_" + std::to_string(b.bits), block);

        const auto path = out.Scratch() / "shot.wfs";
        CJpegFile writer;
        std::string error;
        if (writer.SaveJpeg(&dib, 75, path.string(), &error) != 1)
            throw std::runtime_error("the screenshot writer failed: " + error);
        out.Write("fuzz_screenshot", "screenshot_" + std::to_string(b.bits), "\x01" + SeedFolder::ReadFile(path));
    }
}
