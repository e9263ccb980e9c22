/*
 * Polls the watched descriptors once and turns the result into handler calls on the calling
 * thread. Pump copies the watches into parallel lists of ids and descriptors, polls, then looks
 * each id up again before delivering, because handlers may change the map meanwhile. WantWrite and
 * PostClose only set flags, which Pump acts on.
 */
#include "platform/net/SocketPump.h"

#include <poll.h>
#include <sys/ioctl.h>

namespace platform {

int SocketPump::Watch(int fd, Handler handler)
{
    const int id = m_nextId++;
    m_watches.emplace(id, Watched{fd, std::make_shared<Handler>(std::move(handler))});
    return id;
}

void SocketPump::Unwatch(int id)
{
    m_watches.erase(id);
}

void SocketPump::WantWrite(int id, bool want)
{
    auto it = m_watches.find(id);
    if (it != m_watches.end())
        it->second.wantWrite = want;
}

void SocketPump::PostClose(int id)
{
    auto it = m_watches.find(id);
    if (it != m_watches.end())
        it->second.closePosted = true;
}

int SocketPump::Pump(int timeoutMs)
{
    std::vector<int> nestedIds;
    std::vector<pollfd> nestedFds;
    // A Pump called from a handler must not clear the lists the outer call is still walking.
    const bool nested = m_pumping;
    std::vector<int>& ids = nested ? nestedIds : m_ids;
    std::vector<pollfd>& fds = nested ? nestedFds : m_fds;
    ids.clear();
    fds.clear();
    // Restores the flag on every way out, including a handler that throws.
    struct Pumping {
        bool& flag;
        bool before;
        ~Pumping() { flag = before; }
    } pumping{m_pumping, m_pumping};
    m_pumping = true;
    bool anyPosted = false;
    for (const auto& [id, w] : m_watches) {
        ids.push_back(id);
        fds.push_back(pollfd{w.fd, static_cast<short>(w.wantWrite ? POLLIN | POLLOUT : POLLIN), 0});
        anyPosted = anyPosted || w.closePosted;
    }
    if (fds.empty() && !anyPosted)
        return 0;
    // A posted close must not wait for traffic, so the poll only looks. A failed or interrupted
    // poll delivers nothing.
    if (::poll(fds.data(), fds.size(), anyPosted ? 0 : timeoutMs) < 0)
        return 0;

    int delivered = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A handler that ran before may have removed this watch, or replaced it.
        auto it = m_watches.find(ids[i]);
        if (it == m_watches.end() || it->second.fd != fds[i].fd)
            continue;
        SocketEvent event;
        if (it->second.closePosted) {
            event = SocketEvent::Close;
        } else if (fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            int waiting = 0;
            const bool failed = (fds[i].revents & (POLLERR | POLLNVAL)) != 0;
            // Bytes still waiting come before a hang-up: POLLHUP with 10 bytes unread gives Read,
            // and Close follows in a later Pump once they are gone.
            if (!failed && ::ioctl(fds[i].fd, FIONREAD, &waiting) == 0 && waiting > 0)
                event = SocketEvent::Read;
            else
                event = SocketEvent::Close; // readable with nothing to read: the peer has closed
        } else if ((fds[i].revents & POLLOUT) && it->second.wantWrite) {
            event = SocketEvent::Write;
        } else {
            continue;
        }
        const std::shared_ptr<Handler> handler = it->second.handler; // the handler may end its own watch
        // Erased before the call, so Close cannot be delivered twice even if the handler pumps
        // again.
        if (event == SocketEvent::Close)
            m_watches.erase(it);
        (*handler)(event);
        ++delivered;
        if (event != SocketEvent::Read || !(fds[i].revents & POLLOUT))
            continue;
        // Readable and writable in one turn: Write follows while the watch is still there and wants it.
        it = m_watches.find(ids[i]);
        if (it == m_watches.end() || it->second.fd != fds[i].fd || !it->second.wantWrite || it->second.closePosted)
            continue;
        const std::shared_ptr<Handler> writer = it->second.handler;
        (*writer)(SocketEvent::Write);
        ++delivered;
    }
    return delivered;
}

} // namespace platform
