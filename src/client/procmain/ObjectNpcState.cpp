#include "client/procmain/ObjectNpcState.h"

#include "R4Base/shape/CR4ShapeExtra.h"

namespace {

constexpr float kDoorOpen = 1.3962634f;   // 80 degrees
constexpr float kGateOpen = 1.5707964f;   // 90 degrees
constexpr float kLeverAngle = 0.7853982f; // 45 degrees
// A record's turn starts this far short of its target, so the next update reaches it and rebuilds the
// collision.
constexpr float kTurnLead = 0.01f;
constexpr float kTurnSpeed = 1.0f;
constexpr int kShowHide = 4;

// Turns the first two parts toward the state's angle of the kind; nothing for states other than 0 and 1.
// lead puts each part just short of its target instead of leaving it where it stands.
void Turn(CR4ShapeExtra& shape, int kind, std::uint32_t state, bool lead)
{
    if (state > 1)
        return;
    const bool open = state == 1;
    __Vector3 axis{0, 1, 0};
    float angle = 0.0f;
    switch (kind) {
    case 1: angle = open ? kDoorOpen : 0.0f; break;
    case 2:
        axis = {0, 0, 1};
        angle = open ? (IsReversedGate(shape.m_iObjectId) ? -kGateOpen : kGateOpen) : 0.0f;
        break;
    case 3:
        axis = {1, 0, 0};
        angle = open ? kLeverAngle : -kLeverAngle;
        break;
    default: break;
    }
    for (std::size_t part = 0; part < 2 && part < shape.m_Rotations.size(); ++part) {
        __PartRotation& r = shape.m_Rotations[part];
        const float target = part == 0 ? angle : -angle;
        r.fSpeed = kTurnSpeed;
        r.vAxis = axis;
        r.fTarget = target;
        if (lead)
            r.fCurrent = target - kTurnLead;
    }
}

} // namespace

bool IsReversedGate(std::int32_t objectId)
{
    return objectId == 8111 || objectId == 8112 || (objectId >= 8121 && objectId <= 8126);
}

void SetObjectNpcState(CR4ShapeExtra& shape, std::uint32_t state)
{
    if (IsReversedGate(shape.m_iObjectId))
        shape.m_iObjectState = state == 0 ? -1 : 1;
    if (shape.m_iObjectKind == kShowHide) {
        shape.m_bVisible = state != 0;
        return;
    }
    Turn(shape, shape.m_iObjectKind, state, true);
}

void ApplyObjectEvent(CR4ShapeExtra& shape, int kind, std::uint32_t state)
{
    if (kind == kShowHide) {
        shape.m_bVisible = state != 0;
        return;
    }
    Turn(shape, kind, state, false);
}
