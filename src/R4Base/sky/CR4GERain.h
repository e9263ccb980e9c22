#pragma once
// Rain: drops as lines from a transparent head to a half-transparent tail, falling through the box and
// put back at the top when they leave it.
#include "R4Base/sky/CR4GlobalEffect.h"

struct __VertexRain {
    float x, y, z;
    std::uint32_t color;
};
static_assert(sizeof(__VertexRain) == 16);

class CR4GERain : public CR4GlobalEffect {
public:
    static constexpr std::uint32_t Fvf = 0x042; // XYZ | DIFFUSE

    CR4GERain();
    ~CR4GERain() override;

    void Release() override;
    // density drops per cubic unit in a box width x width x height; drops `length` long along the
    // velocity; fading in over fadeInSeconds. Nothing without a device.
    void Create(float density, float width, float height, float length, const __Vector3& velocity,
                float fadeInSeconds);
    void Tick(float frame = FRAME_ADVANCE) override;
    void Render(const __Vector3& position) override;
    int VisibleDrops() const { return VisibleParticles(2); }
};
