/*
 * Holds the shared camera record and tests spheres against a given camera record.
 */
#include "R4Base/camera/__CameraData.h"

#include <cmath>
#include <cstring>

__CameraData __CameraData::Default()
{
    __CameraData d;
    std::memset(&d, 0, sizeof d);
    d.mtxView = __Matrix44::Identity();
    d.mtxViewInverse = __Matrix44::Identity();
    d.mtxProjection = __Matrix44::Identity();
    return d;
}

__CameraData CurrentCameraData = __CameraData::Default();

bool IsOutOfFrustum(const __CameraData& data, const __Vector3& centre, float radius)
{
    const __Vector3 d = centre - data.vEye;
    // With radius 5 and far 100, centres more than 105 from the eye are out.
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > radius + data.fFP)
        return true;
    // A signed distance of -radius or less puts the whole sphere behind the plane.
    for (const __CameraPlane& p : data.fFrustum)
        if (p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d <= -radius)
            return true;
    return false;
}
