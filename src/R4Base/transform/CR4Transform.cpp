/*
 * Keeps an object's position, rotation and scale together with the matrix built from them, and
 * lets three key tracks drive the values. Tick moves the frame counter, Animate samples the tracks
 * into the values, and RecalcMatrix folds the values into m_Matrix. Matrix() returns the stored
 * result without refreshing it, so code that changes a value directly has to call RecalcMatrix
 * afterwards, as the setters and Load do.
 */
#include "R4Base/transform/CR4Transform.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/LoadChecks.h"

#include <algorithm>

namespace {
constexpr const char* kClass = "CR4Transform";
} // namespace

CR4Transform::CR4Transform()
{
    m_dwType |= OBJ_TRANSFORM;
    m_iFileFormatVersion = DefaultFormatVersion;
}

void CR4Transform::Release()
{
    m_qRot = {0, 0, 0, 1};
    m_vScale = {1, 1, 1};
    m_vPos = {0, 0, 0};
    m_Matrix = __Matrix44::Identity();
    m_fFrmWhole = m_fFrmCur = 0.0f;
    m_KeyPos.Release();
    m_KeyRot.Release();
    m_KeyScale.Release();
    CR4BaseFileAccess::Release();
}

bool CR4Transform::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        loadcheck::Refuse(file, kClass, "object name cut short");
    loadcheck::ReadExact(file, &m_vPos, sizeof m_vPos, kClass);
    loadcheck::ReadExact(file, &m_qRot, sizeof m_qRot, kClass);
    loadcheck::ReadExact(file, &m_vScale, sizeof m_vScale, kClass);
    m_KeyPos.Load(file);
    m_KeyRot.Load(file);
    m_KeyScale.Load(file);
    m_fFrmCur = 0.0f;
    // The loop covers the longest track, in frames (key count at the default rate of 30).
    m_fFrmWhole = std::max({m_KeyPos.SpanFrames(), m_KeyRot.SpanFrames(), m_KeyScale.SpanFrames()});
    RecalcMatrix();
    return true;
}

void CR4Transform::Tick(float frame)
{
    // The exact comparison works because FRAME_ADVANCE is a tiny positive number, not 0: Tick(0)
    // still poses the object at frame 0.
    if (frame == FRAME_ADVANCE) {
        m_fFrmCur += FrameTime;
        if (m_fFrmCur < 0.0f)
            m_fFrmCur = 0.0f;
        // The overshoot is dropped: with a length of 8, a counter reaching 8.4 restarts at 0, not
        // 0.4. Without keys the length is 0 and the counter stays at 0.
        if (m_fFrmCur >= m_fFrmWhole)
            m_fFrmCur = 0.0f;
    } else {
        m_fFrmCur = frame;
    }
    if (Animate(m_fFrmCur) && !(m_dwType & OBJ_JOINT))
        RecalcMatrix();
}

bool CR4Transform::Animate(float frame)
{
    if (m_KeyPos.Count() < 1 && m_KeyRot.Count() < 1 && m_KeyScale.Count() < 1)
        return false;
    // All three are evaluated before the results are combined, since || on the calls themselves
    // would skip the later tracks after one success. A track that is empty or does not reach this
    // frame leaves its value as it was.
    const bool pos = m_KeyPos.EvaluateVector(frame, m_vPos);
    const bool rot = m_KeyRot.EvaluateQuaternion(frame, m_qRot);
    const bool scale = m_KeyScale.EvaluateVector(frame, m_vScale);
    return pos || rot || scale;
}

void CR4Transform::SetPosition(float x, float y, float z)
{
    m_vPos = {x, y, z};
    RecalcMatrix();
}

void CR4Transform::SetRotation(float x, float y, float z, float w)
{
    m_qRot = {x, y, z, w};
    RecalcMatrix();
}

void CR4Transform::SetScale(float x, float y, float z)
{
    m_vScale = {x, y, z};
    RecalcMatrix();
}

void CR4Transform::SetTransform(const __Vector3& position, const __Quaternion& rotation, const __Vector3& scale)
{
    m_vPos = position;
    m_qRot = rotation;
    m_vScale = scale;
    RecalcMatrix();
}

void CR4Transform::RecalcMatrix()
{
    MatrixScaling(&m_Matrix, m_vScale.x, m_vScale.y, m_vScale.z);
    if (!m_qRot.IsZero()) {
        __Matrix44 rotation;
        QuaternionToMatrix(&rotation, &m_qRot);
        MatrixMultiplyInPlace(&m_Matrix, &rotation);
    }
    // The translation goes in last, because the rotation would otherwise turn it too.
    m_Matrix.SetPosition(m_vPos);
}
