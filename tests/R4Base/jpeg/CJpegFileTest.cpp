/*
 * Builds device-independent bitmaps in memory, saves them with CJpegFile and reads the results
 * back, either through a fixture reader or through a subclass that catches the temporary JPEG
 * while it exists. Pictures are judged by the colour at four probe points, failed saves by their
 * error text and by the lack of an output file. The tests that touch the disk each own a temporary
 * folder, so file names can repeat between them. The last test drives the scrambler alone, whose
 * state runs on from call to call, so a stream has to be undone from its first byte by a fresh
 * object.
 */
#include "R4Base/jpeg/CJpegFile.h"
#include "R4Base/jpeg/ScreenshotScrambler.h"

#include "tests/support/TempDir.h"
#include "tools/fixtures/DibWriter.h"
#include "tools/fixtures/ScreenshotReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Four flat quadrants (red, green, blue, white from the top left) survive compression well.
std::uint32_t Quadrant(int x, int y, int w, int h)
{
    // Bit 1 of q means lower half and bit 0 means right half. For a 32 x 16 picture, (20, 4) gives
    // 0 + 1 = 1, green, and (20, 12) gives 2 + 1 = 3, white.
    const int q = (y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1);
    static const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    return colours[q];
}

// Compares channel by channel because JPEG is lossy and exact equality would fail. rgb must point
// at three bytes in the order red, green, blue.
bool Near(const std::uint8_t* rgb, std::uint32_t colour, int tolerance)
{
    const int want[3] = {int(colour >> 16) & 0xFF, int(colour >> 8) & 0xFF, int(colour) & 0xFF};
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(rgb[c]) - want[c]) > tolerance)
            return false;
    return true;
}

TEST(CJpegFile, SavesEveryBitCountTopRowFirst)
{
    TempDir dir;
    const int w = 32, h = 16;
    const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Turns a quadrant's colour back into its palette position for the indexed formats. The
    // palette holds all four colours, so the final return is never reached; it is 0u because both
    // returns of the lambda must have the same type.
    auto index = [&](int x, int y) {
        const std::uint32_t c = Quadrant(x, y, w, h);
        for (std::uint32_t i = 0; i < 4; ++i)
            if (palette[i] == c)
                return i;
        return 0u;
    };
    // One bit can hold only index & 1, so quadrants 2 and 3 fold to entries 0 and 1 and the lower
    // half is expected to repeat red and green. In the 32-bit case the top byte is filled with
    // 0xAB to show that it does not affect the colour.
    struct Case {
        int bits;
        std::function<std::uint32_t(int, int)> pixel;
        std::vector<std::uint32_t> palette;
        std::uint32_t expect[4];
    } cases[] = {
        {1, [&](int x, int y) { return index(x, y) & 1; }, palette, {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00}},
        {4, index, palette, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        {8, index, palette, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        {16, [&](int x, int y) { const std::uint32_t c = Quadrant(x, y, w, h);
                                 // Keeps the top five bits of each channel, red at bit 10, green
                                 // at bit 5, blue at bit 0. A full channel gives 255 >> 3 = 31,
                                 // and 31 << 3 is 248, the 0xF8 expected here.
                                 return ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31); },
         {}, {0xF80000, 0x00F800, 0x0000F8, 0xF8F8F8}},
        {24, [&](int x, int y) { return Quadrant(x, y, w, h); }, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        {32, [&](int x, int y) { return Quadrant(x, y, w, h) | 0xAB000000; }, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const auto dib = fixtures::MakeDib(w, h, c.bits, c.palette, c.pixel);
        const auto path = (dir / ("shot" + std::to_string(c.bits) + ".wfs")).string();
        // Starts non-empty so that the check after the save proves that success clears the text.
        std::string error = "stale";
        CJpegFile jpeg;
        ASSERT_EQ(jpeg.SaveJpeg(&dib, 100, path, &error), 1);
        EXPECT_EQ(error, "");
        fixtures::ScreenshotImage image;
        ASSERT_TRUE(fixtures::ReadScreenshot(path, image));
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        // Each probe lies four rows from the horizontal seam and twelve columns from the vertical
        // one, away from the edges where compression blurs colours. Rows 4 and 12 differ in colour
        // from four bits upwards, so a picture stored upside down would fail.
        const int probes[4][2] = {{4, 4}, {28, 4}, {4, 12}, {28, 12}};
        for (int q = 0; q < 4; ++q) {
            // Rows are packed without padding, three bytes a pixel: probe (28, 12) starts at (12 *
            // 32 + 28) * 3 = 1236.
            const std::uint8_t* px = &image.rgb[(std::size_t(probes[q][1]) * w + probes[q][0]) * 3];
            EXPECT_TRUE(Near(px, c.expect[q], 8)) << "quadrant " << q << ": " << int(px[0]) << "," << int(px[1]) << ","
                                                  << int(px[2]);
        }
    }
}

// Every case but the last three departs from a valid 8 x 8 save in one respect, so the error text
// shows which check refused it.
TEST(CJpegFile, RefusesBadInputWithItsReason)
{
    TempDir dir;
    const std::string path = (dir / "x.wfs").string();
    const auto good = fixtures::MakeDib(8, 8, 24, {}, [](int, int) { return 0x808080u; });
    auto badBits = good;
    // Byte 14 is the low byte of the bit count in a BITMAPINFOHEADER, after the size, width,
    // height and plane fields (4 + 4 + 4 + 2 bytes).
    badBits[14] = 2;
    const auto empty = fixtures::MakeDib(0, 8, 24, {}, [](int, int) { return 0u; });
    // Twenty bytes cannot hold even the 40-byte BITMAPINFOHEADER.
    const std::vector<std::uint8_t> shortBlock(20, 0);
    auto missingRows = good;
    // The header still promises eight rows, but the last one is now cut short.
    missingRows.resize(good.size() - 10);
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* block;
        std::uint32_t quality;
        std::string path;
        const char* error;
    } cases[] = {
        {"quality 101", &good, 101, path, "Invalid input data"},
        {"no block", nullptr, 50, path, "Invalid input data"},
        {"no path", &good, 50, "", "Invalid input data"},
        {"short block", &shortBlock, 50, path, "Failed to lock memory"},
        {"folder missing", &good, 50, (dir / "no/such/x.wfs").string(), "Cannot open file for writing"},
        {"empty image", &empty, 50, path, "Invalid input data"},
        {"bit count 2", &badBits, 50, path, "Invalid bitmap bit count"},
        {"rows missing", &missingRows, 50, path, "Invalid input data"},
    };
    // One object serves all cases, so a refused save must not spoil the valid ones at the end.
    CJpegFile jpeg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(jpeg.SaveJpeg(c.block, c.quality, c.path, &error), 0);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(std::filesystem::exists(path)) << "a failed save leaves no file";
    }
    // The error pointer is required: without it a save that is otherwise valid is refused.
    EXPECT_EQ(jpeg.SaveJpeg(&good, 50, path, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string error;
    // Quality 0 and 100 are both valid ends of the range; 101 is refused above.
    EXPECT_EQ(jpeg.SaveJpeg(&good, 0, path, &error), 1);
    EXPECT_EQ(jpeg.SaveJpeg(&good, 100, path, &error), 1);
}

// OpenScrambledJpeg hands this hook the path of a temporary file that is gone once the call
// returns, so the content has to be copied here. An empty seenPath afterwards means the hook was
// never reached.
class CapturingJpegFile : public CJpegFile {
public:
    bool ProcessJpegFile(const std::string& jpegPath) override
    {
        seenPath = jpegPath;
        std::ifstream in(jpegPath, std::ios::binary);
        // Stream-buffer iterators deliver raw bytes; formatted extraction would skip those that
        // look like white space.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    std::string seenPath;
    std::vector<std::uint8_t> bytes;
};

TEST(CJpegFile, TwoSavesDifferThroughoutButHoldTheSameJpeg)
{
    TempDir dir;
    const auto dib = fixtures::MakeDib(16, 16, 24, {}, [](int x, int y) { return std::uint32_t(x * 16 + y); });
    const std::string a = (dir / "a.wfs").string(), b = (dir / "b.wfs").string();
    std::string error;
    CJpegFile jpeg;
    ASSERT_EQ(jpeg.SaveJpeg(&dib, 80, a, &error), 1);
    ASSERT_EQ(jpeg.SaveJpeg(&dib, 80, b, &error), 1);
    const std::string fa = dir.ReadFile("a.wfs"), fb = dir.ReadFile("b.wfs");
    // The sizes must agree first, since the next check compares the last 16 bytes of both files.
    ASSERT_EQ(fa.size(), fb.size());
    EXPECT_NE(fa.substr(fa.size() - 16), fb.substr(fb.size() - 16)); // the random bytes change the whole stream
    fixtures::ScreenshotImage ia, ib;
    ASSERT_TRUE(fixtures::ReadScreenshot(a, ia));
    ASSERT_TRUE(fixtures::ReadScreenshot(b, ib));
    // Both files unscramble to identical JPEG bytes, so the encoding itself is repeatable and the
    // difference comes from the scrambling.
    EXPECT_EQ(ia.jpeg, ib.jpeg);
    EXPECT_EQ(ia.jpeg[0], 0xFF);
    EXPECT_EQ(ia.jpeg[1], 0xD8); // a JPEG file inside

    CapturingJpegFile reader;
    ASSERT_TRUE(reader.OpenScrambledJpeg(a));
    EXPECT_EQ(reader.bytes, ia.jpeg);
    // The temporary file is created beside the screenshot, not in a system folder.
    EXPECT_EQ(std::filesystem::path(reader.seenPath).parent_path(), dir.Path());
    EXPECT_FALSE(std::filesystem::exists(reader.seenPath)) << "the temporary file is deleted";
}

TEST(CJpegFile, ReaderRejectsFilesThatAreNoScreenshots)
{
    TempDir dir;
    std::string plain(64, 'x');
    dir.WriteFile("plain.wfs", plain);
    dir.WriteFile("short.wfs", "abc");
    // A header scrambled right but with the wrong version.
    std::vector<std::uint8_t> wrong = {1, 2, 3, 4, 'W', 'F', 'S', 2, 0xFF, 0xD8};
    // A fresh scrambler starts at the beginning of its sequence, as it must for the first byte of
    // a file.
    ScreenshotScrambler().Scramble(wrong.data(), wrong.size());
    dir.WriteFile("version.wfs", std::string(wrong.begin(), wrong.end()));
    CapturingJpegFile reader;
    for (const char* name : {"plain.wfs", "short.wfs", "version.wfs", "missing.wfs"}) {
        EXPECT_FALSE(reader.OpenScrambledJpeg((dir / name).string())) << name;
    }
    // Rejection happens before the hook is called, for all four names.
    EXPECT_TRUE(reader.seenPath.empty());
    // Counts names that begin with wfs. The test's own files only end in it, so they are not
    // counted.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
        files += e.path().filename().string().rfind("wfs", 0) == 0;
    EXPECT_EQ(files, 0) << "no temporary file is left behind";
}

TEST(ScreenshotScrambler, UnscrambleUndoesScrambleAcrossCalls)
{
    std::vector<std::uint8_t> data(100);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(i * 7);
    auto scrambled = data;
    ScreenshotScrambler s;
    // Scrambling in pieces of 30 and 70 bytes and undoing all 100 at once works only if the second
    // call continues where the first stopped.
    s.Scramble(scrambled.data(), 30);
    s.Scramble(scrambled.data() + 30, 70);
    // Without this check a scrambler that changed nothing would pass.
    EXPECT_NE(scrambled, data);
    ScreenshotScrambler u;
    u.Unscramble(scrambled.data(), 100);
    EXPECT_EQ(scrambled, data);
}

} // namespace
