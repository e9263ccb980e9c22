#pragma once
// The one pseudo-random integer generator of the process. Values are 0..32767, the range the game's
// formulas assume (they take `R4Rand() % n`). Main thread only; seedable so tests and replays repeat.
#include <cstdint>

constexpr int R4_RAND_MAX = 32767;

// The next value in 0..R4_RAND_MAX.
int R4Rand();
// Restarts the sequence; the same seed gives the same sequence.
void R4SeedRand(uint32_t seed);
