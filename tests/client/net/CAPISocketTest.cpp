#include "client/net/CAPISocket.h"
#include "platform/net/TcpListener.h"
#include "tests/support/LogCapture.h"
#include "tools/testserver/TestServer.h"

#include <chrono>
#include <poll.h>
#include <gtest/gtest.h>

using testserver::Bytes;
using testserver::Role;
using testserver::TestServer;

namespace {

class SocketOverLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(server.Start(), 0);
        socket.SetCipherState(&cipher);
    }

    bool ConnectGame()
    {
        return socket.Connect(&pump, "127.0.0.1", server.GamePort()) == 0
            && server.WaitForConnections(Role::Game, 1);
    }

    // Pumps notifications until pred holds or two seconds pass.
    template <typename Pred>
    bool PumpUntil(Pred pred)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            pump.Pump(50);
        }
        return true;
    }

    Bytes Pop()
    {
        auto p = socket.PopPacket();
        return p ? p->Bytes() : Bytes{};
    }

    TestServer server;
    platform::SocketPump pump;
    SessionCipherState cipher;
    CAPISocket socket;
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST_F(SocketOverLoopback, MergedAndSplitFramesAreQueuedInOrder)
{
    ASSERT_TRUE(ConnectGame());
    ASSERT_TRUE(server.SendRaw(Role::Game, Concat({TestServer::Frame({0x10, 1}), TestServer::Frame({0x11, 2, 3})})));
    ASSERT_TRUE(PumpUntil([&] { return socket.Queue().size() == 2; }));
    EXPECT_EQ(Pop(), (Bytes{0x10, 1}));
    EXPECT_EQ(Pop(), (Bytes{0x11, 2, 3}));

    const Bytes frame = TestServer::Frame({0x12, 4, 5, 6});
    ASSERT_TRUE(server.SendRaw(Role::Game, Bytes(frame.begin(), frame.begin() + 5)));
    ASSERT_TRUE(PumpUntil([&] { return socket.BufferedBytes() == 5; }));
    EXPECT_TRUE(socket.Queue().empty());
    ASSERT_TRUE(server.SendRaw(Role::Game, Bytes(frame.begin() + 5, frame.end())));
    ASSERT_TRUE(PumpUntil([&] { return socket.Queue().size() == 1; }));
    EXPECT_EQ(Pop(), (Bytes{0x12, 4, 5, 6}));
    EXPECT_EQ(socket.BufferedBytes(), 0);
}

TEST_F(SocketOverLoopback, WrongTailClosesTheConnectionWithALogLine)
{
    LogCapture log;
    ASSERT_TRUE(ConnectGame());
    // The body holds a false head whose length would make a resynchronising cutter wait for ever.
    ASSERT_TRUE(server.SendRaw(Role::Game, Concat({TestServer::Frame({0x20}),
                                                   TestServer::Frame({0x20, 0xAA, 0x55, 0x12, 0x34}, 0x1234),
                                                   TestServer::Frame({0x21})})));
    ASSERT_TRUE(PumpUntil([&] { return !socket.IsOpen(); }));
    EXPECT_TRUE(log.Has("socket frame error! : wrong frame tail, connection closed"));
    ASSERT_EQ(socket.Queue().size(), 1u); // the good frame before the bad one
    EXPECT_EQ(Pop(), (Bytes{0x20}));
    EXPECT_EQ(socket.BufferedBytes(), 0);
}

TEST(CAPISocketCutting, CuttingRules)
{
    SessionCipherState cipher;
    CAPISocket s;
    s.SetCipherState(&cipher);
    const Bytes empty = TestServer::Frame({});
    s.AcceptBytes(empty.data(), empty.size()); // six bytes are never cut
    EXPECT_TRUE(s.Queue().empty());
    const std::uint8_t next = 0xAA;
    s.AcceptBytes(&next, 1); // a seventh byte lets the empty frame through
    ASSERT_EQ(s.Queue().size(), 1u);
    EXPECT_EQ(s.PopPacket()->Size(), 0u);
    EXPECT_EQ(s.BufferedBytes(), 1);

    const Bytes junk{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    s.AcceptBytes(junk.data(), junk.size()); // AA 00 ...: not a head, everything goes
    EXPECT_EQ(s.BufferedBytes(), 0);
    EXPECT_TRUE(s.Queue().empty());

    // Many frames in one call, more than the ring's first size, all come through.
    Bytes many;
    for (int i = 0; i < 2000; ++i)
        for (std::uint8_t b : TestServer::Frame(Bytes(300, static_cast<std::uint8_t>(i))))
            many.push_back(b);
    s.AcceptBytes(many.data(), many.size());
    ASSERT_EQ(s.Queue().size(), 2000u);
    EXPECT_EQ(s.Queue()[1999]->Bytes(), Bytes(300, static_cast<std::uint8_t>(1999)));
}

TEST_F(SocketOverLoopback, SendRefusesWhatCannotGoAndCountsWhatWent)
{
    LogCapture log;
    Bytes payload(0xFFFF, 0x10);
    EXPECT_FALSE(socket.Send(payload.data(), 1)); // not connected
    ASSERT_TRUE(ConnectGame());
    EXPECT_FALSE(socket.Send(payload.data(), 0x10000));
    EXPECT_TRUE(log.Contains("does not fit a frame"));
    EXPECT_TRUE(socket.Send(payload.data(), 0xFFFF));
    EXPECT_EQ(socket.SentBytes(), 0xFFFF + 6);

    socket.SetSendingEnabled(false);
    EXPECT_FALSE(socket.Send(payload.data(), 1));
    EXPECT_EQ(socket.SentBytes(), 0xFFFF + 6);
    socket.SetSendingEnabled(true);

    cipher.ApplyVersionAnswer(true, 99);
    EXPECT_FALSE(socket.Send(payload.data(), 0xFFF8)); // + 8 with the cipher
    EXPECT_EQ(cipher.sendSequence, 0u);
    ASSERT_TRUE(server.WaitForPackets(1));
    EXPECT_EQ(server.ReceivedPackets()[0].payload.size(), 0xFFFFu);
}

TEST_F(SocketOverLoopback, ConnectWithPortZeroLeavesTheOpenConnectionAlone)
{
    ASSERT_TRUE(ConnectGame());
    EXPECT_EQ(socket.Connect(&pump, "127.0.0.1", 0), -1);
    EXPECT_EQ(socket.Connect(&pump, "", server.GamePort()), -1);
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_EQ(socket.Port(), server.GamePort());

    // A server that closes is reported to the handler once.
    int closes = 0;
    socket.SetNotificationHandler([&](platform::SocketEvent e) {
        if (e == platform::SocketEvent::Close) {
            ++closes;
            socket.Release();
        }
    });
    server.Disconnect(Role::Game);
    ASSERT_TRUE(PumpUntil([&] { return closes == 1; }));
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_EQ(pump.WatchCount(), 0u);
}

TEST_F(SocketOverLoopback, EncipheredExchangeAfterAVersionAnswerWithKey)
{
    ASSERT_TRUE(ConnectGame());
    const std::uint8_t check = 0x2B;
    ASSERT_TRUE(socket.Send(&check, 1));
    socket.SetSendingEnabled(false);
    ASSERT_TRUE(PumpUntil([&] { return !socket.Queue().empty(); }));
    auto answer = socket.PopPacket();
    ASSERT_EQ(answer->ReadUInt8(), 0x2B);
    EXPECT_EQ(answer->ReadUInt16(), 1298);
    const bool hasKey = answer->Remaining() >= 8;
    cipher.ApplyVersionAnswer(hasKey, answer->ReadUInt64());
    socket.SetSendingEnabled(true);
    ASSERT_TRUE(cipher.cipherOn);

    const Bytes logIn{0x01, 3, 0, 'a', 'c', 'c', 2, 0, 'p', 'w'};
    ASSERT_TRUE(socket.Send(logIn.data(), static_cast<int>(logIn.size())));
    ASSERT_TRUE(socket.Send(logIn.data(), static_cast<int>(logIn.size())));
    EXPECT_EQ(socket.SentBytes(), 7 + 2 * (static_cast<int>(logIn.size()) + 8 + 6));
    ASSERT_TRUE(PumpUntil([&] { return socket.Queue().size() == 2; }));
    EXPECT_EQ(Pop(), (Bytes{0x01, 1}));

    const auto received = server.ReceivedPackets();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_FALSE(received[0].enciphered);
    EXPECT_TRUE(received[1].enciphered);
    EXPECT_EQ(received[1].sequence, 1u);
    EXPECT_EQ(received[2].sequence, 2u);
    EXPECT_EQ(received[1].payload, logIn);
    EXPECT_TRUE(server.Errors().empty());

    // A disconnect turns the cipher off again.
    socket.Disconnect();
    EXPECT_FALSE(cipher.cipherOn);
    EXPECT_EQ(cipher.sendSequence, 0u);
}

TEST_F(SocketOverLoopback, AWrongSessionKeyLosesTheFramesBothWays)
{
    server.Edit([](testserver::Script& s) { s.serverKey = 0x77; });
    ASSERT_TRUE(ConnectGame());
    const std::uint8_t check = 0x2B;
    ASSERT_TRUE(socket.Send(&check, 1));
    ASSERT_TRUE(PumpUntil([&] { return !socket.Queue().empty(); }));
    socket.PopPacket();
    cipher.SetBuiltInKeyPart(0x1234); // not the server's
    cipher.ApplyVersionAnswer(true, 0x77);

    const Bytes logIn{0x01, 1, 0, 'a', 1, 0, 'p'};
    ASSERT_TRUE(socket.Send(logIn.data(), static_cast<int>(logIn.size())));
    // The server cannot check the body; it answers nothing it could encipher.
    ASSERT_TRUE(PumpUntil([&] { return !server.Errors().empty(); }));
    EXPECT_EQ(server.Errors()[0], "checksum mismatch");

    // A frame the server enciphers with its key deciphers to a wrong marker here and is dropped.
    server.SendRaw(Role::Game, TestServer::Frame(Bytes(12, 0x5A)));
    server.SendRaw(Role::Game, TestServer::Frame({0x01}));
    ASSERT_TRUE(PumpUntil([&] { return socket.BufferedBytes() == 0 && server.ConnectionCount(Role::Game) == 1; }));
    pump.Pump(50);
    EXPECT_TRUE(socket.Queue().empty());
}

// A client connected to a peer that reads only when told to.
struct SlowPeer {
    SlowPeer()
    {
        EXPECT_EQ(listener.Listen(0), 0);
        socket.SetCipherState(&cipher);
        EXPECT_EQ(socket.Connect(&pump, "127.0.0.1", listener.Port()), 0);
        pollfd p{listener.Fd(), POLLIN, 0};
        ::poll(&p, 1, 2000);
        peer.Adopt(listener.Accept());
        socket.SetNotificationHandler([this](platform::SocketEvent e) {
            if (e == platform::SocketEvent::Close) {
                ++closes;
                socket.Release();
            }
        });
    }
    // Sends frames of 60000 bytes, each filled with its number, until the system holds back some
    // bytes; then `more` frames. False when a send was refused.
    bool FillUntilQueued(int more)
    {
        while (socket.QueuedSendBytes() == 0 && frames < 1000)
            if (!SendFrame())
                return false;
        for (int i = 0; i < more; ++i)
            if (!SendFrame())
                return false;
        return socket.QueuedSendBytes() > 0;
    }
    bool SendFrame()
    {
        const Bytes payload(60000, static_cast<std::uint8_t>(frames));
        if (!socket.Send(payload.data(), static_cast<int>(payload.size())))
            return false;
        ++frames;
        return true;
    }

    LogCapture log;
    platform::TcpListener listener;
    SessionCipherState cipher;
    platform::SocketPump pump;
    CAPISocket socket;
    platform::TcpSocket peer;
    int frames = 0;
    int closes = 0;
};

// A peer that stops reading never holds the sender up: frames wait in the queue and go out, whole and
// in order, once the peer reads again and the socket is writable.
TEST(CAPISocketSend, ASlowPeerGetsEveryQueuedFrameInOrder)
{
    SlowPeer s;
    ASSERT_TRUE(s.FillUntilQueued(2));
    const std::size_t total = std::size_t(s.frames) * (60000 + 6);
    Bytes got;
    std::vector<std::uint8_t> buf(1 << 16);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < total && std::chrono::steady_clock::now() < end) {
        s.pump.Pump(0);
        int error = 0;
        const auto n = s.peer.Receive(buf.data(), buf.size(), &error);
        if (n > 0)
            got.insert(got.end(), buf.begin(), buf.begin() + n);
        else
            s.pump.Pump(10);
    }
    ASSERT_EQ(got.size(), total);
    for (int f = 0; f < s.frames; ++f) {
        const Bytes expected = TestServer::Frame(Bytes(60000, static_cast<std::uint8_t>(f)));
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), got.begin() + std::ptrdiff_t(f) * (60000 + 6))) << f;
    }
    EXPECT_EQ(s.socket.QueuedSendBytes(), 0u);
    EXPECT_EQ(s.closes, 0);
    EXPECT_EQ(s.socket.SentBytes(), int(total));
}

// The two ways a queue is lost, each through the close notification, as a closed socket is.
TEST(CAPISocketSend, AQueuePastItsBoundOrOneThatStopsMovingLosesTheConnection)
{
    {
        SlowPeer s;
        s.socket.SetSendQueueLimits(150000, 60000);
        EXPECT_FALSE(s.FillUntilQueued(5)) << "the third frame waiting passes the bound";
        EXPECT_TRUE(s.log.Has("socket send error! : more than 150000 bytes wait to be sent, connection closed"));
        EXPECT_FALSE(s.socket.Send("x", 1)) << "given up: nothing more is taken";
        EXPECT_EQ(s.pump.Pump(0), 1);
        EXPECT_EQ(s.closes, 1);
        EXPECT_FALSE(s.socket.IsOpen());
    }
    {
        SlowPeer s;
        double now = 100.0;
        s.socket.SetClock([&] { return now; });
        s.socket.SetSendQueueLimits(1 << 24, 2000);
        ASSERT_TRUE(s.FillUntilQueued(0));
        now += 1.9;
        s.socket.Flush();
        s.pump.Pump(0);
        EXPECT_EQ(s.closes, 0) << "within the time-out";
        // The system may still take bytes for a while (each move starts the time-out again); once it
        // takes none for the time-out, the connection goes.
        for (int turn = 0; turn < 1000 && s.closes == 0; ++turn) {
            now += 2.1;
            s.socket.Flush();
            s.pump.Pump(0);
        }
        EXPECT_TRUE(s.log.Has("socket send error! : nothing sent for 2000 ms, connection closed"));
        EXPECT_EQ(s.closes, 1);
        EXPECT_EQ(s.socket.QueuedSendBytes(), 0u);
    }
}

TEST(CAPISocketCutting, RecycledPacketsComeBackEmptyForTheNextFrames)
{
    SessionCipherState cipher;
    CAPISocket s;
    s.SetCipherState(&cipher);
    const Bytes first = TestServer::Frame(Bytes(40, 0x11));
    s.AcceptBytes(first.data(), first.size());
    auto packet = s.PopPacket();
    ASSERT_TRUE(packet);
    packet->ReadUInt32();
    std::string text;
    packet->ReadString(text, -1); // marks it malformed
    const Packet* reused = packet.get();
    s.Recycle(std::move(packet));

    // A shorter frame and an empty one: the first reuses the packet, the second needs a new one.
    Bytes next = TestServer::Frame(Bytes{0x22, 0x33});
    const Bytes empty = TestServer::Frame({});
    next.insert(next.end(), empty.begin(), empty.end());
    next.push_back(0xAA); // lets the empty frame through (see CuttingRules)
    s.AcceptBytes(next.data(), next.size());
    ASSERT_EQ(s.Queue().size(), 2u);
    auto again = s.PopPacket();
    EXPECT_EQ(again.get(), reused);
    EXPECT_EQ(again->Bytes(), (Bytes{0x22, 0x33}));
    EXPECT_EQ(again->ReadPosition(), 0u);
    EXPECT_FALSE(again->Malformed());
    EXPECT_EQ(again->ReadUInt16(), 0x3322);
    EXPECT_EQ(s.PopPacket()->Size(), 0u);
}
