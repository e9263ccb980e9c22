/*
 * Keeps the sky and fog colour fades and paints the horizon band from the fog. SetBandFromFog has
 * to run once before Tick, because Tick keeps the alpha it finds in the upper quad.
 */
#include "R4Base/sky/CR4Sky.h"

CR4Sky::CR4Sky()
{
    // Vertices 0 to 3 are the upper quad and 4 to 7 the lower; both share the edge at y = 0.1.
    static constexpr float kPos[8][3] = {{3.5f, 0.5f, 1.5f},  {3.5f, 0.1f, 1.5f},  {-3.5f, 0.1f, 1.5f},
                                         {-3.5f, 0.5f, 1.5f}, {3.5f, 0.1f, 1.5f},  {3.5f, -5.0f, 1.5f},
                                         {-3.5f, -5.0f, 1.5f}, {-3.5f, 0.1f, 1.5f}};
    for (int i = 0; i < 8; ++i)
        m_Band[i] = {kPos[i][0], kPos[i][1], kPos[i][2], 0};
    Release();
}

void CR4Sky::Release()
{
    CR4Base::Release();
    m_SkyColor.Set(DefaultSkyColor);
    m_FogColor.Set(DefaultFogColor);
}

void CR4Sky::SetBandFromFog()
{
    const std::uint32_t fog = m_FogColor.Current();
    for (int i = 0; i < 8; ++i)
        m_Band[i].color = fog;
    m_Band[0].color &= 0x00FFFFFF;
    m_Band[3].color &= 0x00FFFFFF;
}

void CR4Sky::Tick(float frameTime)
{
    m_SkyColor.Tick(frameTime);
    m_FogColor.Tick(frameTime);
    const std::uint32_t fog = m_FogColor.Current();
    for (int i = 0; i < 4; ++i)
        m_Band[i].color = (m_Band[i].color & 0xFF000000) | (fog & 0x00FFFFFF);
    for (int i = 4; i < 8; ++i)
        m_Band[i].color = fog;
}
