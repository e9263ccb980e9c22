#pragma once
// Effect part of type 1: an emitter that moves with its bundle (or follows the box centre of an animated
// effect shape, a mesh emitter) and releases bursts of camera-facing quads. Each particle starts at a
// random point of the spawn box, flies inside a cone around the emission axis (emitter type 1) or toward
// a point (type 2), orbits its axis, falls, spins and grows in the view plane, flips through the frame
// textures and fades by the part's fade times or by a colour table over its own life.
//
// The pool is made when the part is loaded or copied; emission and death only move particles between
// the active and the free list, so a playing part never allocates. The number of live particles is
// thinned with the camera distance: the whole pool at the eye, a third from 30 units on.
//
// Data after the part header (little-endian; versions below 3 are refused): i32 particle count,
// f32 size (version < 4) or f32 size minimum and maximum, f32 life minimum and maximum, 3 f32 spawn box
// minimum, 3 f32 maximum, f32 emission interval, i32 burst count, i32 emitter type, [type 1: f32 spread
// in degrees; type 2: 3 f32 target point], 3 f32 emission axis, f32 speed, f32 unused, f32 orbit speed,
// f32 gravity, u8 colour-table flag, [flag: i32 colour count, count u32 ARGB], u8 mesh-emitter flag,
// [flag: f32 shape animation speed, 260-byte shape file name], [version >= 5: f32 quad spin speed, f32
// growth in width, f32 growth in height], [>= 6: u8], [>= 7: u8], [>= 8: u8, 3 f32], [>= 9: 2 f32],
// [>= 10: 5 reserved bytes], [>= 11: 12 reserved bytes].
#include "R4Base/fx/CR4FXParticle.h"
#include "R4Base/fx/CR4FXPartBase.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Quaternion.h"
#include "R4Base/mesh/RenderVertex.h"

#include <list>
#include <memory>
#include <vector>

class CR4FXShape;

class CR4FXPartParticles : public CR4FXPartBase {
public:
    static constexpr int DataVersion = 11;
    static constexpr int MaxParticles = 8192;
    static constexpr int ColorTableSize = 100;

    CR4FXPartParticles();
    ~CR4FXPartParticles() override;

    bool Load(File& file) override;
    // Writes the data of the current version and stamps it.
    bool Save(File& file) override;
    // True when no particle is active: a stopped part lets the particles in the air finish.
    bool IsFinished() const override { return m_Active.empty(); }
    void Init() override;
    bool Tick() override;
    void Render() override;

    // Makes a pool of the particle count (all free) and its vertex array.
    void CreateParticles();
    void Duplicate(const CR4FXPartParticles& source);
    // The rotation that turns from onto to; false when they are parallel or opposite (the quaternion
    // then says which: w 1 for the same way).
    static bool RotationBetween(const __Vector3& from, const __Vector3& to, __Quaternion& rotation);
    // v turned by the rotation that takes from onto to; unchanged for the same way, negated for opposite.
    static __Vector3 Turn(const __Vector3& v, const __Vector3& from, const __Vector3& to);

    int NumParticles() const { return m_iNumParticles; }
    int NumActive() const { return static_cast<int>(m_Active.size()); }
    int ActiveLimit() const { return m_iActiveLimit; }
    const std::list<CR4FXParticle*>& Active() const { return m_Active; }
    const __VertexXyzColorT1* Vertices() const { return m_Vertices.data(); }
    const CR4FXShape* Shape() const { return m_pShape.get(); }

private:
    void ResetParticle(CR4FXParticle& p) const;
    void MoveEmitter(float dt);
    void Emit(CR4FXParticle& p);
    void UpdateParticle(CR4FXParticle& p, float dt);
    void TakeShape(const std::string& fileName);

    __VertexXyzColorT1 m_Template[4];
    std::vector<__VertexXyzColorT1> m_Vertices;
    __Matrix44 m_mtxBillboard{};
    std::int32_t m_iNumParticles = 0;
    std::int32_t m_iActiveLimit = 0;
    float m_fSizeMin = 0.0f, m_fSizeMax = 0.0f;
    float m_fLifeMin = 0.0f, m_fLifeMax = 0.0f;
    std::vector<CR4FXParticle> m_Pool;
    std::list<CR4FXParticle*> m_Active;
    std::list<CR4FXParticle*> m_Free;
    float m_fEmitInterval = 0.01f;
    float m_fEmitTimer = 0.0f;
    std::int32_t m_iBurst = 1;
    __Vector3 m_vSpawnMin{0, 0, 0}, m_vSpawnMax{0, 0, 0};
    std::int32_t m_iEmitType = 0;
    float m_fEmitParams[3] = {0, 0, 0};
    __Vector3 m_vTravelDir{0, 0, 0};
    __Vector3 m_vPrevCentre{0, 0, 0};
    __Vector3 m_vMeshOffset{0, 0, 0};
    __Vector3 m_vEmitAxis{0, 0, -1};
    float m_fSpeed = 0.0f;
    float m_fUnused = 0.0f;
    float m_fOrbitSpeed = 0.0f;
    float m_fGravity = 0.0f;
    std::uint32_t m_dwColors[ColorTableSize];
    bool m_bColorTable = false;
    std::unique_ptr<CR4FXShape> m_pShape;
    CR4FXShape* m_pRefShape = nullptr;
    float m_fShapeFPS = 30.0f;
    bool m_bMeshEmitter = false;
    float m_fQuadSpin = 0.0f;
    float m_fGrowWidth = 0.0f, m_fGrowHeight = 0.0f;
    // Kept from the file, not used.
    std::uint8_t m_byExtra[3] = {0, 0, 0};
    __Vector3 m_vExtra{0, 0, 0};
    float m_fExtra[2] = {0, 0};
};
