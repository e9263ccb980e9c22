/*
 * Checks which byte strings JpegHuffmanTablesFit accepts: a JPEG passes unless a Huffman table
 * ahead of the end of the image declares more than 256 codes. Table builds the body of such a
 * table, Segment puts a marker and a length before it, and the test joins these with scans, fill
 * bytes and cut ends.
 */
#include "platform/base/JpegTables.h"

#include <gtest/gtest.h>

#include <string>

using platform::JpegHuffmanTablesFit;

namespace {

// A Huffman table: class and id, 16 counts whose sum is codes (the last count takes what is left over
// 255 per length), then that many symbols.
std::string Table(int codes)
{
    std::string t(1, '\x00');
    int left = codes;
    for (int i = 0; i < 16; ++i) {
        const int n = i == 15 ? left : std::min(left, 16);
        t += char(n);
        left -= n;
    }
    return t + std::string(std::size_t(codes), '\x01');
}

std::string Segment(char marker, const std::string& body)
{
    // The length counts its own two bytes but not the marker, high byte first: Table(300) is 317
    // bytes, so 319 is written as 01 3F.
    const std::size_t length = body.size() + 2;
    return std::string("\xFF") + marker + char(length >> 8) + char(length & 0xFF) + body;
}

const std::string kSoi = "\xFF\xD8", kEoi = "\xFF\xD9";

} // namespace

TEST(JpegTables, HuffmanTablesOfMoreThan256CodesAreFoundWhereverTheDecoderReadsThem)
{
    using namespace std::string_literals; // the byte strings below hold zero bytes
    const std::string scan = Segment('\xDA', std::string(10, '\x01')) + "\x12\xFF\x00\x34\xFF\xD3\x56"s;
    // In the short segment the length 0x13 leaves 17 bytes, the class byte and the counts without
    // a symbol, and the sum of 300 is still refused. The cut row ends after two counts, so no sum
    // can be formed and it passes.
    const struct {
        const char* name;
        std::string bytes;
        bool fits;
    } cases[] = {
        {"not a JPEG", "\x89PNG" + Segment('\xC4', Table(300)), true},
        {"256 codes", kSoi + Segment('\xC4', Table(256)) + kEoi, true},
        {"257 codes", kSoi + Segment('\xC4', Table(257)) + kEoi, false},
        {"the second table of a segment", kSoi + Segment('\xC4', Table(3) + Table(400)) + kEoi, false},
        {"after a scan, past stuffed bytes and a restart", kSoi + scan + Segment('\xC4', Table(300)) + kEoi, false},
        {"fill bytes before the marker", kSoi + "\xFF\xFF" + Segment('\xC4', Table(300)), false},
        {"a segment shorter than its table", kSoi + "\xFF\xC4\x00\x13"s + Table(300).substr(0, 17), false},
        {"after the end of the image", kSoi + kEoi + Segment('\xC4', Table(300)), true},
        {"cut inside the counts", kSoi + "\xFF\xC4\x01\x30\x00\x80\x80"s, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegHuffmanTablesFit(c.bytes.data(), c.bytes.size()), c.fits) << c.name;
    EXPECT_TRUE(JpegHuffmanTablesFit(nullptr, 0));
}
