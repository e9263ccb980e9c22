/*
 * Checks the LZF decoder in two ways. Generated data is exchanged with the reference library in
 * both directions, so an error shared by our compressor and decoder cannot hide. Handwritten
 * streams then cover broken input, which must give 0, and a back reference that overlaps its own
 * output.
 */
#include "client/net/Lzf.h"
#include "tools/testserver/LzfCompressor.h"

#include <gtest/gtest.h>
#include <lzf.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Sample(int kind, std::size_t n)
{
    // The seed depends only on kind and size, so a failing pair can be repeated with the same
    // bytes.
    std::mt19937 rng(static_cast<unsigned>(kind * 7919 + n));
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        switch (kind) {
        case 0: v[i] = static_cast<std::uint8_t>(rng()); break;              // incompressible
        case 1: v[i] = 'a'; break;                                         // one long run
        case 2: v[i] = static_cast<std::uint8_t>("player_name;"[i % 12]); break; // short period
        default: v[i] = static_cast<std::uint8_t>((rng() % 4 == 0) ? rng() : i / 97); break; // mixed
        }
    }
    return v;
}

} // namespace

// Our decoder against the reference compressor's output, over data of different shapes and sizes.
TEST(Lzf, DecodesTheReferenceCompressorsOutput)
{
    for (int kind = 0; kind < 4; ++kind) {
        // The sizes cross limits of the format: a literal run holds at most 32 bytes, a back
        // reference copies at most 264 and reaches back at most 8192.
        for (std::size_t n : {1u, 2u, 33u, 300u, 8200u, 65535u}) {
            const auto in = Sample(kind, n);
            // Incompressible data grows by a control byte for each 32 literals; without spare room
            // lzf_compress would return 0.
            std::vector<std::uint8_t> packed(n + n / 16 + 64);
            const unsigned c = lzf_compress(in.data(), static_cast<unsigned>(n), packed.data(),
                                            static_cast<unsigned>(packed.size()));
            ASSERT_GT(c, 0u) << kind << " " << n;
            std::vector<std::uint8_t> out(n);
            ASSERT_EQ(LzfDecompress(packed.data(), c, out.data(), out.size()), n) << kind << " " << n;
            EXPECT_EQ(out, in) << kind << " " << n;

            // Our own compressor (the test server's) is read back by the reference decoder.
            const auto ours = LzfCompress(in.data(), in.size());
            std::vector<std::uint8_t> back(n);
            EXPECT_EQ(lzf_decompress(ours.data(), static_cast<unsigned>(ours.size()), back.data(),
                                     static_cast<unsigned>(n)), n);
            EXPECT_EQ(back, in);
        }
    }
}

TEST(Lzf, RefusesRunsOutsideEitherBuffer)
{
    std::uint8_t out[16] = {};
    const struct {
        const char* what;
        std::vector<std::uint8_t> in;
        std::size_t outLen;
    } cases[] = {
        {"literal run past the input", {0x04, 'a', 'b'}, 16},
        {"literal run past the output", {0x04, 'a', 'b', 'c', 'd', 'e'}, 4},
        {"back reference before the start", {0x00, 'a', 0x20, 0x01}, 16},
        {"back reference past the output", {0x00, 'a', 0xE0, 0x10, 0x00}, 16},
        {"back reference without its offset byte", {0x00, 'a', 0x20}, 16},
        {"long length without its length byte", {0x00, 'a', 0xE0}, 16},
    };
    // A control byte below 0x20 announces that many literals plus one, so 0x04 wants five. In 0xE0
    // 0x10 0x00 the length is 7 + 16 + 2 = 25, more than the 16 bytes of output.
    for (const auto& c : cases)
        EXPECT_EQ(LzfDecompress(c.in.data(), c.in.size(), out, c.outLen), 0u) << c.what;

    // An overlapping back reference repeats the pattern; empty input is an empty result.
    const std::uint8_t repeat[] = {0x01, 'x', 'y', 0x60, 0x01};
    // Two literals, then 0x60 0x01 copies 3 + 2 = 5 bytes from two back, reading bytes the same
    // copy has just written.
    ASSERT_EQ(LzfDecompress(repeat, sizeof repeat, out, 10), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 7), "xyxyxyx");
    EXPECT_EQ(LzfDecompress(repeat, 0, out, 10), 0u);
}
