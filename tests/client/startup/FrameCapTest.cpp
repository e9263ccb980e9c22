#include "client/startup/FrameCap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = FrameCap::Clock;

// A cap on a manual clock: each sleep moves the clock on by what it was asked for plus `late` (the first
// one by `firstLate`), and is noted.
struct ManualCap {
    explicit ManualCap(int fps, Clock::duration late = 0ns, Clock::duration firstLate = 0ns) : cap(fps)
    {
        cap.now = [this] { return t; };
        cap.sleep = [this, late, firstLate](Clock::duration d) {
            t += d + (sleeps.empty() ? firstLate : late);
            sleeps.push_back(d);
        };
        cap.Start();
    }
    FrameCap cap;
    Clock::time_point t{1s};
    std::vector<Clock::duration> sleeps;
};

// After a frame shorter than its share of the second, one sleep for the rest, whatever is left (no waits of
// a millisecond at a time, no spinning); the next frame counts from the time read after it.
TEST(FrameCap, SleepsOnceForWhatIsLeftOfTheFrame)
{
    ManualCap m(50); // 20 ms a frame
    for (Clock::duration work : {Clock::duration(3ms), Clock::duration(19500us), Clock::duration(0ns)}) {
        m.sleeps.clear();
        const auto start = m.cap.Mark();
        m.t += work;
        m.cap.Wait();
        ASSERT_EQ(m.sleeps.size(), 1u);
        EXPECT_EQ(m.sleeps[0], 20ms - work);
        EXPECT_EQ(m.cap.Mark(), start + 20ms);
    }
}

// A frame as long as its share or longer is not held back, and the mark moves to its end; a sleep that
// ends early is slept on; a sleep that ends late is not made up for; no cap never sleeps.
TEST(FrameCap, LongFramesEarlyAndLateWakesAndNoCap)
{
    ManualCap m(50);
    m.t += 25ms;
    m.cap.Wait();
    EXPECT_TRUE(m.sleeps.empty());
    EXPECT_EQ(m.cap.Mark(), m.t);

    ManualCap early(50, 0ns, -5ms); // the first sleep ends 5 ms before its time
    early.t += 2ms;
    early.cap.Wait();
    ASSERT_EQ(early.sleeps.size(), 2u);
    EXPECT_EQ(early.sleeps[0], 18ms);
    EXPECT_EQ(early.sleeps[1], 5ms);
    EXPECT_EQ(early.cap.Mark(), Clock::time_point{1s} + 20ms);

    ManualCap late(50, 300us, 300us);
    late.cap.Wait();
    EXPECT_EQ(late.sleeps.size(), 1u);
    EXPECT_EQ(late.cap.Mark(), Clock::time_point{1s} + 20ms + 300us);

    ManualCap none(0);
    none.t += 1ms;
    none.cap.Wait();
    EXPECT_TRUE(none.sleeps.empty());
}

} // namespace
