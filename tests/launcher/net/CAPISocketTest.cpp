/*
 * Checks how CAPISocket cuts a byte stream into frames and how it behaves on a real loopback
 * connection. The framing tests need no network: they push bytes in through Feed and take finished
 * payloads out with Drain. The loopback tests go through StartConnect, PollConnect, Send and
 * ReceivePackets against a FakeLoginServer. In both, received payloads wait in the socket's queue
 * until they are popped.
 */
#include "launcher/net/CAPISocket.h"

#include "tests/launcher/support/FakeLoginServer.h"

#include <gtest/gtest.h>

#include <poll.h>

using launcher::CAPISocket;
using Bytes = std::vector<std::uint8_t>;
using Result = CAPISocket::ReceiveResult;

namespace {

// Fills a payload with a pattern that makes lost or shifted bytes visible: Payload(5, 1) is 1, 8,
// 15, 22, 29. Values wrap at 256, and as 7 shares no factor with 256 the pattern repeats only
// after 256 bytes.
Bytes Payload(std::size_t size, std::uint8_t seed)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Empties the queue, so a second call returns just what has arrived since. The loop tests the
// packet and not its data, which lets an empty payload through.
std::vector<Bytes> Drain(CAPISocket& s)
{
    std::vector<Bytes> out;
    while (auto p = s.PopPacket())
        out.push_back(p->data);
    return out;
}

} // namespace

TEST(CAPISocketFraming, FrameSplitOverManyChunksIsTakenWhenItsLastByteArrives)
{
    CAPISocket s;
    const Bytes payload = Payload(300, 1);
    const Bytes frame = FakeLoginServer::Frame(payload);
    // Feeds all bytes but the last, one at a time. The frame has to stay untaken until its tail is
    // complete.
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
        ASSERT_EQ(s.Feed(&frame[i], 1), Result::Ok);
        ASSERT_EQ(s.QueuedPackets(), 0u) << "taken early at byte " << i;
    }
    ASSERT_EQ(s.Feed(&frame.back(), 1), Result::Ok);
    EXPECT_EQ(Drain(s), std::vector<Bytes>{payload});
}

TEST(CAPISocketFraming, FramesInOneChunkComeOutInOrderAndAFollowingHalfFrameWaits)
{
    CAPISocket s;
    const Bytes a = Payload(5, 1), b = Payload(9, 2), c = Payload(40, 3);
    const Bytes fc = FakeLoginServer::Frame(c);
    // The cut after 20 bytes falls inside the payload of c, behind its head and length. The next
    // Feed brings the rest, which must join the part already held.
    const Bytes chunk = Concat({FakeLoginServer::Frame(a), FakeLoginServer::Frame(b), Bytes(fc.begin(), fc.begin() + 20)});
    ASSERT_EQ(s.Feed(chunk.data(), chunk.size()), Result::Ok);
    EXPECT_EQ(Drain(s), (std::vector<Bytes>{a, b}));
    ASSERT_EQ(s.Feed(fc.data() + 20, fc.size() - 20), Result::Ok);
    EXPECT_EQ(Drain(s), std::vector<Bytes>{c});
}

TEST(CAPISocketFraming, EmptyPayloadIsAFrameOfItsOwn)
{
    CAPISocket s;
    const Bytes frame = Concat({FakeLoginServer::Frame({}), FakeLoginServer::Frame({0x01, 0x07, 0x00})});
    ASSERT_EQ(s.Feed(frame.data(), frame.size()), Result::Ok);
    EXPECT_EQ(Drain(s), (std::vector<Bytes>{{}, {0x01, 0x07, 0x00}}));
}

TEST(CAPISocketFraming, ManyFramesAcrossTheRingWrapStayIntact)
{
    // 100 frames of 1000 bytes pass the 32768-byte ring several times, fed in odd-sized chunks.
    CAPISocket s;
    Bytes stream;
    std::vector<Bytes> sent;
    for (int i = 0; i < 100; ++i) {
        sent.push_back(Payload(1000, static_cast<std::uint8_t>(i)));
        const Bytes f = FakeLoginServer::Frame(sent.back());
        stream.insert(stream.end(), f.begin(), f.end());
    }
    std::vector<Bytes> got;
    // The chunk size of 777 does not divide the frame size, so cuts fall at changing places in
    // head, length, payload and tail. Draining after each chunk frees the queue; the last chunk is
    // shorter, which is what the min is for.
    for (std::size_t pos = 0; pos < stream.size(); pos += 777) {
        const std::size_t n = std::min<std::size_t>(777, stream.size() - pos);
        ASSERT_EQ(s.Feed(stream.data() + pos, n), Result::Ok);
        for (auto& p : Drain(s))
            got.push_back(p);
    }
    EXPECT_EQ(got, sent);
}

TEST(CAPISocketFraming, StreamsThatAreNotFramesAreRefusedUntilClose)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The head and length stay valid and just the final byte is wrong, so the frame can be refused
    // only once it has arrived whole.
    Bytes badTail = FakeLoginServer::Frame({0x01, 0x02});
    badTail[badTail.size() - 1] = 0x00;
    const Case cases[] = {
        {"bad head", {0xAB, 0x55, 0x01, 0x00, 0x01, 0x55, 0xAA}},
        {"bad tail", badTail},
        {"negative length", {0xAA, 0x55, 0x00, 0x80, 0x01}},
        {"more than the ring holds", Bytes(70000, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAPISocket s;
        EXPECT_EQ(s.Feed(c.bytes.data(), c.bytes.size()), Result::BadFrame);
        EXPECT_EQ(s.QueuedPackets(), 0u);
        // A good frame after it is not taken until the connection is reset.
        const Bytes good = FakeLoginServer::Frame({0x01, 0x05, 0x00});
        // The refusal sticks: even a well-formed frame gets BadFrame, because after a bad one the
        // socket no longer knows where a frame begins. Close clears that state, and the same bytes
        // are then taken.
        EXPECT_EQ(s.Feed(good.data(), good.size()), Result::BadFrame);
        s.Close();
        EXPECT_EQ(s.Feed(good.data(), good.size()), Result::Ok);
        EXPECT_EQ(s.QueuedPackets(), 1u);
    }
}

TEST(CAPISocketFraming, LargestFrameFitsTheBoundedRing)
{
    CAPISocket s;
    // 32767 is the largest value a signed 16-bit length can hold.
    const Bytes payload = Payload(32767, 9);
    const Bytes frame = FakeLoginServer::Frame(payload);
    ASSERT_EQ(s.Feed(frame.data(), frame.size()), Result::Ok);
    EXPECT_EQ(Drain(s), std::vector<Bytes>{payload});
}

namespace {

// Ticks the connect until it settles (the listener thread accepts at its own pace).
CAPISocket::ConnectStatus WaitConnect(CAPISocket& s)
{
    // Gives up after 100 rounds and may then still return Pending, which fails the caller's
    // comparison instead of hanging the test.
    auto status = CAPISocket::ConnectStatus::Pending;
    for (int i = 0; i < 100 && status == CAPISocket::ConnectStatus::Pending; ++i)
        status = s.PollConnect(50);
    return status;
}

} // namespace

TEST(CAPISocketLoopback, SendsFramesAndReceivesRepliesAndSeesTheClose)
{
    // Answers with the request's low version byte plus one and then closes the connection. For the
    // request 0x01 0x29 0x00 that is 0x2A, which shows that the reply was made from the bytes
    // sent.
    FakeLoginServer server([](const Bytes& p) -> FakeLoginServer::Action {
        return {FakeLoginServer::Frame(FakeLoginServer::VersionReply(p.size() >= 2 ? p[1] + 1 : 0)), true};
    });
    CAPISocket s;
    ASSERT_TRUE(s.StartConnect("127.0.0.1", server.Port()));
    ASSERT_EQ(WaitConnect(s), CAPISocket::ConnectStatus::Connected);
    const Bytes request{0x01, 0x29, 0x00};
    ASSERT_TRUE(s.Send(request.data(), request.size()));

    // Runs on while the result is Ok, since the reply and the close may come in separate reads.
    // The 200 rounds of 20 ms bound the wait to about four seconds.
    Result r = Result::Ok;
    for (int i = 0; i < 200 && r == Result::Ok; ++i) {
        pollfd p{s.Handle(), POLLIN, 0};
        poll(&p, 1, 20);
        r = s.ReceivePackets();
    }
    EXPECT_EQ(r, Result::Closed);
    EXPECT_EQ(server.Received(), std::vector<Bytes>{request});
    // The reply is popped after the close was seen, so packets already queued must outlive the end
    // of the connection.
    EXPECT_EQ(Drain(s), std::vector<Bytes>{FakeLoginServer::VersionReply(0x2A)});
}

TEST(CAPISocketLoopback, RefusedPortAndBadAddressFail)
{
    // A port that was just free: bind, read it, close.
    std::uint16_t port = 0;
    {
        FakeLoginServer probe([](const Bytes&) { return FakeLoginServer::Action{}; });
        port = probe.Port();
    }
    CAPISocket s;
    // A refused loopback connect may show at once or during polling. Both are accepted, as long as
    // the socket ends up not open.
    if (s.StartConnect("127.0.0.1", port)) {
        EXPECT_EQ(WaitConnect(s), CAPISocket::ConnectStatus::Failed);
    }
    EXPECT_FALSE(s.IsOpen());
    // Some address parsers accept the three-part form as a short IPv4 address; here it has to
    // fail. Names under .invalid are reserved and do not resolve.
    EXPECT_FALSE(s.StartConnect("1.2.3", port));
    EXPECT_FALSE(s.StartConnect("no-such-host.invalid", port));
}
