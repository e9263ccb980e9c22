/*
 * Writes small pictures into memory with the fixture writer, hands their bytes to
 * PictureDecoder::Decode and checks what comes out. The first test sends one pixel pattern through
 * each listed format and compares size, alpha and a single pixel. The second feeds Decode input
 * that has to be refused, then shows that a picture exactly at the side limit still passes.
 */
#include "R4Base/texture/PictureDecoder.h"

#include "tools/picture_fixtures/PictureWriter.h"

#include <gtest/gtest.h>

using fixtures::PictureFormat;

namespace {

// Red follows x and green follows y while blue and alpha stay fixed, so swapped channels or
// flipped rows change the result. At (4, 2) this gives red 200 and green 140. From x = 6 on red
// exceeds a byte and spills into the alpha bits, so compare colours only in narrow pictures.
std::uint32_t Pixel(int x, int y) { return 0x80000000u | std::uint32_t(x * 50) << 16 | std::uint32_t(y * 70) << 8 | 0x21u; }

} // namespace

TEST(PictureDecoder, DecodesEveryFormatIntoBlueGreenRedAlphaRows)
{
    const struct {
        const char* name;
        PictureFormat format;
        bool alpha;
        bool exact; // lossless: every pixel comes back as written
    } cases[] = {
        {"png rgba", PictureFormat::Png, true, true}, {"png rgb", PictureFormat::Png, false, true},
        {"bmp", PictureFormat::Bmp, false, true},     {"tga rgba", PictureFormat::Tga, true, true},
        {"jpeg", PictureFormat::Jpeg, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = fixtures::WritePicture(c.format, 5, 3, Pixel, c.alpha);
        DecodedPicture picture;
        ASSERT_TRUE(PictureDecoder::Decode(file.data(), file.size(), 64, picture));
        EXPECT_EQ(picture.width, 5);
        EXPECT_EQ(picture.height, 3);
        EXPECT_EQ(picture.hasAlpha, c.alpha);
        ASSERT_EQ(picture.bgra.size(), 5u * 3 * 4);
        // Pixel (4, 2), top-down: B, G, R, A.
        const std::uint8_t* p = &picture.bgra[(2 * 5 + 4) * 4];
        // JPEG may shift each colour, hence the margin of 40, but alpha below is compared exactly
        // for both kinds.
        const int tolerance = c.exact ? 0 : 40;
        EXPECT_NEAR(p[0], 0x21, tolerance);
        EXPECT_NEAR(p[1], 140, tolerance);
        EXPECT_NEAR(p[2], 200, tolerance);
        EXPECT_EQ(p[3], c.alpha ? 0x80 : 0xFF);
    }
}

TEST(PictureDecoder, RefusesWhatItCannotOrMustNotDecode)
{
    // One pixel over the limit of 64 used below. The same bytes pass at the end with a limit of
    // 65, which shows that the size alone caused the refusal.
    const std::string wide = fixtures::WritePicture(PictureFormat::Png, 65, 2, Pixel);
    const std::string jpeg = fixtures::WritePicture(PictureFormat::Jpeg, 8, 8, Pixel);
    const std::string broken = fixtures::WithOversizedHuffmanTable(jpeg);
    // An empty result here would turn the Huffman case into a second copy of the empty-input case.
    ASSERT_FALSE(broken.empty());
    const struct {
        const char* name;
        std::string bytes;
        int maxSide;
    } cases[] = {
        {"a side above the limit", wide, 64},
        {"a Huffman table of more than 256 codes", broken, 64},
        {"not a picture", "GIF89a is not read here", 64},
        {"empty", "", 64},
        {"cut short", jpeg.substr(0, jpeg.size() / 3), 64},
    };
    for (const auto& c : cases) {
        DecodedPicture picture;
        EXPECT_FALSE(PictureDecoder::Decode(c.bytes.data(), c.bytes.size(), c.maxSide, picture)) << c.name;
    }
    DecodedPicture picture;
    EXPECT_TRUE(PictureDecoder::Decode(wide.data(), wide.size(), 65, picture)) << "the limit itself is allowed";
}
