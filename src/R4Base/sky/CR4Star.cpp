/*
 * Keeps a fixed array of star points and draws only the first m_iVisible of them. Place fills the
 * array and hides all the stars, so a count has to be set afterwards through SetCount or
 * StepToward. Tick then moves the count toward the target, timed by a clock that all star objects
 * share.
 */
#include "R4Base/sky/CR4Star.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Random.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

using namespace wf::gfx;

namespace {
float g_fStarClock = 0.0f;

// Gives low to low + 9.999 in steps of 0.001.
float Coordinate(float low) { return float(R4Rand() % 10000) / 1000.0f + low; }
} // namespace

void CR4Star::ResetClock() { g_fStarClock = 0.0f; }

void CR4Star::Release()
{
    CR4Base::Release();
    m_iVisible = m_iTarget = 0;
    m_fSecondsPerStar = 0.0f;
}

void CR4Star::Place()
{
    for (int i = 0; i < MaxStars; ++i) {
        float x, y, z;
        // Draws again until the point is at least 2 units from the eye.
        do {
            x = Coordinate(-5.0f);
            y = Coordinate(-2.0f);
            z = Coordinate(-5.0f);
        } while (x * x + y * y + z * z < 4.0f);
        // Alpha falls from 255 for the first point to 129 for the last (199 x 0.635 cut to 126).
        const auto alpha = static_cast<std::uint32_t>(255 - static_cast<int>(float(i) * 0.635f));
        m_Points[static_cast<std::size_t>(i)] = {x, y, z, (alpha << 24) | 0x00FFFFFFu};
    }
    m_iVisible = 0;
}

void CR4Star::SetCount(int count)
{
    m_iVisible = m_iTarget = std::clamp(count, 0, MaxStars);
    m_fSecondsPerStar = 0.0f;
}

void CR4Star::StepToward(int target, float secondsPerStar)
{
    m_iTarget = std::clamp(target, 0, MaxStars);
    // A target equal to the current count gets direction 0; the first due step in Tick then snaps
    // to it and stops.
    m_iDirection = m_iTarget > m_iVisible ? 1 : 0;
    m_fSecondsPerStar = secondsPerStar > 0.0f ? secondsPerStar : 0.0f;
    if (m_fSecondsPerStar == 0.0f)
        m_iVisible = m_iTarget;
}

void CR4Star::Tick(float frameTime)
{
    if (m_fSecondsPerStar == 0.0f)
        return;
    g_fStarClock += frameTime;
    if (!(m_fSecondsPerStar < g_fStarClock))
        return;
    // Capped before the cast, since a tiny period could exceed the int range. At 0.5 s per star, a
    // clock of 1.2 gives 2 steps and about 0.2 s stays for later.
    const float steps = std::min(g_fStarClock / m_fSecondsPerStar, float(MaxStars));
    const int n = static_cast<int>(steps);
    g_fStarClock -= float(n) * m_fSecondsPerStar;
    m_iVisible += m_iDirection == 1 ? n : -n;
    if ((m_iDirection == 1 && m_iVisible >= m_iTarget) || (m_iDirection != 1 && m_iVisible <= m_iTarget)) {
        m_iVisible = m_iTarget;
        m_fSecondsPerStar = 0.0f;
        g_fStarClock = 0.0f;
    }
}

void CR4Star::Render() const
{
    RenderDevice* dev = EngineDevice;
    if (!dev || m_iVisible <= 0)
        return;
    dev->SetTransform(TransformType::World, Matrix4::Identity());
    dev->SetTexture(0, nullptr);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    dev->SetFVF(skyfvf::Color);
    dev->DrawPrimitiveUP(PrimitiveType::PointList, static_cast<std::uint32_t>(m_iVisible), m_Points.data(),
                         sizeof(__VertexSkyColor));
}
