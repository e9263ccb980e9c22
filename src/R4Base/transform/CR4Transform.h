#pragma once
// An engine object with a place in the world: position, rotation and scale, the world matrix made
// from them (scale, then rotation, then translation), and three key tracks that animate the three
// values over a frame counter.
//
// Record (after the object-name record): position 3 × float32, rotation 4 × float32 (x, y, z, w),
// scale 3 × float32, then the position, rotation and scale key tracks (see CR4AnimKey).
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Quaternion.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/transform/CR4AnimKey.h"

#include <cfloat>
#include <cstdint>

enum : std::uint32_t {
    OBJ_TRANSFORM = 0x8,
    OBJ_JOINT = 0x1000000, // skeleton joints compute their own matrices
};

// The frame argument that means "no frame given": the object advances by the engine's frame time.
constexpr float FRAME_ADVANCE = FLT_MIN;

class CR4Transform : public CR4BaseFileAccess {
public:
    CR4Transform();
    ~CR4Transform() override = default;

    void Release() override;
    bool Load(File& file) override;

    // With FRAME_ADVANCE the current frame moves on by FrameTime and restarts at 0 at the loop
    // length; any other value poses the object at that frame as it is.
    virtual void Tick(float frame = FRAME_ADVANCE);
    // True when at least one track wrote its value.
    virtual bool Animate(float frame);
    virtual void SetPosition(float x, float y, float z);
    virtual void SetPosition(const __Vector3& v) { SetPosition(v.x, v.y, v.z); }
    virtual void SetRotation(float x, float y, float z, float w);
    virtual void SetRotation(const __Quaternion& q) { SetRotation(q.x, q.y, q.z, q.w); }
    virtual void SetScale(float x, float y, float z);
    virtual void SetScale(const __Vector3& v) { SetScale(v.x, v.y, v.z); }
    // Position, rotation and scale at once, with one matrix rebuild (objects shared by several
    // placements are moved to each in turn).
    void SetTransform(const __Vector3& position, const __Quaternion& rotation, const __Vector3& scale);
    // World matrix = scale · rotation, with the position as translation. Only the all-zero
    // quaternion, which is no rotation at all, is left out.
    virtual void RecalcMatrix();

    const __Vector3& Position() const { return m_vPos; }
    const __Quaternion& Rotation() const { return m_qRot; }
    const __Vector3& Scale() const { return m_vScale; }
    const __Matrix44& Matrix() const { return m_Matrix; }
    float FrameWhole() const { return m_fFrmWhole; }
    float FrameCurrent() const { return m_fFrmCur; }
    CR4AnimKey& KeyPos() { return m_KeyPos; }
    CR4AnimKey& KeyRot() { return m_KeyRot; }
    CR4AnimKey& KeyScale() { return m_KeyScale; }

protected:
    __Quaternion m_qRot{0, 0, 0, 1};
    __Vector3 m_vScale{1, 1, 1};
    __Vector3 m_vPos{0, 0, 0};
    __Matrix44 m_Matrix = __Matrix44::Identity();
    CR4AnimKey m_KeyPos, m_KeyRot, m_KeyScale;
    float m_fFrmWhole = 0.0f; // loop length in frames
    float m_fFrmCur = 0.0f;
};
