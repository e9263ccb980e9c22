#include "R4Base/tables/TableScrambler.h"

#include <array>

namespace {

// (s + k) * M + A == k * M + (s * M + A) modulo 2^16: taking s * M + A from a table keeps the
// multiply-add off the serial key chain, which is what bounds the speed.
struct StepTable {
    std::array<std::uint32_t, 256> add{};
    constexpr StepTable()
    {
        for (std::uint32_t s = 0; s < 256; ++s)
            add[s] = s * TableScrambler::Multiplier + TableScrambler::Addend;
    }
};
constexpr StepTable Steps;

} // namespace

void TableScrambler::Unscramble(const std::uint8_t* src, std::uint8_t* dst, std::size_t size)
{
    // Only the low 16 bits of k matter and 32-bit wrap-around keeps them exact, so k is never
    // masked: the high byte is taken with the cast to 8 bits.
    std::uint32_t k = StartKey;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t s = src[i];
        dst[i] = static_cast<std::uint8_t>(s ^ (k >> 8));
        k = k * Multiplier + Steps.add[s];
    }
}

void TableScrambler::Scramble(const std::uint8_t* src, std::uint8_t* dst, std::size_t size)
{
    std::uint32_t k = StartKey;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t s = static_cast<std::uint8_t>(src[i] ^ (k >> 8));
        dst[i] = s;
        k = (k * Multiplier + Steps.add[s]) & 0xFFFF;
    }
}
