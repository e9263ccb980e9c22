/*
 * Pins the exact bytes, the capacity limit and the float conversion of PacketWriter by comparing
 * its contents with literal values.
 */
#include "client/net/PacketWriter.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const PacketWriter& w) { return {w.Data(), w.Data() + w.Size()}; }

TEST(PacketWriter, FieldsLittleEndianAfterTheOpcode)
{
    PacketWriter w(0x41);
    w.U8(1).U16(0x0203).I16(-2).U32(0x04050607).F32(2.0f).String16("ab").Bytes("c");
    EXPECT_EQ(Bytes(w), (std::vector<std::uint8_t>{0x41, 1, 0x03, 0x02, 0xFE, 0xFF, 0x07, 0x06, 0x05, 0x04, 0, 0, 0,
                                                   0x40, 2, 0, 'a', 'b', 'c'}));
    EXPECT_FALSE(w.Overflowed());
}

TEST(PacketWriter, APayloadPastTheBufferIsRefusedWhole)
{
    PacketWriter w(0x10);
    // The opcode already holds one byte, so kCapacity - 1 more fill the buffer exactly without
    // overflowing.
    w.Bytes(std::string(PacketWriter::kCapacity - 1, 'x'));
    EXPECT_FALSE(w.Overflowed());
    w.U8(1);
    EXPECT_TRUE(w.Overflowed());
    EXPECT_EQ(w.Size(), PacketWriter::kCapacity);
}

TEST(PacketWriter, TenthsAreTruncatedTowardZeroAndKeepTheirLow16Bits)
{
    // 105.7 becomes 105 and -32.9 becomes -32. 65536 wraps to 0 in 16 bits, and NaN and infinity
    // also give 0.
    const std::pair<float, std::uint16_t> cases[] = {
        {10.57f, 105}, {-3.29f, std::uint16_t(-32)}, {6553.5f, 65535}, {6553.6f, 0}, {-0.05f, 0},
        {1e9f, std::uint16_t(std::int64_t(1e10) & 0xFFFF)}, {std::nanf(""), 0}, {INFINITY, 0},
    };
    for (const auto& [value, wire] : cases)
        EXPECT_EQ(PacketWriter::TenthsOf(value), wire) << value;
}

} // namespace
