// The skill packet's bytes and the wire form of coordinates.
#include "R4Base/fx/SkillPacket.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SkillPacket, EveryFieldLandsAtItsOffsetLittleEndian)
{
    SkillPacket p;
    p.sub = SkillPacket::Fail;
    p.skill = -2;
    p.caster = 0x0102;
    p.target = -1;
    p.SetPosition({-3.9f, 0.99f, 40000.0f});
    p.data[0] = SkillPacket::FailFlightEnded;
    p.data[1] = 0x0A0B;
    p.data[2] = 7;
    // After two single bytes come the 32-bit skill and then 16-bit values, 22 bytes in all. The
    // coordinates are cut first: -3.9 becomes -3 (FD FF), 0.99 becomes 0, and 40000 is 0x9C40 (40
    // 9C).
    const std::array<std::uint8_t, 22> expected = {0x31, 4,    0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0xFF, 0xFF, 0xFD,
                                                   0xFF, 0,    0,    0x40, 0x9C, 0x9B, 0xFF, 0x0B, 0x0A, 7,    0};
    EXPECT_EQ(p.Encode(), expected);
}

TEST(SkillPacket, CoordinatesTruncateTowardZeroAndSurviveHostileValues)
{
    // The infinities come out as if limited to 32 bits first: 0x7FFFFFFF leaves the low bits
    // 0xFFFF, which is -1, and 0x80000000 leaves 0.
    const struct {
        float in;
        std::int16_t out;
    } cases[] = {
        {12.99f, 12},
        {-12.99f, -12},
        {-0.5f, 0},
        {32767.5f, 32767},
        {32768.0f, -32768}, // the low 16 bits of the truncated coordinate
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), -1},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WireCoordinate(c.in), c.out) << c.in;
}

} // namespace
