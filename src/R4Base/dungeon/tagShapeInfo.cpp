/*
 * Applies a placement's transform and object values to its shared shape, and bounds the shape's
 * collision mesh without moving it.
 */
#include "R4Base/dungeon/tagShapeInfo.h"

#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/shape/CR4Shape.h"

#include <algorithm>
#include <cmath>

void tagShapeInfo::PlaceShape() const
{
    if (m_pShape)
        m_pShape->SetTransform(m_vPos, m_qRot, m_vScale);
}

// Half the box diagonal times the largest absolute scale: a 2 by 2 by 1 box at scale (1, -2, 1)
// gives 1.5 * 2 = 3. Without a mesh, both outputs stay untouched.
bool tagShapeInfo::CollisionSphere(__Vector3& centre, float& radius) const
{
    const CR4VMesh* mesh = m_pShape ? m_pShape->CollisionMesh() : nullptr;
    if (!mesh)
        return false;
    centre = Vec3TransformCoord((mesh->Min() + mesh->Max()) * 0.5f, m_Matrix);
    const float scale = std::max({std::fabs(m_vScale.x), std::fabs(m_vScale.y), std::fabs(m_vScale.z)});
    radius = (mesh->Max() - mesh->Min()).Length() * 0.5f * scale;
    return true;
}

void tagShapeInfo::CopyObjectValuesToShape() const
{
    if (!m_pShape)
        return;
    m_pShape->m_iObjectId = m_iObjectId;
    m_pShape->m_iObjectKind = m_iObjectKind;
    m_pShape->m_iObjectParam = m_iObjectParam;
    m_pShape->m_iObjectState = m_iObjectState;
}
