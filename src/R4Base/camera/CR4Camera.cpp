/*
 * Turns the camera's position, target and lens settings into view and projection matrices and six
 * frustum planes, then hands them to the render device. Tick does the calculation into m_Data, and
 * Apply publishes that result, so Tick has to run first for a change to show. Apply also sets up
 * fog that scales with the far plane.
 */
#include "R4Base/camera/CR4Camera.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/File.h"
#include "R4Base/math/R4Math.h"
#include "platform/device/RenderDevice.h"

#include <cmath>
#include <cstring>

using namespace wf::gfx;

CR4Camera::CR4Camera()
{
    m_dwType |= OBJ_CAMERA;
    SetDefaults();
    // SetDefaults leaves the fog switch alone because its two callers differ: a new camera has fog
    // on, a released one has it off.
    m_bFogEnable = 1;
}

void CR4Camera::SetDefaults()
{
    m_vPos = {15, 5, -15};
    m_vAt = {0, 0, 0};
    // m_vScale serves as the up vector here; Tick copies it into vUp.
    m_vScale = {0, 1, 0};
    m_Data = __CameraData::Default();
    m_Data.vEye = m_vPos;
    m_Data.vAt = m_vAt;
    m_Data.vUp = m_vScale;
    m_Data.fFOV = 0.9599311f;
    m_Data.fNP = 0.7f;
    m_Data.fFP = 512.0f;
    m_FogColor = 0xFFFFFFFFu;
    m_iReserved = 0;
    m_bOrtho = false;
}

void CR4Camera::Release()
{
    CR4Transform::Release();
    SetDefaults();
    m_bFogEnable = 0;
}

bool CR4Camera::Load(File& file)
{
    CR4Transform::Load(file);
    file.Read(&m_vAt, sizeof m_vAt);
    // The whole struct is read as raw bytes, so its layout is part of the file format. Tick later
    // overwrites the eye, target, up vector, matrices and planes in it. The projection mode is not
    // read here.
    file.Read(&m_Data, sizeof m_Data);
    file.Read(&m_bFogEnable, sizeof m_bFogEnable);
    file.Read(&m_FogColor, sizeof m_FogColor);
    return true;
}

void CR4Camera::Tick(float frame)
{
    // Runs first so that the copies below pick up any change it makes to the position or the up
    // vector.
    CR4Transform::Tick(frame);
    m_Data.vEye = m_vPos;
    m_Data.vAt = m_vAt;
    m_Data.vUp = m_vScale;
    MatrixLookAt(&m_Data.mtxView, &m_Data.vEye, &m_Data.vAt, &m_Data.vUp);
    MatrixInverse(&m_Data.mtxView, &m_Data.mtxViewInverse);

    // Without a device the viewport already in m_Data stays in use.
    if (EngineDevice) {
        const Viewport& vp = EngineDevice->GetViewport();
        m_Data.vp = {vp.x, vp.y, vp.width, vp.height, vp.minZ, vp.maxZ};
    }
    m_Data.fAspect = m_Data.vp.Height ? static_cast<float>(m_Data.vp.Width) / static_cast<float>(m_Data.vp.Height) : 0.0f;

    if (!m_bOrtho) {
        MatrixPerspectiveFov(&m_Data.mtxProjection, m_Data.fFOV, m_Data.fAspect, m_Data.fNP, m_Data.fFP);
    } else {
        const __Vector3 d = m_Data.vAt - m_Data.vEye;
        // The orthographic view is half as wide as the distance from eye to target. At a distance
        // of 100, w is 50, an aspect of 1.25 gives h = 40, and a near plane of 0.7 becomes 0.7 *
        // 1.05 = 0.735.
        const float w = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) * 0.5f;
        const float h = w / m_Data.fAspect;
        const float n = m_Data.fNP * (1.0f + w / 1000.0f);
        std::memset(&m_Data.mtxProjection, 0, sizeof m_Data.mtxProjection);
        m_Data.mtxProjection.m[0][0] = 2.0f / w;
        m_Data.mtxProjection.m[1][1] = 2.0f / h;
        m_Data.mtxProjection.m[2][2] = 1.0f / (m_Data.fFP - n);
        // Together with m[2][2] this maps depth n to 0 and the far plane to 1.
        m_Data.mtxProjection.m[3][2] = n / (n - m_Data.fFP);
        m_Data.mtxProjection.m[3][3] = 1.0f;
    }

    __Matrix44 vp;
    // The product goes into the middle argument.
    MatrixMultiply(&m_Data.mtxView, &vp, &m_Data.mtxProjection);
    auto column = [&vp](int j) { return __CameraPlane{vp.m[0][j], vp.m[1][j], vp.m[2][j], vp.m[3][j]}; };
    const __CameraPlane c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    auto add = [](const __CameraPlane& a, const __CameraPlane& b, float sign) {
        return __CameraPlane{a.a + sign * b.a, a.b + sign * b.b, a.c + sign * b.c, a.d + sign * b.d};
    };
    // Each plane is a clip-space limit written as a sum or difference of columns. The first is w -
    // x, which is not negative while x <= w, so points inside give values of 0 or more. The order
    // is x <= w, x >= -w, y >= -w, y <= w, z <= w, z >= -w.
    const __CameraPlane planes[6] = {add(c3, c0, -1), add(c3, c0, 1), add(c3, c1, 1),
                                     add(c3, c1, -1), add(c3, c2, -1), add(c3, c2, 1)};
    for (int i = 0; i < 6; ++i) {
        __CameraPlane p = planes[i];
        // Dividing all four terms by the normal's length makes the plane equation yield true
        // distances. A zero normal is stored unscaled.
        const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (len > 0.0f) {
            p.a /= len;
            p.b /= len;
            p.c /= len;
            p.d /= len;
        }
        m_Data.fFrustum[i] = p;
    }
}

void CR4Camera::Apply()
{
    // Done before the device check, so the current camera is updated even when there is no device.
    CurrentCameraData = m_Data;
    RenderDevice* dev = EngineDevice;
    if (!dev)
        return;
    Matrix4 m;
    std::memcpy(&m, &m_Data.mtxView, sizeof m);
    dev->SetTransform(TransformType::View, m);
    std::memcpy(&m, &m_Data.mtxProjection, sizeof m);
    dev->SetTransform(TransformType::Projection, m);
    dev->SetRenderState(RenderState::FogEnable, m_bFogEnable ? 1 : 0);
    dev->SetRenderState(RenderState::FogColor, m_FogColor);
    dev->SetRenderState(RenderState::FogVertexMode, Fog::Exp2);
    dev->SetRenderState(RenderState::FogTableMode, Fog::Exp2);
    dev->SetRenderState(RenderState::RangeFogEnable, 1);
    dev->SetRenderStateF(RenderState::FogStart, 0.75f * m_Data.fFP);
    dev->SetRenderStateF(RenderState::FogEnd, m_Data.fFP);
    // A far plane of 512 gives a density of 1 / 189.44, about 0.0053. Exp2 fog is shaped by this
    // value, while start and end belong to linear fog.
    dev->SetRenderStateF(RenderState::FogDensity, 1.0f / (0.37f * m_Data.fFP));
}
