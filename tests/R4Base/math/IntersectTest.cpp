/*
 * Tests ray against triangle, ray against box, and the mapping between world and screen, on
 * geometry small enough to work out by hand. Triangle results are checked twice, by rebuilding the
 * hit point from the ray and from the edge weights. The screen mapping is tested as a round trip,
 * with the view and projection matrices built by the math functions.
 */
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"

#include <gtest/gtest.h>

namespace {

// A triangle in the plane z = 0 whose front faces -z (clockwise seen from -z).
const __Vector3 P0{-1, -1, 0}, P1{-1, 1, 0}, P2{1, -1, 0};

// outputsWritten is kept apart from hit because a triangle behind the origin is refused only after
// t, u and v have been stored.
struct RayCase {
    const char* name;
    __Vector3 origin, dir;
    bool hit;
    bool outputsWritten;
};

TEST(IntersectTest, TriangleCases)
{
    // The ray behind the origin starts at z = 2 and moves towards +z, so it meets the plane at t =
    // -2. The ray outside the edges meets it with u = v = 0.95, whose sum is above 1.
    const RayCase cases[] = {
        {"front hit", {-0.5f, -0.5f, -3}, {0, 0, 2}, true, true},
        {"back face", {-0.5f, -0.5f, 3}, {0, 0, -1}, false, false},
        {"parallel to plane", {-0.5f, -0.5f, -1}, {1, 0, 0}, false, false},
        {"outside the edges", {0.9f, 0.9f, -3}, {0, 0, 1}, false, false},
        {"behind the origin", {-0.5f, -0.5f, 2}, {0, 0, 1}, false, true},
    };
    for (const auto& c : cases) {
        // No case yields -99, so a changed t shows that the function wrote its outputs.
        float t = -99, u = -99, v = -99;
        __Vector3 hit{9, 9, 9};
        EXPECT_EQ(IntersectTriangle(c.origin, c.dir, P0, P1, P2, t, u, v, &hit), c.hit) << c.name;
        EXPECT_EQ(CheckIntersectTriangle(c.origin, c.dir, P0, P1, P2), c.hit) << c.name;
        EXPECT_EQ(t != -99, c.outputsWritten) << c.name;
        if (c.outputsWritten) {
            const __Vector3 expected = c.origin + c.dir * t;
            EXPECT_NEAR(expected.z, 0.0f, 1e-6f) << c.name;
            EXPECT_NEAR(hit.x, expected.x, 1e-6f) << c.name;
            // u runs along P1 - P0 and v along P2 - P0. The point (-0.5, -0.5) gives u = v = 0.25.
            const __Vector3 fromUV = P0 + (P1 - P0) * u + (P2 - P0) * v;
            EXPECT_NEAR(fromUV.x, -0.5f, 1e-6f) << c.name;
            EXPECT_NEAR(fromUV.y, -0.5f, 1e-6f) << c.name;
        }
    }
    float t = 0, u, v;
    // The hit point argument may be left out. From z = -3 with a step of 2, the plane is reached
    // at 3 / 2 = 1.5.
    ASSERT_TRUE(IntersectTriangle({-0.5f, -0.5f, -3}, {0, 0, 2}, P0, P1, P2, t, u, v));
    EXPECT_FLOAT_EQ(t, 1.5f); // in lengths of dir
}

TEST(IntersectTest, RayBoxHitsFromOutsideOnly)
{
    const __Vector3 lo{-1, -1, -1}, hi{1, 1, 1};
    EXPECT_TRUE(IntersectRayBox({0, 0, -5}, {0, 0, 1}, lo, hi));
    EXPECT_TRUE(IntersectRayBox({5, 0.5f, 0}, {-1, 0, 0}, lo, hi));
    EXPECT_TRUE(IntersectRayBox({0, 9, 0}, {0, -1, 0}, lo, hi));
    EXPECT_TRUE(IntersectRayBox({0, -9, 0}, {0, 1, 0}, lo, hi));
    EXPECT_FALSE(IntersectRayBox({0, 0, -5}, {0, 0, -1}, lo, hi)); // pointing away
    EXPECT_FALSE(IntersectRayBox({3, 0, -5}, {0, 0, 1}, lo, hi));  // passing beside
    EXPECT_FALSE(IntersectRayBox({0, 0, 0}, {0, 0, 1}, lo, hi));   // starting inside
}

TEST(IntersectTest, ScreenMappingRoundTripsAndClipsDepth)
{
    const __Vector3 eye{2, 3, -10}, at{0, 0, 0}, up{0, 1, 0};
    __Matrix44 view, proj;
    MatrixLookAt(&view, &eye, &at, &up);
    MatrixPerspectiveFov(&proj, 1.0f, 800.0f / 600.0f, 1.0f, 50.0f);

    const ScreenPoint centre = WorldToScreen(at, view, proj, 800, 600);
    // The point looked at lands in the middle of the screen, 800 / 2 and 600 / 2.
    EXPECT_EQ(centre.x, 400);
    EXPECT_EQ(centre.y, 300);

    const __Vector3 world{1.5f, 0.7f, 2.0f};
    const ScreenPoint sp = WorldToScreen(world, view, proj, 800, 600);
    __Vector3 origin, dir;
    ScreenToWorldRay(sp.x, sp.y, view, proj, 800, 600, origin, dir);
    EXPECT_NEAR(origin.x, eye.x, 1e-4f);
    EXPECT_NEAR(origin.z, eye.z, 1e-4f);
    // The ray through the pixel passes within a pixel's width of the point.
    const __Vector3 toPoint = world - origin;
    // Dividing by the squared length gives the nearest point on the ray without assuming that dir
    // is normalised. At this depth of about 12 a pixel is about 0.022 high, so 0.05 leaves room
    // for rounding to whole pixels.
    const float along = toPoint.Dot(dir) / dir.LengthSquared();
    EXPECT_LT((origin + dir * along - world).Length(), 0.05f);

    // The second point is about 96 units deep, past the far plane at 50. Both coordinates become
    // -1 for a point outside the depth range.
    for (const __Vector3& p : {__Vector3{2, 3, -12}, __Vector3{-2, -3, 90}}) { // behind eye, beyond far
        const ScreenPoint off = WorldToScreen(p, view, proj, 800, 600);
        EXPECT_EQ(off.x, -1);
        EXPECT_EQ(off.y, -1);
    }
}

} // namespace
