#include "client/net/PacketCipher.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(PacketCipher, ChecksumKnownAnswers)
{
    const std::string abc = "abc";
    EXPECT_EQ(PacketChecksum(reinterpret_cast<const std::uint8_t*>(abc.data()), 3), 0xCADBBE3Du);
    EXPECT_EQ(PacketChecksum(nullptr, 0), 0xFFFFFFFFu);
}

// Expected bytes were computed apart from this code (a short script of the keystream definition
// with the shared constants), so a change of a constant or of the keystream shows here.
TEST(PacketCipher, KeystreamKnownAnswers)
{
    std::vector<std::uint8_t> zeros(10, 0), out(10);
    ApplyPacketCipher(0, 10, zeros.data(), out.data());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x24, 0xc5, 0xaa, 0xd1, 0xa9, 0xb2, 0xe8, 0xe5, 0x6f, 0x08}));

    const std::string text = "Wyrmfall!";
    std::vector<std::uint8_t> buf(text.begin(), text.end());
    ApplyPacketCipher(0x0123456789ABCDEFull, static_cast<int>(buf.size()), buf.data(), buf.data());
    EXPECT_EQ(buf, (std::vector<std::uint8_t>{0xc1, 0x2c, 0x2e, 0x68, 0xf5, 0xcb, 0xfa, 0xd5, 0xfc}));
    // Applied again with the same key and length it restores the input, in place.
    ApplyPacketCipher(0x0123456789ABCDEFull, static_cast<int>(buf.size()), buf.data(), buf.data());
    EXPECT_EQ(std::string(buf.begin(), buf.end()), text);
}

// Any overflow in a constant expression is an error whatever the compiler, so the whole range is
// stepped at compile time; the run-time loop is for the sanitizers.
constexpr bool StepsEveryRunningValue()
{
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v)
        NextKeystreamValue(static_cast<std::uint16_t>(v));
    return true;
}
static_assert(StepsEveryRunningValue());

TEST(PacketCipher, KeystreamStepNeverOverflows)
{
    static_assert(NextKeystreamValue(0xFFFF) == 0x73B3); // 0xFFFF * 0x8C4D wraps to 0x73B3
    volatile std::uint16_t top = 0xFFFF;
    EXPECT_EQ(NextKeystreamValue(top), 0x73B3);
    std::uint32_t sum = 0;
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v)
        sum += NextKeystreamValue(static_cast<std::uint16_t>(v));
    // The multiplier is odd, so the step is a bijection of the 16-bit values: the sum is that of 0..0xFFFF.
    EXPECT_EQ(sum, 0xFFFFu * 0x10000u / 2);
}

TEST(PacketCipher, NothingForEmptyOrNegativeLengths)
{
    std::uint8_t b[2] = {1, 2};
    ApplyPacketCipher(5, 0, b, b);
    ApplyPacketCipher(5, -3, b, b);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 2);
}

TEST(PacketCipher, SessionStateFollowsVersionAnswers)
{
    SessionCipherState s;
    const std::uint64_t builtIn = s.BuiltInKeyPart();
    EXPECT_FALSE(s.cipherOn);
    EXPECT_EQ(s.sessionKey, builtIn);

    s.ApplyVersionAnswer(true, 0x5A17C0DE12345678ull);
    EXPECT_TRUE(s.cipherOn);
    EXPECT_EQ(s.sessionKey, 0x464F1239BB0B1D19ull); // the key XOR the default built-in part
    s.sendSequence = 9;

    s.ApplyVersionAnswer(true, 0); // a zero key leaves the cipher off
    EXPECT_FALSE(s.cipherOn);
    EXPECT_EQ(s.sendSequence, 0u);

    s.ApplyVersionAnswer(true, 7);
    s.ApplyVersionAnswer(false, 0); // no key at all: back to the start
    EXPECT_FALSE(s.cipherOn);
    EXPECT_EQ(s.serverKey, 0u);
    EXPECT_EQ(s.sessionKey, builtIn);

    s.SetBuiltInKeyPart(0x10);
    s.ApplyVersionAnswer(true, 0x11);
    EXPECT_EQ(s.sessionKey, 0x01u);
}

TEST(PacketCipher, PiecesDecipherLikeTheWholeBody)
{
    std::vector<std::uint8_t> body(1000);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<std::uint8_t>(i * 31 + 7);
    std::vector<std::uint8_t> whole(body.size());
    ApplyPacketCipher(0xDEADBEEFCAFEF00Dull, 1000, body.data(), whole.data());
    for (int start : {0, 1, 5, 7, 8, 13, 999}) {
        for (int count : {1, 3, 8, 17, 1000}) {
            std::vector<std::uint8_t> piece(body.begin() + start, body.end());
            ApplyPacketCipherRange(0xDEADBEEFCAFEF00Dull, 1000, start, piece.data(), piece.data(), count);
            const int done = std::min(count, 1000 - start);
            EXPECT_TRUE(std::equal(piece.begin(), piece.begin() + done, whole.begin() + start)) << start << " " << count;
            EXPECT_TRUE(std::equal(piece.begin() + done, piece.end(), body.begin() + start + done)) << start << " " << count;
        }
    }
}
