#pragma once
// Small numeric helpers the effect parts share: float-to-int conversions that stay defined for any
// value a file can hold, and the turn of the local +Z axis onto a direction.
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>

// A size in two axes (width and height, or x and z) that grows by a speed, which itself grows by an
// acceleration.
struct FXGrowth {
    float size[2] = {1.0f, 1.0f};
    float speed[2] = {0.0f, 0.0f};
    float accel[2] = {0.0f, 0.0f};
    float curSpeed[2] = {0.0f, 0.0f};
    float curSize[2] = {1.0f, 1.0f};

    void Reset()
    {
        for (int i = 0; i < 2; ++i) {
            curSpeed[i] = speed[i];
            curSize[i] = size[i];
        }
    }
    // One frame; with floorAtZero a size that would fall below 0 stays 0.
    void Step(float dt, bool floorAtZero)
    {
        for (int i = 0; i < 2; ++i) {
            curSpeed[i] += accel[i] * dt;
            curSize[i] += curSpeed[i] * dt;
            if (floorAtZero && curSize[i] < 0.0f)
                curSize[i] = 0.0f;
        }
    }
};

namespace fxmath {

// trunc(v) as an int; NaN gives 0 and values beyond the int range saturate.
int Trunc(float v);
// acos of v clamped to -1..1, so a dot product rounded just past ±1 stays a number.
float Acos(float v);
// Alpha of a fade, 0..255, as trunc(numerator × 255 / denominator); 0 when the denominator is not above 0.
std::uint32_t FadeAlpha(float numerator, float denominator);
// The rotation about (reference × direction) by the angle between them, with the axis cut to four
// decimals and (0, 1, 0) when it cuts to zero: turns the local reference axis onto the direction.
__Matrix44 TurnOnto(const __Vector3& reference, const __Vector3& direction);

} // namespace fxmath
