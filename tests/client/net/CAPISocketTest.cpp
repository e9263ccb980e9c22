#include "client/net/CAPISocket.h"
#include "platform/net/TcpListener.h"
#include "tests/support/LogCapture.h"
#include "tools/testserver/TestServer.h"

#include <chrono>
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

// A peer that stops reading: the send waits its time-out, logs, gives the connection up and the
// close notification follows; the program goes on.
TEST(CAPISocketSend, ABlockedSendGivesTheConnectionUpAfterItsTimeOut)
{
    LogCapture log;
    platform::TcpListener listener;
    ASSERT_EQ(listener.Listen(0), 0);
    SessionCipherState cipher;
    platform::SocketPump pump;
    CAPISocket socket;
    socket.SetCipherState(&cipher);
    socket.SetSendTimeout(50);
    ASSERT_EQ(socket.Connect(&pump, "127.0.0.1", listener.Port()), 0);
    int closes = 0;
    socket.SetNotificationHandler([&](platform::SocketEvent e) {
        if (e == platform::SocketEvent::Close) {
            ++closes;
            socket.Release();
        }
    });

    const Bytes payload(60000, 0x33);
    int sent = 0;
    while (sent < 10000 && socket.Send(payload.data(), static_cast<int>(payload.size())))
        ++sent;
    EXPECT_LT(sent, 10000);
    EXPECT_TRUE(log.Has("socket send error! : 110")); // ETIMEDOUT
    EXPECT_FALSE(socket.Send(payload.data(), 1));      // given up: nothing more goes out
    EXPECT_EQ(pump.Pump(0), 1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(socket.IsOpen());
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
