/*
 * Tests rays against triangles and boxes and maps between world points and screen pixels. The
 * triangle tests share one core and add the condition that the hit is not behind the origin; the
 * box test runs the version without outputs over its faces. ScreenToWorldRay yields an origin and
 * direction that can go straight into the ray tests.
 */
#include "R4Base/math/R4Intersect.h"

#include "R4Base/math/R4Math.h"

#include <cstdint>

namespace {

// Truncates toward zero, saturating, so a point far off screen cannot overflow the integer.
std::int32_t ToScreenInt(float f)
{
    // 2147483520 is the largest float below 2^31, where floats lie 128 apart, so the final cast
    // stays in range. The negated test also catches NaN, which gives -1.
    if (!(f > -2147483520.0f))
        return f != f ? -1 : INT32_MIN;
    if (f > 2147483520.0f)
        return INT32_MAX;
    return static_cast<std::int32_t>(f);
}

constexpr float kFacingEpsilon = 0.0001f;

// Steps shared by both triangle tests; false when the ray misses the triangle's area or sees its
// back. Writes U/det and V/det through u and v as they are found.
bool TriangleCore(const __Vector3& origin, const __Vector3& dir, const __Vector3& p0, const __Vector3& p1,
                  const __Vector3& p2, float& t, float& u, float& v)
{
    const __Vector3 e1 = p1 - p0, e2 = p2 - p0;
    // The product grows with dir's length and the triangle's area: a unit ray straight at a right
    // triangle with legs of 0.005 gives -0.000025 and counts as a miss.
    if (dir.Dot(e1.Cross(e2)) > -kFacingEpsilon)
        return false;
    const __Vector3 p = dir.Cross(e2);
    const float det = e1.Dot(p);
    if (det < kFacingEpsilon)
        return false;
    const __Vector3 s = origin - p0;
    const float U = s.Dot(p);
    // U and V are compared with det, so the division waits until the ray is known to cross. With
    // p0 (0,0,0), p1 (0,1,0), p2 (1,0,0), origin (0.25,0.25,-2) and dir (0,0,1), det is 1, U and V
    // are 0.25 and t is 2.
    if (U < 0.0f || U > det)
        return false;
    u = U;
    const __Vector3 q = s.Cross(e1);
    const float V = dir.Dot(q);
    if (V < 0.0f || U + V > det)
        return false;
    v = V;
    const float inv = 1.0f / det;
    t = e2.Dot(q) * inv;
    u = U * inv;
    v = V * inv;
    return true;
}

} // namespace

bool IntersectTriangle(const __Vector3& origin, const __Vector3& dir, const __Vector3& p0, const __Vector3& p1,
                       const __Vector3& p2, float& t, float& u, float& v, __Vector3* hit)
{
    if (!TriangleCore(origin, dir, p0, p1, p2, t, u, v))
        return false;
    if (hit)
        *hit = origin + dir * t;
    return t >= 0.0f;
}

bool CheckIntersectTriangle(const __Vector3& origin, const __Vector3& dir, const __Vector3& p0, const __Vector3& p1,
                            const __Vector3& p2)
{
    float t, u, v;
    return TriangleCore(origin, dir, p0, p1, p2, t, u, v) && t >= 0.0f;
}

bool IntersectRayBox(const __Vector3& origin, const __Vector3& dir, const __Vector3& lo, const __Vector3& hi)
{
    const float X = lo.x, Y = lo.y, Z = lo.z, X1 = hi.x, Y1 = hi.y, Z1 = hi.z;
    // Two triangles per face, wound outward only while lo is below hi on each axis.
    const __Vector3 tris[12][3] = {
        {{X, Y1, Z}, {X1, Y1, Z}, {X1, Y, Z}},     {{X, Y1, Z}, {X1, Y, Z}, {X, Y, Z}},
        {{X1, Y1, Z}, {X1, Y1, Z1}, {X1, Y, Z1}},  {{X1, Y1, Z}, {X1, Y, Z1}, {X1, Y, Z}},
        {{X1, Y1, Z1}, {X, Y1, Z1}, {X, Y, Z1}},   {{X1, Y1, Z1}, {X, Y, Z1}, {X1, Y, Z1}},
        {{X, Y1, Z1}, {X, Y1, Z}, {X, Y, Z}},      {{X, Y1, Z1}, {X, Y, Z}, {X, Y, Z1}},
        {{X, Y1, Z1}, {X1, Y1, Z1}, {X1, Y1, Z}},  {{X, Y1, Z1}, {X1, Y1, Z}, {X, Y1, Z}},
        {{X, Y, Z}, {X1, Y, Z}, {X1, Y, Z1}},      {{X, Y, Z}, {X1, Y, Z1}, {X, Y, Z1}},
    };
    for (const auto& tri : tris)
        if (CheckIntersectTriangle(origin, dir, tri[0], tri[1], tri[2]))
            return true;
    return false;
}

ScreenPoint WorldToScreen(const __Vector3& p, const __Matrix44& view, const __Matrix44& proj, int width, int height)
{
    __Matrix44 vp;
    MatrixMultiply(&view, &vp, &proj);
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = p.x * vp.m[0][c] + p.y * vp.m[1][c] + p.z * vp.m[2][c] + vp.m[3][c];
    const float depth = out[2] / out[3];
    // The negated test also refuses NaN (a point on the eye plane gives 0 / 0).
    if (!(depth >= 0.0f && depth <= 1.0f))
        return {-1, -1};
    // Only depth was tested, so points off to the sides give coordinates outside the screen. Y is
    // flipped because rows run downward: at 800 by 600, x/w = y/w = 0.5 lands on (600, 150).
    const float sx = (out[0] / out[3] + 1.0f) * static_cast<float>(width) * 0.5f;
    const float sy = (1.0f - out[1] / out[3]) * static_cast<float>(height) * 0.5f;
    return {ToScreenInt(sx), ToScreenInt(sy)};
}

void ScreenToWorldRay(int x, int y, const __Matrix44& view, const __Matrix44& proj, int width, int height,
                      __Vector3& origin, __Vector3& dir)
{
    // a and b are the view-space x and y at depth 1, so with a rigid view matrix t along dir
    // equals the view depth.
    const float a = (2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f) / proj.m[0][0];
    const float b = -(2.0f * static_cast<float>(y) / static_cast<float>(height) - 1.0f) / proj.m[1][1];
    __Matrix44 inv;
    MatrixInverse(&view, &inv);
    dir = {a * inv.m[0][0] + b * inv.m[1][0] + inv.m[2][0], a * inv.m[0][1] + b * inv.m[1][1] + inv.m[2][1],
           a * inv.m[0][2] + b * inv.m[1][2] + inv.m[2][2]};
    origin = {inv.m[3][0], inv.m[3][1], inv.m[3][2]};
}
