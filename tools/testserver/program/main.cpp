// The local test server as a program: the login server and the game server on 127.0.0.1 until
// interrupted, keeping accounts and their characters for the run (and in FILE with --accounts).
// Usage: wf-testserver [login port] [game port] [--accounts FILE] [--hostile]
//   (ports default to 15100 15001; 0 takes a free one). --hostile sends malformed packets of play after
//   each game start, as a hostile server would.
#include "tools/testserver/AccountBook.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/TestServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

int main(int argc, char** argv)
{
    std::uint16_t ports[2] = {15100, 15001};
    int positional = 0;
    std::string accounts;
    bool hostile = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--accounts") == 0 && i + 1 < argc) {
            accounts = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--hostile") == 0) {
            hostile = true;
            continue;
        }
        char* end = nullptr;
        const long port = std::strtol(argv[i], &end, 10);
        if (positional >= 2 || *end != '\0' || port < 0 || port > 65535) {
            std::fprintf(stderr, "usage: wf-testserver [login port] [game port] [--accounts FILE] [--hostile]\n");
            return 2;
        }
        ports[positional++] = static_cast<std::uint16_t>(port);
    }
    auto book = std::make_unique<testserver::AccountBook>(accounts);
    std::string error;
    if (!book->Load(&error)) {
        std::fprintf(stderr, "wf-testserver: %s\n", error.c_str());
        return 1;
    }

    // The server thread inherits the blocked signals, so they reach the sigwait below only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testserver::TestServer server;
    // The first character wears the demo data's items (its long coat hides the legs; worn to a quarter).
    server.Edit([hostile](testserver::Script& s) {
        testserver::CharacterEntry& c = s.characters[0];
        c.items[1] = demo::kDemoLongCoat + demo::kDemoPlus8; // the upper body
        c.items[5] = demo::kDemoTrousers;                    // the legs, under the coat
        c.items[7] = demo::kDemoBoots;                       // the feet
        c.durability[1] = 50;
        c.durability[7] = 90;
        // Play meets other characters: a demo user, monsters to fight, and the NPCs who trade, mend, store,
        // teach, warp and promote; the bag holds chaos gems for the generator's NPC, potions for the hunting
        // helper and an upgradable sword with its materials for the upgrade master.
        s.populatedZone = true;
        s.chaoticGenerator = true;
        s.helperPotions = true;
        s.itemUpgrade = true;
        if (hostile)
            s.afterGameStart = testserver::play::HostilePlayPackets();
    });
    server.KeepAccounts(std::move(book));
    if (const int e = server.Start(ports[0], ports[1])) {
        std::fprintf(stderr, "wf-testserver: cannot listen: %s\n", std::strerror(e));
        return 1;
    }
    std::printf("wf-testserver: login server on 127.0.0.1:%u, game server on 127.0.0.1:%u\n",
                server.LoginPort(), server.GamePort());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    for (const std::string& e : server.Errors())
        std::fprintf(stderr, "wf-testserver: %s\n", e.c_str());
    return 0;
}
