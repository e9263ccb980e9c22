/*
 * Component-wise arithmetic on three floats: the plain operators return a new vector, while the
 * compound ones change the left operand and return it. Length rests on LengthSquared, which is the
 * dot product of the vector with itself.
 */
#pragma once
// A position, direction or three angles (radians). A plain record: nothing is initialised unless
// the caller does it ({} zeroes it).
#include <cmath>

struct __Vector3 {
    float x, y, z;

    __Vector3 operator+(const __Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    __Vector3 operator-(const __Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    __Vector3 operator-() const { return {-x, -y, -z}; }
    __Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // s must not be zero: float division would then give infinities or NaN.
    __Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    __Vector3& operator+=(const __Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    __Vector3& operator-=(const __Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    __Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const __Vector3&) const = default;

    float Dot(const __Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // The order of the operands matters: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1), and swapping them
    // flips the sign.
    __Vector3 Cross(const __Vector3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float LengthSquared() const { return Dot(*this); }
    float Length() const { return std::sqrt(LengthSquared()); }
};

inline __Vector3 operator*(float s, const __Vector3& v) { return v * s; }
