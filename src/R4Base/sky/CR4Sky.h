#pragma once
// The sky colour (the frame's clear colour), the fog colour, and the horizon band painted in the fog
// colour: an upper quad fading out toward the sky and a lower solid quad, both 1.5 units in front of
// the eye in the sky pass's camera-facing frame.
#include "R4Base/sky/CR4ColorChange.h"
#include "R4Base/sky/SkyVertices.h"

#include <array>

class CR4Sky : public CR4Base {
public:
    static constexpr std::uint32_t DefaultSkyColor = 0xFF5284DE;
    static constexpr std::uint32_t DefaultFogColor = 0xFFB5C6DE;

    CR4Sky();
    ~CR4Sky() override = default;

    // Name cleared; the two default colours at once.
    void Release() override;
    // Band vertices in the fog colour (the upper quad's top corners transparent).
    void SetBandFromFog();
    // Ticks both fades, then paints the band: the fog's RGB into vertices 0 to 3 keeping their alpha,
    // the whole fog colour into 4 to 7.
    void Tick(float frameTime);

    CR4ColorChange& SkyColor() { return m_SkyColor; }
    CR4ColorChange& FogColor() { return m_FogColor; }
    const CR4ColorChange& SkyColor() const { return m_SkyColor; }
    const CR4ColorChange& FogColor() const { return m_FogColor; }
    const std::array<__VertexSkyColor, 8>& Band() const { return m_Band; }

private:
    CR4ColorChange m_SkyColor;
    CR4ColorChange m_FogColor;
    std::array<__VertexSkyColor, 8> m_Band{};
};
