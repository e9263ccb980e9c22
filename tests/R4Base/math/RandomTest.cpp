/*
 * Seeds the shared generator, checks range and spread over 80000 draws, then seeds again and
 * expects the first hundred values back. That works only while nothing else draws in between.
 */
#include "R4Base/math/R4Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(Random, StaysInRangeAndRepeatsForASeed) {
    R4SeedRand(12345);
    std::vector<int> first;
    std::array<int, 8> buckets{};
    for (int i = 0; i < 80000; ++i) {
        const int v = R4Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, R4_RAND_MAX);
        if (i < 100) first.push_back(v);
        ++buckets[static_cast<size_t>(v % 8)];
    }
    // Every residue class is reached about equally often (the low bits are not degenerate).
    for (int count : buckets) {
        // An even spread gives 80000 / 8 = 10000 per class, so ten percent either way passes.
        EXPECT_GT(count, 9000);
        EXPECT_LT(count, 11000);
    }
    R4SeedRand(12345);
    for (int v : first) EXPECT_EQ(R4Rand(), v);
    R4SeedRand(54321);
    int same = 0;
    for (int v : first) same += (R4Rand() == v);
    EXPECT_LT(same, 10);
}
