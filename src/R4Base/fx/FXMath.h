#pragma once
// Small numeric helpers the effect parts share: float-to-int conversions that stay defined for any
// value a file can hold, and the turn of the local +Z axis onto a direction.
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>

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
