/*
 * Measures elapsed seconds from a start point taken during static initialisation, unaffected by
 * wall-clock changes.
 */
#include "platform/base/Clock.h"

#include <chrono>

namespace platform {

namespace {
const auto g_start = std::chrono::steady_clock::now();
}

double SecondsSinceStart()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

} // namespace platform
