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
    // A sleep may end early (a signal): what is left is slept again.
    while (t - m_mark < m_frame) {
        sleep(m_frame - (t - m_mark));
        t = now();
    }
    m_mark = t;
}
