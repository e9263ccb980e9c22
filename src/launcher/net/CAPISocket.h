#pragma once
// The launcher's TCP connection to the login server: a non-blocking POSIX socket, the receive ring
// and the frame cutter. Connecting is started and then polled, so the window keeps drawing while an
// address is tried; every call returns at once.
#include "launcher/net/BB_CircularBuffer.h"
#include "launcher/net/DataPack.h"
#include "platform/net/TcpSocket.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace launcher {

class CAPISocket {
public:
    enum class ConnectStatus { Pending, Connected, Failed };
    // Ok: the stream is sound (packets may or may not have been queued). Closed: the peer closed or
    // the socket failed. BadFrame: the bytes are not a frame stream; the connection is closed.
    enum class ReceiveResult { Ok, Closed, BadFrame };

    CAPISocket() = default;
    ~CAPISocket();
    CAPISocket(const CAPISocket&) = delete;
    CAPISocket& operator=(const CAPISocket&) = delete;

    // Starts connecting to address:port. A dotted IPv4 address (first character a digit) is taken
    // as it is, any other text is looked up by name (first result). False when the look-up, the
    // socket or the connect fails at once; otherwise poll with PollConnect.
    bool StartConnect(const std::string& address, std::uint16_t port);
    // Waits at most timeoutMs (0: just looks) for the connect started above.
    ConnectStatus PollConnect(int timeoutMs);

    bool IsOpen() const { return m_connectFd >= 0 || m_socket.IsOpen(); }
    // Closes the handle and forgets every byte and packet of the connection.
    void Close();

    // Sends one frame around the payload (at most kMaxSendPayload bytes). Waits briefly while the
    // socket cannot take more; false when the frame could not be sent whole.
    bool Send(const std::uint8_t* payload, std::size_t length);
    static constexpr std::size_t kMaxSendPayload = 4090;

    // Reads every byte waiting on the socket and cuts frames from the ring into the queue.
    ReceiveResult ReceivePackets();
    // The framing step alone: appends bytes and cuts frames. Used by ReceivePackets, tests and the
    // fuzz target. After BadFrame the ring is emptied and nothing more is cut until Close.
    ReceiveResult Feed(const std::uint8_t* bytes, std::size_t length);

    // The oldest received packet, taken off the queue; null when there is none.
    std::unique_ptr<DataPack> PopPacket();
    std::size_t QueuedPackets() const { return m_queue.size(); }

    int Handle() const { return m_socket.IsOpen() ? m_socket.Fd() : m_connectFd; }

private:
    ReceiveResult CutFrames();

    int m_connectFd = -1;       // while a connect is in progress
    platform::TcpSocket m_socket; // once connected
    bool m_broken = false;
    BB_CircularBuffer m_ring;
    std::deque<std::unique_ptr<DataPack>> m_queue;
};

} // namespace launcher
