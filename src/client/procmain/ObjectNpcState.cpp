#include "client/procmain/ObjectNpcState.h"

#include "R4Base/shape/CR4ShapeExtra.h"

namespace {

constexpr float kDoorOpen = 1.3962634f;   // 80 degrees
constexpr float kGateOpen = 1.5707964f;   // 90 degrees
constexpr float kLeverAngle = 0.7853982f; // 45 degrees
// A turn starts this far short of its target, so the next update reaches it and rebuilds the collision.
constexpr float kTurnLead = 0.01f;
constexpr float kTurnSpeed = 1.0f;

void Turn(__PartRotation& r, const __Vector3& axis, float target)
{
    r.fSpeed = kTurnSpeed;
    r.vAxis = axis;
    r.fCurrent = target - kTurnLead;
    r.fTarget = target;
}

} // namespace

bool IsReversedGate(std::int32_t objectId)
{
    return objectId == 8111 || objectId == 8112 || (objectId >= 8121 && objectId <= 8126);
}

void SetObjectNpcState(CR4ShapeExtra& shape, std::uint32_t state)
{
    const bool open = state == 1;
    if (IsReversedGate(shape.m_iObjectId))
        shape.m_iObjectState = state == 0 ? -1 : 1;
    __Vector3 axis{0, 1, 0};
    float angle = 0.0f;
    switch (shape.m_iObjectKind) {
    case 1: angle = open ? kDoorOpen : 0.0f; break;
    case 2:
        axis = {0, 0, 1};
        angle = open ? (IsReversedGate(shape.m_iObjectId) ? -kGateOpen : kGateOpen) : 0.0f;
        break;
    case 3:
        axis = {1, 0, 0};
        angle = open ? kLeverAngle : -kLeverAngle;
        break;
    case 4: shape.m_bVisible = state != 0; return;
    default: break;
    }
    if (!shape.m_Rotations.empty())
        Turn(shape.m_Rotations[0], axis, angle);
    if (shape.m_Rotations.size() >= 2)
        Turn(shape.m_Rotations[1], axis, -angle);
}
