#pragma once
// One particle of a particle part's pool: a camera-facing quad (four vertices in the part's vertex
// array) flying from its base position by its offset, orbiting its axis and falling.
#include "R4Base/base/CR4Base.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>

class CR4FXPartParticles;
struct __VertexXyzColorT1;

class CR4FXParticle : public CR4Base {
public:
    CR4FXParticle() = default;
    ~CR4FXParticle() override = default;

    CR4FXPartParticles* pRefParent = nullptr;
    __VertexXyzColorT1* pVertices = nullptr; // 4, in the owner's vertex array
    std::int32_t iFirstVertex = 0;
    float fLife = 0.0f;
    float fAge = 0.0f;
    std::int32_t iNumFrames = 0;
    std::int32_t iCurrFrame = 0;
    __Vector3 vBasePos{0, 0, 0};
    __Vector3 vAxis{0, 0, 0};
    __Vector3 vVelocity{0, 0, 0};
    float fFallSpeed = 0.0f;
    float fFallDistance = 0.0f;
    float fOrbitAngle = 0.0f;
    __Vector3 vOffset{0, 0, 0};
    __Vector3 vWorldPos{0, 0, 0};
    std::uint32_t dwColor = 0xFFFFFFFF;
    float fSize = 0.0f;
};
