#pragma once
// The camera record: eye, look-at point, up, projection values, viewport, matrices and the six frustum
// planes. The layout is the one camera files store (364 bytes). CurrentCameraData is the record of the
// camera applied last; every frustum, picking and projection test reads it.
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>

struct __CameraViewport {
    std::uint32_t X, Y, Width, Height;
    float MinZ, MaxZ;
};

struct __CameraPlane {
    float a, b, c, d;
};

struct __CameraData {
    __Vector3 vEye;
    __Vector3 vAt;
    __Vector3 vUp;
    float fFOV;
    float fAspect;
    float fNP;
    float fFP;
    __CameraViewport vp;
    __Matrix44 mtxView;
    __Matrix44 mtxViewInverse;
    __Matrix44 mtxProjection;
    __CameraPlane fFrustum[6]; // right, left, bottom, top, far, near

    // All zero, the three matrices identity.
    static __CameraData Default();
};
static_assert(sizeof(__CameraData) == 364);

extern __CameraData CurrentCameraData;

// True when a sphere lies beyond far + radius from the eye or wholly outside one of the planes (a
// sphere exactly touching a plane from outside counts as out).
bool IsOutOfFrustum(const __CameraData& data, const __Vector3& centre, float radius);
