#include "client/net/CompressedPacket.h"
#include "client/net/Packet.h"
#include "tests/support/LogCapture.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

using testserver::Bytes;
using testserver::TestServer;

namespace {

// Dispatches as the procedure base does: opcode 0x42 is unpacked again, anything else recorded.
struct Dispatcher {
    std::vector<Bytes> delivered;
    void operator()(Packet& p)
    {
        if (p.Size() > 0 && p.Bytes()[0] == 0x42) {
            p.ReadUInt8();
            HandleCompressedPacket(p, std::ref(*this));
            return;
        }
        delivered.push_back(p.Bytes());
    }
};

void Feed(Dispatcher& d, const Bytes& packet)
{
    Packet p(packet.data(), packet.size());
    d(p);
}

} // namespace

TEST(CompressedPacket, UnpacksAndDispatchesNestingOnceAtMost)
{
    LogCapture log;
    const Bytes inner{0x0C, 0x01, 'n', 'a', 'm', 'e', 'n', 'a', 'm', 'e', 'n', 'a', 'm', 'e'};
    Dispatcher d;
    Feed(d, TestServer::Compressed(inner));
    ASSERT_EQ(d.delivered.size(), 1u);
    EXPECT_EQ(d.delivered[0], inner);

    Feed(d, TestServer::Compressed(TestServer::Compressed(inner)));
    ASSERT_EQ(d.delivered.size(), 2u);
    EXPECT_EQ(d.delivered[1], inner);
    EXPECT_EQ(log.Count(), 0u);

    Feed(d, TestServer::Compressed(TestServer::Compressed(TestServer::Compressed(inner))));
    EXPECT_EQ(d.delivered.size(), 2u);
    EXPECT_TRUE(log.Has("Compressed packet nested too deep - dropped"));

    // The depth is counted per packet: a later single level still goes through.
    Feed(d, TestServer::Compressed(inner));
    EXPECT_EQ(d.delivered.size(), 3u);
}

TEST(CompressedPacket, DropsWhatDoesNotUnpackToTheAnnouncedSize)
{
    const Bytes inner{0x04, 0x01, 0x02, 0x03};
    auto withLength = [&](std::uint16_t n) {
        Bytes p = TestServer::Compressed(inner);
        p[3] = static_cast<std::uint8_t>(n);
        p[4] = static_cast<std::uint8_t>(n >> 8);
        return p;
    };
    Dispatcher d;
    Feed(d, withLength(3));  // announced shorter than the data: the run would write past it
    Feed(d, withLength(10)); // announced longer than what unpacks
    Bytes cut = TestServer::Compressed(inner);
    cut.pop_back();          // fewer than C bytes left
    Feed(d, cut);
    EXPECT_TRUE(d.delivered.empty());

    // Nothing announced and nothing packed: an empty packet is dispatched.
    Feed(d, Bytes{0x42, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(d.delivered.size(), 1u);
    EXPECT_TRUE(d.delivered[0].empty());
}
