#pragma once
// The client's TCP connection, first to a login server and then to a game server. It cuts the
// received stream into frames, deciphers them when the connection is enciphered and queues them as
// packets for the active procedure, which pops them each frame. Send frames, enciphers and hands
// one payload to the system at once; what the system cannot take yet waits in a bounded outgoing
// queue that goes out when the socket is writable, so no send ever blocks the main loop. Main thread
// only: readiness comes from the main loop's SocketPump.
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
    // Defaults of the outgoing queue: the bytes it may hold, and how long it may take nothing out
    // before the connection counts as lost.
    static constexpr int kSendQueueBytes = 0x40000;
    static constexpr int kSendStallMs = 5000;

    CAPISocket();
    ~CAPISocket();
    CAPISocket(const CAPISocket&) = delete;
    CAPISocket& operator=(const CAPISocket&) = delete;

    // Connects (waiting at most the platform's connect time-out) and, with a pump, has it deliver
    // the socket's read and close notifications (see SetNotificationHandler). Returns 0 on success;
    // -1 for an empty host, a port of 0 (an open connection is then left alone) or an unresolved
    // host; else the system's error code. An open connection is closed first.
    int Connect(platform::SocketPump* pump, const std::string& host, int port);
    // The same connect without waiting, for a caller that keeps drawing frames meanwhile: BeginConnect
    // starts it (0 when it is made at once, EINPROGRESS while it goes on, else the error as Connect gives
    // it), PollConnect looks again, waiting at most waitMs (the same three answers; EBADF when none was
    // started). Until it is made the socket counts as not connected and sends nothing.
    int BeginConnect(platform::SocketPump* pump, const std::string& host, int port);
    int PollConnect(int waitMs = 0);
    // Closes the socket and resets the connection and cipher state; the queue is kept.
    void Disconnect();
    // Disconnect, then empties the queue and zeroes the sent-byte counter.
    void Release();

    // Frames one payload (opcode byte first); with the cipher on it adds the sequence number and
    // checksum and enciphers. Nothing is sent unless sending is enabled and the socket is connected,
    // or when the body would not fit the 16-bit length (logged). The frame goes to the system at once
    // as far as it takes it, the rest to the outgoing queue behind anything waiting there. A failed
    // send or a queue that would pass its bound is logged ("socket send error! : ..."), the connection
    // is given up and a close notification follows. Returns whether the frame was taken (sent or queued).
    bool Send(const void* data, int length);
    // Hands the system what the outgoing queue holds, as far as it takes it. A queue that has taken
    // nothing out for the stall time-out loses the connection as a failed send does. Run when the
    // socket is writable (the pump) and once a frame by the main loop, which is what notices a stall.
    void Flush();
    // The outgoing queue's bound in bytes (at least one whole frame) and its stall time-out.
    void SetSendQueueLimits(int maxBytes, int stallMs);
    // Bytes waiting in the outgoing queue.
    std::size_t QueuedSendBytes() const { return m_outgoing.size() - m_outgoingHead; }
    // The clock of the stall time-out, in seconds (the program's clock unless a test sets its own).
    void SetClock(std::function<double()> seconds);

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
    bool IsSendingEnabled() const { return m_sendingEnabled; }
    void SetSendingEnabled(bool enabled) { m_sendingEnabled = enabled; }

    // The cipher state this socket uses: the program's one (GameCipherState) unless replaced.
    SessionCipherState& Cipher() { return *m_cipher; }
    void SetCipherState(SessionCipherState* state) { m_cipher = state ? state : &GameCipherState(); }

    // Bytes in the receive ring not yet cut into frames.
    int BufferedBytes() const { return m_ring.Used(); }

private:
    // The connection is made: the pump watches the socket and the address is kept.
    void Attach(platform::SocketPump* pump, const std::string& host, int port);
    // False when the connection was given up (a wrong frame tail).
    bool CutFrames();
    void GiveUpConnection();
    // Sends from the front of the outgoing queue until the system takes no more; false (logged, the
    // connection given up) when the send fails.
    bool SendQueued();
    void ClearOutgoing();
    void WatchWritable(bool want);

    platform::TcpSocket m_socket;
    platform::SocketPump* m_pump = nullptr;
    int m_watchId = 0;
    // A connect begun and not yet made: where it goes.
    platform::SocketPump* m_pendingPump = nullptr;
    std::string m_pendingHost;
    int m_pendingPort = 0;
    bool m_connecting = false;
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
    // Frames the system has not taken yet, from m_outgoingHead on.
    std::vector<std::uint8_t> m_outgoing;
    std::size_t m_outgoingHead = 0;
    std::size_t m_sendQueueBytes = kSendQueueBytes;
    int m_sendStallMs = kSendStallMs;
    double m_lastSendProgress = 0.0; // when the queue last moved (or began to fill)
    std::function<double()> m_clock;
    SessionCipherState* m_cipher;
    std::function<void(platform::SocketEvent)> m_handler;
};
