/*
 * Checks which links may be opened, how the link reaches the opener, and what happens when the
 * settings program is missing or cannot start. Real child processes are run, some waited for here
 * and one left for the code to reap. The opener, the recorded message boxes and the environment
 * variable are shared by the whole process, so each test sets them up before use and does not
 * leave them set for the next.
 */
#include "platform/base/MessageBox.h"
#include "platform/process/StartProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace platform;

TEST(OpenUrl, OnlyHttpAndHttpsLinksWithAHostAreOpenable)
{
    // The scheme is matched without regard to case and must be followed by a host. Blanks and line
    // breaks refuse the link, and so does anything before the scheme.
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c", true},
        {"https://127.0.0.1:8080", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"http://", false},
        {"https:///path", false},
        {"http://exa mple.org", false},
        {"http://example.org/\n--help", false},
        {"-http://example.org", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(OpenUrl, PassesTheLinkAsOneArgumentWithoutAShell)
{
    TempDir dir;
    const auto out = dir / "args.txt";
    // The opener writes its argument count and each argument on its own line.
    dir.WriteFile("opener.sh", "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                                   out.string() + "'\n");
    // The opener is started as a program, so the script needs its execute bit.
    ASSERT_EQ(chmod((dir / "opener.sh").c_str(), 0755), 0);
    SetUrlOpener((dir / "opener.sh").string());
    int pid = 0;
    // A shell would split this link at ; and & and run $(id); it has to arrive unchanged as one
    // argument.
    const std::string url = "https://example.org/a;touch%20x&$(id)";
    ASSERT_TRUE(OpenUrl(url, &pid));
    int status = 0;
    // The script must have ended before its output is read. Having asked for the pid, the test
    // does the waiting itself.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(dir.ReadFile("args.txt"), "1\n" + url + "\n");

    EXPECT_FALSE(OpenUrl("file:///etc/passwd", &pid));
    // The script disappears with the temporary folder, so the opener must not stay set to it.
    SetUrlOpener("");
}

TEST(SettingsProgram, UnsetSaysSoInAMessageBoxAndReturnsFalse)
{
    unsetenv("WYRMFALL_SETTINGS_PROGRAM");
    // Boxes add up over the life of the process; clearing them makes the count below belong to
    // this call alone.
    ClearHeadlessMessageBoxes();
    EXPECT_FALSE(StartSettingsProgram("/games/ashvale/Option.ini", "Game"));
    auto boxes = HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // In the player's words: where the settings are and that the file can be edited.
    EXPECT_EQ(boxes[0].text, NoSettingsProgramText("/games/ashvale/Option.ini"));
    EXPECT_EQ(boxes[0].title, "Game");
    EXPECT_NE(boxes[0].text.find("\n/games/ashvale/Option.ini\n"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("text editor"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].text.find("WYRMFALL_SETTINGS_PROGRAM"), std::string::npos) << boxes[0].text;

    // A program that is set but cannot be started also ends in one message box and false.
    setenv("WYRMFALL_SETTINGS_PROGRAM", "/nonexistent/settings-program", 1);
    ClearHeadlessMessageBoxes();
    EXPECT_FALSE(StartSettingsProgram("Option.ini", "Game"));
    EXPECT_EQ(HeadlessMessageBoxes().size(), 1u);

    // The command true ignores its arguments and succeeds, so no box may appear.
    setenv("WYRMFALL_SETTINGS_PROGRAM", "true", 1);
    ClearHeadlessMessageBoxes();
    EXPECT_TRUE(StartSettingsProgram("Option.ini", "Game"));
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
    unsetenv("WYRMFALL_SETTINGS_PROGRAM");
}

namespace {

// Children of this process that have ended but were not waited for.
int ZombieChildren()
{
    int zombies = 0;
    // Linux lists children under the thread that started them, so every thread of this process has
    // to be looked at.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        int pid = 0;
        while (children >> pid) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            // The program name stands in parentheses and may itself contain ')', so the last one
            // is searched. The state letter follows after one blank: in "12 (a) b) Z" it is the Z.
            const auto close = line.rfind(')');
            if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
                ++zombies;
        }
    }
    return zombies;
}

} // namespace

TEST(OpenUrl, AnOpenerNobodyWaitsForIsReapedWhenItEnds)
{
    SetUrlOpener("true");
    ASSERT_TRUE(OpenUrl("https://example.org/"));
    SetUrlOpener("");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Zero may also mean that the opener is still running, so the loop alone proves nothing; the
    // pause and second count below settle it.
    while (ZombieChildren() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The opener has ended by now (it does nothing); what is left must not be a zombie.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ZombieChildren(), 0);
}
