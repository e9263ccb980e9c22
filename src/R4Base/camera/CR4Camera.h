#pragma once
// The engine camera: a transform whose position is the eye and whose scale vector is the up vector,
// plus a look-at point. Tick turns them into view and projection matrices and frustum planes; Apply
// hands those to the device, copies the record into CurrentCameraData and sets the device fog from the
// far plane.
//
// Record (after the transform record): look-at point (12 bytes), the camera record (364), fog flag
// (int32), fog colour (A8R8G8B8).
#include "R4Base/camera/__CameraData.h"
#include "R4Base/transform/CR4Transform.h"

#include <cstdint>

enum : std::uint32_t { OBJ_CAMERA = 0x100 };

class CR4Camera : public CR4Transform {
public:
    CR4Camera();
    ~CR4Camera() override = default;

    void Release() override;
    bool Load(File& file) override;
    void Tick(float frame = FRAME_ADVANCE) override;
    void Apply();

    const __Vector3& EyePos() const { return m_vPos; }
    void SetEyePos(const __Vector3& eye) { m_vPos = eye; }
    const __Vector3& AtPos() const { return m_vAt; }
    void SetAtPos(const __Vector3& at) { m_vAt = at; }
    const __Vector3& UpVector() const { return m_vScale; }
    void SetUpVector(const __Vector3& up) { m_vScale = up; }
    void SetFOV(float radians) { m_Data.fFOV = radians; }
    void SetNear(float distance) { m_Data.fNP = distance; }
    void SetFar(float distance) { m_Data.fFP = distance; }
    void SetFog(bool on, std::uint32_t argb) { m_bFogEnable = on ? 1 : 0; m_FogColor = argb; }
    void SetFogColor(std::uint32_t argb) { m_FogColor = argb; }
    bool FogEnabled() const { return m_bFogEnable != 0; }
    std::uint32_t FogColor() const { return m_FogColor; }
    void SetOrthographic(bool on) { m_bOrtho = on; }
    const __CameraData& Data() const { return m_Data; }

private:
    void SetDefaults();

    __Vector3 m_vAt{0, 0, 0};
    __CameraData m_Data;
    std::int32_t m_bFogEnable = 1;
    std::uint32_t m_FogColor = 0xFFFFFFFFu;
    std::int32_t m_iReserved = 0;
    bool m_bOrtho = false;
};
