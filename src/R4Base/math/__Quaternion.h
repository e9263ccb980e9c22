#pragma once
// A rotation as a unit quaternion; (0, 0, 0, 1) is the identity. A plain record like __Vector3.

struct __Quaternion {
    float x, y, z, w;

    bool operator==(const __Quaternion&) const = default;
    float Dot(const __Quaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    // The all-zero quaternion is the one value that is no rotation at all; w == 0 alone is a half
    // turn about (x, y, z) and a real rotation.
    bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    static __Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
};
