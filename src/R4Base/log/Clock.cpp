/*
 * Both clocks read the platform's time since start unless a replacement source is set.
 */
#include "R4Base/log/Clock.h"

#include "platform/base/Clock.h"

#include <cmath>

namespace {
std::uint32_t (*g_tickSource)() = nullptr;
float (*g_secondsSource)() = nullptr;
} // namespace

float GetTimeSeconds()
{
    if (g_secondsSource)
        return g_secondsSource();
    return static_cast<float>(platform::SecondsSinceStart());
}

void SetTimeSecondsSource(float (*source)()) { g_secondsSource = source; }

std::uint32_t GetTickMilliseconds()
{
    if (g_tickSource)
        return g_tickSource();
    // Going through 64 bits makes the count wrap: 4294967297 ms gives 1, where a direct cast to 32
    // bits would be undefined.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(platform::SecondsSinceStart() * 1000.0)));
}

void SetTickMillisecondsSource(std::uint32_t (*source)()) { g_tickSource = source; }
