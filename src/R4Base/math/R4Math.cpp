/*
 * Builds, combines and inverts 4x4 matrices and quaternions and applies matrices to vectors.
 * Translations sit in row 3 because points are row vectors. Where input and output can be the same
 * object, inputs are copied or the result is finished before the output is written; keep that
 * order. Lengths and determinants are compared with exactly 0, so tiny values are still divided
 * by.
 */
#include "R4Base/math/R4Math.h"

#include <cmath>

__Matrix44* QuaternionToMatrix(__Matrix44* out, const __Quaternion* q)
{
    // No term divides by the length, so a q that is not unit length gives a distorted matrix. A
    // quarter turn about Y, (0, 0.7071, 0, 0.7071), gives m[0][0] = 0, m[0][2] = -1 and m[2][0] =
    // 1, as MatrixRotationY does.
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    __Matrix44& r = *out;
    r.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    r.m[0][1] = 2.0f * (x * y + w * z);
    r.m[0][2] = 2.0f * (x * z - w * y);
    r.m[1][0] = 2.0f * (x * y - w * z);
    r.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    r.m[1][2] = 2.0f * (y * z + w * x);
    r.m[2][0] = 2.0f * (x * z + w * y);
    r.m[2][1] = 2.0f * (y * z - w * x);
    r.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    r.m[0][3] = r.m[1][3] = r.m[2][3] = 0.0f;
    r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;
    r.m[3][3] = 1.0f;
    return out;
}

namespace {

// Determinant of the 3x3 minor that leaves out row `skipR` and column `skipC`.
float Minor(const float a[4][4], int skipR, int skipC)
{
    float s[3][3];
    // rr and cc move on only for kept rows and columns, which packs the remaining nine elements
    // into s.
    for (int r = 0, rr = 0; r < 4; ++r) {
        if (r == skipR)
            continue;
        for (int c = 0, cc = 0; c < 4; ++c) {
            if (c == skipC)
                continue;
            s[rr][cc++] = a[r][c];
        }
        ++rr;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) - s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}

} // namespace

void MatrixInverse(const __Matrix44* in, __Matrix44* out)
{
    // The cofactors are complete before out is touched, so in and out may be the same matrix.
    float cof[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cof[r][c] = (((r + c) & 1) ? -1.0f : 1.0f) * Minor(in->m, r, c);
    const float det = in->m[0][0] * cof[0][0] + in->m[0][1] * cof[0][1] + in->m[0][2] * cof[0][2] +
                      in->m[0][3] * cof[0][3];
    if (det == 0.0f) {
        MatrixIdentity(out);
        return;
    }
    const float inv = 1.0f / det;
    // The adjugate is the transposed cofactor matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out->m[r][c] = cof[c][r] * inv;
}

void MatrixRotationY(__Matrix44* out, float angle)
{
    MatrixIdentity(out);
    const float c = std::cos(angle), s = std::sin(angle);
    out->m[0][0] = c;
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
}

void MatrixRotationEuler(__Matrix44* out, const __Vector3* v)
{
    const float sx = std::sin(v->x), cx = std::cos(v->x);
    const float sy = std::sin(v->y), cy = std::cos(v->y);
    const float sz = std::sin(v->z), cz = std::cos(v->z);
    *out = {{{cz * cy, sz * cy, -sy, 0.0f},
             {sy * sx * cz - sz * cx, sy * sx * sz + cz * cx, cy * sx, 0.0f},
             {sy * cx * cz + sz * sx, sy * cx * sz - cz * sx, cy * cx, 0.0f},
             {0.0f, 0.0f, 0.0f, 1.0f}}};
}

namespace {

void NormalizeIfNonZero(__Vector3& v)
{
    const float len = v.Length();
    // Without the test a zero vector would become 0 / 0, NaN in each component.
    if (len != 0.0f)
        v = v / len;
}

} // namespace

void MatrixLookAt(__Matrix44* out, const __Vector3* eye, const __Vector3* at, const __Vector3* up)
{
    const __Vector3 e = *eye;
    __Vector3 z = *at - e;
    NormalizeIfNonZero(z);
    // The order of the cross product makes x point right: up (0,1,0) and z (0,0,1) give (1,0,0).
    // When the product is zero because up is parallel to z, x and y both stay zero.
    __Vector3 x = up->Cross(z);
    NormalizeIfNonZero(x);
    __Vector3 y = z.Cross(x);
    NormalizeIfNonZero(y);
    *out = {{{x.x, y.x, z.x, 0.0f},
             {x.y, y.y, z.y, 0.0f},
             {x.z, y.z, z.z, 0.0f},
             {-x.Dot(e), -y.Dot(e), -z.Dot(e), 1.0f}}};
}

void MatrixPerspectiveFov(__Matrix44* out, float fovY, float aspect, float zNear, float zFar)
{
    const float t = std::tan(fovY * 0.5f);
    *out = {};
    out->m[0][0] = 1.0f / (t * aspect);
    out->m[1][1] = 1.0f / t;
    // m[2][3] copies view z into w, so depth is (z · m[2][2] + m[3][2]) / z. With near 1 and far
    // 101 the two elements are 1.01 and -1.01: z = 1 gives 0 and z = 101 gives 101 / 101 = 1.
    // zNear and zFar must differ.
    out->m[2][2] = zFar / (zFar - zNear);
    out->m[2][3] = 1.0f;
    out->m[3][2] = zNear * zFar / (zNear - zFar);
}

__Matrix44* MatrixMultiply(const __Matrix44* a, __Matrix44* out, const __Matrix44* b)
{
    // Built in a temporary so that out may be a, b or both.
    __Matrix44 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

// Relies on MatrixMultiply's temporary, as a is both input and output.
void MatrixMultiplyInPlace(__Matrix44* a, const __Matrix44* b) { MatrixMultiply(a, a, b); }

void MatrixIdentity(__Matrix44* out) { *out = __Matrix44::Identity(); }

void MatrixTranslation(__Matrix44* out, float x, float y, float z)
{
    MatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
}

void MatrixScaling(__Matrix44* out, float x, float y, float z)
{
    MatrixIdentity(out);
    out->m[0][0] = x;
    out->m[1][1] = y;
    out->m[2][2] = z;
}

__Vector3 Vec3TransformCoord(const __Vector3& p, const __Matrix44& m)
{
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

__Vector3 Vec3TransformNormal(const __Vector3& v, const __Matrix44& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

void Vec3Normalize(__Vector3* v) { NormalizeIfNonZero(*v); }

void QuaternionRotationAxis(__Quaternion* out, float ax, float ay, float az, float angle)
{
    __Vector3 axis{ax, ay, az};
    NormalizeIfNonZero(axis);
    // Half the angle goes in because a quaternion acts twice on a vector; a zero axis gives (0, 0,
    // 0, cos(angle / 2)).
    const float s = std::sin(angle * 0.5f);
    *out = {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

void QuaternionRotationAxis(__Quaternion* out, const __Vector3* axis, float angle)
{
    QuaternionRotationAxis(out, axis->x, axis->y, axis->z, angle);
}

void QuaternionSlerp(__Quaternion* out, const __Quaternion* q1, const __Quaternion* q2, float t)
{
    float d = q1->Dot(*q2);
    float w1 = 1.0f - t, w2 = t;
    // q and -q are the same rotation, so a negative dot product means that -q2 is nearer. The
    // minus in w2 carries through the sine below and flips q2's weight.
    if (d < 0.0f) {
        d = -d;
        w2 = -t;
    }
    // Close inputs would divide by a sine near 0, and a dot product rounded above 1 would make
    // acos give NaN; both keep the linear weights. Orthogonal inputs at t = 0.5 give weights of
    // 0.7071 each.
    if (1.0f - d > 0.001f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        w1 = std::sin((1.0f - t) * theta) / s;
        w2 = std::sin(w2 * theta) / s;
    }
    const __Quaternion a = *q1, b = *q2;
    *out = {w1 * a.x + w2 * b.x, w1 * a.y + w2 * b.y, w1 * a.z + w2 * b.z, w1 * a.w + w2 * b.w};
}

void QuaternionRotationYawPitchRoll(__Quaternion* out, float yaw, float pitch, float roll)
{
    const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    *out = {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

__Quaternion* QuaternionMultiply(const __Quaternion* a, __Quaternion* out, const __Quaternion* b)
{
    // Copied first because out may be a or b. In the usual Hamilton order this is the product b ·
    // a, which applies a first.
    const __Quaternion A = *a, B = *b;
    *out = {A.x * B.w + A.w * B.x + A.z * B.y - A.y * B.z, A.y * B.w + A.w * B.y + A.x * B.z - A.z * B.x,
            A.z * B.w + A.w * B.z + A.y * B.x - A.x * B.y, A.w * B.w - A.x * B.x - A.y * B.y - A.z * B.z};
    return out;
}

float AngleFromSinCos(float s, float c)
{
    // Clamped because a sine a hair above 1 from rounding would make asin/acos give NaN.
    const float a = std::fmin(std::fabs(s), 1.0f);
    // Each branch adds its quadrant's start to the angle measured from there, and only the sign of
    // c is used. For s = 0.5 and c = -0.866, acos gives 60 degrees and 90 are added, making 150.
    if (s >= 0.0f)
        return c >= 0.0f ? std::asin(a) : std::acos(a) + R4_PI * 0.5f;
    return c >= 0.0f ? std::acos(a) + R4_PI * 1.5f : std::asin(a) + R4_PI;
}
