/*
 * Runs a particle emitter over a fixed pool. CreateParticles allocates the particles and four
 * vertices for each, and the particles then move by pointer between m_Free and m_Active. Each Tick
 * moves the emitter, starts a burst when the timer allows, and has UpdateParticle write the
 * camera-facing corners that Render draws; expired particles go back to m_Free. An optional mesh
 * drives the emitter position from its bounding box. Load and Duplicate create the pool before
 * Init, because Init hands out vertex slots and draws the random life and size.
 */
#include "R4Base/fx/CR4FXPartParticles.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/CR4FXShape.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/fx/FXMath.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kClass = "CR4FXPartParticles";
constexpr __Vector3 kAxisZ{0, 0, 1};

template <typename T>
T Read(File& file)
{
    return fxio::Read<T>(file, kClass);
}

bool IsZero(const __Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// lo + (rand() % 100) × (hi - lo) / 100: a value of the range in hundredths.
float RandomInRange(float lo, float hi) { return lo + static_cast<float>(R4Rand() % 100) * (hi - lo) / 100.0f; }
} // namespace
using fxio::Write;

CR4FXPartParticles::CR4FXPartParticles()
{
    SetKind(FX_PART_TYPE_PARTICLE, DataVersion);
    m_Template[0] = {{-0.5f, 0.5f, 0}, 0xFFFFFFFF, 0, 0};
    m_Template[1] = {{0.5f, 0.5f, 0}, 0xFFFFFFFF, 1, 0};
    m_Template[2] = {{0.5f, -0.5f, 0}, 0xFFFFFFFF, 1, 1};
    m_Template[3] = {{-0.5f, -0.5f, 0}, 0xFFFFFFFF, 0, 1};
    std::fill(std::begin(m_dwColors), std::end(m_dwColors), 0xFFFFFFFFu);
}

CR4FXPartParticles::~CR4FXPartParticles() { CR4Mng<CR4FXShape>::Instance().Delete(&m_pRefShape); }

void CR4FXPartParticles::CreateParticles()
{
    // The lists hold pointers into m_Pool, so they are emptied before it. A count of zero leaves
    // everything empty.
    m_Active.clear();
    m_Free.clear();
    m_Pool.clear();
    m_Vertices.clear();
    if (m_iNumParticles <= 0)
        return;
    const auto n = static_cast<std::size_t>(m_iNumParticles);
    // Sized once before addresses are taken: growing the vector later could leave the pVertices
    // pointers dangling. Particle i owns vertices 4i to 4i + 3, so particle 2 has 8 to 11.
    m_Vertices.resize(4 * n);
    for (std::size_t i = 0; i < n; ++i)
        std::copy(std::begin(m_Template), std::end(m_Template), m_Vertices.begin() + static_cast<std::ptrdiff_t>(4 * i));
    m_Pool.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        CR4FXParticle& p = m_Pool[i];
        p.iFirstVertex = static_cast<std::int32_t>(4 * i);
        p.pVertices = &m_Vertices[4 * i];
        m_Free.push_back(&p);
    }
}

void CR4FXPartParticles::TakeShape(const std::string& fileName)
{
    CR4Mng<CR4FXShape>::Instance().Delete(&m_pRefShape);
    m_pShape = std::make_unique<CR4FXShape>();
    m_pRefShape = CR4Mng<CR4FXShape>::Instance().Get(fileName);
    m_pShape->Duplicate(m_pRefShape);
}

bool CR4FXPartParticles::Load(File& file)
{
    if (!CR4FXPartBase::Load(file))
        return false;
    if (m_iVersion < 3)
        return false;
    const auto count = Read<std::int32_t>(file);
    // Too large a count is refused before the pool is allocated; a negative one becomes 0, which
    // gives an empty pool.
    if (count > MaxParticles)
        loadcheck::Refuse(file, kClass, fmt::format("particle count {} too large", count));
    m_iNumParticles = std::max(count, 0);
    if (m_iVersion < 4) {
        m_fSizeMin = m_fSizeMax = Read<float>(file);
    } else {
        m_fSizeMin = Read<float>(file);
        m_fSizeMax = Read<float>(file);
    }
    m_fLifeMin = Read<float>(file);
    m_fLifeMax = Read<float>(file);
    m_vSpawnMin = Read<__Vector3>(file);
    m_vSpawnMax = Read<__Vector3>(file);
    m_fEmitInterval = Read<float>(file);
    m_iBurst = Read<std::int32_t>(file);
    m_iEmitType = Read<std::int32_t>(file);
    // The emit type decides how many floats follow: one for type 1, the whole array for type 2,
    // none for other values. Save branches the same way, and the two must stay in step.
    if (m_iEmitType == 1) {
        m_fEmitParams[0] = Read<float>(file);
    } else if (m_iEmitType == 2) {
        for (float& v : m_fEmitParams)
            v = Read<float>(file);
    }
    m_vEmitAxis = Read<__Vector3>(file);
    m_fSpeed = Read<float>(file);
    m_fUnused = Read<float>(file);
    m_fOrbitSpeed = Read<float>(file);
    m_fGravity = Read<float>(file);
    m_bColorTable = Read<std::uint8_t>(file) != 0;
    if (m_bColorTable) {
        // The table holds 100 entries: more in the file are skipped, fewer leave the rest white.
        const std::int32_t colors = std::max(Read<std::int32_t>(file), 0);
        const std::int32_t kept = std::min(colors, ColorTableSize);
        loadcheck::ReadArray(file, m_dwColors, kept, kClass);
        if (colors > kept)
            fxio::Skip(file, static_cast<std::int64_t>(colors - kept) * 4, kClass);
    }
    m_bMeshEmitter = Read<std::uint8_t>(file) != 0;
    if (m_bMeshEmitter) {
        m_fShapeFPS = Read<float>(file);
        char name[NameLength];
        fxio::ReadFixedName(file, name, NameLength, kClass);
        TakeShape(name);
    }
    if (m_iVersion >= 5) {
        m_fQuadSpin = Read<float>(file);
        m_fGrowWidth = Read<float>(file);
        m_fGrowHeight = Read<float>(file);
    }
    if (m_iVersion >= 6)
        m_byExtra[0] = Read<std::uint8_t>(file);
    if (m_iVersion >= 7)
        m_byExtra[1] = Read<std::uint8_t>(file);
    if (m_iVersion >= 8) {
        m_byExtra[2] = Read<std::uint8_t>(file);
        m_vExtra = Read<__Vector3>(file);
    }
    if (m_iVersion >= 9) {
        m_fExtra[0] = Read<float>(file);
        m_fExtra[1] = Read<float>(file);
    }
    if (m_iVersion >= 10)
        fxio::Skip(file, 5, kClass);
    if (m_iVersion >= 11)
        fxio::Skip(file, 12, kClass);
    CreateParticles();
    Init();
    return true;
}

bool CR4FXPartParticles::Save(File& file)
{
    m_iVersion = DataVersion;
    CR4FXPartBase::Save(file);
    Write(file, m_iNumParticles);
    Write(file, m_fSizeMin);
    Write(file, m_fSizeMax);
    Write(file, m_fLifeMin);
    Write(file, m_fLifeMax);
    Write(file, m_vSpawnMin);
    Write(file, m_vSpawnMax);
    Write(file, m_fEmitInterval);
    Write(file, m_iBurst);
    Write(file, m_iEmitType);
    if (m_iEmitType == 1)
        Write(file, m_fEmitParams[0]);
    else if (m_iEmitType == 2)
        file.Write(m_fEmitParams, sizeof m_fEmitParams);
    Write(file, m_vEmitAxis);
    Write(file, m_fSpeed);
    Write(file, m_fUnused);
    Write(file, m_fOrbitSpeed);
    Write(file, m_fGravity);
    Write(file, static_cast<std::uint8_t>(m_bColorTable ? 1 : 0));
    if (m_bColorTable) {
        Write(file, std::int32_t{ColorTableSize});
        file.Write(m_dwColors, sizeof m_dwColors);
    }
    Write(file, static_cast<std::uint8_t>(m_bMeshEmitter ? 1 : 0));
    if (m_bMeshEmitter) {
        Write(file, m_fShapeFPS);
        fxio::WriteFixedName(file, m_pRefShape ? m_pRefShape->FileName() : std::string(), NameLength);
    }
    Write(file, m_fQuadSpin);
    Write(file, m_fGrowWidth);
    Write(file, m_fGrowHeight);
    file.Write(m_byExtra, 2);
    Write(file, m_byExtra[2]);
    Write(file, m_vExtra);
    file.Write(m_fExtra, sizeof m_fExtra);
    // Fills the 5 bytes of version 10 and the 12 of version 11 that Load skips.
    fxio::WriteZeros(file, 5 + 12);
    return true;
}

void CR4FXPartParticles::Duplicate(const CR4FXPartParticles& source)
{
    CR4FXPartBase::Duplicate(source);
    m_iNumParticles = source.m_iNumParticles;
    CreateParticles();
    m_fSizeMin = source.m_fSizeMin;
    m_fSizeMax = source.m_fSizeMax;
    m_fLifeMin = source.m_fLifeMin;
    m_fLifeMax = source.m_fLifeMax;
    m_vSpawnMin = source.m_vSpawnMin;
    m_vSpawnMax = source.m_vSpawnMax;
    m_fEmitInterval = source.m_fEmitInterval;
    m_iBurst = source.m_iBurst;
    m_iEmitType = source.m_iEmitType;
    std::copy(std::begin(source.m_fEmitParams), std::end(source.m_fEmitParams), std::begin(m_fEmitParams));
    m_vEmitAxis = source.m_vEmitAxis;
    m_fSpeed = source.m_fSpeed;
    m_fUnused = source.m_fUnused;
    m_fOrbitSpeed = source.m_fOrbitSpeed;
    m_fGravity = source.m_fGravity;
    m_bColorTable = source.m_bColorTable;
    if (m_bColorTable)
        std::copy(std::begin(source.m_dwColors), std::end(source.m_dwColors), std::begin(m_dwColors));
    m_bMeshEmitter = source.m_bMeshEmitter;
    if (m_bMeshEmitter) {
        m_fShapeFPS = source.m_fShapeFPS;
        TakeShape(source.m_pRefShape ? source.m_pRefShape->FileName() : std::string());
    }
    m_fQuadSpin = source.m_fQuadSpin;
    m_fGrowWidth = source.m_fGrowWidth;
    m_fGrowHeight = source.m_fGrowHeight;
    // Comes last because it draws each particle's life and size from the ranges copied above.
    Init();
}

bool CR4FXPartParticles::RotationBetween(const __Vector3& from, const __Vector3& to, __Quaternion& rotation)
{
    __Vector3 f = from, t = to;
    Vec3Normalize(&f);
    Vec3Normalize(&t);
    const __Vector3 axis = f.Cross(t);
    // The angle comes from the dot product of the unit vectors. Parallel and opposite directions
    // give no axis, and false tells the caller to look at the rotation's w instead.
    QuaternionRotationAxis(&rotation, &axis, fxmath::Acos(f.Dot(t)));
    return !IsZero(axis);
}

__Vector3 CR4FXPartParticles::Turn(const __Vector3& v, const __Vector3& from, const __Vector3& to)
{
    __Quaternion q;
    // No axis means the directions agree or oppose. An angle of 0 gives w = cos 0 = 1 and v is
    // returned as it is; a half turn gives w = cos 90 degrees, about 0, and v is negated.
    if (!RotationBetween(from, to, q))
        return q.w == 1.0f ? v : -v;
    __Matrix44 m;
    QuaternionToMatrix(&m, &q);
    return Vec3TransformNormal(v, m);
}

void CR4FXPartParticles::ResetParticle(CR4FXParticle& p) const
{
    p.dwColor = 0xFFFFFFFF;
    p.fAge = 0.0f;
    p.fFallSpeed = 0.0f;
    p.fFallDistance = 0.0f;
    // The draw stops just short of the upper end: a range of 1 to 3 gives at most 1 + 99 × 2 / 100
    // = 2.98.
    p.fLife = RandomInRange(m_fLifeMin, m_fLifeMax);
    p.fSize = RandomInRange(m_fSizeMin, m_fSizeMax);
    p.iNumFrames = m_iNumTex;
    p.iCurrFrame = 0;
}

void CR4FXPartParticles::Init()
{
    CR4FXPartBase::Init();
    if (m_pShape) {
        m_vMeshOffset = m_vPos;
        m_pShape->FindMinMax();
        m_vCurrPos = m_pShape->BoxCentre() + m_vMeshOffset;
        m_vPrevCentre = m_vCurrPos;
    }
    // Live particles return to the free list, whose order then need not match the pool, so vertex
    // slots are dealt out again from 0.
    m_Free.splice(m_Free.end(), m_Active);
    // A full timer makes the first running tick try a burst at once.
    m_fEmitTimer = m_fEmitInterval;
    std::size_t n = 0;
    for (CR4FXParticle* p : m_Free) {
        p->iFirstVertex = static_cast<std::int32_t>(4 * n);
        p->pVertices = &m_Vertices[4 * n];
        ResetParticle(*p);
        p->pRefParent = this;
        ++n;
    }
}

void CR4FXPartParticles::MoveEmitter(float dt)
{
    if (!m_pShape) {
        m_vCurrVelocity += m_vAcceleration * dt;
        m_vCurrPos += m_vCurrVelocity * dt;
        m_vTravelDir = m_vCurrVelocity;
        Vec3Normalize(&m_vTravelDir);
        if (IsZero(m_vTravelDir))
            m_vTravelDir = kAxisZ;
        return;
    }
    const float period = m_pShape->FrameWhole();
    const float t = m_fShapeFPS * m_fCurrLife;
    // Wraps the frame so the mesh loops: at 30 frames per second, 2 seconds into a 40-frame
    // animation, 60 becomes 20. A length of 0 would divide by zero, so frame 0 is used.
    m_pShape->SetFrame(period > 0.0f ? t - period * std::trunc(t / period) : 0.0f);
    const __Vector3 angles = m_vRotVelocity * m_fCurrLife;
    __Matrix44 extra;
    MatrixRotationEuler(&extra, &angles);
    if (m_pRefBundle) {
        const float s = std::max(m_pRefBundle->ScaleToTarget() ? m_pRefBundle->Scale() : 1.0f, 0.0f);
        __Matrix44 scale;
        MatrixScaling(&scale, s, s, s);
        MatrixMultiplyInPlace(&extra, &scale);
    }
    m_vCurrVelocity += m_vAcceleration * dt;
    m_vMeshOffset += m_vCurrVelocity * dt;
    extra.SetPosition(m_vMeshOffset);
    m_pShape->SetExtraMatrix(extra);
    m_pShape->Tick(FRAME_ADVANCE);
    // The box is measured after the object has ticked, so its centre follows the new pose. The
    // travel direction is the centre's movement since the last tick.
    m_pShape->FindMinMax();
    m_vCurrPos = m_pShape->BoxCentre();
    m_vTravelDir = m_vCurrPos - m_vPrevCentre;
    Vec3Normalize(&m_vTravelDir);
    m_vPrevCentre = m_vCurrPos;
}

void CR4FXPartParticles::Emit(CR4FXParticle& p)
{
    const CR4FXBundle& bundle = *m_pRefBundle;
    const __Vector3 travel = Turn(m_vTravelDir, kAxisZ, bundle.Direction());
    __Vector3 axis = m_vEmitAxis;
    // Two turns chain: +Z onto the bundle's direction for the travel, then +Z onto the travel for
    // the emission axis. A zero travel direction leaves the axis as loaded.
    if (!IsZero(travel))
        axis = Turn(axis, kAxisZ, travel);
    p.vAxis = axis;

    __Vector3 local;
    if (m_iEmitType == 1) {
        const float spread = m_fEmitParams[0];
        float a = 0.0f;
        if (spread != 0.0f) {
            // A spread below one whole degree draws no whole degrees: only the half-spread offset is left.
            const int whole = fxmath::Trunc(std::clamp(spread, -36000.0f, 36000.0f));
            // Centres the spread on the axis: a spread of 30 with a draw of 20 gives 20 - 15 = 5
            // degrees.
            a = static_cast<float>(whole != 0 ? R4Rand() % whole : 0) - spread / 2.0f;
        }
        a *= R4_PI / 180.0f;
        const auto b = static_cast<float>(R4Rand() % 360); // radians, as the emitters were tuned
        local = {std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a)};
    } else {
        local = {m_fEmitParams[0], m_fEmitParams[1], m_fEmitParams[2]};
    }
    local = Turn(local, kAxisZ, axis);
    if (m_iEmitType == 1)
        p.vVelocity = local * m_fSpeed;

    __Vector3 boxScale = m_pShape ? m_pShape->Scale() : __Vector3{1, 1, 1};
    if (bundle.ScaleToTarget()) {
        const float s = bundle.Scale();
        p.fSize *= s;
        if (m_iEmitType == 1)
            p.vVelocity *= s;
        if (!m_pShape)
            boxScale = {s, s, s};
    }
    __Vector3 offset;
    offset.z = RandomInRange(m_vSpawnMin.z * boxScale.z, m_vSpawnMax.z * boxScale.z);
    offset.y = RandomInRange(m_vSpawnMin.y * boxScale.y, m_vSpawnMax.y * boxScale.y);
    offset.x = RandomInRange(m_vSpawnMin.x * boxScale.x, m_vSpawnMax.x * boxScale.x);
    p.vOffset = Turn(offset, kAxisZ, axis);
    // Fixed once at emission, so a living particle does not follow the bundle or the emitter
    // afterwards.
    p.vBasePos = bundle.Position() + m_vCurrPos;
    if (m_iEmitType == 2) {
        // Type 2 heads for the point given by its parameters, so its velocity has to wait until
        // the start offset is known.
        __Vector3 toPoint = local - p.vOffset;
        Vec3Normalize(&toPoint);
        p.vVelocity = toPoint * m_fSpeed;
    }
}

void CR4FXPartParticles::UpdateParticle(CR4FXParticle& p, float dt)
{
    __Quaternion orbit;
    QuaternionRotationAxis(&orbit, &p.vAxis, p.fOrbitAngle);
    __Matrix44 orbitMatrix;
    QuaternionToMatrix(&orbitMatrix, &orbit);
    // The offset circles the axis first and the fall is subtracted after, so gravity acts along
    // the world's vertical whatever the axis.
    p.vWorldPos = Vec3TransformNormal(p.vOffset, orbitMatrix) + p.vBasePos;
    p.vWorldPos.y -= p.fFallDistance;

    // Size 1 with growth -0.5 reaches 0 at age 2 and stays there; a negative width or height would
    // mirror the quad.
    const float w = std::max(0.0f, p.fSize + p.fAge * m_fGrowWidth);
    const float h = std::max(0.0f, p.fSize + p.fAge * m_fGrowHeight);
    const float zScale = std::max(0.0f, p.fSize);
    const float spin = p.fAge * m_fQuadSpin;
    const float c = std::cos(spin), s = std::sin(spin);
    for (int k = 0; k < 4; ++k) {
        const __VertexXyzColorT1& t = m_Template[k];
        const float x = t.v.x * w, y = t.v.y * h, z = t.v.z * zScale;
        const __Vector3 corner{x * c - y * s, x * s + y * c, z};
        p.pVertices[k].v = Vec3TransformNormal(corner, m_mtxBillboard) + p.vWorldPos;
        p.pVertices[k].tu = t.tu;
        p.pVertices[k].tv = t.tv;
    }

    // Motion is advanced after the corners are written, so a new particle is first drawn with age
    // 0, before it has moved.
    p.vOffset += p.vVelocity * dt;

    if (m_bColorTable) {
        // Maps age to the table: age 1 of life 4 gives 100 / 4 = entry 25. A life of 0 would
        // divide by zero and takes the last entry.
        const int index = p.fLife > 0.0f ? std::clamp(fxmath::Trunc(p.fAge * 100.0f / p.fLife), 0, ColorTableSize - 1)
                                         : ColorTableSize - 1;
        p.dwColor = m_dwColors[index];
    } else {
        // With fade-in 1, life 2 and fade-out 1, a particle is fully opaque between ages 1 and 3
        // and gone at 4, the same end that Tick uses to retire it.
        const float fadeIn = m_fFadeIn, shown = m_fFadeIn + p.fLife, end = shown + m_fFadeOut;
        std::uint32_t alpha = 0;
        if (p.fAge <= fadeIn)
            alpha = fxmath::FadeAlpha(p.fAge, fadeIn);
        else if (p.fAge < shown)
            alpha = 255;
        else if (p.fAge < end)
            alpha = fxmath::FadeAlpha(end - p.fAge, m_fFadeOut);
        p.dwColor = (alpha << 24) | 0xFFFFFFu;
    }
    for (int k = 0; k < 4; ++k)
        p.pVertices[k].color = p.dwColor;

    p.fOrbitAngle += dt * m_fOrbitSpeed;
    p.fFallSpeed += dt * m_fGravity;
    p.fFallDistance += p.fFallSpeed * dt;
    p.fAge += dt;
    // Frames loop: at 10 per second, age 0.75 gives 7, and with 4 frames 7 % 4 = 3. A particle
    // without frames stays at 0, as a remainder by zero is undefined.
    p.iCurrFrame = p.iNumFrames > 0 ? fxmath::Trunc(p.fAge * m_fTexFPS) % p.iNumFrames : 0;
}

bool CR4FXPartParticles::Tick()
{
    if (!CR4FXPartBase::Tick() || !m_pRefBundle)
        return false;
    const float dt = FrameTime;

    const float n = static_cast<float>(m_iNumParticles);
    const float d = (CurrentCameraData.vEye - m_pRefBundle->Position()).Length();
    // Thins out with camera distance: of 90 particles, the limit is 90 at distance 0, 60 at 15 and
    // 30 from 30 onwards.
    m_iActiveLimit = fxmath::Trunc(d > 30.0f ? n / 3.0f : (2.0f * n / 3.0f) * (30.0f - d) / 30.0f + n / 3.0f);

    m_mtxBillboard = CurrentCameraData.mtxViewInverse;
    // Only the camera's rotation is wanted; its position would shift the quads.
    m_mtxBillboard.SetPosition({0, 0, 0});

    m_fEmitTimer += dt;
    MoveEmitter(dt);

    // A stopping part emits nothing new, while live particles play on. The timer is cleared even
    // if the limit blocks the burst, so the next try comes an interval later.
    if (m_fEmitTimer >= m_fEmitInterval && m_dwState == FX_PART_STATE_RUNNING) {
        m_fEmitTimer = 0.0f;
        // The limit is checked once per burst, so a burst may pass it; the free list is the hard
        // bound.
        if (static_cast<int>(m_Active.size()) <= m_iActiveLimit && m_iBurst > 0 &&
            (m_iEmitType == 1 || m_iEmitType == 2)) {
            for (int k = 0; k < m_iBurst && !m_Free.empty(); ++k) {
                Emit(*m_Free.front());
                m_Active.splice(m_Active.end(), m_Free, m_Free.begin());
            }
        }
    }

    for (auto it = m_Active.begin(); it != m_Active.end();) {
        CR4FXParticle& p = **it;
        // With a colour table a particle ends at its life; otherwise both fades are added, to
        // match UpdateParticle.
        const bool dead = !p.pRefParent || (m_bColorTable ? p.fAge >= p.fLife
                                                          : p.fAge >= m_fFadeIn + p.fLife + m_fFadeOut);
        if (!dead) {
            UpdateParticle(p, dt);
            ++it;
            continue;
        }
        // Taken before the splice: afterwards the iterator belongs to m_Free and stepping it would
        // leave m_Active.
        const auto next = std::next(it);
        m_Free.splice(m_Free.end(), m_Active, it);
        ResetParticle(p);
        p.vOffset = {0, 0, 0};
        it = next;
    }
    return true;
}

void CR4FXPartParticles::Render()
{
    if (m_Active.empty())
        return;
    const auto frameTexture = [this](const CR4FXParticle& p) -> wf::gfx::ITexture* {
        // Also catches a part without textures: frame 0 is not below a count of 0, so the particle
        // is left out.
        if (p.iCurrFrame >= m_iNumTex)
            return nullptr;
        const CR4Texture* t = Texture(p.iCurrFrame);
        return t ? t->Texture() : nullptr;
    };
    if (m_bAlpha) {
        for (const CR4FXParticle* p : m_Active) {
            wf::gfx::ITexture* texture = frameTexture(*p);
            if (!texture)
                continue;
            const __Vector3 &p0 = p->pVertices[0].v, &p1 = p->pVertices[1].v, &p2 = p->pVertices[2].v;
            // The key is the eye's distance to the quad's plane. On the unit quad (-1, 1, 0) × (0,
            // 1, 0) = (0, 0, -1), so the normal points to local -Z.
            __Vector3 normal = (p0 - p2).Cross(p1 - p2);
            Vec3Normalize(&normal);
            // A false result ends the loop, so the particles after it are not queued this frame.
            if (!QueueAlpha(normal.Dot(CurrentCameraData.vEye - p0), texture,
                            static_cast<int>(wf::gfx::PrimitiveType::TriangleFan), 2, p->pVertices, 4))
                return;
        }
        return;
    }
    wf::gfx::RenderDevice* device = EngineDevice;
    if (!device)
        return;
    using namespace wf::gfx;
    device->SetFVF(FVF_XYZCOLORT1);
    SetModulateStage(*device);
    device->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
    device->SetTextureStageState(1, TextureStageState::AlphaOp, TexOp::Disable);
    // Saved once round the whole loop; a particle without a texture only skips its own draw, so
    // the restore below is still reached.
    const DirectStates saved = ApplyDirectStates(*device);
    for (const CR4FXParticle* p : m_Active) {
        ITexture* texture = frameTexture(*p);
        if (!texture)
            continue;
        device->SetTexture(0, texture);
        device->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, p->pVertices, sizeof(__VertexXyzColorT1));
    }
    RestoreDirectStates(*device, saved);
}
