#include "R4Base/math/R4Random.h"

namespace {
// A 32-bit linear congruential generator whose high bits give the 15-bit value; the low bits of such a
// generator are poor, so they are never returned.
uint32_t g_state = 1;
}

int R4Rand() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void R4SeedRand(uint32_t seed) { g_state = seed; }
