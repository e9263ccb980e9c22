#pragma once
// The vertex records the sky draws from system memory.
#include <cstdint>

// Position and colour (the horizon band, the stars).
struct __VertexSkyColor {
    float x, y, z;
    std::uint32_t color;
};
static_assert(sizeof(__VertexSkyColor) == 16);

// A pre-transformed screen vertex with colour and one texture set (the sun and the moon).
struct __VertexSkyScreen {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(__VertexSkyScreen) == 28);

// Position, colour and two texture sets (the cloud dome).
struct __VertexSkyCloud {
    float x, y, z;
    std::uint32_t color;
    float tu1, tv1, tu2, tv2;
};
static_assert(sizeof(__VertexSkyCloud) == 32);

namespace skyfvf {
constexpr std::uint32_t Color = 0x042;  // XYZ | DIFFUSE
constexpr std::uint32_t Screen = 0x144; // XYZRHW | DIFFUSE | TEX1
constexpr std::uint32_t Cloud = 0x242;  // XYZ | DIFFUSE | TEX2
} // namespace skyfvf
