/*
 * Runs the part that weather effects share: the fade clock, the count of particles to show and the
 * box they are wrapped into. Begin comes first, since it releases the old state before storing the
 * new box and fade. VisibleParticles gives 0 until a derived effect has a vertex buffer, a vertex
 * count and the active flag. Tick moves the fade on, and VisibleParticles and IsFinished read it.
 */
#include "R4Base/sky/CR4GlobalEffect.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Random.h"

#include <cmath>

CR4GlobalEffect::~CR4GlobalEffect() = default;

void CR4GlobalEffect::Release()
{
    m_pVertexBuffer.reset();
    m_pIndexBuffer.reset();
    m_bActive = false;
    m_iVertexCount = 0;
    m_fFadeLength = m_fFadeTime = 0.0f;
    m_iFadeState = 0;
    CR4Transform::Release();
}

void CR4GlobalEffect::Tick(float frame)
{
    CR4Transform::Tick(frame);
    if (m_iFadeState != 0 && m_fFadeLength > 0.0f) {
        // The fade runs on the global FrameTime, whatever `frame` was passed, and stops at its
        // length.
        m_fFadeTime += FrameTime;
        if (m_fFadeTime > m_fFadeLength)
            m_fFadeTime = m_fFadeLength;
    }
}

bool CR4GlobalEffect::IsFinished() const { return m_iFadeState < 0 && m_fFadeTime >= m_fFadeLength; }

void CR4GlobalEffect::SetFade(float seconds, bool fadeIn)
{
    m_fFadeLength = seconds;
    m_fFadeTime = 0.0f;
    m_iFadeState = fadeIn ? 1 : -1;
}

void CR4GlobalEffect::Render(const __Vector3& position) { SetPosition(position); }

int CR4GlobalEffect::VisibleParticles(int verticesPerParticle) const
{
    if (!m_bActive || m_iVertexCount <= 0 || !m_pVertexBuffer)
        return 0;
    int n = m_iVertexCount / verticesPerParticle;
    if (IsFinished())
        return 0; // a fade-out that has run its length shows nothing, not everything again
    // With 1000 particles and a 10 s fade, 2.5 s in shows 250 when fading in and 750 when fading
    // out.
    if (m_fFadeLength > m_fFadeTime) {
        if (m_iFadeState == 1)
            n = static_cast<int>(float(n) * m_fFadeTime / m_fFadeLength);
        else if (m_iFadeState == -1)
            n = static_cast<int>((1.0f - m_fFadeTime / m_fFadeLength) * float(n));
    }
    return n < 1 ? 0 : n;
}

bool CR4GlobalEffect::Begin(float width, float height, float length, const __Vector3& velocity, float fadeIn)
{
    Release();
    m_iFadeState = 1;
    m_fFadeTime = 0.0f;
    m_fFadeLength = fadeIn;
    // Negated so that a NaN size is turned away too.
    if (!EngineDevice || !(width * width * height > 0.0f))
        return false;
    m_fWidth = width;
    m_fHeight = height;
    m_fLength = length;
    m_vVelocity = velocity;
    return true;
}

// Remainders 0 to 9999 become -5000 to 4999, so a span of 20 gives -10 to 9.998.
float CR4GlobalEffect::RandomIn(float span) { return float(R4Rand() % 10000 - 5000) * span / 10000.0f; }

namespace {
// trunc(v) kept in a range an int holds.
float Whole(float v) { return std::trunc(std::fmax(std::fmin(v, 1.0e6f), -1.0e6f)); }
} // namespace

bool CR4GlobalEffect::WrapIntoBox(float& x, float& y, float& z) const
{
    const float eyeY = CurrentCameraData.vEye.y;
    const float top = eyeY + m_fHeight / 2, bottom = eyeY - m_fHeight / 2, half = m_fWidth / 2;
    // With height 20 and the eye at 0, y = -13 lies 3 below the bottom: that truncates to 0 boxes,
    // so it rises by one box to 7. x and z stay unwrapped here.
    if (y < bottom) {
        y -= (Whole((y - bottom) / m_fHeight) - 1.0f) * m_fHeight;
        return true;
    }
    if (y > top)
        y -= (Whole((y - top) / m_fHeight) + 1.0f) * m_fHeight;
    for (float* c : {&x, &z}) {
        if (*c > half)
            *c -= (Whole((*c - half) / m_fWidth) + 1.0f) * m_fWidth;
        if (*c < -half)
            *c -= (Whole((*c + half) / m_fWidth) - 1.0f) * m_fWidth;
    }
    return false;
}
