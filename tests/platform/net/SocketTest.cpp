/*
 * Runs TCP sockets, the listener and the event pump against real loopback connections. Most tests
 * build a Pair, hand its descriptors to a SocketPump and turn the pump by hand with Pump, whose
 * result is the number of events delivered in that turn. Handlers record what they are told, so
 * the tests can check the order and count of events as well as the bytes.
 */
#include "platform/net/SocketPump.h"
#include "platform/net/TcpListener.h"
#include "platform/net/TcpSocket.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// A connected pair over loopback: the client side as TcpSocket, the server side as a raw descriptor.
struct Pair {
    TcpListener listener;
    TcpSocket client;
    TcpSocket server;
    Pair()
    {
        // Port 0 lets the system pick a free port, so Port() has to be asked after Listen.
        EXPECT_EQ(listener.Listen(0), 0);
        EXPECT_EQ(client.Connect("127.0.0.1", listener.Port()), 0);
        // Waits up to two seconds for the connection to become ready, so that Accept does not run
        // before it has arrived.
        pollfd p{listener.Fd(), POLLIN, 0};
        ::poll(&p, 1, 2000);
        server.Adopt(listener.Accept());
    }
};

} // namespace

TEST(TcpSocket, ConnectRefusesBadArgumentsAndReportsErrors)
{
    TcpSocket s;
    EXPECT_EQ(s.Connect("", 15100), TcpSocket::kUnresolved);
    EXPECT_EQ(s.Connect("127.0.0.1", 0), TcpSocket::kUnresolved);
    EXPECT_EQ(s.Connect("1.2.3", 80), TcpSocket::kUnresolved); // not a dotted address
    EXPECT_EQ(s.Connect("no-such-host.invalid", 80), TcpSocket::kUnresolved);
    EXPECT_FALSE(s.IsOpen());

    TcpListener l;
    ASSERT_EQ(l.Listen(0), 0);
    // The port is noted before Close, so the connect below aims at a port that nobody listens on
    // any more.
    const auto port = l.Port();
    l.Close();
    EXPECT_EQ(s.Connect("127.0.0.1", port), ECONNREFUSED);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(ResolveIPv4("localhost"), "127.0.0.1");
}

TEST(SocketPump, DeliversReadUntilDrainedThenCloseOnce)
{
    Pair p;
    SocketPump pump;
    std::vector<SocketEvent> events;
    std::string got;
    pump.Watch(p.client.Fd(), [&](SocketEvent e) {
        events.push_back(e);
        if (e == SocketEvent::Read) {
            char buf[2];
            int err = 0;
            // Two bytes at a time: "abcde" takes three Read events, "ab", "cd" and "e".
            const auto n = p.client.Receive(buf, sizeof buf, &err); // reads only part
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
        }
    });
    EXPECT_EQ(pump.Pump(0), 0);
    ASSERT_EQ(p.server.SendAll("abcde", 5), 0);
    // Closing now leaves data and the end of the stream pending together; Close must still come
    // last.
    p.server.Close();
    // The watch goes away by itself once Close is delivered, which ends the loop. A turn without
    // an event fails the test instead of looping for ever.
    while (pump.WatchCount() > 0)
        ASSERT_GT(pump.Pump(2000), 0);
    EXPECT_EQ(got, "abcde");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), SocketEvent::Close);
    EXPECT_EQ(std::count(events.begin(), events.end(), SocketEvent::Close), 1);
}

TEST(SocketPump, PostedCloseArrivesWithoutWaitingAndHandlersMayUnwatch)
{
    Pair p;
    SocketPump pump;
    int closes = 0, reads = 0;
    const int id = pump.Watch(p.client.Fd(), [&](SocketEvent e) { e == SocketEvent::Close ? ++closes : ++reads; });
    int other = 0;
    // The handler needs its own id, which Watch returns only afterwards, so it captures the
    // variable by reference.
    other = pump.Watch(p.server.Fd(), [&](SocketEvent) { pump.Unwatch(other); ++reads; });
    pump.PostClose(id);
    // Neither socket has data, so with -1 only the posted close can end the wait.
    EXPECT_EQ(pump.Pump(-1), 1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(pump.IsWatched(id));
    // The close ended the watch, not the connection: the client can still send, and the byte wakes
    // the other handler.
    ASSERT_EQ(p.client.SendAll("x", 1), 0);
    EXPECT_EQ(pump.Pump(2000), 1);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(pump.WatchCount(), 0u);
}

TEST(TcpSocket, SendAllWaitsForASlowReaderAndTimesOutOnAStuckOne)
{
    Pair p;
    const std::string big(8 << 20, 'q');
    std::size_t received = 0;
    std::thread reader([&] {
        char buf[65536];
        while (received < big.size()) {
            pollfd pf{p.server.Fd(), POLLIN, 0};
            ::poll(&pf, 1, 2000);
            int err = 0;
            const auto n = p.server.Receive(buf, sizeof buf, &err);
            // EAGAIN only means nothing has arrived yet; any other failure, or the end of the
            // stream, stops the reader.
            if (n <= 0 && err != EAGAIN)
                break;
            if (n > 0)
                received += static_cast<std::size_t>(n);
        }
    });
    EXPECT_EQ(p.client.SendAll(big.data(), big.size()), 0);
    // The reader thread writes the plain counter, so it may be read only after the join.
    reader.join();
    EXPECT_EQ(received, big.size());

    // Nobody reads now: the send gives up after its time-out instead of blocking for ever.
    int result = 0;
    for (int i = 0; i < 64 && result == 0; ++i) // loopback buffers are large; fill them first
        result = p.client.SendAll(big.data(), big.size(), 100);
    EXPECT_EQ(result, ETIMEDOUT);
}

TEST(SocketPump, WriteIsToldOnlyWhileWantedAndAfterTheTurnsRead)
{
    Pair p;
    SocketPump pump;
    std::vector<SocketEvent> events;
    int id = 0;
    id = pump.Watch(p.client.Fd(), [&](SocketEvent e) {
        events.push_back(e);
        if (e == SocketEvent::Read) {
            char buf[8];
            int error = 0;
            // Eight bytes of room take both sent bytes at once, so no Read is left over for the
            // last Pump.
            p.client.Receive(buf, sizeof buf, &error);
        }
    });
    EXPECT_EQ(pump.Pump(0), 0) << "writable but not wanted";
    pump.WantWrite(id, true);
    ASSERT_EQ(p.server.SendAll("ab", 2), 0);
    ASSERT_EQ(pump.Pump(1000), 2);
    EXPECT_EQ(events, (std::vector<SocketEvent>{SocketEvent::Read, SocketEvent::Write}));
    pump.WantWrite(id, false);
    EXPECT_EQ(pump.Pump(0), 0);
}
