#pragma once
// Ray tests and the screen/world mappings used by picking and collision.
//
// Triangles are one-sided: the front is the side toward which (p1 - p0) × (p2 - p0) points, i.e.
// clockwise as seen from the front. Ray parameters t are measured in lengths of dir, so dir need not
// be unit length.
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>

struct ScreenPoint {
    std::int32_t x, y;
};

// True on a front-face hit with t >= 0. t, u and v are written whenever the ray crosses the
// triangle, also when it lies behind the origin; hit (may be null) gets origin + t · dir then.
bool IntersectTriangle(const __Vector3& origin, const __Vector3& dir, const __Vector3& p0, const __Vector3& p1,
                       const __Vector3& p2, float& t, float& u, float& v, __Vector3* hit = nullptr);
// The same test without outputs.
bool CheckIntersectTriangle(const __Vector3& origin, const __Vector3& dir, const __Vector3& p0, const __Vector3& p1,
                            const __Vector3& p2);
// The axis-aligned box between the corners, as twelve outward-facing triangles: a ray that starts
// inside the box does not hit it.
bool IntersectRayBox(const __Vector3& origin, const __Vector3& dir, const __Vector3& boxMin, const __Vector3& boxMax);

// (-1, -1) when the point lies in front of the near plane (behind the eye) or beyond the far plane.
ScreenPoint WorldToScreen(const __Vector3& p, const __Matrix44& view, const __Matrix44& proj, int width, int height);
// The eye position and the (unnormalised) direction through the screen pixel.
void ScreenToWorldRay(int x, int y, const __Matrix44& view, const __Matrix44& proj, int width, int height,
                      __Vector3& origin, __Vector3& dir);
