#include "R4Base/tables/TableScrambler.h"

#include <array>

namespace {

// (s + k) * M + A == k * M + (s * M + A) modulo 2^16: taking s * M + A from a table keeps the
// multiply-add off the serial key chain, which is what bounds the speed. times[n][s] is that step
// times M^n, for folding several steps into one (see Unscramble).
struct StepTable {
    std::array<std::uint32_t, 256> add{};
    std::array<std::array<std::uint32_t, 256>, 4> times{};
    constexpr StepTable()
    {
        for (std::uint32_t s = 0; s < 256; ++s) {
            add[s] = s * TableScrambler::Multiplier + TableScrambler::Addend;
            times[0][s] = add[s];
            for (std::size_t n = 1; n < 4; ++n)
                times[n][s] = times[n - 1][s] * TableScrambler::Multiplier;
        }
    }
};
constexpr StepTable Steps;

} // namespace

void TableScrambler::Unscramble(const std::uint8_t* src, std::uint8_t* dst, std::size_t size)
{
    // Only the low 16 bits of k matter and 32-bit wrap-around keeps them exact, so k is never
    // masked: the high byte is taken with the cast to 8 bits.
    //
    // The key is affine in itself (k' = M k + T[s]), so four steps fold into one:
    //     k4 = M^4 k + (M^3 T[s0] + M^2 T[s1] + M T[s2] + T[s3])
    // The bracket and the three inner keys depend only on the stored bytes and k, not on each
    // other, which leaves one multiply-add per four bytes on the serial chain; the products of T
    // with the powers of M come from tables, so few multiplies remain at all.
    constexpr std::uint32_t M1 = Multiplier;
    constexpr std::uint32_t M2 = M1 * M1;
    constexpr std::uint32_t M3 = M2 * M1;
    constexpr std::uint32_t M4 = M3 * M1;
    const auto& T0 = Steps.times[0];
    const auto& T1 = Steps.times[1];
    const auto& T2 = Steps.times[2];
    const auto& T3 = Steps.times[3];
    std::uint32_t k = StartKey;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        const std::uint8_t s0 = src[i], s1 = src[i + 1], s2 = src[i + 2], s3 = src[i + 3];
        const std::uint32_t c1 = T0[s0];
        const std::uint32_t c2 = T1[s0] + T0[s1];
        const std::uint32_t c3 = T2[s0] + T1[s1] + T0[s2];
        const std::uint32_t c4 = T3[s0] + T2[s1] + T1[s2] + T0[s3];
        dst[i] = static_cast<std::uint8_t>(s0 ^ (k >> 8));
        dst[i + 1] = static_cast<std::uint8_t>(s1 ^ ((k * M1 + c1) >> 8));
        dst[i + 2] = static_cast<std::uint8_t>(s2 ^ ((k * M2 + c2) >> 8));
        dst[i + 3] = static_cast<std::uint8_t>(s3 ^ ((k * M3 + c3) >> 8));
        k = k * M4 + c4;
    }
    for (; i < size; ++i) {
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
