#pragma once
// The sun: three additive screen quads (0 sun, 1 glow, 2 flare), each with a colour and a size fade;
// sizes are fractions of the viewport width.
#include "R4Base/base/CR4Base.h"
#include "R4Base/sky/CR4ColorChange.h"
#include "R4Base/sky/CR4DeltaChange.h"
#include "R4Base/sky/SkyVertices.h"

#include <array>
#include <string>

class CR4Texture;

struct __SunPart {
    CR4Texture* texture = nullptr; // from the texture manager
    std::array<__VertexSkyScreen, 4> quad{};
    CR4ColorChange color;
    CR4DeltaChange size;
};

class CR4Sun : public CR4Base {
public:
    static constexpr int Parts = 3;

    CR4Sun() = default;
    ~CR4Sun() override;

    // Name cleared; every part gives its texture back, its quad zeroed, colour white and size 0 at once;
    // angle 0.
    void Release() override;
    // Part k takes its texture, a white screen quad and its size (current, start and target).
    void SetPart(int k, const std::string& texture, float size);
    // Each part ticks its colour and size fades and copies its colour into its quad.
    void Tick(float frameTime);

    __SunPart& Part(int k) { return m_Parts[static_cast<std::size_t>(k)]; }
    const __SunPart& Part(int k) const { return m_Parts[static_cast<std::size_t>(k)]; }
    float Angle() const { return m_fAngle; }
    void SetAngle(float radians) { m_fAngle = radians; }

private:
    std::array<__SunPart, Parts> m_Parts;
    float m_fAngle = 0.0f;
};
