// Runs the real Launcher program under Xvfb against a scripted login server, waits until it is
// ready, presses Enter with xdotool and checks that it started the game and ended.
#include "tests/launcher/support/FakeLoginServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// A child process stopped (if still running) by its id when the object goes.
class Child {
public:
    // extraEnv entries ("NAME=value") replace the test's own values of the same name.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int stdoutFd = -1)
    {
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const auto& x : extraEnv)
                replaced = replaced || x.compare(0, name.size(), name) == 0;
            if (!replaced)
                env.push_back(entry);
        }
        std::vector<char*> args, envp;
        for (auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child()
    {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t Pid() const { return m_pid; }
    // The exit status when the child ends within timeoutMs; -1 when it is still running.
    int WaitExit(int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

bool Have(const char* program) { return access(program, X_OK) == 0; }

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
    FakeLoginServer server([](const FakeLoginServer::Bytes&) {
        return FakeLoginServer::Action{FakeLoginServer::Frame(FakeLoginServer::VersionReply(4))};
    });
    dir.WriteFile("game/Server.ini", "[Server]\nCount=1\nIP0=127.0.0.1\n[Launcher]\nVersion=4\nLoginPort="
                                         + std::to_string(server.Port()) + "\n");
    dir.WriteFile("game/Wyrmfall", "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > record.tmp\n"
                                   "mv record.tmp record.txt\n");
    fs::permissions(game / "Wyrmfall", fs::perms(0755));

    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Child xvfb({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
               {});
    close(fds[1]);
    std::string display;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        char c;
        if (poll(&p, 1, 10000) <= 0 || read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        display += c;
    }
    close(fds[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const std::vector<std::string> env{"DISPLAY=:" + display, "SDL_VIDEODRIVER=x11",
                                       "XDG_CONFIG_HOME=" + (dir / "config").string()};

    Child launcher({(game / "Launcher").string(), "-mode", "1", "two words"}, env);
    ASSERT_GT(launcher.Pid(), 0);
    ASSERT_TRUE(WaitFor([&] { return ReadAll(game / "Launcher.log").find("Ready at version 4") != std::string::npos; },
                        15000))
        << ReadAll(game / "Launcher.log");

    Child xdotool({"/usr/bin/xdotool", "search", "--sync", "--name", "Ashvale", "windowfocus", "--sync", "key", "Return"},
                  env);
    EXPECT_EQ(launcher.WaitExit(15000), 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(game / "record.txt"); }, 5000));
    EXPECT_EQ(ReadAll(game / "record.txt"), fs::canonical(game).string() + "\n[-mode]\n[1]\n[two words]\n");
}
