#include "R4Base/log/Clock.h"

#include "platform/base/Clock.h"

#include <cmath>

namespace {
std::uint32_t (*g_tickSource)() = nullptr;
} // namespace

float GetTimeSeconds() { return static_cast<float>(platform::SecondsSinceStart()); }

std::uint32_t GetTickMilliseconds()
{
    if (g_tickSource)
        return g_tickSource();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(platform::SecondsSinceStart() * 1000.0)));
}

void SetTickMillisecondsSource(std::uint32_t (*source)()) { g_tickSource = source; }
