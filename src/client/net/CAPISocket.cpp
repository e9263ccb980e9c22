// Frame layout of the game connection, both directions, all fields little-endian:
//
//   offset  size  field
//   0       2     head AA 55
//   2       2     body length L (unsigned)
//   4       L     body
//   4 + L   2     tail 55 AA
//
// Plain body: the packet, opcode byte first. With the cipher on, a client body is
// [u32 sequence][packet][u32 checksum over the first L - 4 bytes], enciphered whole; a server body
// deciphers to [u16 server marker][3 bytes not read][packet].
//
// Cutting needs at least 7 bytes. A ring that does not start with the head is dropped whole. A
// complete frame whose tail is wrong closes the connection with a log line.
#include "client/net/CAPISocket.h"

#include "R4Base/log/CLogWriter.h"
#include "client/net/CipherConstants.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The tail is the same pair swapped, so these two constants serve both ends of a frame.
constexpr std::uint8_t kHead0 = 0xAA, kHead1 = 0x55;
constexpr int kFrameOverhead = 6;

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

CAPISocket::CAPISocket()
    : m_sendBuffer(kBufferBytes + kFrameOverhead + 8),
      m_receiveBuffer(kBufferBytes),
      m_ring(kBufferBytes, kMaxRingBytes),
      m_clock(&platform::SecondsSinceStart),
      m_cipher(&GameCipherState())
{
    m_outgoing.reserve(kSendQueueBytes);
}

CAPISocket::~CAPISocket()
{
    Release();
}

// Blocking form of BeginConnect and PollConnect. An attempt still unfinished after the time-out is
// closed here, so that it cannot complete later.
int CAPISocket::Connect(platform::SocketPump* pump, const std::string& host, int port)
{
    int error = BeginConnect(pump, host, port);
    if (error != EINPROGRESS)
        return error;
    error = PollConnect(platform::TcpSocket::kDefaultConnectTimeoutMs);
    if (error != EINPROGRESS)
        return error;
    Disconnect();
    return ETIMEDOUT;
}

int CAPISocket::BeginConnect(platform::SocketPump* pump, const std::string& host, int port)
{
    if (host.empty() || port <= 0 || port > 0xFFFF)
        return -1;
    if (m_socket.IsOpen())
        Disconnect();
    m_connecting = false;
    const int error = m_socket.StartConnect(host, static_cast<std::uint16_t>(port), kBufferBytes);
    if (error == 0)
        Attach(pump, host, port);
    if (error != EINPROGRESS)
        return error;
    // Kept because PollConnect needs them for Attach once the connection is made.
    m_pendingPump = pump;
    m_pendingHost = host;
    m_pendingPort = port;
    m_connecting = true;
    return EINPROGRESS;
}

int CAPISocket::PollConnect(int waitMs)
{
    // After an attempt has ended, polling again gives 0 while connected and EBADF otherwise.
    if (!m_connecting)
        return m_connected ? 0 : EBADF;
    const int error = m_socket.FinishConnect(waitMs);
    if (error == EINPROGRESS)
        return error;
    // Cleared on failure as well as success, so the error of a failed attempt is reported once.
    m_connecting = false;
    if (error == 0)
        Attach(m_pendingPump, m_pendingHost, m_pendingPort);
    return error;
}

void CAPISocket::Attach(platform::SocketPump* pump, const std::string& host, int port)
{
    m_pump = pump;
    if (m_pump) {
        // The callback captures this, so the watch must end before the object does; the destructor
        // sees to that through Release and Disconnect. Write events only flush the queue and are
        // not passed on to the handler.
        m_watchId = m_pump->Watch(m_socket.Fd(), [this](platform::SocketEvent event) {
            if (event == platform::SocketEvent::Write) {
                Flush();
                return;
            }
            // With the id cleared first, a Disconnect made by the handler does not unwatch this
            // watch again.
            if (event == platform::SocketEvent::Close)
                m_watchId = 0;
            else
                ReceiveFrames();
            if (m_handler)
                m_handler(event);
            else if (event == platform::SocketEvent::Close)
                Disconnect();
        });
    }
    m_host = host;
    m_port = port;
    m_connected = true;
}

// Ends the watch before closing the descriptor it refers to. Packets already cut stay in m_queue
// and can still be popped. The cipher state is reset too, and by default that is the program-wide
// one.
void CAPISocket::Disconnect()
{
    m_connecting = false;
    if (m_pump && m_watchId)
        m_pump->Unwatch(m_watchId);
    m_watchId = 0;
    m_pump = nullptr;
    m_socket.Close();
    m_host.clear();
    m_port = 0;
    m_connected = false;
    m_sendingEnabled = true;
    m_ring.Clear();
    ClearOutgoing();
    m_cipher->Reset();
}

void CAPISocket::Release()
{
    Disconnect();
    m_queue.clear();
    m_sentBytes = 0;
}

// Clearing m_connected stops Send, Flush and the receive path at once, while the real Disconnect
// waits for the close notification. Without a watch nothing would deliver that notification, so
// the socket is disconnected directly.
void CAPISocket::GiveUpConnection()
{
    // The fd stays open until the close handler disconnects, so the notification still finds it.
    m_connected = false;
    ClearOutgoing();
    if (m_pump && m_watchId)
        m_pump->PostClose(m_watchId);
    else
        Disconnect();
}

bool CAPISocket::Send(const void* data, int length)
{
    if (!m_sendingEnabled || !m_socket.IsOpen() || !m_connected || length < 0 || (length > 0 && !data))
        return false;
    const bool cipher = m_cipher->cipherOn;
    // The cipher adds a 4-byte sequence number and a 4-byte checksum: a payload of 10 bytes
    // becomes a body of 18 and a frame of 24. The largest enciphered payload is therefore 65527
    // bytes.
    const int bodyLength = cipher ? length + 8 : length;
    if (bodyLength > kMaxBodyBytes) {
        WriteLog("socket send error! : payload of {} bytes does not fit a frame", length);
        return false;
    }

    std::uint8_t* frame = m_sendBuffer.data();
    frame[0] = kHead0;
    frame[1] = kHead1;
    frame[2] = static_cast<std::uint8_t>(bodyLength);
    frame[3] = static_cast<std::uint8_t>(bodyLength >> 8);
    std::uint8_t* body = frame + 4;
    if (cipher) {
        // Raised only after the size check, so a refused payload uses up no number. Each failure
        // after this point gives the connection up.
        PutU32(body, ++m_cipher->sendSequence);
        if (length > 0)
            std::memcpy(body + 4, data, static_cast<std::size_t>(length));
        // The checksum covers the sequence number and the payload, and must be in place before the
        // whole body is enciphered.
        PutU32(body + 4 + length, PacketChecksum(body, static_cast<std::size_t>(length) + 4));
        ApplyPacketCipher(m_cipher->sessionKey, bodyLength, body, body);
    } else if (length > 0) {
        std::memcpy(body, data, static_cast<std::size_t>(length));
    }
    body[bodyLength] = kHead1;
    body[bodyLength + 1] = kHead0;

    const std::size_t frameBytes = static_cast<std::size_t>(bodyLength) + kFrameOverhead;
    std::size_t taken = 0;
    // Direct sending is allowed only with an empty queue; otherwise this frame would overtake
    // waiting bytes and could land in the middle of another frame.
    if (QueuedSendBytes() == 0) {
        int error = 0;
        const ssize_t n = m_socket.SendSome(frame, frameBytes, &error);
        if (n < 0) {
            WriteLog("socket send error! : {}", error);
            GiveUpConnection();
            return false;
        }
        taken = static_cast<std::size_t>(n);
        // Set even when the system took nothing, so the stall time counts from the moment the
        // queue begins to fill.
        m_lastSendProgress = m_clock();
    }
    if (taken < frameBytes) {
        // Part of the frame may already be on its way, so dropping the rest would break the
        // stream's framing; the connection is given up instead. With the default bound of 262144,
        // 262000 bytes waiting and 200 more to add exceed it.
        if (QueuedSendBytes() + (frameBytes - taken) > m_sendQueueBytes) {
            WriteLog("socket send error! : more than {} bytes wait to be sent, connection closed", m_sendQueueBytes);
            GiveUpConnection();
            return false;
        }
        if (m_outgoingHead > 0) { // what went out already makes room at the front
            m_outgoing.erase(m_outgoing.begin(), m_outgoing.begin() + static_cast<std::ptrdiff_t>(m_outgoingHead));
            m_outgoingHead = 0;
        }
        m_outgoing.insert(m_outgoing.end(), frame + taken, frame + frameBytes);
        WatchWritable(true);
    }
    m_sentBytes += bodyLength + kFrameOverhead;
    return true;
}

void CAPISocket::Flush()
{
    if (QueuedSendBytes() == 0 || !m_socket.IsOpen() || !m_connected)
        return;
    if (!SendQueued())
        return;
    // SendQueued renews m_lastSendProgress whenever bytes go out, so only a queue that stands
    // still reaches the limit. With the default of 5000 ms, last progress at 10.0 s and a clock at
    // 15.0 s close the connection.
    if (QueuedSendBytes() > 0 && (m_clock() - m_lastSendProgress) * 1000.0 >= m_sendStallMs) {
        WriteLog("socket send error! : nothing sent for {} ms, connection closed", m_sendStallMs);
        GiveUpConnection();
    }
}

// True means the connection still stands, whether the queue was emptied or the system takes no
// more for now. Flush must stop on false, because the connection has then been given up.
bool CAPISocket::SendQueued()
{
    while (QueuedSendBytes() > 0) {
        int error = 0;
        const ssize_t n = m_socket.SendSome(m_outgoing.data() + m_outgoingHead, QueuedSendBytes(), &error);
        if (n < 0) {
            WriteLog("socket send error! : {}", error);
            GiveUpConnection();
            return false;
        }
        if (n == 0)
            return true;
        m_outgoingHead += static_cast<std::size_t>(n);
        m_lastSendProgress = m_clock();
    }
    // Also ends the wish for write events, which would otherwise go on with nothing left to send.
    ClearOutgoing();
    return true;
}

void CAPISocket::ClearOutgoing()
{
    // The storage stays, so a connection that queues again does not allocate.
    m_outgoing.clear();
    m_outgoingHead = 0;
    WatchWritable(false);
}

void CAPISocket::WatchWritable(bool want)
{
    if (m_pump && m_watchId)
        m_pump->WantWrite(m_watchId, want);
}

void CAPISocket::SetSendQueueLimits(int maxBytes, int stallMs)
{
    // The lower bound is 65541 bytes, so that the largest frame can wait whole. A stall time of 0
    // gives up at the first Flush that leaves bytes waiting.
    m_sendQueueBytes = static_cast<std::size_t>(std::max(maxBytes, kMaxBodyBytes + kFrameOverhead));
    m_sendStallMs = std::max(stallMs, 0);
}

void CAPISocket::SetClock(std::function<double()> seconds)
{
    // m_clock is called without a check, so an empty function is replaced by the program's clock.
    m_clock = seconds ? std::move(seconds) : std::function<double()>(&platform::SecondsSinceStart);
}

void CAPISocket::ReceiveFrames()
{
    if (!m_socket.IsOpen() || !m_connected)
        return;
    // The amount is taken once, so a peer that keeps sending cannot hold the main loop here.
    const int waiting = m_socket.BytesWaiting();
    int read = 0;
    // AcceptBytes may give the connection up and, without a watch, close the socket, so it is
    // tested again on each pass.
    while (read < waiting && m_socket.IsOpen()) {
        int error = 0;
        const auto n = m_socket.Receive(m_receiveBuffer.data(), m_receiveBuffer.size(), &error);
        if (n < 0) {
            if (error != EAGAIN && error != EWOULDBLOCK)
                WriteLog("socket receive error! : {}", error);
            break;
        }
        if (n == 0)
            break; // the peer closed; the close notification follows
        read += static_cast<int>(n);
        AcceptBytes(m_receiveBuffer.data(), static_cast<std::size_t>(n));
    }
}

void CAPISocket::AcceptBytes(const std::uint8_t* data, std::size_t length)
{
    // Bytes are ignored only while a given-up socket is still open; with no socket open they are
    // processed as usual.
    if (m_socket.IsOpen() && !m_connected)
        return; // given up, waiting for the close handling
    while (length > 0) {
        const int chunk = static_cast<int>(std::min<std::size_t>(length, kBufferBytes));
        const auto spans = m_ring.PutData(data, chunk);
        // An empty first span means the ring did not take the chunk.
        if (spans.first.length == 0) {
            WriteLog("socket receive error! : more than {} bytes without a whole frame, connection closed", kMaxRingBytes);
            m_ring.Clear();
            GiveUpConnection();
            return;
        }
        data += chunk;
        length -= static_cast<std::size_t>(chunk);
        // Frames are cut after each chunk, which frees ring space before the next one is put in.
        if (!CutFrames())
            return;
    }
}

// Takes frames off the front of the ring until the rest is too short for a whole one, which then
// stays for the next bytes. A frame is skipped only after its contents have been copied out.
bool CAPISocket::CutFrames()
{
    for (;;) {
        const int used = m_ring.Used();
        if (used < 7)
            return true;
        if (m_ring.At(0) != kHead0 || m_ring.At(1) != kHead1) {
            m_ring.Clear();
            return true;
        }
        // Length bytes 34 12 mean a body of 0x1234, or 4660 bytes, so 4666 must be in the ring
        // before the tail can be checked.
        const int bodyLength = m_ring.At(2) | (m_ring.At(3) << 8);
        if (used < bodyLength + kFrameOverhead)
            return true;
        if (m_ring.At(4 + bodyLength) != kHead1 || m_ring.At(5 + bodyLength) != kHead0) {
            // TCP loses nothing, so the peer is broken or hostile, and where the next frame starts
            // cannot be known (a head found inside a body would make cutting wait for a frame that
            // never comes). The connection is given up.
            WriteLog("socket frame error! : wrong frame tail, connection closed");
            m_ring.Clear();
            GiveUpConnection();
            return false;
        }

        std::unique_ptr<Packet> packet;
        if (m_freePackets.empty()) {
            packet = std::make_unique<Packet>();
        } else {
            packet = std::move(m_freePackets.back());
            m_freePackets.pop_back();
        }
        if (m_cipher->cipherOn) {
            // The marker is checked before the rest is deciphered, straight into the packet.
            std::uint8_t head[2] = {};
            if (bodyLength >= 5) {
                m_ring.Peek(4, head, 2);
                ApplyPacketCipherRange(m_cipher->sessionKey, bodyLength, 0, head, head, 2);
            }
            // A body too short for the marker and the three unread bytes, or one with another
            // marker, is dropped without a log line, and cutting goes on with the next frame.
            if (bodyLength < 5 || (head[0] | (head[1] << 8)) != cipher_constants::kServerMarker) {
                m_ring.Skip(bodyLength + kFrameOverhead);
                continue;
            }
            const int n = bodyLength - 5;
            if (n > 0) {
                std::uint8_t* out = packet->Grow(static_cast<std::size_t>(n));
                // Skips the 4 frame bytes and the 5 before the packet; a body of 15 bytes yields a
                // packet of 10.
                m_ring.Peek(4 + 5, out, n);
                // The offset 5 and the full body length tell the cipher where this piece lies in
                // the body, so it must match the position the bytes were copied from.
                ApplyPacketCipherRange(m_cipher->sessionKey, bodyLength, 5, out, out, n);
            }
        } else if (bodyLength > 0) {
            m_ring.Peek(4, packet->Grow(static_cast<std::size_t>(bodyLength)), bodyLength);
        }
        m_ring.Skip(bodyLength + kFrameOverhead);
        m_queue.push_back(std::move(packet));
    }
}

void CAPISocket::Recycle(std::unique_ptr<Packet> packet)
{
    // Enough for a burst of packets in one frame; the rest, and the rare large ones, are freed.
    constexpr std::size_t kKept = 256;
    constexpr std::size_t kKeptBytes = 16 * 1024;
    // Capacity is tested, not size, because Clear keeps the storage and one large packet would
    // hold its memory for good.
    if (!packet || m_freePackets.size() >= kKept || packet->Bytes().capacity() > kKeptBytes)
        return;
    // CutFrames appends to a reused packet without clearing it, so it must be empty before it
    // enters the list.
    packet->Clear();
    if (m_freePackets.capacity() < kKept)
        m_freePackets.reserve(kKept);
    m_freePackets.push_back(std::move(packet));
}

// Ownership passes to the caller, who may hand the packet to Recycle when done.
std::unique_ptr<Packet> CAPISocket::PopPacket()
{
    if (m_queue.empty())
        return nullptr;
    auto packet = std::move(m_queue.front());
    m_queue.pop_front();
    return packet;
}
