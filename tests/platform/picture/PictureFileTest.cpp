/*
 * Feeds generated PNG, TGA and JPEG files to DecodePicture and checks its result code, the
 * reported size and the pixel buffer. The first test varies the format mask and the limits; the
 * second alters the chunks of a PNG.
 */
#include "platform/picture/PictureFile.h"

#include "tools/picture_fixtures/PictureWriter.h"

#include <gtest/gtest.h>

using fixtures::PictureFormat;
using namespace platform;

namespace {

// Opaque ARGB with red from x and blue from y. In the 8 by 8 picture the largest value is 7 * 30 =
// 210, so each channel fits its byte; the larger pictures are checked for size only.
std::uint32_t Pixel(int x, int y) { return 0xFF000000u | std::uint32_t(x * 30) << 16 | std::uint32_t(y * 30); }

PictureResult Decode(const std::string& file, unsigned formats, PictureLimits limits, RgbaPicture& out)
{
    return DecodePicture(file.data(), file.size(), formats, limits, out);
}

constexpr unsigned kAll = kPicturePng | kPictureJpeg | kPictureBmp | kPictureTga;

} // namespace

TEST(PictureFile, FormatsLimitsAndTheHeaderSizeOfRefusedPictures)
{
    const std::string png = fixtures::WritePicture(PictureFormat::Png, 30, 20, Pixel);
    const std::string tga = fixtures::WritePicture(PictureFormat::Tga, 30, 20, Pixel);
    const std::string jpeg = fixtures::WritePicture(PictureFormat::Jpeg, 30, 20, Pixel);
    const std::string wide = fixtures::WritePicture(PictureFormat::Png, kMaxPictureSide + 1, 1, Pixel);
    // Limits are the longest side, then the pixel count. A 30 by 20 picture has 600 pixels, so
    // {30, 600} just passes, {29, 10000} fails on the side and {100, 599} on the count.
    const struct {
        const char* name;
        const std::string& file;
        unsigned formats;
        PictureLimits limits;
        PictureResult result;
    } cases[] = {
        {"png", png, kAll, {}, PictureResult::Ok},
        {"tga", tga, kAll, {}, PictureResult::Ok},
        {"tga not asked for", tga, kPicturePng | kPictureJpeg | kPictureBmp, {}, PictureResult::NotAPicture},
        {"png not asked for", png, kPictureTga, {}, PictureResult::NotAPicture},
        {"png side", png, kAll, {29, 10000}, PictureResult::TooLarge},
        {"png pixels", png, kAll, {100, 599}, PictureResult::TooLarge},
        {"jpeg side", jpeg, kAll, {19, 10000}, PictureResult::TooLarge},
        {"jpeg at the limits", jpeg, kAll, {30, 600}, PictureResult::Ok},
        {"above the largest side, whatever the caller allows", wide, kAll, {1 << 20, 1 << 30}, PictureResult::TooLarge},
    };
    for (const auto& c : cases) {
        RgbaPicture out;
        EXPECT_EQ(Decode(c.file, c.formats, c.limits, out), c.result) << c.name;
        // A picture refused as too large still reports the size from its header. The wide one is
        // left out because its size differs; the file member is a reference, so comparing
        // addresses finds it.
        if (c.result != PictureResult::NotAPicture && &c.file != &wide) {
            EXPECT_EQ(out.width, 30) << c.name;
            EXPECT_EQ(out.height, 20) << c.name;
        }
        EXPECT_EQ(out.rgba.size(), c.result == PictureResult::Ok ? 30u * 20 * 4 : 0u) << c.name;
    }
}

TEST(PictureFile, PngChunksAreCheckedAgainstTheBytesThatAreThere)
{
    const std::string png = fixtures::WritePicture(PictureFormat::Png, 8, 8, Pixel);
    // An empty first data chunk is allowed (the decoder copied zero bytes from a null pointer for it).
    const std::string emptyFirst = fixtures::WithPngChunkBeforeData(png, "IDAT", "");
    ASSERT_FALSE(emptyFirst.empty());
    RgbaPicture out;
    ASSERT_EQ(Decode(emptyFirst, kAll, {}, out), PictureResult::Ok);
    // Red of the pixel at x = 5, y = 3: 5 * 30 = 150, exact because PNG loses nothing.
    EXPECT_EQ(out.rgba[4 * (3 * 8 + 5) + 0], 150);

    // A chunk that claims more bytes than the file holds is refused before anything is allocated for it.
    std::string lying = png;
    // In a PNG the four bytes before the chunk type hold the data length, highest byte first, so
    // this replaces only the length.
    const std::size_t idat = lying.find("IDAT");
    lying.replace(idat - 4, 4, "\x7F\xFF\xFF\xF0");
    EXPECT_EQ(Decode(lying, kAll, {}, out), PictureResult::NotAPicture);
    // An IEND chunk takes 12 bytes: length, type and checksum. Dropping six leaves the length and
    // half of the type.
    EXPECT_EQ(Decode(png.substr(0, png.size() - 6), kAll, {}, out), PictureResult::NotAPicture) << "IEND cut short";
}
