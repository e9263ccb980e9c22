/*
 * Packs a byte buffer as LZF in one pass, remembering for each three-byte hash the last position
 * tried. Bytes without a match pile up from literalStart until flushLiterals writes them, which
 * must happen before a match is written so that the output keeps the input's order. Inputs under
 * three bytes come out as literals alone, an empty one as nothing.
 */
#include "tools/testserver/LzfCompressor.h"

#include <cstring>

std::vector<std::uint8_t> LzfCompress(const std::uint8_t* in, std::size_t n)
{
    constexpr std::size_t kMaxLiteral = 32, kMaxOffset = 8192, kMaxMatch = 264;
    constexpr int kHashBits = 14;
    std::vector<std::int64_t> table(std::size_t{1} << kHashBits, -1);
    std::vector<std::uint8_t> out;
    out.reserve(n + n / 32 + 2);
    std::size_t literalStart = 0;

    auto flushLiterals = [&](std::size_t end) {
        while (literalStart < end) {
            const std::size_t run = std::min(kMaxLiteral, end - literalStart);
            // run - 1 is at most 31, so the top three bits stay zero and mark a literal run.
            out.push_back(static_cast<std::uint8_t>(run - 1));
            out.insert(out.end(), in + literalStart, in + literalStart + run);
            literalStart += run;
        }
    };

    std::size_t ip = 0;
    while (ip + 2 < n) {
        const std::uint32_t key = (static_cast<std::uint32_t>(in[ip]) << 16) | (in[ip + 1] << 8) | in[ip + 2];
        const std::size_t h = ((key * 2654435761u) >> (32 - kHashBits)) & ((1u << kHashBits) - 1);
        const std::int64_t ref = table[h];
        table[h] = static_cast<std::int64_t>(ip);
        // Different triples can share a hash, so the bytes are compared too.
        if (ref >= 0 && ip - static_cast<std::size_t>(ref) - 1 < kMaxOffset
            && std::memcmp(in + ref, in + ip, 3) == 0) {
            std::size_t len = 3;
            while (ip + len < n && len < kMaxMatch && in[ref + len] == in[ip + len])
                ++len;
            flushLiterals(ip);
            const std::size_t off = ip - static_cast<std::size_t>(ref) - 1;
            // A 9-byte match 300 back gives l = 7 and off = 299, written as 225, 0, 43.
            const std::size_t l = len - 2;
            if (l < 7) {
                out.push_back(static_cast<std::uint8_t>((l << 5) | (off >> 8)));
            } else {
                out.push_back(static_cast<std::uint8_t>((7 << 5) | (off >> 8)));
                out.push_back(static_cast<std::uint8_t>(l - 7));
            }
            out.push_back(static_cast<std::uint8_t>(off & 0xFF));
            ip += len;
            literalStart = ip;
            continue;
        }
        ++ip;
    }
    flushLiterals(n);
    return out;
}
