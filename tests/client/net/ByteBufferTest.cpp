/*
 * Checks how a packet reads numbers and strings from its bytes and how it grows when bytes are
 * appended. Number reads move the position even past the end, while a failed string read leaves it
 * where it was. A negative string length also marks the packet malformed.
 */
#include "client/net/Packet.h"

#include <gtest/gtest.h>

TEST(ByteBuffer, ReadsPastTheEndGiveZeroAndStillAdvance)
{
    const std::uint8_t bytes[] = {0x2B, 0x12, 0x05};
    Packet p(bytes, sizeof bytes);
    EXPECT_EQ(p.ReadUInt8(), 0x2B);
    // The low byte comes first: 12 05 reads as 0x0512.
    EXPECT_EQ(p.ReadUInt16(), 0x0512);
    EXPECT_EQ(p.ReadUInt32(), 0u);
    // The four-byte read began at 3, the end of the data, and still moved the position to 7.
    EXPECT_EQ(p.ReadPosition(), 7u);
    EXPECT_EQ(p.ReadUInt8(), 0); // once past the end, everything is 0
    EXPECT_EQ(p.Remaining(), 0u);

    const std::uint8_t signedBytes[] = {0xFE, 0xFF, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
    Packet s(signedBytes, sizeof signedBytes);
    EXPECT_EQ(s.ReadInt16(), -2);
    EXPECT_EQ(s.ReadInt8(), -128);
    EXPECT_EQ(s.ReadInt32(), -1);
}

TEST(ByteBuffer, ReadStringCopiesOnlyWhatIsThere)
{
    const std::uint8_t bytes[] = {'a', 'b', 'c'};
    Packet p(bytes, sizeof bytes);
    std::string out = "old";
    EXPECT_FALSE(p.ReadString(out, 5));
    EXPECT_EQ(out, std::string(5, '\0'));
    EXPECT_EQ(p.ReadPosition(), 0u);
    EXPECT_FALSE(p.Malformed());

    // No wire length is longer than 16 bits: a larger one gives no more than that many NULs.
    EXPECT_FALSE(p.ReadString(out, 65535));
    EXPECT_EQ(out.size(), 65535u);
    EXPECT_FALSE(p.ReadString(out, 1 << 30));
    EXPECT_EQ(out.size(), 65535u);
    EXPECT_EQ(out.find_first_not_of('\0'), std::string::npos);

    EXPECT_FALSE(p.ReadString(out, -1));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(p.Malformed());
    EXPECT_EQ(p.ReadPosition(), 0u);

    // Neither the failed reads nor the malformed mark stop a later read, which starts at the first
    // byte.
    EXPECT_TRUE(p.ReadString(out, 2));
    EXPECT_EQ(out, "ab");
    EXPECT_TRUE(p.ReadString(out, 0));
    EXPECT_EQ(out, "");
    EXPECT_EQ(p.ReadPosition(), 2u);
}

TEST(ByteBuffer, AppendGrowsBeyondTheReservedRoom)
{
    Packet p;
    std::uint8_t bytes[40];
    for (int i = 0; i < 40; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    p.Append(bytes, 0);
    EXPECT_EQ(p.Size(), 0u);
    p.Append(bytes, 20);
    p.Append(bytes + 20, 20);
    // Both halves must survive the growth, in order.
    ASSERT_EQ(p.Size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(p.ReadUInt8(), bytes[i]);
}
