#pragma once
// Socket readiness for a program with one main loop and no network thread. Where a windowed program
// would have its sockets post read and close messages to a window, sockets here are watched by a
// pump that the main loop's event pump calls once per turn; it delivers the same two notifications
// to the handler given for each socket, on the calling thread.
//
// Contract:
// - Read is delivered while the socket has bytes waiting (level-triggered: bytes the handler leaves
//   unread are announced again on the next Pump).
// - Close is delivered once when the peer has closed and every byte before the close has been
//   announced as Read, or when the socket fails; the watch then ends by itself.
// - Write is delivered, after any Read of the same turn, while the watch wants it (WantWrite) and
//   the socket can take more bytes.
// - Handlers may Watch, Unwatch and PostClose (also their own watch) while they run.
// - A pump with sockets that only wait allocates nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <poll.h>

namespace platform {

enum class SocketEvent { Read, Close, Write };

class SocketPump {
public:
    using Handler = std::function<void(SocketEvent)>;

    // Starts watching fd; the id names the watch. The pump never closes fd.
    int Watch(int fd, Handler handler);
    void Unwatch(int id);
    bool IsWatched(int id) const { return m_watches.count(id) != 0; }

    // Whether watch id is told when its socket can take more bytes (for a sender with bytes waiting).
    void WantWrite(int id, bool want);

    // Delivers Close to watch id on the next Pump (without waiting) and ends the watch then;
    // for a connection the program itself gave up (a failed send).
    void PostClose(int id);

    // Waits up to timeoutMs (0: only looks, negative: waits for the first notification) and
    // delivers what is ready. Returns the number of notifications delivered.
    int Pump(int timeoutMs);

    std::size_t WatchCount() const { return m_watches.size(); }

private:
    struct Watched {
        int fd;
        std::shared_ptr<Handler> handler; // shared, so a running handler outlives its own watch
        bool closePosted = false;
        bool wantWrite = false;
    };
    std::map<int, Watched> m_watches;
    int m_nextId = 1;
    // The lists one Pump polls, kept between calls; a Pump started from a handler makes its own.
    std::vector<int> m_ids;
    std::vector<pollfd> m_fds;
    bool m_pumping = false;
};

} // namespace platform
