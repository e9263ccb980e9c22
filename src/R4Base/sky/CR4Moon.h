#pragma once
// The moon: a screen quad textured from a 6 x 4 atlas of its 24 phases.
#include "R4Base/base/CR4Base.h"
#include "R4Base/sky/SkyVertices.h"

#include <array>
#include <string>

class CR4Texture;

class CR4Moon : public CR4Base {
public:
    CR4Moon();
    ~CR4Moon() override;

    // Name cleared, texture given back, angle pi, phase 0.
    void Release() override;
    // Takes the atlas from the texture manager (null when it does not load).
    void LoadTexture(const std::string& name);
    // Phase n modulo 24 (negative phases wrap too): atlas cell row n / 6, column n % 6.
    void SetPhase(int n);

    int Phase() const { return m_iPhase; }
    float Angle() const { return m_fAngle; }
    void SetAngle(float radians) { m_fAngle = radians; }
    float Size() const { return m_fSize; }
    void SetSize(float size) { m_fSize = size; }
    CR4Texture* Texture() const { return m_pTexture; }
    std::array<__VertexSkyScreen, 4>& Quad() { return m_Quad; }
    const std::array<__VertexSkyScreen, 4>& Quad() const { return m_Quad; }

private:
    std::array<__VertexSkyScreen, 4> m_Quad{};
    CR4Texture* m_pTexture = nullptr;
    float m_fAngle = 3.14159265f;
    float m_fSize = 0.0f;
    int m_iPhase = 0;
};
