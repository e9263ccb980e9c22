#pragma once
// A shape whose parts turn about their own pivots toward target angles: gates, doors and the bodies
// of object NPCs with moving parts. The game writes a part's turning state to start a turn; the
// shape's update carries it out and, when a turn ends, rebuilds the collision mesh as one box per
// part in its new position.
#include "R4Base/shape/CR4Shape.h"

#include <vector>

enum : std::uint32_t { OBJ_SHAPE_EXTRA = 0x1000 };

struct __PartRotation {
    float fSpeed = 0.0f;       // radians per second; 0 while not turning
    __Vector3 vAxis{0, 1, 0};  // in the part's space
    float fCurrent = 0.0f;     // radians
    float fTarget = 0.0f;      // radians
};

class CR4ShapeExtra : public CR4Shape {
public:
    CR4ShapeExtra();
    ~CR4ShapeExtra() override = default;

    void Release() override;
    // The shape record, then one idle turning state per part.
    bool Load(File& file) override;
    // The shape's update, then the turns of the parts in view; turns do not advance while the shape
    // or the part is out of view.
    void Tick(float frame = FRAME_ADVANCE) override;

    // One state per part, indexed like the parts; the user that starts turns writes them, staying
    // within the part count.
    std::vector<__PartRotation> m_Rotations;

private:
    void RebuildCollisionBoxes();
};
