/*
 * Holds Scramble and Unscramble to be inverses, in separate buffers and in place, and holds
 * Unscramble to a byte-by-byte form of the key rule. The key carries over from byte to byte, so
 * data is handled from its start and in order. Fixed seeds make a failure repeat with the same
 * bytes.
 */
#include "R4Base/tables/TableScrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // In place, the stored byte must go into the key before the plain byte replaces it.
    TableScrambler::Unscramble(inPlace.data(), inPlace.data(), inPlace.size());
    EXPECT_EQ(inPlace, plain);
}

TEST(TableScrambler, UnscramblingFollowsTheKeyRuleAtEveryLength)
{
    // The rule written out byte by byte: plain = s ^ (k >> 8); k = ((s + k) * M + A) mod 65536.
    std::mt19937 rng(11);
    std::vector<std::uint8_t> stored(1027);
    for (auto& b : stored)
        b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> expected(stored.size());
    std::uint16_t k = TableScrambler::StartKey;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        expected[i] = static_cast<std::uint8_t>(stored[i] ^ (k >> 8));
        const std::uint32_t sum = std::uint32_t{stored[i]} + k; // unsigned: the product passes 31 bits
        k = static_cast<std::uint16_t>(sum * TableScrambler::Multiplier + TableScrambler::Addend);
    }
    // The key never depends on the total length, so one expected buffer serves as the prefix for
    // these lengths, which fall on and around multiples of four.
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4},
                                     std::size_t{5}, std::size_t{8}, stored.size()}) {
        std::vector<std::uint8_t> plain(length);
        TableScrambler::Unscramble(stored.data(), plain.data(), length);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), expected.begin())) << length;
    }
}
