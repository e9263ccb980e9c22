/*
 * Checks the launcher's message layer on plain byte vectors, without a socket. Replies built by
 * FakeLoginServer or by hand go through ParsePatchList and ReadPacketI16, and requests from
 * BuildVersionPayload are compared byte by byte. Numbers are signed 16-bit little-endian, and
 * strings carry such a number as their length in front.
 */
#include "launcher/net/LauncherProtocol.h"

#include "tests/launcher/support/FakeLoginServer.h"

#include <gtest/gtest.h>

using namespace launcher;
using Bytes = std::vector<std::uint8_t>;

TEST(LauncherProtocol, PatchListIsReadWhole)
{
    const Bytes payload = FakeLoginServer::PatchListReply("http://h/", "files/", {"patch0002.zip", "patch0003.zip"});
    PatchList list;
    ASSERT_EQ(ParsePatchList(payload, list), PatchListResult::Ok);
    EXPECT_EQ(list.host, "http://h/");
    EXPECT_EQ(list.folder, "files/");
    EXPECT_EQ(list.names, (std::vector<std::string>{"patch0002.zip", "patch0003.zip"}));
}

TEST(LauncherProtocol, BadPatchListsAreRefused)
{
    struct Case {
        const char* what;
        Bytes payload;
        PatchListResult expected;
    };
    const Bytes good = FakeLoginServer::PatchListReply("h", "f", {"patch1.zip"});
    Bytes countZero = FakeLoginServer::PatchListReply("h", "f", {});
    Bytes count32 = FakeLoginServer::PatchListReply("h", "f", std::vector<std::string>(32, "patch1.zip"));
    Bytes nameTooLong = good;
    // The last name has 10 characters behind a 2-byte length, so size - 12 is the low byte of that
    // length. It becomes 127 with 10 bytes left.
    nameTooLong[good.size() - 12] = 0x7F; // the name's count now runs past the end
    // Opcode, host length -1, folder length 0, one name, and that name's length 0.
    Bytes negativeHost{0x02, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    const Case cases[] = {
        {"count 0", countZero, PatchListResult::BadCount},
        {"count 32", count32, PatchListResult::BadCount},
        {"name past the end", nameTooLong, PatchListResult::Truncated},
        {"cut inside the count", Bytes(good.begin(), good.begin() + 8), PatchListResult::Truncated},
        {"opcode only", Bytes{0x02}, PatchListResult::Truncated},
        // A count below 1 is an empty string: the list is read on from the next field.
        {"negative string count", negativeHost, PatchListResult::Ok},
    };
    for (const auto& c : cases) {
        PatchList list;
        EXPECT_EQ(ParsePatchList(c.payload, list), c.expected) << c.what;
    }
}

TEST(LauncherProtocol, PatchVersionComesFromTheFirstFourCharactersBehindPatch)
{
    // Reading stops at the first non-digit: "12.z" gives 12. Names without the prefix or a number
    // give the local version, and so does an older patch, as 2 against 5 shows.
    const struct {
        const char* name;
        int local;
        int expected;
    } cases[] = {
        {"patch12.zip", 3, 12},   {"patch0031.zip", 3, 31}, {"patchX.zip", 3, 3},     {"update1.zip", 3, 3},
        {"patch123456.zip", 3, 1234}, {"patch2.zip", 5, 5},  {"patch", 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatchVersionFromName(c.name, c.local), c.expected) << c.name;
}

TEST(LauncherProtocol, VersionPayloadIsOpcodeAndLittleEndianI16)
{
    EXPECT_EQ(BuildVersionPayload(LauncherOpcode::PatchList, 0x1234), (Bytes{0x02, 0x34, 0x12}));
    EXPECT_EQ(BuildVersionPayload(LauncherOpcode::Version, -2), (Bytes{0x01, 0xFE, 0xFF}));
    // Starts at 1 to skip the opcode. A successful read moves the offset by two; the failed one
    // leaves it at 3.
    int offset = 1, value = 0;
    const Bytes reply{0x01, 0xFE, 0xFF};
    ASSERT_TRUE(ReadPacketI16(reply, offset, value));
    EXPECT_EQ(value, -2);
    EXPECT_FALSE(ReadPacketI16(reply, offset, value));
    EXPECT_EQ(offset, 3);
}
