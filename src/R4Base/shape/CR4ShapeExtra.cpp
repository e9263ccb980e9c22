/*
 * Turns single parts of a shape toward target angles and renews the collision mesh when a turn
 * ends. A turn begins when a user writes a speed and target into m_Rotations; Tick then advances
 * it in each frame the part is in view and clears the speed at the end. The turn is written after
 * the shape's own update, so that its part matrix is the one that gets drawn.
 */
#include "R4Base/shape/CR4ShapeExtra.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/shape/CR4SPart.h"

#include <algorithm>
#include <cmath>

CR4ShapeExtra::CR4ShapeExtra() { m_dwType |= OBJ_SHAPE_EXTRA; }

void CR4ShapeExtra::Release()
{
    CR4Shape::Release();
    m_Rotations.clear();
}

bool CR4ShapeExtra::Load(File& file)
{
    const bool result = CR4Shape::Load(file);
    m_Rotations.assign(m_Parts.size(), __PartRotation{});
    return result;
}

void CR4ShapeExtra::Tick(float frame)
{
    if (!m_bVisible) {
        m_bCulled = true;
        return;
    }
    CR4Shape::Tick(frame);
    if (m_bCulled)
        return;
    bool ended = false;
    const std::size_t count = std::min(m_Parts.size(), m_Rotations.size());
    for (std::size_t i = 0; i < count; ++i) {
        CR4SPart* p = m_Parts[i];
        __PartRotation& r = m_Rotations[i];
        if (!p || p->m_bOutOfCameraRange || r.fSpeed == 0.0f || r.fCurrent == r.fTarget)
            continue;
        const float size = std::fabs(r.fSpeed) * FrameTime;
        const float step = r.fTarget > r.fCurrent ? size : -size;
        r.fCurrent += step;
        // Snaps to the target when one more step would reach or pass it. With steps of 0.1 from 0
        // to 0.25, the second step reaches 0.2 and 0.05 is left, so the turn ends there at 0.25.
        if (size >= std::fabs(r.fTarget - r.fCurrent)) {
            r.fSpeed = 0.0f;
            r.fCurrent = r.fTarget;
            ended = true;
        }
        __Quaternion q;
        QuaternionRotationAxis(&q, &r.vAxis, r.fCurrent);
        // Rotation first, then the pivot as position, then the shape's matrix: the part turns
        // about its pivot, not the shape's origin.
        QuaternionToMatrix(&p->m_Matrix, &q);
        p->m_Matrix.SetPosition(p->m_vPivot);
        MatrixMultiplyInPlace(&p->m_Matrix, &m_Matrix);
    }
    if (ended)
        RebuildCollisionBoxes();
}

void CR4ShapeExtra::RebuildCollisionBoxes()
{
    int withMesh = 0;
    for (const CR4SPart* p : m_Parts)
        if (p && p->Mesh())
            ++withMesh;
    if (withMesh == 0)
        return;
    auto* mesh = new CR4VMesh();
    mesh->CreateVertices(8 * withMesh);
    mesh->CreateIndex(36 * withMesh);
    __Matrix44 inverse;
    MatrixInverse(&m_Matrix, &inverse);
    int box = 0;
    for (CR4SPart* p : m_Parts) {
        if (!p || !p->Mesh())
            continue;
        CR4VMesh cube;
        cube.CreateCube(p->Mesh()->Min(), p->Mesh()->Max());
        p->Tick(m_Matrix, m_qRot, 1.0f);
        __Matrix44 toShape;
        MatrixMultiply(&p->m_Matrix, &toShape, &inverse);
        for (int k = 0; k < 8; ++k)
            mesh->Vertices()[8 * box + k] = Vec3TransformCoord(cube.Vertices()[k], toShape);
        // A box has 8 vertices, so the third box's indices start at 16.
        for (int k = 0; k < 36; ++k)
            mesh->Indices()[36 * box + k] = static_cast<std::uint16_t>(cube.Indices()[k] + 8 * box);
        ++box;
    }
    AdoptCollisionMesh(mesh);
    FindMinMax();
}
