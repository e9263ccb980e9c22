#pragma once
// A listening IPv4 TCP socket on loopback, for the local test server and tests.
#include <cstdint>

namespace platform {

class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener() { Close(); }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on 127.0.0.1:port; port 0 takes a free port (read it with Port). Returns 0 or errno.
    int Listen(std::uint16_t port);
    // A new connection's descriptor, or -1 when none is waiting (the listener is non-blocking).
    int Accept() const;
    void Close();

    int Fd() const { return m_fd; }
    std::uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

} // namespace platform
