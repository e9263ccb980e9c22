#include "R4Base/tables/TableScrambler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(TableScrambler, RoundTripsAndChangesTheBytes)
{
    std::mt19937 rng(7);
    std::vector<std::uint8_t> plain(4099);
    for (auto& b : plain)
        b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> stored(plain.size()), back(plain.size());
    TableScrambler::Scramble(plain.data(), stored.data(), plain.size());
    TableScrambler::Unscramble(stored.data(), back.data(), stored.size());
    EXPECT_EQ(back, plain);
    EXPECT_NE(stored, plain);

    // In place works both ways too.
    std::vector<std::uint8_t> inPlace = plain;
    TableScrambler::Scramble(inPlace.data(), inPlace.data(), inPlace.size());
    EXPECT_EQ(inPlace, stored);
    TableScrambler::Unscramble(inPlace.data(), inPlace.data(), inPlace.size());
    EXPECT_EQ(inPlace, plain);
}

TEST(TableScrambler, KeyAdvancesWithTheStoredByte)
{
    // Worked by hand from the rule: plain = s ^ (k >> 8); k = ((s + k) * M + A) mod 65536.
    const std::uint8_t stored[] = {0x00, 0xFF, 0x10};
    std::uint16_t k = TableScrambler::StartKey;
    std::uint8_t expected[3];
    for (int i = 0; i < 3; ++i) {
        expected[i] = static_cast<std::uint8_t>(stored[i] ^ (k >> 8));
        k = static_cast<std::uint16_t>((stored[i] + k) * TableScrambler::Multiplier + TableScrambler::Addend);
    }
    std::uint8_t plain[3];
    TableScrambler::Unscramble(stored, plain, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(plain, plain + 3), std::vector<std::uint8_t>(expected, expected + 3));
}
