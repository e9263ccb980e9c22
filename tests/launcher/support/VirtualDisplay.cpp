#include "tests/launcher/support/VirtualDisplay.h"

#include <poll.h>
#include <unistd.h>

#include <vector>

VirtualDisplay::VirtualDisplay(const std::string& screen)
{
    // A number far above the ones servers pick for themselves from 0 up: a server that finds its
    // number taken ends at once (the pipe closes without a number) and the next is tried. Several
    // test programs, also other checkouts', run servers at the same time.
    for (int attempt = 0, number = 1000 + int(getpid() % 4000); attempt < 50 && m_number.empty(); ++attempt, number += 97) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string wanted = std::to_string(number);
        auto server = std::make_unique<ChildProcess>(std::vector<std::string>{
            "/usr/bin/Xvfb", ":" + wanted, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"});
        close(fds[1]);
        // Xvfb writes the number and a newline once it takes connections.
        std::string written;
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            char c;
            if (poll(&p, 1, 10000) <= 0 || read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            written += c;
        }
        close(fds[0]);
        if (written == wanted) {
            m_server = std::move(server);
            m_number = written;
        }
    }
}
