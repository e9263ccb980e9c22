/*
 * Checks the matrix, quaternion and vector functions largely against one another: a rotation built
 * by one route must equal the same rotation built by another. Vectors are rows, so translation
 * sits in the last matrix row and the left factor of a product acts first. Mind the argument
 * order: MatrixMultiply, QuaternionMultiply and MatrixInverse take their output second, while the
 * functions that build a matrix or quaternion take it first.
 */
#include "R4Base/math/R4Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Uses EXPECT rather than ASSERT so that one run reports all differing elements.
void ExpectMatrixNear(const __Matrix44& a, const __Matrix44& b, float tol = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tol) << "element " << r << c;
}

// Goes through a quaternion, so each use tests both the axis conversion and the matrix conversion.
__Matrix44 AxisRotation(float x, float y, float z, float angle)
{
    __Quaternion q;
    QuaternionRotationAxis(&q, x, y, z, angle);
    __Matrix44 m;
    QuaternionToMatrix(&m, &q);
    return m;
}

// The last column is not 0, 0, 0, 1, so a shortcut that holds only for affine matrices would give
// wrong products and inverses.
__Matrix44 Sample()
{
    return {{{2, 0.5f, 0, 1}, {0, 3, 1, 0}, {1, 0, 4, 0.25f}, {5, -2, 7, 1}}};
}

TEST(MathTest, QuaternionMatrixMatchesMatrixRotationYIncludingHalfTurn)
{
    // Angle pi makes w exactly 0: that is still a real rotation.
    for (float a : {0.0f, 0.3f, R4_PI / 2, R4_PI, -2.0f}) {
        __Matrix44 expected;
        MatrixRotationY(&expected, a);
        // The axis is normalised, so a long axis gives the same rotation.
        ExpectMatrixNear(AxisRotation(0, 7, 0, a), expected);
    }
    // Left-handed: a quarter turn about Y takes +x to -z.
    const __Vector3 p = Vec3TransformCoord({1, 0, 0}, AxisRotation(0, 1, 0, R4_PI / 2));
    EXPECT_NEAR(p.z, -1.0f, 1e-6f);
}

TEST(MathTest, InverseUndoesMatrixAndSingularGivesIdentity)
{
    const __Matrix44 m = Sample();
    __Matrix44 inv, product;
    MatrixInverse(&m, &inv);
    MatrixMultiply(&m, &product, &inv);
    ExpectMatrixNear(product, __Matrix44::Identity());

    __Matrix44 singular = m;
    for (int c = 0; c < 4; ++c)
        singular.m[2][c] = 2.0f * singular.m[1][c]; // rows dependent: determinant exactly 0
    // Filled with other values first, so the identity seen below must have been written by the
    // call.
    __Matrix44 out = Sample();
    MatrixInverse(&singular, &out);
    EXPECT_EQ(out, __Matrix44::Identity());

    __Matrix44 tiny;
    MatrixScaling(&tiny, 1e-3f, 1e-3f, 1e-3f); // determinant 1e-9, still inverted
    MatrixInverse(&tiny, &out);
    // The inverse of scaling by 0.001 scales by 1000. A cut-off for small determinants would
    // return the identity here instead.
    EXPECT_NEAR(out.m[0][0], 1000.0f, 1e-2f);
}

TEST(MathTest, MultiplyAppliesLeftOperandFirstAndAllowsAliasing)
{
    __Matrix44 t, r, tr;
    MatrixTranslation(&t, 1, 0, 0);
    MatrixRotationY(&r, R4_PI / 2);
    MatrixMultiply(&t, &tr, &r); // translate, then turn: (0,0,0) -> (1,0,0) -> (0,0,-1)
    const __Vector3 p = Vec3TransformCoord({0, 0, 0}, tr);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, -1.0f, 1e-6f);

    const __Matrix44 m = Sample();
    __Matrix44 squared;
    MatrixMultiply(&m, &squared, &m);
    __Matrix44 inPlace = m;
    // Both factors and the result share one record, so the product must be complete before
    // anything is stored; otherwise later elements would be computed from overwritten ones.
    MatrixMultiplyInPlace(&inPlace, &inPlace); // the same record on both sides
    EXPECT_EQ(inPlace, squared);
    __Matrix44 aliasOut = m;
    MatrixMultiply(&aliasOut, &aliasOut, &r);
    __Matrix44 expected;
    MatrixMultiply(&m, &expected, &r);
    EXPECT_EQ(aliasOut, expected);
}

TEST(MathTest, EulerIsXThenYThenZ)
{
    const __Vector3 angles{0.4f, -1.1f, 2.3f};
    __Matrix44 euler, xy, xyz;
    MatrixRotationEuler(&euler, &angles);
    // All three angles are non-zero and different, so turning in another order would give a
    // visibly different matrix.
    const __Matrix44 rx = AxisRotation(1, 0, 0, angles.x), ry = AxisRotation(0, 1, 0, angles.y),
                     rz = AxisRotation(0, 0, 1, angles.z);
    MatrixMultiply(&rx, &xy, &ry);
    MatrixMultiply(&xy, &xyz, &rz);
    ExpectMatrixNear(euler, xyz);
}

TEST(MathTest, QuaternionMultiplyAndYawPitchRollComposeInOrder)
{
    __Quaternion a, b, ab;
    QuaternionRotationAxis(&a, 1, 2, 3, 0.7f);
    QuaternionRotationAxis(&b, -1, 0, 1, 1.9f);
    // The product turns by a first and then by b, the same order as MatrixMultiply, which is what
    // the comparison below rests on.
    QuaternionMultiply(&a, &ab, &b);
    __Matrix44 ma, mb, mab, expected;
    QuaternionToMatrix(&ma, &a);
    QuaternionToMatrix(&mb, &b);
    QuaternionToMatrix(&mab, &ab);
    MatrixMultiply(&ma, &expected, &mb);
    ExpectMatrixNear(mab, expected);
    QuaternionMultiply(&a, &a, &b); // output aliasing an input
    EXPECT_EQ(a, ab);

    __Quaternion ypr;
    // The arguments come as yaw, pitch, roll, but the turns are applied the other way round: roll
    // about Z, pitch about X, then yaw about Y.
    QuaternionRotationYawPitchRoll(&ypr, 0.5f, -0.8f, 1.2f);
    __Matrix44 mypr, rp, rpy;
    QuaternionToMatrix(&mypr, &ypr);
    const __Matrix44 roll = AxisRotation(0, 0, 1, 1.2f), pitch = AxisRotation(1, 0, 0, -0.8f),
                     yaw = AxisRotation(0, 1, 0, 0.5f);
    MatrixMultiply(&roll, &rp, &pitch);
    MatrixMultiply(&rp, &rpy, &yaw);
    ExpectMatrixNear(mypr, rpy);
}

TEST(MathTest, SlerpTakesShortArcAndBlendsNearbyLinearly)
{
    __Quaternion q, half, out;
    QuaternionRotationAxis(&q, 0, 1, 0, R4_PI / 2);
    const __Quaternion id = __Quaternion::Identity();
    QuaternionSlerp(&half, &id, &q, 0.5f);
    __Quaternion expected;
    // Halfway between no turn and a quarter turn is an eighth, 45 degrees.
    QuaternionRotationAxis(&expected, 0, 1, 0, R4_PI / 4);
    EXPECT_NEAR(half.y, expected.y, 1e-6f);
    EXPECT_NEAR(half.w, expected.w, 1e-6f);

    // Negating all four parts describes the same rotation, with a dot product of -1 to the
    // original. The blend has to flip the sign of one end and stay at q; without that, t = 1 would
    // return the negated values.
    const __Quaternion neg{-q.x, -q.y, -q.z, -q.w};
    for (float t : {0.0f, 0.3f, 1.0f}) {
        QuaternionSlerp(&out, &q, &neg, t);
        EXPECT_NEAR(out.y, q.y, 1e-5f) << t;
        EXPECT_NEAR(out.w, q.w, 1e-5f) << t;
    }

    // Dot product above 0.999: plain linear weights, not renormalised.
    const __Quaternion a{0, 0, 0, 1}, b{0.04f, 0, 0, 0.9992f};
    // The dot product is 0.9992. Halfway, x is 0.5 * 0.04 = 0.02 and w is 0.9996; renormalising
    // would lift w to about 0.9998 and fail the check.
    QuaternionSlerp(&out, &a, &b, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 0.02f);
    EXPECT_FLOAT_EQ(out.w, 0.5f * (1.0f + 0.9992f));
}

TEST(MathTest, NormalizeLeavesZeroVector)
{
    __Vector3 v{3, 0, 4};
    // The length of (3, 0, 4) is 5, giving 0.6 and 0.8. A zero vector has no direction and must
    // come back unchanged instead of being divided by zero.
    Vec3Normalize(&v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    __Vector3 zero{0, 0, 0};
    Vec3Normalize(&zero);
    EXPECT_EQ(zero, (__Vector3{0, 0, 0}));
}

TEST(MathTest, LookAtAndPerspectiveMapEyeSpaceAndDepth)
{
    const __Vector3 eye{0, 0, -5}, at{0, 0, 0}, up{0, 1, 0};
    __Matrix44 view, proj;
    MatrixLookAt(&view, &eye, &at, &up);
    const __Vector3 o = Vec3TransformCoord({0, 0, 0}, view);
    // The eye stands five units in front of the origin, and view space looks along +z, so the
    // origin gets depth 5.
    EXPECT_NEAR(o.z, 5.0f, 1e-6f);
    const __Vector3 right = Vec3TransformCoord({1, 0, 0}, view);
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);

    // Degenerate input stays finite: zero rows instead of NaN.
    __Matrix44 degenerate;
    // Eye and target coincide, which leaves no viewing direction to normalise.
    MatrixLookAt(&degenerate, &eye, &eye, &up);
    for (auto& row : degenerate.m)
        for (float f : row)
            EXPECT_FALSE(std::isnan(f));

    MatrixPerspectiveFov(&proj, R4_PI / 2, 2.0f, 1.0f, 100.0f);
    // The angle is vertical: the cotangent of 45 degrees is 1, and dividing by the aspect ratio 2
    // gives 0.5 for x.
    EXPECT_FLOAT_EQ(proj.m[0][0], 0.5f);
    // Depth runs from 0 at the near plane to 1 at the far plane, not from -1. It is worked out by
    // hand from the matrix elements that act on z.
    for (auto [z, depth] : {std::pair{1.0f, 0.0f}, {100.0f, 1.0f}}) {
        const float clipZ = z * proj.m[2][2] + proj.m[3][2];
        const float clipW = z * proj.m[2][3];
        EXPECT_NEAR(clipZ / clipW, depth, 1e-6f);
    }
}

TEST(MathTest, AngleFromSinCosCoversAllQuadrants)
{
    for (float deg : {0.0f, 30.0f, 90.0f, 120.0f, 180.0f, 210.0f, 270.0f, 300.0f, 359.0f}) {
        const float a = deg * R4_PI / 180.0f;
        // Angles come back in 0 to 2 pi, so 270 degrees is expected as 1.5 pi and not as -pi / 2.
        EXPECT_NEAR(AngleFromSinCos(std::sin(a), std::cos(a)), a, 1e-4f) << deg;
    }
    EXPECT_FLOAT_EQ(AngleFromSinCos(0.0f, -1.0f), R4_PI);
    EXPECT_FLOAT_EQ(AngleFromSinCos(-1.0f, 0.0f), 1.5f * R4_PI);
    // Rounding can push a sine just above 1, where an inverse sine or cosine would yield NaN.
    EXPECT_FALSE(std::isnan(AngleFromSinCos(1.0000001f, 0.0f)));
}

} // namespace
