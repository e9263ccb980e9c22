#include "platform/base/Dbcs.h"

#include <gtest/gtest.h>

using namespace platform;

struct CutCase {
    const char* text;
    std::size_t max;
    std::size_t expected;
};

TEST(Dbcs, SafeLengthNeverSplitsATwoByteCharacter)
{
    // "\xB0\xA1" is one two-byte character (CP949 for the first Hangul syllable).
    const CutCase cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"\xB0\xA1\xB0\xA1", 3, 2},
        {"\xB0\xA1\xB0\xA1", 4, 4},
        {"a\xB0\xA1", 2, 1},
        {"a\xB0\xA1", 0, 0},
        // A trail byte that looks like ASCII ('A') is still a trail byte.
        {"\x81\x41x", 1, 0},
        {"\x81\x41x", 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbcsSafeLength(c.text, c.max), c.expected) << c.text << " max " << c.max;
}

TEST(Dbcs, LowerSkipsTrailBytes)
{
    EXPECT_EQ(DbcsLower("Data\\UI.TBL"), "data\\ui.tbl");
    // 0x81 0x41 is a two-byte character whose trail byte is 'A': it must stay.
    EXPECT_EQ(DbcsLower("X\x81\x41Y"), "x\x81\x41y");
}

TEST(Dbcs, TrailDetection)
{
    const std::string s = "a\xB0\xA1z";
    EXPECT_FALSE(IsDbcsTrailAt(s, 0));
    EXPECT_FALSE(IsDbcsTrailAt(s, 1));
    EXPECT_TRUE(IsDbcsTrailAt(s, 2));
    EXPECT_FALSE(IsDbcsTrailAt(s, 3));
}
