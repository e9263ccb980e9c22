#pragma once
// The engine clocks. GetTimeSeconds: seconds as a 32-bit float, counted from process start so that it
// keeps its precision for a long run; only differences are meaningful. GetTickMilliseconds: the system's
// millisecond counter, a 32-bit value that wraps (the sky's game clock and the timed diagnostics use it).
#include <cstdint>

float GetTimeSeconds();
std::uint32_t GetTickMilliseconds();
// Tests drive the clocks themselves; null puts the system clock back.
void SetTickMillisecondsSource(std::uint32_t (*source)());
void SetTimeSecondsSource(float (*source)());
