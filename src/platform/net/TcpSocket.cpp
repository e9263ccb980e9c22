/*
 * Opens, feeds and drains one TCP connection through a descriptor that the object owns. Connect is
 * StartConnect followed by a timed FinishConnect; a caller that must not wait for the handshake
 * uses the two halves itself. Receive and SendSome make one transfer and report at once, while
 * SendAll loops with poll until everything is out or its time is up. Interrupted transfers are
 * repeated rather than reported.
 */
#include "platform/net/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The copy supplies the terminating zero that a string_view may lack. A leading digit rules out a
// name look-up, so "1abc" simply fails to parse.
bool ToAddress(std::string_view host, in_addr& out)
{
    const std::string name(host);
    if (!name.empty() && name[0] >= '0' && name[0] <= '9')
        return ::inet_pton(AF_INET, name.c_str(), &out) == 1;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    out = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

void MakeNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

} // namespace

std::string ResolveIPv4(std::string_view host)
{
    in_addr addr{};
    if (host.empty() || !ToAddress(host, addr))
        return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &addr, text, sizeof text);
    return text;
}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept
{
    if (this != &other) {
        Close();
        // Ownership moves with the number: without the reset to -1, both objects would close the
        // same descriptor.
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void TcpSocket::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void TcpSocket::Adopt(int fd)
{
    Close();
    m_fd = fd;
    MakeNonBlocking(fd);
}

int TcpSocket::StartConnect(std::string_view host, std::uint16_t port, int receiveBufferBytes)
{
    if (host.empty() || port == 0)
        return kUnresolved;
    Close();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (!ToAddress(host, addr.sin_addr))
        return kUnresolved;

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    // Set before connecting, because the window scale TCP offers in its handshake depends on the
    // receive buffer.
    if (receiveBufferBytes > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        const int error = errno;
        if (error != EINPROGRESS) {
            ::close(fd);
            return error;
        }
        // Kept although not yet connected, so IsOpen is already true and FinishConnect has a
        // descriptor to poll.
        m_fd = fd;
        return EINPROGRESS;
    }
    m_fd = fd;
    return 0;
}

int TcpSocket::FinishConnect(int waitMs)
{
    if (m_fd < 0)
        return EBADF;
    pollfd p{m_fd, POLLOUT, 0};
    int n;
    do {
        n = ::poll(&p, 1, waitMs);
    } while (n < 0 && errno == EINTR);
    if (n == 0)
        return EINPROGRESS;
    // Becoming writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
    int error = 0;
    if (n < 0) {
        error = errno;
    } else {
        socklen_t len = sizeof error;
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            error = errno;
    }
    if (error != 0)
        Close();
    return error;
}

int TcpSocket::Connect(std::string_view host, std::uint16_t port, int timeoutMs, int receiveBufferBytes)
{
    const int started = StartConnect(host, port, receiveBufferBytes);
    if (started != EINPROGRESS)
        return started;
    const int error = FinishConnect(timeoutMs);
    // Still pending after the full wait: the attempt is abandoned and closed here, whereas
    // FinishConnect alone would leave it running.
    if (error == EINPROGRESS) {
        Close();
        return ETIMEDOUT;
    }
    return error;
}

int TcpSocket::BytesWaiting() const
{
    int waiting = 0;
    if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

ssize_t TcpSocket::Receive(void* buffer, std::size_t size, int* error) const
{
    ssize_t n;
    do {
        n = ::recv(m_fd, buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && error)
        *error = errno;
    return n;
}

ssize_t TcpSocket::SendSome(const void* data, std::size_t size, int* error) const
{
    if (m_fd < 0) {
        if (error)
            *error = EBADF;
        return -1;
    }
    ssize_t n;
    do {
        n = ::send(m_fd, data, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n >= 0)
        return n;
    // A full send buffer is no error: 0 tells the caller to keep the bytes and try later.
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return 0;
    if (error)
        *error = errno;
    return -1;
}

int TcpSocket::SendAll(const void* data, std::size_t size, int timeoutMs) const
{
    if (m_fd < 0)
        return EBADF;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // One deadline covers the whole call, however many waits it takes: with 5000 ms allowed and
    // 3000 used, the next poll gets at most 2000.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(m_fd, bytes + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // An error may come after part of the data has gone out, and the result does not say how
        // much.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return ETIMEDOUT;
        pollfd p{m_fd, POLLOUT, 0};
        // After a time-out or a signal the loop tries to send once more before checking the
        // deadline again.
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace platform
