/*
 * Decodes small generated JPEG pictures to check that the size limits, the colour order and the
 * refusal of damaged input hold.
 */
#include "platform/picture/JpegDecoder.h"

#include "tools/picture_fixtures/PictureWriter.h"

#include <gtest/gtest.h>

using fixtures::PictureFormat;

TEST(JpegDecoder, LimitsAreCheckedFromTheHeaderBeforeDecoding)
{
    // Colours are given as ARGB: opaque blue for x below 20, opaque yellow from there on.
    const std::string jpeg = fixtures::WritePicture(PictureFormat::Jpeg, 40, 10, [](int x, int) {
        return x < 20 ? 0xFF0000FFu : 0xFFFFFF00u;
    });
    int w = 0, h = 0;
    ASSERT_TRUE(platform::ReadJpegSize(jpeg.data(), jpeg.size(), w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 10);

    // The picture has 40 * 10 = 400 pixels. Both limits are inclusive, so {40, 400} passes, while
    // a side of 39 or 399 pixels refuses it.
    const struct {
        platform::JpegLimits limits;
        bool decoded;
    } cases[] = {{{40, 400}, true}, {{39, 4000}, false}, {{4000, 399}, false}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> rgba;
        EXPECT_EQ(platform::DecodeJpeg(jpeg.data(), jpeg.size(), c.limits, w, h, rgba), c.decoded)
            << c.limits.maxSide << " " << c.limits.maxPixels;
        EXPECT_EQ(rgba.size(), c.decoded ? 40u * 10 * 4 : 0u);
        if (c.decoded) { // blue on the left, yellow on the right, opaque
            // Row 5, column 2 starts at byte (5 * 40 + 2) * 4 = 808, and + 2 is blue. JPEG is
            // lossy, hence thresholds and columns far from the colour edge.
            EXPECT_GT(rgba[(5 * 40 + 2) * 4 + 2], 200);
            EXPECT_LT(rgba[(5 * 40 + 2) * 4 + 0], 60);
            EXPECT_GT(rgba[(5 * 40 + 37) * 4 + 0], 200);
            EXPECT_EQ(rgba[(5 * 40 + 37) * 4 + 3], 255);
        }
    }

    const std::string broken = fixtures::WithOversizedHuffmanTable(jpeg);
    std::vector<std::uint8_t> rgba;
    EXPECT_FALSE(platform::DecodeJpeg(broken.data(), broken.size(), {}, w, h, rgba));
    EXPECT_FALSE(platform::IsJpeg("\x89PNG", 4));
    EXPECT_FALSE(platform::ReadJpegSize("\xFF\xD8\xFF", 3, w, h));
}
