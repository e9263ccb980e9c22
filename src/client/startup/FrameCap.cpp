#include "client/startup/FrameCap.h"

#include <thread>

FrameCap::FrameCap(int maxFps)
    : sleep([](Clock::duration d) { std::this_thread::sleep_for(d); })
{
    if (maxFps > 0)
        m_frame = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000LL / maxFps));
}

void FrameCap::Wait()
{
    if (m_frame <= Clock::duration::zero())
        return;
    auto t = now();
    while (t - m_mark < m_frame) {
        if (m_frame - (t - m_mark) >= std::chrono::milliseconds(2))
            sleep(std::chrono::milliseconds(1));
        else
            std::this_thread::yield();
        t = now();
    }
    m_mark = t;
}
