/*
 * Loads, poses and frees a tree of joints in which a parent owns its children. Tick samples the
 * key tracks into the local values, RecalcMatrix turns those into a matrix, and only then are the
 * children visited, because each multiplies by its parent's finished matrix. FindByIndex and
 * CountNodes walk in the same pre-order, so valid indices run from 0 to the count less one.
 */
#include "R4Base/chr/CR4Joint.h"

#include "R4Base/files/File.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/LoadChecks.h"

#include <algorithm>

namespace {

constexpr const char* kClass = "CR4Joint";

// Walks the tree in pre-order; counter is the index of the joint being visited.
CR4Joint* FindInTree(CR4Joint* joint, int index, int& counter)
{
    if (counter == index)
        return joint;
    // For a root with children arm and leg, and a hand below arm, the counter gives root 0, arm 1,
    // hand 2, leg 3. It is shared by reference, so a failed branch leaves it at the next sibling's
    // index.
    ++counter;
    for (CR4Joint* child : joint->Children())
        if (CR4Joint* found = FindInTree(child, index, counter))
            return found;
    return nullptr;
}

} // namespace

CR4Joint::CR4Joint() { m_dwType |= OBJ_JOINT; }

CR4Joint::~CR4Joint() { DeleteChildren(); }

void CR4Joint::DeleteChildren()
{
    for (CR4Joint* child : m_Children)
        delete child;
    m_Children.clear();
}

void CR4Joint::Release()
{
    m_qOrient = {0, 0, 0, 1};
    m_KeyOrient.Release();
    DeleteChildren();
    m_pParent = nullptr;
    CR4Transform::Release();
}

bool CR4Joint::Load(File& file) { return LoadRecord(file, 0); }

bool CR4Joint::LoadRecord(File& file, int depth)
{
    if (depth >= MaxDepth)
        loadcheck::Refuse(file, kClass, "joint tree deeper than " + std::to_string(MaxDepth));
    CR4Transform::Load(file);
    m_KeyOrient.Load(file);
    const std::int32_t count = loadcheck::ReadInt32(file, kClass);
    if (count <= 0)
        return true;
    // Every child needs at least a minimal record: a count the file cannot hold is refused before a
    // single child is made.
    loadcheck::CheckFits(file, count, MinRecordBytes, kClass);
    m_Children.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto* child = new CR4Joint();
        // Attached before its record is read, so the tree already owns the child if the read is
        // refused.
        AddChild(child);
        child->SetFormatVersion(m_iFileFormatVersion);
        child->LoadRecord(file, depth + 1);
    }
    return true;
}

void CR4Joint::AddChild(CR4Joint* child)
{
    if (!child)
        return;
    // A child listed twice would be deleted twice by DeleteChildren. A former parent's list is not
    // changed here, so the child must not still be in one.
    if (std::find(m_Children.begin(), m_Children.end(), child) == m_Children.end())
        m_Children.push_back(child);
    child->m_pParent = this;
}

void CR4Joint::CountNodes(int& counter) const
{
    ++counter;
    for (const CR4Joint* child : m_Children)
        child->CountNodes(counter);
}

CR4Joint* CR4Joint::FindByIndex(CR4Joint* root, int index)
{
    if (!root || index < 0)
        return nullptr;
    int counter = 0;
    return FindInTree(root, index, counter);
}

bool CR4Joint::Animate(float frame)
{
    // Both tracks are evaluated before the ||, which would otherwise skip the second once the
    // first gave a value.
    const bool transform = CR4Transform::Animate(frame);
    const bool orient = m_KeyOrient.EvaluateQuaternion(frame, m_qOrient);
    return transform || orient;
}

void CR4Joint::RecalcMatrix()
{
    __Quaternion q = m_qRot;
    if (m_KeyOrient.Count() > 0)
        QuaternionMultiply(&m_qRot, &q, &m_qOrient);
    QuaternionToMatrix(&m_Matrix, &q);
    if (m_vScale.x != 1.0f || m_vScale.y != 1.0f || m_vScale.z != 1.0f) {
        __Matrix44 scale;
        MatrixScaling(&scale, m_vScale.x, m_vScale.y, m_vScale.z);
        MatrixMultiplyInPlace(&m_Matrix, &scale);
    }
    // Set after the scale, which would otherwise stretch the position too.
    m_Matrix.SetPosition(m_vPos);
    if (m_pParent)
        MatrixMultiplyInPlace(&m_Matrix, &m_pParent->m_Matrix);
}

void CR4Joint::Tick(float frame)
{
    Animate(frame);
    RecalcMatrix();
    for (CR4Joint* child : m_Children)
        child->Tick(frame);
}

void CR4Joint::Blend(float frameA, float frameB, float c)
{
    __Vector3 a, b;
    // A weight of 0.25 takes a quarter of frameA and three quarters of frameB; the slerps start at
    // frameA, so they get 0.75. A track without a value leaves the current one in place.
    if (m_KeyPos.EvaluateVector(frameB, b) && m_KeyPos.EvaluateVector(frameA, a))
        m_vPos = b * (1.0f - c) + a * c;
    __Quaternion qa, qb;
    if (m_KeyRot.EvaluateQuaternion(frameA, qa) && m_KeyRot.EvaluateQuaternion(frameB, qb))
        QuaternionSlerp(&m_qRot, &qa, &qb, 1.0f - c);
    if (m_KeyScale.EvaluateVector(frameB, b) && m_KeyScale.EvaluateVector(frameA, a))
        m_vScale = b * (1.0f - c) + a * c;
    if (m_KeyOrient.EvaluateQuaternion(frameA, qa) && m_KeyOrient.EvaluateQuaternion(frameB, qb))
        QuaternionSlerp(&m_qOrient, &qa, &qb, 1.0f - c);
    // Reads the parent's matrix, so parents have to be blended before their children.
    RecalcMatrix();
}
