#pragma once
// The part of the world interface the engine core relies on: ground and shape corrections of a camera
// eye. The world subsystem implements it; the engine reaches the current world through a provider.
#include "R4Base/math/__Vector3.h"

class CR4WorldBase {
public:
    virtual ~CR4WorldBase();

    // When the ground height at the point's x, z plus offset lies above the point, raises the point to
    // it and returns true; false otherwise and when there is no terrain. `second` may be unused.
    virtual bool PushAboveGround(__Vector3& point, const __Vector3& second, float offset) = 0;
    // Casts a ray from target toward point against the placed shapes; when a face is hit and the point
    // lies at least twice `distance` beyond the hit, moves the point onto the hit and returns true.
    virtual bool CheckShapeCollision(__Vector3& point, const __Vector3& target, float distance) = 0;
};
