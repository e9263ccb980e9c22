/*
 * Accepts one client at a time on its own thread, cuts the incoming bytes into frames, records
 * each payload and sends back what the script returns. The constructor opens the port and starts
 * the thread; the destructor raises m_stop and joins it. Received may be called from another
 * thread while Run works, so both take the mutex around m_received. The static builders make
 * payloads, which need Frame around them before they are sent.
 */
#include "tests/launcher/support/FakeLoginServer.h"

#include "platform/net/TcpListener.h"

#include <algorithm>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Low byte first: 300 is stored as 2C 01. Bits above the lowest 16 are lost.
void PutI16(FakeLoginServer::Bytes& b, int v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// A two-byte length and then the bytes, without a terminator: "ab" becomes 02 00 61 62.
void PutString(FakeLoginServer::Bytes& b, const std::string& s)
{
    PutI16(b, static_cast<int>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}
} // namespace

FakeLoginServer::FakeLoginServer(Script script) : m_script(std::move(script))
{
    auto* listener = new platform::TcpListener;
    listener->Listen(0);
    m_port = listener->Port();
    // The duplicate keeps the socket listening after the listener object is deleted. Run owns it
    // and closes it at its end.
    const int fd = dup(listener->Fd());
    delete listener;
    m_thread = std::thread([this, fd] { Run(fd); });
}

FakeLoginServer::~FakeLoginServer()
{
    // Run wakes from poll at least every 10 ms and then sees the flag, so the join is short unless
    // the script itself blocks.
    m_stop = true;
    m_thread.join();
}

std::vector<FakeLoginServer::Bytes> FakeLoginServer::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void FakeLoginServer::Run(int listenFd)
{
    int client = -1;
    Bytes buffer;
    while (!m_stop) {
        // Only one descriptor is watched. While a client is connected, further connections wait in
        // the listen queue.
        pollfd p{client >= 0 ? client : listenFd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0)
            continue;
        if (client < 0) {
            client = accept(listenFd, nullptr, nullptr);
            // Half a frame left by the previous client must not be joined to the new client's
            // bytes.
            buffer.clear();
            continue;
        }
        std::uint8_t chunk[4096];
        const ssize_t n = recv(client, chunk, sizeof(chunk), 0);
        // 0 means the client closed, a negative value an error; either way the server goes back to
        // accepting.
        if (n <= 0) {
            close(client);
            client = -1;
            continue;
        }
        buffer.insert(buffer.end(), chunk, chunk + n);
        // One recv may bring several frames or part of one. A frame has 6 bytes around its
        // payload, so a 3-byte payload needs 9 in the buffer; with 8 the loop stops and waits for
        // more.
        while (buffer.size() >= 6) {
            const std::size_t length = buffer[2] | (buffer[3] << 8);
            if (buffer.size() < length + 6)
                break;
            Bytes payload(buffer.begin() + 4, buffer.begin() + 4 + static_cast<std::ptrdiff_t>(length));
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length + 6));
            {
                std::lock_guard lock(m_mutex);
                // Recorded before the answer goes out, so a client that has its reply also finds
                // its request in Received. The script runs outside the lock and may therefore call
                // Received itself.
                m_received.push_back(payload);
            }
            const Action action = m_script(payload);
            // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and could
            // end the test program.
            if (!action.send.empty())
                send(client, action.send.data(), action.send.size(), MSG_NOSIGNAL);
            if (action.close) {
                close(client);
                client = -1;
                break;
            }
        }
    }
    if (client >= 0)
        close(client);
    close(listenFd);
}

// The payload 01 04 00 becomes AA 55 03 00 01 04 00 55 AA.
FakeLoginServer::Bytes FakeLoginServer::Frame(const Bytes& payload)
{
    // Sized once and filled in place (appending after a short initialiser trips a false GCC 12 warning).
    const std::size_t n = payload.size();
    Bytes b(n + 6);
    b[0] = 0xAA;
    b[1] = 0x55;
    b[2] = static_cast<std::uint8_t>(n & 0xFF);
    b[3] = static_cast<std::uint8_t>((n >> 8) & 0xFF);
    std::copy(payload.begin(), payload.end(), b.begin() + 4);
    b[n + 4] = 0x55;
    b[n + 5] = 0xAA;
    return b;
}

FakeLoginServer::Bytes FakeLoginServer::VersionReply(int version)
{
    Bytes b{0x01};
    PutI16(b, version);
    return b;
}

FakeLoginServer::Bytes FakeLoginServer::PatchListReply(const std::string& host, const std::string& folder,
                                                       const std::vector<std::string>& names)
{
    Bytes b{0x02};
    PutString(b, host);
    PutString(b, folder);
    PutI16(b, static_cast<int>(names.size()));
    for (const auto& n : names)
        PutString(b, n);
    return b;
}

FakeLoginServer::Script FakeLoginServer::Patching(int serverVersion, const std::string& host,
                                                  const std::string& folder, const std::vector<std::string>& names)
{
    // Captures copies, because the script runs on the server thread after this call has returned.
    // A payload of another type gets an empty Action: nothing is sent and the connection stays
    // open.
    return [=](const Bytes& payload) -> Action {
        if (!payload.empty() && payload[0] == 0x01)
            return {Frame(VersionReply(serverVersion))};
        if (!payload.empty() && payload[0] == 0x02)
            return {Frame(PatchListReply(host, folder, names))};
        return {};
    };
}
