/*
 * Turns pitch, yaw and zoom input into a camera position each frame, and sets fog, far distance
 * and up to three lights with it. The input methods change stored, clamped values, and
 * UpdateCamera later combines them with the target's position and rotation. View points 0 to 3
 * keep separate pitches; 0 and 2 share one zoom factor, while 3 has its own yaw and distance.
 */
#include "R4Base/eng/CGameEng.h"

#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/CR4Light.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/primitive/__ColorValue.h"
#include "R4Base/world/CR4WorldBase.h"

#include <algorithm>
#include <cmath>

CGameEng* GameEngine = nullptr;

namespace {

constexpr float kPitchMin = -0.8726646f;  // -50 degrees
constexpr float kPitchMin3 = 0.1745329f;  // 10 degrees in the orbit mode
constexpr float kPitchMax = 1.2217305f;   // 70 degrees

// The third matrix row is the rotated z axis; zero yaw and pitch give (0, 0, 1).
__Vector3 Forward(float yaw, float pitch)
{
    __Quaternion q;
    QuaternionRotationYawPitchRoll(&q, yaw, pitch, 0.0f);
    __Matrix44 r;
    QuaternionToMatrix(&r, &q);
    return {r.m[2][0], r.m[2][1], r.m[2][2]};
}

wf::gfx::ColorF ToLightColour(std::uint32_t argb)
{
    const __ColorValue c = ColorValueFromD3DCOLOR(argb);
    return {c.r, c.g, c.b, c.a};
}

// The vector must not be zero, since its length is the divisor.
wf::gfx::Vec3F Normalised(float x, float y, float z)
{
    const float len = std::sqrt(x * x + y * y + z * z);
    return {x / len, y / len, z / len};
}

} // namespace

CGameEng::CGameEng()
{
    auto* camera = new CR4Camera();
    camera->SetFOV(1.2217305f);
    camera->SetNear(0.7f);
    camera->SetFar(512.0f);
    camera->SetFog(true, camera->FogColor());
    m_Cameras.push_back(camera);
    m_pActiveCam = camera;
    m_vEye = camera->EyePos();
    m_vAt = camera->AtPos();
}

CGameEng::~CGameEng()
{
    for (CR4Camera* c : m_Cameras)
        delete c;
    m_Cameras.clear();
    m_pActiveCam = nullptr;
    // The global is cleared only if it still names this engine, so another one stored there
    // survives.
    if (GameEngine == this)
        GameEngine = nullptr;
}

void CGameEng::CameraPitchAdd(float delta)
{
    if (!m_pActiveCam)
        return;
    // The mask keeps the index within the four stored pitches.
    float& pitch = m_fRotPitch[m_eViewPoint & 3];
    pitch += delta * FrameTime;
    const float lower = m_eViewPoint == 3 ? kPitchMin3 : kPitchMin;
    pitch = std::clamp(pitch, lower, kPitchMax);
}

// Other view points take their yaw from the target's rotation, so they ignore this.
void CGameEng::CameraYawAdd(float delta)
{
    if (m_eViewPoint == 3)
        m_fRotYaw3 += delta * FrameTime;
}

// A positive delta moves closer. With delta 1 and FrameTime 0.1, the factor goes from 1.0 to 0.9,
// or the orbit distance from 5 to 4.6. View point 1 has no zoom.
void CGameEng::CameraZoom(float delta)
{
    if (!m_pActiveCam)
        return;
    if (m_eViewPoint == 0 || m_eViewPoint == 2)
        m_fZoom = std::clamp(m_fZoom - delta * FrameTime, 0.4f, 1.6f);
    else if (m_eViewPoint == 3)
        m_fDistance3 = std::clamp(m_fDistance3 - 4.0f * delta * FrameTime, 2.0f, 10.0f);
}

void CGameEng::UpdateCamera(const std::uint32_t diffuse[3], const std::uint32_t ambient[3], std::uint32_t fogColour,
                            const __Vector3& target, const __Quaternion& rot, float height, float sunAngle)
{
    CR4Camera* cam = m_pActiveCam;
    if (!cam)
        return;
    // Holds for a rotation about the y axis: w 0.7071 with y -0.7071 gives 90 degrees, then -90.
    // The clamp matters because acos of a w rounded just above 1 is not a number.
    float yaw = 2.0f * std::acos(std::clamp(rot.w, -1.0f, 1.0f));
    if (rot.y < 0)
        yaw = -yaw;

    __Vector3 eye, at;
    const __Vector3 lifted = target + __Vector3{0, 0.8f * height, 0};
    switch (m_eViewPoint) {
    case 0: {
        const __Vector3 f = Forward(yaw, m_fRotPitch[0]);
        at = lifted;
        // Negative, so the eye sits behind the target. A wider field of view brings it closer.
        const float d = -(2.0f * height / CurrentCameraData.fFOV) * m_fZoom;
        eye = at + f * d;
        break;
    }
    case 1: {
        const __Vector3 f = Forward(yaw, m_fRotPitch[1]);
        eye = target + __Vector3{0, height - 0.1f, 0};
        at = eye + f;
        break;
    }
    case 2: {
        // The eye is in front here, so the pitch is negated to make a given pitch raise or lower
        // it as in view point 0.
        const __Vector3 f = Forward(yaw, -m_fRotPitch[2]);
        at = lifted;
        eye = at + f * (2.0f * height * m_fZoom);
        break;
    }
    default: {
        const __Vector3 f = Forward(m_fRotYaw3, m_fRotPitch[3]);
        at = lifted;
        eye = at - f * m_fDistance3;
        break;
    }
    }
    // These keep the eye from before the world's corrections; the camera receives the corrected
    // one in placed.
    m_vEye = eye;
    m_vAt = at;

    __Vector3 placed = eye;
    if (m_eViewPoint != 1) {
        if (CR4WorldBase* world = m_WorldProvider ? m_WorldProvider() : nullptr) {
            // Both calls get placed in turn, ground first, so the shape check works on what the
            // ground push left.
            const float nearDistance = cam->Data().fNP;
            world->PushAboveGround(placed, at, nearDistance);
            world->CheckShapeCollision(placed, at, nearDistance);
        }
    }
    cam->SetEyePos(placed);
    cam->SetAtPos(at);
    cam->SetUpVector({0, 1, 0});

    if (m_fFarFactor != m_fFarFactorTarget) {
        // Covers a fifth of the remaining gap per unit of FrameTime. From 1.0 towards 0.5,
        // FrameTime 0.1 gives 0.99; FrameTime 6 would give 0.4, past the target, so it stops at
        // 0.5.
        const float step = (m_fFarFactorTarget - m_fFarFactor) * FrameTime / 5.0f;
        const float next = m_fFarFactor + step;
        const bool passed = (step > 0 && next > m_fFarFactorTarget) || (step < 0 && next < m_fFarFactorTarget);
        m_fFarFactor = passed ? m_fFarFactorTarget : next;
    }
    cam->SetFar(static_cast<float>(m_iViewDistance) * m_fFarFactor);
    cam->SetFogColor(fogColour);
    cam->Tick(FRAME_ADVANCE);

    if (CR4Light* l = m_pLights[0]) {
        // The fixed z of 1 keeps the length above zero at any angle.
        l->Record().Light.direction = Normalised(-std::cos(sunAngle), -std::sin(sunAngle), 1.0f);
        l->Record().Light.diffuse = ToLightColour(diffuse[0]);
        l->Record().Light.ambient = ToLightColour(ambient[0]);
    }
    if (CR4Light* l = m_pLights[1]) {
        l->Record().Light.direction = Normalised(2.0f, -3.0f, 2.0f);
        l->Record().Light.diffuse = ToLightColour(diffuse[1]);
        l->Record().Light.ambient = ToLightColour(ambient[1]);
    }
    if (CR4Light* l = m_pLights[2]) {
        // Follows the eye in CurrentCameraData, 16 units up, rather than m_vEye.
        l->SetPosition(CurrentCameraData.vEye + __Vector3{0, 16, 0});
        l->Record().Light.diffuse = ToLightColour(diffuse[2]);
        l->Record().Light.ambient = ToLightColour(ambient[2]);
    }
}
