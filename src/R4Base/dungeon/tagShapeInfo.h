#pragma once
// One placement of a shape in the indoor zone: its own transform and object values, and the shape
// file it shows. One shape object (from the shape resource managers) serves every placement of the
// same file, so users move it to the placement before they draw or test it.
//
// Record (PVS file): int32 id, the shape path (scrambled string; only file name and extension are
// used), five int32 object values, then the transform record.
#include "R4Base/transform/CR4Transform.h"

#include <cstdint>
#include <string>

class CR4Shape;

class tagShapeInfo : public CR4Transform {
public:
    tagShapeInfo() = default;
    ~tagShapeInfo() override = default;

    // Puts the shared shape at this placement (position, rotation, scale).
    void PlaceShape() const;
    // The world-space sphere around the shape's collision mesh at this placement; false without a mesh.
    bool CollisionSphere(__Vector3& centre, float& radius) const;
    // Copies ObjectId, ObjectKind, ObjectParam and ObjectState into the shared shape.
    void CopyObjectValuesToShape() const;

    std::int32_t m_iID = -1;
    std::string m_szShapeFile; // the data folder, then the shape's file name and extension
    std::int32_t m_iObjectGroup = 0;
    std::int32_t m_iObjectId = 0;
    std::int32_t m_iObjectKind = 0;
    std::int32_t m_iObjectParam = 0;
    std::int32_t m_iObjectState = 0;
    CR4Shape* m_pShape = nullptr; // not owned: the resource managers hold it
};
