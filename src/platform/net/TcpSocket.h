#pragma once
// A non-blocking IPv4 TCP connection. Errors are errno values (the platform's error codes take the
// place of the socket library's); 0 is success. Watch the descriptor with SocketPump for readiness.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class TcpSocket {
public:
    // The error Connect gives for a host name that does not resolve.
    static constexpr int kUnresolved = -1;
    static constexpr int kDefaultConnectTimeoutMs = 10000;

    TcpSocket() = default;
    ~TcpSocket() { Close(); }
    TcpSocket(TcpSocket&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Connects to host:port, waiting at most timeoutMs. A host starting with a decimal digit is a
    // dotted IPv4 address; any other is looked up by name and its first IPv4 address used. The
    // socket is non-blocking afterwards. An open connection is closed first. Returns 0, kUnresolved
    // for an empty host, port 0 or a failed look-up, ETIMEDOUT after the time-out, else the errno.
    int Connect(std::string_view host, std::uint16_t port, int timeoutMs = kDefaultConnectTimeoutMs,
                int receiveBufferBytes = 0);

    // The same connect without waiting: 0 when it is made at once, EINPROGRESS while it goes on (the
    // socket is then open; FinishConnect tells when it is made), else the error as Connect gives it (the
    // socket stays closed). A host name is still looked up before it returns.
    int StartConnect(std::string_view host, std::uint16_t port, int receiveBufferBytes = 0);
    // Looks whether a started connect is made, waiting at most waitMs (0: only looks): 0 when it is,
    // EINPROGRESS while it goes on, else its error (the socket is closed then).
    int FinishConnect(int waitMs = 0);

    // Takes an already connected descriptor (from a listener); makes it non-blocking.
    void Adopt(int fd);

    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    // Bytes the system holds for reading (0 on error).
    int BytesWaiting() const;

    // One non-blocking receive: bytes read, 0 when the peer has closed, -1 with the errno in *error
    // (EAGAIN when nothing is waiting).
    ssize_t Receive(void* buffer, std::size_t size, int* error) const;

    // One non-blocking send: the bytes the system took now (0 when it would block), or -1 with the
    // errno in *error. Never raises SIGPIPE.
    ssize_t SendSome(const void* data, std::size_t size, int* error) const;

    // Sends all bytes, waiting for the socket to take more whenever it would block, at most
    // timeoutMs in all. Returns 0 when all went out, else the errno (ETIMEDOUT when the peer took
    // nothing for that long). Never raises SIGPIPE.
    int SendAll(const void* data, std::size_t size, int timeoutMs = 5000) const;

private:
    int m_fd = -1;
};

// Resolves a host as Connect does into a dotted IPv4 address; empty when it cannot.
std::string ResolveIPv4(std::string_view host);

} // namespace platform
