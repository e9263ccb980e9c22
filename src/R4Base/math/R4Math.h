#pragma once
// The free operations on the engine's math types. Left-handed, row vectors: a point p is transformed
// as p · M, and A · B applies A first. Outputs go through caller-owned records; every output element
// is written unless a comment says otherwise. Outputs may alias inputs everywhere in this header.
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Quaternion.h"
#include "R4Base/math/__Vector3.h"

constexpr float R4_PI = 3.14159265358979323846f;

// The pure rotation of q (expected to be unit length). Returns out.
__Matrix44* QuaternionToMatrix(__Matrix44* out, const __Quaternion* q);
// The cofactor inverse; the identity when the determinant is exactly 0 (no tolerance).
void MatrixInverse(const __Matrix44* in, __Matrix44* out);
void MatrixRotationY(__Matrix44* out, float angle);
// Rx(v.x) · Ry(v.y) · Rz(v.z): about X first, then Y, then Z.
void MatrixRotationEuler(__Matrix44* out, const __Vector3* angles);
// Left-handed view matrix. A zero-length axis on the way is left unnormalised, not refused.
void MatrixLookAt(__Matrix44* out, const __Vector3* eye, const __Vector3* at, const __Vector3* up);
// Depth maps near to 0 and far to 1.
void MatrixPerspectiveFov(__Matrix44* out, float fovY, float aspect, float zNear, float zFar);
// out = a · b. Returns out.
__Matrix44* MatrixMultiply(const __Matrix44* a, __Matrix44* out, const __Matrix44* b);
// a = a · b.
void MatrixMultiplyInPlace(__Matrix44* a, const __Matrix44* b);

void MatrixIdentity(__Matrix44* out);
void MatrixTranslation(__Matrix44* out, float x, float y, float z);
void MatrixScaling(__Matrix44* out, float x, float y, float z);
// p · M with w = 1, the result not divided by w (affine matrices).
__Vector3 Vec3TransformCoord(const __Vector3& p, const __Matrix44& m);
// v · M without the translation row.
__Vector3 Vec3TransformNormal(const __Vector3& v, const __Matrix44& m);

// Divides by the length; a zero vector is left as it is.
void Vec3Normalize(__Vector3* v);

// The axis is normalised first unless it has length 0.
void QuaternionRotationAxis(__Quaternion* out, const __Vector3* axis, float angle);
void QuaternionRotationAxis(__Quaternion* out, float ax, float ay, float az, float angle);
// Shortest-arc spherical blend; blends linearly (without renormalising) when the two are closer
// than 0.001 in their dot product.
void QuaternionSlerp(__Quaternion* out, const __Quaternion* q1, const __Quaternion* q2, float t);
// Roll about Z first, then pitch about X, then yaw about Y.
void QuaternionRotationYawPitchRoll(__Quaternion* out, float yaw, float pitch, float roll);
// The rotation a followed by b. Returns out.
__Quaternion* QuaternionMultiply(const __Quaternion* a, __Quaternion* out, const __Quaternion* b);

// The angle in [0, 2 pi) with sine s in the quadrant the signs of s and c give (0 counts as positive).
float AngleFromSinCos(float s, float c);
