#pragma once
// The client's TCP connection, first to a login server and then to a game server. It cuts the
// received stream into frames, deciphers them when the connection is enciphered and queues them as
// packets for the active procedure, which pops them each frame. Send frames, enciphers and sends
// one payload at once. Main thread only: readiness comes from the main loop's SocketPump.
#include "client/net/ExpandableCircularBuffer.h"
#include "client/net/Packet.h"
#include "client/net/PacketCipher.h"
#include "client/net/PacketQueue.h"
#include "platform/net/SocketPump.h"
#include "platform/net/TcpSocket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAPISocket {
public:
    static constexpr int kBufferBytes = 0x40000;
    // The receive ring never grows past this; a peer that makes it try loses the connection.
    static constexpr int kMaxRingBytes = 0x400000;
    static constexpr int kMaxBodyBytes = 0xFFFF;
    // How long Send waits by default for a socket that would block before it gives the connection up.
    static constexpr int kSendTimeoutMs = 5000;

    CAPISocket();
    ~CAPISocket();
    CAPISocket(const CAPISocket&) = delete;
    CAPISocket& operator=(const CAPISocket&) = delete;

    // Connects (waiting at most the platform's connect time-out) and, with a pump, has it deliver
    // the socket's read and close notifications (see SetNotificationHandler). Returns 0 on success;
    // -1 for an empty host, a port of 0 (an open connection is then left alone) or an unresolved
    // host; else the system's error code. An open connection is closed first.
    int Connect(platform::SocketPump* pump, const std::string& host, int port);
    // Closes the socket and resets the connection and cipher state; the queue is kept.
    void Disconnect();
    // Disconnect, then empties the queue and zeroes the sent-byte counter.
    void Release();

    // Frames and sends one payload (opcode byte first); with the cipher on it adds the sequence
    // number and checksum and enciphers. Nothing is sent unless sending is enabled and the socket is
    // connected, or when the body would not fit the 16-bit length (logged). A send that would block
    // waits for the socket up to the send time-out; a failed send is logged ("socket send error! : {}"),
    // the connection is given up and a close notification follows. Returns whether the frame went out.
    bool Send(const void* data, int length);

    // The receive step for a read notification: reads what the system holds and cuts it into frames.
    void ReceiveFrames();
    // Puts received bytes into the ring and cuts every complete frame into the queue. A frame with a
    // wrong tail, or a ring that would pass kMaxRingBytes, gives the connection up with a log line
    // (a close notification follows); bytes that arrive after that are ignored.
    void AcceptBytes(const std::uint8_t* data, std::size_t length);

    // Called after the socket's own handling of each notification (Read: ReceiveFrames first); the
    // program's window procedure. Without one, a close notification disconnects.
    void SetNotificationHandler(std::function<void(platform::SocketEvent)> handler) { m_handler = std::move(handler); }

    // Oldest queued packet, or null.
    std::unique_ptr<Packet> PopPacket();
    // Gives a handled packet back, so the next one received reuses it instead of allocating.
    void Recycle(std::unique_ptr<Packet> packet);
    PacketQueue& Queue() { return m_queue; }

    bool IsConnected() const { return m_connected; }
    bool IsOpen() const { return m_socket.IsOpen(); }
    const std::string& Host() const { return m_host; }
    int Port() const { return m_port; }
    int SentBytes() const { return m_sentBytes; }
    void SetSendTimeout(int ms) { m_sendTimeoutMs = ms; }
    bool IsSendingEnabled() const { return m_sendingEnabled; }
    void SetSendingEnabled(bool enabled) { m_sendingEnabled = enabled; }

    // The cipher state this socket uses: the program's one (GameCipherState) unless replaced.
    SessionCipherState& Cipher() { return *m_cipher; }
    void SetCipherState(SessionCipherState* state) { m_cipher = state ? state : &GameCipherState(); }

    // Bytes in the receive ring not yet cut into frames.
    int BufferedBytes() const { return m_ring.Used(); }

private:
    // False when the connection was given up (a wrong frame tail).
    bool CutFrames();
    void GiveUpConnection();

    platform::TcpSocket m_socket;
    platform::SocketPump* m_pump = nullptr;
    int m_watchId = 0;
    std::string m_host;
    int m_port = 0;
    std::vector<std::uint8_t> m_sendBuffer;
    std::vector<std::uint8_t> m_receiveBuffer;
    bool m_connected = false;
    ExpandableCircularBuffer m_ring;
    int m_sentBytes = 0;
    PacketQueue m_queue;
    std::vector<std::unique_ptr<Packet>> m_freePackets; // handled packets kept for reuse
    bool m_sendingEnabled = true;
    int m_sendTimeoutMs = kSendTimeoutMs;
    SessionCipherState* m_cipher;
    std::function<void(platform::SocketEvent)> m_handler;
};
