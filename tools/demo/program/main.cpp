// Writes the demo data folder.
// Usage: wf-demo-data <folder> [login port] [game port] [--software-cursor] [--max-fps N]
#include "tools/demo/DemoData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Returns 0 when the data is written, 1 when writing fails and 2 for bad arguments.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: wf-demo-data <folder> [login port] [game port] [--software-cursor] [--max-fps N]\n");
        return 2;
    }
    demo::DemoOptions options;
    // Counts the plain numbers: the first is the login port, and any later one sets the game port.
    int positional = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software-cursor") == 0) {
            options.softwareCursor = true;
            continue;
        }
        if (std::strcmp(argv[i], "--max-fps") == 0 && i + 1 < argc) {
            options.maxFps = std::atoi(argv[++i]);
            continue;
        }
        // Anything not recognised above ends up here. A word gives 0 from atoi and is refused as a
        // port, as is --max-fps when no value follows it.
        const int port = std::atoi(argv[i]);
        if (port <= 0 || port > 65535) {
            std::fprintf(stderr, "wf-demo-data: bad port %s\n", argv[i]);
            return 2;
        }
        (positional++ == 0 ? options.loginPort : options.gamePort) = static_cast<std::uint16_t>(port);
    }
    std::string error;
    if (!demo::WriteDemoData(argv[1], options, &error)) {
        std::fprintf(stderr, "wf-demo-data: %s\n", error.c_str());
        return 1;
    }
    std::printf("wf-demo-data: demo data written to %s\n", argv[1]);
    return 0;
}
