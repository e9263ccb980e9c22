#include "R4Base/dungeon/tagShapeInfo.h"

#include "R4Base/shape/CR4Shape.h"

void tagShapeInfo::PlaceShape() const
{
    if (m_pShape)
        m_pShape->SetTransform(m_vPos, m_qRot, m_vScale);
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
