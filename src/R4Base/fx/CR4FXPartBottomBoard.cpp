/*
 * Drapes a ten-point triangle fan over the ground. BuildVertices lays out the unit square, and
 * Tick scales, spins and places it, writing world positions into m_Vertices, which Render then
 * draws directly or hands to the alpha queue. Load and Duplicate both rebuild the vertices and
 * then call Init, which resets the running values. Heights come from GetGroundHeight, which a
 * derived class can replace.
 */
#include "R4Base/fx/CR4FXPartBottomBoard.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/texture/CR4Texture.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kClass = "CR4FXPartBottomBoard";
// The centre, then the rim from (-0.5, -0.5) round to where it started, so one fan closes the square.
constexpr float kUnitXZ[CR4FXPartBottomBoard::NumPoints][2] = {
    {0, 0}, {-0.5f, -0.5f}, {-0.5f, 0}, {-0.5f, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0.5f, -0.5f}, {0, -0.5f}, {-0.5f, -0.5f},
};

template <typename T>
T Read(File& file)
{
    return fxio::Read<T>(file, kClass);
}
} // namespace
using fxio::Write;

CR4FXPartBottomBoard::CR4FXPartBottomBoard()
{
    SetKind(FX_PART_TYPE_BOTTOMBOARD, DataVersion);
    // During construction the call to GetGroundHeight inside does not reach a derived class's
    // override. Load and Duplicate build the vertices again once the whole object exists.
    BuildVertices();
}

void CR4FXPartBottomBoard::BuildVertices()
{
    for (int i = 0; i < NumPoints; ++i) {
        const float x = kUnitXZ[i][0], z = kUnitXZ[i][1];
        const float y = GetGroundHeight(x, z);
        m_vUnit[i] = {x, y, z};
        // The v coordinate runs against z: the corner (-0.5, -0.5) gets texture coordinates (0, 1)
        // and (0.5, 0.5) gets (1, 0).
        m_Vertices[i] = {{x, y, z}, m_dwCurColor, x + 0.5f, 0.5f - z};
    }
}

bool CR4FXPartBottomBoard::Load(File& file)
{
    if (!CR4FXPartBase::Load(file))
        return false;
    m_Size.size[0] = Read<float>(file);
    m_Size.size[1] = Read<float>(file);
    m_Size.speed[0] = Read<float>(file);
    m_Size.speed[1] = Read<float>(file);
    m_bTexLoop = Read<std::uint8_t>(file) != 0;
    if (m_iVersion >= 1)
        m_fGroundOffset = Read<float>(file);
    if (m_iVersion >= 2)
        m_bySpare[0] = Read<std::uint8_t>(file);
    if (m_iVersion >= 3)
        m_bySpare[1] = Read<std::uint8_t>(file);
    BuildVertices();
    Init();
    return true;
}

bool CR4FXPartBottomBoard::Save(File& file)
{
    m_iVersion = DataVersion;
    CR4FXPartBase::Save(file);
    Write(file, m_Size.size[0]);
    Write(file, m_Size.size[1]);
    Write(file, m_Size.speed[0]);
    Write(file, m_Size.speed[1]);
    Write(file, static_cast<std::uint8_t>(m_bTexLoop ? 1 : 0));
    Write(file, m_fGroundOffset);
    file.Write(m_bySpare, sizeof m_bySpare);
    return true;
}

bool CR4FXPartBottomBoard::IsFinished() const { return FadeOutOver(); }

void CR4FXPartBottomBoard::Init()
{
    CR4FXPartBase::Init();
    m_iTexIdx = 0;
    m_Size.Reset();
    m_dwCurColor = 0xFFFFFFFF;
}

void CR4FXPartBottomBoard::Duplicate(const CR4FXPartBottomBoard& source)
{
    CR4FXPartBase::Duplicate(source);
    m_Size = source.m_Size;
    m_bTexLoop = source.m_bTexLoop;
    m_fGroundOffset = source.m_fGroundOffset;
    BuildVertices();
    Init();
}

bool CR4FXPartBottomBoard::Tick()
{
    if (!CR4FXPartBase::Tick())
        return false;
    const float dt = FrameTime;
    m_iTexIdx = AnimationFrame(m_bTexLoop);
    m_dwCurColor = FadeColour();
    // Velocity is advanced before position, so this step's acceleration already counts in this
    // step's move.
    m_vCurrVelocity += m_vAcceleration * dt;
    m_vCurrPos += m_vCurrVelocity * dt;
    const float spin = m_fCurrLife * m_vRotVelocity.y;
    m_Size.Step(dt, true);

    const float scale = m_pRefBundle && m_pRefBundle->ScaleToTarget() ? m_pRefBundle->Scale() : 1.0f;
    const __Vector3 origin = (m_pRefBundle ? m_pRefBundle->Position() : __Vector3{0, 0, 0}) + m_vCurrPos;
    const float c = std::cos(spin), s = std::sin(spin);
    for (int i = 0; i < NumPoints; ++i) {
        const float x0 = m_vUnit[i].x * m_Size.curSize[0] * scale, z0 = m_vUnit[i].z * m_Size.curSize[1] * scale;
        // Turns about the vertical axis: at a spin of 90 degrees the offset (1, 0) in x and z
        // becomes (0, -1).
        const float x = origin.x + x0 * c + z0 * s;
        const float z = origin.z - x0 * s + z0 * c;
        __VertexXyzColorT1& v = m_Vertices[i];
        // v.v still holds the last position here, so the comparison must come before x and z are
        // overwritten. A point that stays put keeps its old height.
        if (x != v.v.x || z != v.v.z)
            v.v.y = GetGroundHeight(x, z) + m_fGroundOffset;
        v.v.x = x;
        v.v.z = z;
        v.color = m_dwCurColor;
    }
    return true;
}

void CR4FXPartBottomBoard::Render()
{
    if (m_iTexIdx >= m_iNumTex || m_iTexIdx < 0)
        return;
    const CR4Texture* texture = Texture(m_iTexIdx);
    if (!texture || !texture->Texture())
        return;
    if (!m_bAlpha) {
        DrawFansDirect(texture->Texture(), m_Vertices, 1, NumPoints);
        return;
    }
    // A fan of 10 points makes 10 - 2 = 8 triangles. Vertex 0 is the centre, so the sort key is
    // the distance from the eye to the middle of the square.
    QueueAlpha((CurrentCameraData.vEye - m_Vertices[0].v).Length(), texture->Texture(),
               static_cast<int>(wf::gfx::PrimitiveType::TriangleFan), NumPoints - 2, m_Vertices, NumPoints);
}
