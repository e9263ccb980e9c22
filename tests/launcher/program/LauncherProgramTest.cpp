// Runs the real Launcher program under Xvfb against a scripted login server, waits until it is
// ready, presses Enter with xdotool and checks that it started the game and ended.
#include "tests/launcher/support/ChildProcess.h"
#include "tests/launcher/support/FakeLoginServer.h"
#include "tests/launcher/support/VirtualDisplay.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Takes a full path: access does not search PATH.
bool Have(const char* program) { return access(program, X_OK) == 0; }

// A file that does not exist yet reads as an empty string, so a caller can poll a log before it is
// created.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. The
// steady clock keeps the limit independent of changes to the system time.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

TEST(LauncherProgram, StartsTheGameWhenEnterIsPressedInReady)
{
    if (!Have("/usr/bin/Xvfb") || !Have("/usr/bin/xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs them)";

    TempDir dir;
    const fs::path game = dir / "game";
    fs::create_directories(game);
    fs::copy_file(LAUNCHER_PROGRAM, game / "Launcher");
    // Every frame gets the same answer, version 4, which equals the Version written to Server.ini
    // below, so there is nothing to patch.
    FakeLoginServer server([](const FakeLoginServer::Bytes&) {
        return FakeLoginServer::Action{FakeLoginServer::Frame(FakeLoginServer::VersionReply(4))};
    });
    // Written after the server is up, because its port is known only then.
    dir.WriteFile("game/Server.ini", "[Server]\nCount=1\nIP0=127.0.0.1\n[Launcher]\nVersion=4\nLoginPort="
                                         + std::to_string(server.Port()) + "\n");
    dir.WriteFile("game/Wyrmfall", "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > record.tmp\n"
                                   "mv record.tmp record.txt\n");
    fs::permissions(game / "Wyrmfall", fs::perms(0755));

    // Declared before the launcher and so destroyed after it: the display outlives the program
    // drawing on it.
    VirtualDisplay xvfb("1280x800x24");
    const std::string& display = xvfb.Number();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const std::vector<std::string> env{"DISPLAY=:" + display, "SDL_VIDEODRIVER=x11",
                                       "XDG_CONFIG_HOME=" + (dir / "config").string()};

    ChildProcess launcher({(game / "Launcher").string(), "-mode", "1", "two words"}, env);
    ASSERT_GT(launcher.Pid(), 0);
    // The key is sent only after the log reports readiness, since this test is about Enter in that
    // state.
    ASSERT_TRUE(WaitFor([&] { return ReadAll(game / "Launcher.log").find("Ready at version 4") != std::string::npos; },
                        15000))
        << ReadAll(game / "Launcher.log");

    // The first --sync waits for a window of that name to appear, the second until it has the
    // focus; only then is Return sent.
    ChildProcess xdotool({"/usr/bin/xdotool", "search", "--sync", "--name", "Ashvale", "windowfocus", "--sync", "key", "Return"},
                  env);
    EXPECT_EQ(launcher.WaitExit(15000), 0);
    // The launcher may exit before the script has finished, so the record gets a wait of its own.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(game / "record.txt"); }, 5000));
    EXPECT_EQ(ReadAll(game / "record.txt"), fs::canonical(game).string() + "\n[-mode]\n[1]\n[two words]\n");
}
