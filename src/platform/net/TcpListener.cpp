/*
 * Opens a non-blocking listening socket on loopback and hands out the connections that arrive;
 * Listen has to succeed before Accept can return one.
 */
#include "platform/net/TcpListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

int TcpListener::Listen(std::uint16_t port)
{
    Close();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    // getsockname replaces the requested port in addr with the bound one, which is how port 0
    // becomes a real number.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    m_fd = fd;
    m_port = ntohs(addr.sin_port);
    return 0;
}

int TcpListener::Accept() const
{
    if (m_fd < 0)
        return -1;
    // The accepted socket itself is left blocking; TcpSocket::Adopt changes that.
    return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
}

void TcpListener::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_port = 0;
}

} // namespace platform
