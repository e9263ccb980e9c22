/*
 * Animates and draws quads that face the camera. Load or Duplicate sets the quad count and sizes
 * and builds the vertex array; Tick then works out the frame, colour, position and four corners,
 * and Render turns those corners toward the camera, writes them into the vertices and draws them.
 * Render needs an owner bundle, whose position, direction and scale place the quads. All quads of
 * one part share the same four corners.
 */
#include "R4Base/fx/CR4FXPartBillBoard.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/fx/FXMath.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/texture/CR4Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kClass = "CR4FXPartBillBoard";
// The corners run top left, top right, bottom right, bottom left, so that four in a row form a
// fan. kUV must keep the same order.
constexpr __Vector3 kUnit[4] = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

template <typename T>
T Read(File& file)
{
    return fxio::Read<T>(file, kClass);
}
} // namespace
using fxio::Write;

CR4FXPartBillBoard::CR4FXPartBillBoard()
{
    SetKind(FX_PART_TYPE_BILLBOARD, DataVersion);
    BuildVertices();
}

void CR4FXPartBillBoard::BuildVertices()
{
    m_Vertices.assign(static_cast<std::size_t>(std::max(m_iNum, 0)) * 4, __VertexXyzColorT1{});
    for (int k = 0; k < 4; ++k)
        m_vUnit[k] = kUnit[k];
    // Two quads make 8 vertices, and vertex 5 takes corner 5 % 4 = 1. Texture coordinates are set
    // only here; Render rewrites just position and colour.
    for (std::size_t i = 0; i < m_Vertices.size(); ++i)
        m_Vertices[i] = {kUnit[i % 4], m_dwCurColor, kUV[i % 4][0], kUV[i % 4][1]};
}

bool CR4FXPartBillBoard::Load(File& file)
{
    if (!CR4FXPartBase::Load(file))
        return false;
    const auto quads = Read<std::int32_t>(file);
    if (quads > MaxQuads)
        loadcheck::Refuse(file, kClass, fmt::format("quad count {} too large", quads));
    m_iNum = std::max(quads, 0);
    m_Size.size[0] = Read<float>(file);
    m_Size.size[1] = Read<float>(file);
    m_bTexLoop = Read<std::uint8_t>(file) != 0;
    m_fCameraDist = Read<float>(file);
    // Later versions append fields, so the tests must stay in rising order. A field the file's
    // version lacks keeps the value it had.
    if (m_iVersion >= 3)
        m_bRotateOnlyY = Read<std::uint8_t>(file) != 0;
    if (m_iVersion >= 4) {
        m_Size.speed[0] = Read<float>(file);
        m_Size.speed[1] = Read<float>(file);
        m_Size.accel[0] = Read<float>(file);
        m_Size.accel[1] = Read<float>(file);
    }
    if (m_iVersion >= 5)
        m_mtxRot = Read<__Matrix44>(file);
    if (m_iVersion >= 6)
        m_bySpare[0] = Read<std::uint8_t>(file);
    if (m_iVersion >= 7)
        m_bySpare[1] = Read<std::uint8_t>(file);
    if (m_iVersion >= 8)
        fxio::Skip(file, 13, kClass);
    if (m_iVersion >= 9)
        fxio::Skip(file, 12, kClass);
    BuildVertices();
    Init();
    return true;
}

bool CR4FXPartBillBoard::Save(File& file)
{
    // Set before the base writes it into the header, because Load uses that byte to decide which
    // of the fields below to expect.
    m_iVersion = DataVersion;
    CR4FXPartBase::Save(file);
    Write(file, m_iNum);
    Write(file, m_Size.size[0]);
    Write(file, m_Size.size[1]);
    Write(file, static_cast<std::uint8_t>(m_bTexLoop ? 1 : 0));
    Write(file, m_fCameraDist);
    Write(file, static_cast<std::uint8_t>(m_bRotateOnlyY ? 1 : 0));
    Write(file, m_Size.speed[0]);
    Write(file, m_Size.speed[1]);
    Write(file, m_Size.accel[0]);
    Write(file, m_Size.accel[1]);
    Write(file, m_mtxRot);
    file.Write(m_bySpare, sizeof m_bySpare);
    // Stands for the 13 and 12 bytes that Load skips from versions 8 and 9 on.
    fxio::WriteZeros(file, 13 + 12);
    return true;
}

bool CR4FXPartBillBoard::IsFinished() const { return FadeOutOver(); }

void CR4FXPartBillBoard::Init()
{
    CR4FXPartBase::Init();
    m_iTexIdx = 0;
    m_Size.Reset();
    m_dwCurColor = 0xFFFFFFFF;
}

void CR4FXPartBillBoard::Duplicate(const CR4FXPartBillBoard& source)
{
    CR4FXPartBase::Duplicate(source);
    m_iNum = source.m_iNum;
    m_Size = source.m_Size;
    m_bTexLoop = source.m_bTexLoop;
    m_fCameraDist = source.m_fCameraDist;
    m_bRotateOnlyY = source.m_bRotateOnlyY;
    m_mtxRot = source.m_mtxRot;
    BuildVertices();
    Init();
}

bool CR4FXPartBillBoard::Tick()
{
    if (!CR4FXPartBase::Tick())
        return false;
    const float dt = FrameTime;
    m_iTexIdx = AnimationFrame(m_bTexLoop);
    m_dwCurColor = FadeColour();
    // Velocity moves first and the position uses the new value: from rest, with acceleration 10
    // and a step of 0.1, velocity becomes 1 and the position moves 0.1 in the same tick.
    m_vCurrVelocity += m_vAcceleration * dt;
    m_vCurrPos += m_vCurrVelocity * dt;
    m_Size.Step(dt, false);
    // The corners lie half a size from the centre: a size of 4 by 2 gives x of -2 and 2, y of 1
    // and -1.
    const float w = m_Size.curSize[0] / 2.0f, h = m_Size.curSize[1] / 2.0f;
    const __Vector3 corners[4] = {{-w, h, 0}, {w, h, 0}, {w, -h, 0}, {-w, -h, 0}};
    for (int k = 0; k < 4; ++k)
        m_vUnit[k] = Vec3TransformCoord(corners[k], m_mtxRot);
    return true;
}

__Vector3 CR4FXPartBillBoard::GetBundleOffset(const __Vector3& local) const
{
    if (!m_pRefBundle)
        return local;
    // Offsets are written with +z as the effect's forward axis, which is turned onto the bundle's
    // direction. An offset is a direction and length, so only the rotation may apply.
    return Vec3TransformNormal(local, fxmath::TurnOnto({0, 0, 1}, m_pRefBundle->Direction()));
}

void CR4FXPartBillBoard::Render()
{
    // An animation without loop ends up here after its last frame: the part goes on ticking but
    // draws nothing. A texture count of 0 ends here too.
    if (m_iTexIdx >= m_iNumTex || !m_pRefBundle || m_Vertices.empty())
        return;
    const CR4FXBundle& bundle = *m_pRefBundle;
    const float spin = m_fCurrLife * m_vRotVelocity.x;
    const __Vector3 p0 = GetBundleOffset(m_vCurrPos) + bundle.Position();
    const __Vector3 eye = CurrentCameraData.vEye, at = CurrentCameraData.vAt;
    const float near = CurrentCameraData.fNP;
    const float d = (eye - p0).Length();

    __Vector3 p = p0;
    const __Vector3 nearPoint = eye + (at - eye) * (near + 0.1f);
    // The quad is moved toward the eye by the camera distance: at 10 units away with a distance of
    // 3 it is drawn 7 units away. When that would reach or pass the eye, it goes just beyond the
    // near plane instead. Turning only about y keeps the original height in both cases.
    if (d <= m_fCameraDist) {
        p = m_bRotateOnlyY ? __Vector3{nearPoint.x, p0.y, nearPoint.z} : nearPoint;
    } else if (d > 0.0f) {
        const __Vector3 pulled = p0 + (eye - p0) / d * m_fCameraDist;
        p = m_bRotateOnlyY ? __Vector3{pulled.x, p0.y, pulled.z} : pulled;
    }

    const bool scaled = bundle.ScaleToTarget();
    const float s = bundle.Scale();
    const float cs = std::cos(spin), sn = std::sin(spin);
    __Vector3 spun[4];
    for (int k = 0; k < 4; ++k) {
        const __Vector3 c = scaled ? __Vector3{s * m_vUnit[k].x, s * m_vUnit[k].y, 0} : m_vUnit[k];
        // Spins the corner within the quad's own plane, before the quad is turned to the camera; a
        // quarter turn takes (1, 0) to (0, 1).
        spun[k] = {c.x * cs - c.y * sn, c.x * sn + c.y * cs, c.z};
    }

    __Vector3 positions[4];
    if (!m_bRotateOnlyY) {
        // The inverse view matrix only turns the corner here, and the position is added
        // afterwards, so the camera's own position does not enter twice.
        for (int k = 0; k < 4; ++k)
            positions[k] = Vec3TransformNormal(spun[k], CurrentCameraData.mtxViewInverse) + p;
    } else {
        const float dx = eye.x - p0.x, dz = eye.z - p0.z;
        // Yaw 0 faces an eye on the -z side. An eye offset of dx 1, dz -1 gives -pi/4, which turns
        // the quad's -z side toward it. A dz of 0 is handled apart and gives a quarter turn either
        // way.
        const float yaw = dz == 0.0f ? (dx >= 0.0f ? -R4_PI / 2.0f : R4_PI / 2.0f) : -std::atan2(dx, -dz);
        const float cy = std::cos(yaw), sy = std::sin(yaw);
        for (int k = 0; k < 4; ++k) {
            const __Vector3& c = spun[k];
            positions[k] = __Vector3{c.x * cy + c.z * sy, c.y, -c.x * sy + c.z * cy} + p;
        }
    }
    for (std::size_t i = 0; i < m_Vertices.size(); ++i) {
        m_Vertices[i].v = positions[i % 4];
        m_Vertices[i].color = m_dwCurColor;
    }

    if (m_bOnGround) {
        const float ground = GetGroundHeight(p.x, p.z);
        if (m_bRotateOnlyY) {
            for (std::size_t q = 0; q + 3 < m_Vertices.size(); q += 4) {
                __VertexXyzColorT1* v = &m_Vertices[q];
                // The top corners must be set before the bottom ones are overwritten, as they need
                // the old height difference: with a top at 6, a bottom at 4 and ground 0.01, they
                // become 2.01 and 0.01.
                v[0].v.y = v[0].v.y - v[3].v.y + ground;
                v[1].v.y = v[1].v.y - v[2].v.y + ground;
                v[2].v.y = v[3].v.y = ground;
            }
        } else {
            const float lift = ground - p0.y + (scaled ? spun[0].y : m_vUnit[0].y);
            // One lift for all vertices keeps the quad's tilt toward the camera.
            for (__VertexXyzColorT1& v : m_Vertices)
                v.v.y += lift;
        }
    }

    const CR4Texture* texture = m_iTexIdx >= 0 ? Texture(m_iTexIdx) : nullptr;
    if (!texture || !texture->Texture())
        return;
    // Without alpha blending the order of drawing does not matter for blending, so the quads skip
    // the queue.
    if (!m_bAlpha) {
        DrawFansDirect(texture->Texture(), m_Vertices.data(), m_iNum, 4);
        return;
    }
    // The sort key is the eye's distance from the plane of the first quad, which stands for all
    // since they share corners. The normal needs length 1, or the key would grow with the quad's
    // area.
    const __Vector3 &q0 = m_Vertices[0].v, &q1 = m_Vertices[1].v, &q3 = m_Vertices[3].v;
    __Vector3 normal = (q1 - q0).Cross(q3 - q0);
    Vec3Normalize(&normal);
    QueueAlpha(normal.Dot(eye - q0), texture->Texture(), static_cast<int>(wf::gfx::PrimitiveType::TriangleFan),
               2 * m_iNum, m_Vertices.data(), 4 * m_iNum);
}
