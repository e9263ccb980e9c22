#pragma once
// The game's engine object: the engine plus the game camera, placed every frame around the own character
// in one of four view modes (0 behind, 1 first person, 2 in front facing it, 3 free orbit), with the
// player's pitch, yaw and zoom per mode kept within limits, an eased far plane and the three scene lights
// coloured and aimed.
#include "R4Base/eng/CR4Eng.h"
#include "R4Base/math/__Quaternion.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>
#include <functional>
#include <vector>

class CR4Camera;
class CR4Light;
class CR4WorldBase;

class CGameEng : public CR4Eng {
public:
    CGameEng();
    ~CGameEng() override;

    // Once per frame, before the current camera is applied. Colours are A8R8G8B8.
    void UpdateCamera(const std::uint32_t diffuse[3], const std::uint32_t ambient[3], std::uint32_t fogColour,
                      const __Vector3& target, const __Quaternion& targetRotation, float height, float sunAngle);
    void CameraPitchAdd(float delta);
    void CameraYawAdd(float delta);
    void CameraZoom(float delta);

    // The world whose ground and shapes correct the eye (the world manager's current world).
    void SetWorldProvider(std::function<CR4WorldBase*()> provider) { m_WorldProvider = std::move(provider); }
    // The "Distance" setting of the view port section, 256 to 512.
    void SetViewDistance(int distance) { m_iViewDistance = distance; }
    void SetLights(CR4Light* sun, CR4Light* second, CR4Light* point)
    {
        m_pLights[0] = sun;
        m_pLights[1] = second;
        m_pLights[2] = point;
    }

    CR4Camera* CurrentCamera() const { return m_pActiveCam; }
    void SetCurrentCamera(CR4Camera* camera) { m_pActiveCam = camera; }
    std::uint8_t ViewMode() const { return m_eViewPoint; }
    // A mode out of 0..3 counts as the nearest end: below 0 as a signed byte (128..255) as 0, above 3 as 3.
    void SetViewMode(std::uint8_t mode) { m_eViewPoint = mode >= 128 ? 0 : mode > 3 ? 3 : mode; }
    float Pitch(int mode) const { return m_fRotPitch[mode & 3]; }
    float Yaw3() const { return m_fRotYaw3; }
    float Distance3() const { return m_fDistance3; }
    float Zoom() const { return m_fZoom; }
    void SetFarTarget(float factor) { m_fFarFactorTarget = factor; }
    float FarTarget() const { return m_fFarFactorTarget; }
    float FarFactor() const { return m_fFarFactor; }
    const __Vector3& EyeComputed() const { return m_vEye; }
    const __Vector3& AtComputed() const { return m_vAt; }

private:
    CR4Light* m_pLights[3] = {nullptr, nullptr, nullptr};
    std::vector<CR4Camera*> m_Cameras;
    CR4Camera* m_pActiveCam = nullptr;
    __Vector3 m_vEye{0, 0, 0};
    __Vector3 m_vAt{0, 0, 0};
    float m_fFarFactor = 1.0f;
    float m_fFarFactorTarget = 1.0f;
    float m_fRotPitch[4] = {0, 0, 0, 0.4363323f};
    float m_fDistance3 = 7.0f;
    float m_fRotYaw3 = 0.0f;
    float m_fZoom = 1.0f;
    std::uint8_t m_eViewPoint = 3;
    int m_iViewDistance = 512;
    std::function<CR4WorldBase*()> m_WorldProvider;
};

extern CGameEng* GameEngine;
