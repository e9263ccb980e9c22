#pragma once
// Snow: flakes as small textured triangles that swirl on a circle of radius 1 around their falling
// position, put back at the top with a new shape when they leave the box.
#include "R4Base/sky/CR4GlobalEffect.h"

#include <vector>

class CR4Texture;

struct __VertexSnow {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(__VertexSnow) == 20);

struct __SnowFlake {
    float x, y, z;
    __Vector3 top, left, right; // vertex offsets from the drawn centre
    float phase;                // swirl angle, radians
};

class CR4GESnow : public CR4GlobalEffect {
public:
    static constexpr std::uint32_t Fvf = 0x102; // XYZ | TEX1

    CR4GESnow();
    ~CR4GESnow() override;

    void Release() override;
    // As the rain's, with `size` the flakes' size.
    void Create(float density, float width, float height, float size, const __Vector3& velocity, float fadeInSeconds);
    void Tick(float frame = FRAME_ADVANCE) override;
    void Render(const __Vector3& position) override;
    int VisibleFlakes() const { return VisibleParticles(3); }
    const std::vector<__SnowFlake>& Flakes() const { return m_Flakes; }
    CR4Texture* Texture() const { return m_pTexture; }

private:
    CR4Texture* m_pTexture = nullptr;
    std::vector<__SnowFlake> m_Flakes;
};
