#pragma once
// Holds the frame loop to at most a number of frames per second. After each frame Wait sleeps for what is
// left of the frame's share of the second, counted from the last mark, in one sleep (a sleep of the
// system's timers ends within a fraction of a millisecond, so nothing is spent spinning); the mark then
// becomes the time read after the wait (also when no wait was needed). Without a cap (0 or less) Wait
// returns at once.
#include <chrono>
#include <functional>

class FrameCap {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameCap(int maxFps);
    // The time the first frame counts from.
    void Start() { m_mark = now(); }
    void Wait();
    Clock::time_point Mark() const { return m_mark; }

    // What the cap reads the time with and sleeps with (tests put a manual clock in place).
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<void(Clock::duration)> sleep;

private:
    Clock::duration m_frame{};
    Clock::time_point m_mark{};
};
