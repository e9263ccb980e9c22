// The local test server as a program: the login server and the game server on 127.0.0.1 until
// interrupted. Usage: wf-testserver [login port] [game port]   (default 15100 15001; 0 takes a free one)
#include "tools/testserver/TestServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>

int main(int argc, char** argv)
{
    const auto port = [&](int i, int fallback) {
        return static_cast<std::uint16_t>(argc > i ? std::atoi(argv[i]) : fallback);
    };
    // The server thread inherits the blocked signals, so they reach the sigwait below only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testserver::TestServer server;
    if (const int e = server.Start(port(1, 15100), port(2, 15001))) {
        std::fprintf(stderr, "wf-testserver: cannot listen: %s\n", std::strerror(e));
        return 1;
    }
    std::printf("wf-testserver: login server on 127.0.0.1:%u, game server on 127.0.0.1:%u\n",
                server.LoginPort(), server.GamePort());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
