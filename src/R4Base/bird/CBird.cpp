/*
 * Moves one bird along a looping path and plays its call at irregular intervals. Load reads the
 * text file through Parse, creates the shape and draws random turning rates; Tick then advances
 * five angles and derives position and heading from them. The shape pointer doubles as the sign of
 * a usable bird: while it is null, Tick and Render do nothing.
 */
#include "R4Base/bird/CBird.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/bird/CBirdMng.h"
#include "R4Base/bird/TextScanner.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/shape/CR4Shape.h"

#include <cmath>

namespace {
constexpr float kTwoPi = 2.0f * R4_PI;

void AdvanceAngle(float& angle, float rate, float t)
{
    angle += rate * t;
    // One subtraction is enough as long as a single step stays below a full turn, which holds for
    // small rates and ordinary frame times.
    if (angle > kTwoPi)
        angle -= kTwoPi;
}

bool ReadValue(TextScanner& in, std::string_view key, float* values, int count)
{
    using R = TextScanner::Result;
    if (in.Literal(key) != R::Ok || in.Literal("=") != R::Ok)
        return false;
    for (int i = 0; i < count; ++i)
        if (in.Float(values[i]) != R::Ok)
            return false;
    return true;
}
} // namespace

CBird::~CBird() { CBird::Release(); }

void CBird::Release()
{
    if (m_pSnd)
        SndMgr.DeleteSound(m_pSnd);
    delete m_pShape;
    m_pShape = nullptr;
    m_vPivot = {0, 0, 0};
    m_fRadius = m_fRadiusY = m_fSpeed = m_fRadianSpeedA = 0.0f;
    m_fAngleA = m_fAngleB = m_fAngleC = m_fAngleD = m_fAngleE = 0.0f;
    m_fRadianSpeedB = m_fRadianSpeedC = m_fRadianSpeedD = m_fRadianSpeedE = 0.0f;
    m_fCallTimer = 0.0f;
}

bool CBird::Parse(std::string_view text, std::string& resourceName)
{
    using R = TextScanner::Result;
    TextScanner in(text);
    if (in.Literal("ResourceName") != R::Ok || in.Literal("=") != R::Ok ||
        in.Word(resourceName, MaxNameLength) != R::Ok)
        return false;
    float pivot[3];
    if (!ReadValue(in, "Pivot", pivot, 3))
        return false;
    m_vPivot = {pivot[0], pivot[1], pivot[2]};
    if (!ReadValue(in, "Radius", &m_fRadius, 1) || !ReadValue(in, "RadiusY", &m_fRadiusY, 1))
        return false;
    float speed = 0.0f;
    // Speed is optional. Without it angle A stands still, but the other four angles still move the
    // bird.
    m_fSpeed = ReadValue(in, "Speed", &speed, 1) ? speed : 0.0f;
    return true;
}

void CBird::Load(const std::string& fileName)
{
    Release();
    std::string text, resource;
    if (!CBirdMng::ReadText(fileName, text) || !Parse(text, resource))
        return;
    // A flight without radius has no circle to follow (its angular speed would be infinite).
    if (!(m_fRadius > 0.0f))
        return;
    m_pShape = new CR4Shape();
    m_pShape->LoadFromFile(resource);
    // Linear speed over radius gives the angular speed: 5 / 20 = 0.25 radians per unit of time.
    // The radius check above keeps the divisor positive.
    m_fRadianSpeedA = m_fSpeed / m_fRadius;
    // Release has set all angles to 0, so birds sharing one file start at the same point and the
    // random rates are what separates them. This one lies from 0.1 to just under 0.3.
    m_fRadianSpeedB = static_cast<float>(R4Rand() % 2000) / 10000.0f + 0.1f;
    m_fRadianSpeedC = static_cast<float>(R4Rand() % 4000) / 100000.0f + 0.02f;
    m_fRadianSpeedD = static_cast<float>(R4Rand() % 3000) / 10000.0f + 0.35f;
    m_fRadianSpeedE = static_cast<float>(R4Rand() % 3500) / 10000.0f + 0.18f;
    if (!m_pSnd)
        m_pSnd = SndMgr.CreateSoundById(CallSound, SOUND_TYPE_3D);
    m_fCallTimer = 0.0f;
}

void CBird::Tick()
{
    if (!m_pShape)
        return;
    const float t = FrameTime;
    AdvanceAngle(m_fAngleA, m_fRadianSpeedA, t);
    AdvanceAngle(m_fAngleB, m_fRadianSpeedB, t);
    AdvanceAngle(m_fAngleC, m_fRadianSpeedC, t);
    AdvanceAngle(m_fAngleD, m_fRadianSpeedD, t);
    AdvanceAngle(m_fAngleE, m_fRadianSpeedE, t);

    const float a = m_fAngleA, b = m_fAngleB, c = m_fAngleC;
    // The two height waves are averaged, so the bird stays within m_fRadiusY of the pivot's
    // height. With all angles at 0 it starts at the pivot, raised by half of m_fRadiusY.
    const __Vector3 p{m_vPivot.x + m_fRadius * std::sin(b) * std::cos(a),
                      m_vPivot.y + m_fRadiusY * (std::cos(m_fAngleE) + std::sin(m_fAngleD)) / 2.0f,
                      m_vPivot.z + m_fRadius * std::sin(c) * std::sin(a)};
    // vx and vz are the time derivatives of the x and z offsets above. The common factor m_fRadius
    // is left out because atan2 needs only their ratio. A change to the path formula must be
    // repeated here or the bird will not face its flight.
    const float vx = m_fRadianSpeedB * std::cos(b) * std::cos(a) - m_fRadianSpeedA * std::sin(b) * std::sin(a);
    const float vz = m_fRadianSpeedC * std::cos(c) * std::sin(a) + m_fRadianSpeedA * std::sin(c) * std::cos(a);
    __Quaternion q;
    // Heading is measured from +z: flight along +z gives 0 and flight along +x gives a quarter
    // turn. Climbing and sinking do not tilt the bird.
    QuaternionRotationAxis(&q, 0, 1, 0, R4_PI / 2 - std::atan2(vz, vx));
    m_pShape->SetRotation(q);
    m_pShape->SetPosition(p);
    m_pShape->Tick(-1.0f);

    m_fCallTimer += t;
    if (m_pSnd && m_fCallTimer > CallAfter) {
        // Starting below zero lengthens the wait: a draw of 7 sets the timer to -7, so the next
        // call comes after about 37 seconds.
        m_fCallTimer = -static_cast<float>(R4Rand() % 20);
        m_pSnd->Play(&p, 0.0f, 0.0f);
    }
}

void CBird::Render()
{
    if (m_pShape)
        m_pShape->Render();
}
