/*
 * Gives the effects conversions and rotations that stay defined for NaN, out-of-range values and
 * degenerate directions, where the plain library calls or casts would not.
 */
#include "R4Base/fx/FXMath.h"

#include "R4Base/math/R4Math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace fxmath {

int Trunc(float v)
{
    if (std::isnan(v))
        return 0;
    // Double holds INT_MAX exactly, which float cannot, so the comparisons below are exact and the
    // final cast stays in range.
    const double t = std::trunc(static_cast<double>(v));
    if (t <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(t);
}

float Acos(float v)
{
    if (std::isnan(v))
        return 0.0f;
    return std::acos(std::clamp(v, -1.0f, 1.0f));
}

std::uint32_t FadeAlpha(float numerator, float denominator)
{
    // Written negated so that a NaN denominator also gives 0. For example, 0.5 of 2 seconds gives
    // trunc(63.75), alpha 63.
    if (!(denominator > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(std::clamp(Trunc(numerator * 255.0f / denominator), 0, 255));
}

__Matrix44 TurnOnto(const __Vector3& reference, const __Vector3& direction)
{
    const auto cut = [](float v) { return std::trunc(v * 10000.0f) / 10000.0f; };
    const __Vector3 c = reference.Cross(direction);
    __Vector3 axis{cut(c.x), cut(c.y), cut(c.z)};
    // Parallel and opposite directions both have a zero cross product. The angle is then 0 or pi,
    // so the substitute axis gives no turn or a half turn about Y.
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f)
        axis = {0, 1, 0};
    __Quaternion q;
    QuaternionRotationAxis(&q, &axis, Acos(reference.Dot(direction)));
    __Matrix44 m;
    QuaternionToMatrix(&m, &q);
    return m;
}

} // namespace fxmath
