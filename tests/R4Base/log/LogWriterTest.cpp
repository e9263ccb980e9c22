/*
 * Drives the static CLogWriter and matches the bytes it leaves in Log.txt inside the fixture's
 * temporary folder. A run has to be opened with BeginRun before messages reach the file, and
 * EndRun adds the closing frame. The file name lives in the global LogFileName, which the fixture
 * clears after each test so that none inherits it from the one before.
 */
#include "R4Base/log/CLogWriter.h"
#include "R4Base/log/Clock.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

namespace {

class LogWriterTest : public ::testing::Test {
protected:
    TempDir dir{true};
    void TearDown() override { LogFileName.clear(); }
};

} // namespace

TEST_F(LogWriterTest, NothingIsWrittenBeforeTheRunBegins)
{
    CLogWriter::Write("early");
    EXPECT_FALSE(std::filesystem::exists(dir / "Log.txt"));
}

TEST_F(LogWriterTest, RunFramingAndLineFormat)
{
    CLogWriter::BeginRun();
    CLogWriter::Write("x");
    // An empty message writes nothing, not even a line with a time: the pattern below has no place
    // for one.
    CLogWriter::Write(std::string_view{});
    WriteLog("value {} of {}", 3, std::string("four"));
    CLogWriter::EndRun();
    const std::string log = dir.ReadFile("Log.txt");
    const std::string dashes(75, '-');
    // The whole log has to match, so a stray line or a bare LF anywhere fails the test.
    const std::regex shape(dashes + "\r\n// Begin writing log\\.\\.\\. \\[\\d\\d/\\d\\d \\d\\d:\\d\\d\\]\r\n"
                                    "    \\[\\d\\d:\\d\\d:\\d\\d\\] x\r\n"
                                    "    \\[\\d\\d:\\d\\d:\\d\\d\\] value 3 of four\r\n"
                                    "// End writing log\\.\\.\\. \\[\\d\\d/\\d\\d \\d\\d:\\d\\d\\]\r\n" +
                           dashes + "\r\n");
    EXPECT_TRUE(std::regex_match(log, shape)) << log;
    // One character: four blanks, the bracketed time, a blank, the character, CR LF.
    const auto lineStart = log.find("    [");
    EXPECT_EQ(log.find("\r\n", lineStart) + 2 - lineStart, 4u + 10u + 1u + 1u + 2u);
}

TEST_F(LogWriterTest, LogIsStartedAfreshPastTheLimit)
{
    dir.WriteFile("Log.txt", std::string(256000, 'a'));
    CLogWriter::BeginRun();
    EXPECT_GT(dir.ReadFile("Log.txt").size(), 256000u); // exactly the limit is kept and appended to
    dir.WriteFile("Log.txt", std::string(256001, 'a'));
    CLogWriter::BeginRun();
    // A fresh log holds just the opening frame: 75 dashes, a 37-character line and two CR LF
    // pairs, 116 bytes.
    EXPECT_LT(dir.ReadFile("Log.txt").size(), 200u);
}

TEST_F(LogWriterTest, ThreadsNeverInterleave)
{
    CLogWriter::BeginRun();
    auto writer = [](char c) {
        for (int i = 0; i < 200; ++i)
            CLogWriter::Write(std::string(50, c));
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    const std::string log = dir.ReadFile("Log.txt");
    // The fifty characters between time and line end must all be the same letter, so a line mixed
    // from both threads is not counted and the total falls below 2 * 200.
    const std::regex line("    \\[\\d\\d:\\d\\d:\\d\\d\\] (a{50}|b{50})\r\n");
    std::size_t lines = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        ++lines;
    EXPECT_EQ(lines, 400u);
}

TEST_F(LogWriterTest, CaptureSeesMessagesWithoutAFile)
{
    LogCapture capture;
    CLogWriter::Write("captured");
    EXPECT_TRUE(capture.Has("captured"));
}

TEST(Clock, CountsSeconds)
{
    const float t0 = GetTimeSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const float dt = GetTimeSeconds() - t0;
    // The lower bound sits just under the 150 ms slept to allow for rounding; the upper one is
    // wide for a busy machine.
    EXPECT_GT(dt, 0.14f);
    EXPECT_LT(dt, 2.0f);
}
