#pragma once
// The scrambling of stored .tbl files: every byte, from the first, is XORed with the high byte of a
// 16-bit running key, and the key then advances with the stored byte:
//     plain = stored ^ (k >> 8);   k = ((stored + k) * Multiplier + Addend) mod 65536
// The three constants are fixed for the format: the loader and every writer of table files use
// these and no others.
#include <cstddef>
#include <cstdint>

class TableScrambler {
public:
    static constexpr std::uint16_t StartKey = 0x2F6B;
    static constexpr std::uint16_t Multiplier = 0x8D35;
    static constexpr std::uint16_t Addend = 0x3C19;

    // Writes the plain bytes of size stored bytes to dst. src and dst may be the same buffer.
    static void Unscramble(const std::uint8_t* src, std::uint8_t* dst, std::size_t size);
    // The inverse: plain bytes in, stored bytes out. src and dst may be the same buffer.
    static void Scramble(const std::uint8_t* src, std::uint8_t* dst, std::size_t size);
};
