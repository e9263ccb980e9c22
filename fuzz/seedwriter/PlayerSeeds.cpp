// Seeds of the clan-symbol target (fuzz_clan_symbols): the server's symbol replies, version messages and
// upload results as the protocol lays them out, and picture files of the formats a symbol may come in,
// each behind the byte that picks its parser.
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/picture_fixtures/PictureWriter.h"

#include <stdexcept>
#include <string>

using fixtures::PictureFormat;

namespace {

std::string Little16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }

} // namespace

void WritePlayerSeeds(const SeedFolder& out)
{
    const std::string target = "fuzz_clan_symbols";
    std::string picture;
    for (int i = 0; i < 32 * 32; ++i)
        picture += Little16(i % 3 ? 0x8000 | i : 0x7C1F);
    out.Write(target, "symbol_reply", "\x23\x01" + Little16(7) + Little16(3) + Little16(2048) + picture);
    out.Write(target, "symbol_refused", "\x23" + std::string(1, '\0') + Little16(7) + Little16(4) + Little16(0));
    out.Write(target, "version", "\x19" + Little16(7) + Little16(5));
    out.Write(target, "upload_result", std::string("\x1A\x03", 2));
    const struct {
        const char* name;
        PictureFormat format;
        bool alpha;
    } files[] = {{"symbol.png", PictureFormat::Png, true}, {"symbol.bmp", PictureFormat::Bmp, false},
                 {"symbol.jpg", PictureFormat::Jpeg, false}};
    for (const auto& f : files) {
        const std::string file = fixtures::WritePicture(f.format, 40, 24, [](int x, int y) {
            return x < 4 ? 0xFFFF00FFu : 0x80000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 10) << 8;
        }, f.alpha);
        if (file.empty())
            throw std::runtime_error(std::string("cannot encode ") + f.name);
        out.Write(target, f.name, "\xFF" + file);
    }
}
