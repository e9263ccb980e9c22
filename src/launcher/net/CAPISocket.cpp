// Frame layout of the launcher connection (both directions, no cipher, little-endian):
//
//   +-------+-------+--------------+-----------------------------+-------+-------+
//   | 0xAA  | 0x55  | length (i16) | payload: opcode, fields ... | 0x55  | 0xAA  |
//   +-------+-------+--------------+-----------------------------+-------+-------+
//     1       1       2              length                        1       1
//
// A negative length or a wrong start or end mark means the stream is not ours: the
// connection is dropped instead of waiting for bytes that will never make sense.
#include "launcher/net/CAPISocket.h"

#include "launcher/base/LauncherLog.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace launcher {

namespace {
// Two start marks, two length bytes and two end marks.
constexpr std::size_t kFrameOverhead = 6;
constexpr std::size_t kChunk = 4096;
} // namespace

CAPISocket::~CAPISocket() { Close(); }

// Also serves as the reset before a new connect and after a failed one. Clearing m_broken lets
// Feed accept bytes again; packets not yet popped are lost.
void CAPISocket::Close()
{
    if (m_connectFd >= 0)
        ::close(m_connectFd);
    m_connectFd = -1;
    m_socket.Close();
    m_broken = false;
    m_ring.Clear();
    m_queue.clear();
}

bool CAPISocket::StartConnect(const std::string& address, std::uint16_t port)
{
    Close();
    sockaddr_storage addr{};
    socklen_t addrLen = 0;
    if (!address.empty() && address[0] >= '0' && address[0] <= '9') {
        auto* in = reinterpret_cast<sockaddr_in*>(&addr);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        if (inet_pton(AF_INET, address.c_str(), &in->sin_addr) != 1)
            return false;
        addrLen = sizeof(sockaddr_in);
    } else {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        if (address.empty() || getaddrinfo(address.c_str(), nullptr, &hints, &result) != 0 || !result)
            return false;
        // Copied out because the result list is freed before the address is used.
        std::memcpy(&addr, result->ai_addr, result->ai_addrlen);
        addrLen = result->ai_addrlen;
        freeaddrinfo(result);
        // The look-up was given no service, so the port is still missing and its place depends on
        // the address family.
        if (addr.ss_family == AF_INET)
            reinterpret_cast<sockaddr_in*>(&addr)->sin_port = htons(port);
        else if (addr.ss_family == AF_INET6)
            reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port = htons(port);
        else
            return false;
    }
    // Close-on-exec keeps programs started by the launcher from inheriting the connection.
    m_connectFd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_connectFd < 0)
        return false;
    // EINPROGRESS is the normal answer of a non-blocking connect. A connect that succeeds at once
    // takes the same path, and PollConnect then reports it.
    if (::connect(m_connectFd, reinterpret_cast<sockaddr*>(&addr), addrLen) != 0 && errno != EINPROGRESS) {
        Close();
        return false;
    }
    return true;
}

CAPISocket::ConnectStatus CAPISocket::PollConnect(int timeoutMs)
{
    if (m_socket.IsOpen())
        return ConnectStatus::Connected;
    if (m_connectFd < 0)
        return ConnectStatus::Failed;
    pollfd p{m_connectFd, POLLOUT, 0};
    const int n = ::poll(&p, 1, timeoutMs);
    if (n == 0)
        return ConnectStatus::Pending;
    int error = 0;
    socklen_t len = sizeof(error);
    // A writable socket only means that the attempt has ended; SO_ERROR tells whether it
    // succeeded.
    if (n < 0 || getsockopt(m_connectFd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
        Close();
        return ConnectStatus::Failed;
    }
    m_socket.Adopt(m_connectFd);
    // The descriptor now belongs to m_socket; clearing this copy keeps Close from closing it
    // twice.
    m_connectFd = -1;
    return ConnectStatus::Connected;
}

bool CAPISocket::Send(const std::uint8_t* payload, std::size_t length)
{
    if (!m_socket.IsOpen() || length > kMaxSendPayload)
        return false;
    std::uint8_t frame[kMaxSendPayload + kFrameOverhead];
    frame[0] = 0xAA;
    frame[1] = 0x55;
    // Low byte first: a length of 300 (0x012C) is sent as 2C 01.
    frame[2] = static_cast<std::uint8_t>(length & 0xFF);
    frame[3] = static_cast<std::uint8_t>(length >> 8);
    std::memcpy(frame + 4, payload, length);
    frame[4 + length] = 0x55;
    frame[5 + length] = 0xAA;
    return m_socket.SendAll(frame, length + kFrameOverhead, 1000) == 0;
}

CAPISocket::ReceiveResult CAPISocket::ReceivePackets()
{
    if (!m_socket.IsOpen())
        return ReceiveResult::Closed;
    std::uint8_t chunk[kChunk];
    // Bounded per call, so a flooding peer cannot keep the window from drawing or grow the queue
    // without end; what is left is read on the next call.
    for (std::size_t total = 0; total < BB_CircularBuffer::kMaxCapacity; ) {
        int error = 0;
        const ssize_t n = m_socket.Receive(chunk, sizeof(chunk), &error);
        if (n > 0) {
            total += static_cast<std::size_t>(n);
            const ReceiveResult r = Feed(chunk, static_cast<std::size_t>(n));
            if (r != ReceiveResult::Ok)
                return r;
            continue;
        }
        if (n < 0 && error == EINTR)
            continue;
        if (n < 0 && (error == EAGAIN || error == EWOULDBLOCK))
            return ReceiveResult::Ok;
        // Frames cut earlier in this call stay queued, so the caller can still pop them before
        // Close.
        return ReceiveResult::Closed; // orderly close (0) or a socket error
    }
    return ReceiveResult::Ok;
}

CAPISocket::ReceiveResult CAPISocket::Feed(const std::uint8_t* bytes, std::size_t length)
{
    if (m_broken)
        return ReceiveResult::BadFrame;
    // ReceivePackets does not reach this bound: an incomplete frame leaves at most 32772 bytes,
    // and a 4096-byte chunk makes 36868, below 65536. A larger direct Feed can.
    if (!m_ring.Append(bytes, length)) {
        LauncherLog("Launcher socket: receive buffer over its bound, connection dropped");
        // Refuses all further bytes until Close resets it. The descriptor is not closed here; that
        // is left to the caller, who gets BadFrame.
        m_broken = true;
        m_ring.Clear();
        return ReceiveResult::BadFrame;
    }
    return CutFrames();
}

// Cuts every complete frame now in the ring, since one chunk may hold several. An incomplete frame
// is only peeked at, so its head is read again when more bytes arrive.
CAPISocket::ReceiveResult CAPISocket::CutFrames()
{
    for (;;) {
        const std::size_t buffered = m_ring.Size();
        if (buffered < 4)
            return ReceiveResult::Ok;
        std::uint8_t head[4];
        m_ring.Peek(0, head, 4);
        // The cast restores the sign: bytes FF FF give -1 and are refused. The largest length,
        // 32767, makes a frame of 32773 bytes, which fits the ring.
        const int length = static_cast<std::int16_t>(head[2] | (head[3] << 8));
        if (head[0] != 0xAA || head[1] != 0x55 || length < 0) {
            LauncherLog("Launcher socket: bad frame head (length {}), connection dropped", length);
            m_broken = true;
            m_ring.Clear();
            return ReceiveResult::BadFrame;
        }
        const std::size_t frame = static_cast<std::size_t>(length) + kFrameOverhead;
        // With length 10 the frame is 16 bytes: 15 buffered bytes wait, and 16 put the end marks
        // at offsets 14 and 15.
        if (buffered < frame)
            return ReceiveResult::Ok;
        std::uint8_t tail[2];
        m_ring.Peek(frame - 2, tail, 2);
        if (tail[0] != 0x55 || tail[1] != 0xAA) {
            LauncherLog("Launcher socket: bad frame tail, connection dropped");
            m_broken = true;
            m_ring.Clear();
            return ReceiveResult::BadFrame;
        }
        auto pack = std::make_unique<DataPack>();
        pack->data.resize(static_cast<std::size_t>(length));
        // Skips the four head bytes. A length of 0 still queues a pack, with empty data.
        m_ring.Peek(4, pack->data.data(), pack->data.size());
        m_ring.Consume(frame);
        m_queue.push_back(std::move(pack));
    }
}

// Packets leave in the order they arrived, and the caller owns the one returned.
std::unique_ptr<DataPack> CAPISocket::PopPacket()
{
    if (m_queue.empty())
        return nullptr;
    auto pack = std::move(m_queue.front());
    m_queue.pop_front();
    return pack;
}

} // namespace launcher
