#pragma once
// The world interface: every zone the player stands in is one object behind it, the outdoor zone
// (CR4TerrainManager) or the indoor zone with portal visibility (CDungeonManager). The game, the
// characters, the effects and the camera ask it for ground heights, normals, picking, collision, sky
// and light values and call its update and render passes.
//
// Contract
// - Units: metres in world space (y up, left-handed); screen points in pixels of the device viewport;
//   angles in radians; colours 32-bit ARGB.
// - Every query answers without a loaded zone: with nothing to ask it returns the value for no result
//   and leaves its outputs unchanged. Where there is no ground, heights are NO_GROUND_HEIGHT (the most
//   negative float) outdoors and NO_INDOOR_HEIGHT (FLT_MIN, the smallest positive normal float)
//   indoors; callers compare with these values.
// - Outputs passed by pointer may be null; those passed by reference are written only as documented.
// - Tick and the render passes run on the main thread only, Tick before the render passes of the same
//   frame. Render order of a frame: RenderSky, RenderTerrain, RenderShapes, (characters, effects),
//   RenderBirds, the alpha primitives, RenderWeather.
// - The operations without a body here must be given one by every world; the others have the answer
//   of a world without sky.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Vector3.h"

#include <cfloat>
#include <cstdint>

class CR4Terrain;
class CR4SkyMng;
class CR4Shape;

// Height for "no ground here" of the outdoor world and of worlds in general.
constexpr float NO_GROUND_HEIGHT = -FLT_MAX;
// Height for "no ground here" of the indoor world.
constexpr float NO_INDOOR_HEIGHT = FLT_MIN;

class CR4WorldBase : public CR4BaseFileAccess {
public:
    CR4WorldBase() = default;
    ~CR4WorldBase() override;

    virtual CR4Terrain* GetTerrain() = 0;
    virtual CR4SkyMng* GetSkyMng() = 0;
    // Loads the zone's files; failures are logged and leave a world that answers its empty values.
    virtual void InitZone(int zone) = 0;
    virtual void Tick() = 0;

    // Keeps point above (outdoors) or in front of (indoors) the ground, second being the point it is
    // seen from (the camera passes eye, look-at point and near distance); true when point moved.
    virtual bool PushAboveGround(__Vector3& point, const __Vector3& second, float offset) = 0;
    virtual float GetHeight(float x, float z) = 0;
    // The ground point under screen pixel (x, y).
    virtual bool PickGround(int x, int y, __Vector3& hit) = 0;
    // Whether something moving from position along direction (normalised in place) at speed for this
    // frame reaches the ground; hit gets the ground point.
    virtual bool CheckGroundHit(const __Vector3& position, __Vector3& direction, float speed, __Vector3& hit) = 0;
    virtual void GetNormal(float x, float z, __Vector3& normal) = 0;
    // Width of the zone's map in metres.
    virtual float GetWidth() = 0;
    virtual bool IsInMap(float x, float z) = 0;
    // True when a move from position along direction climbs a slope steeper than limit.
    virtual bool CheckIncline(const __Vector3& position, const __Vector3& direction, float limit) = 0;
    // Pulls end back toward start in front of the placed shapes' collision faces; true when it moved.
    virtual bool CheckShapeCollision(__Vector3& end, const __Vector3& start, float radius) = 0;
    virtual float GetShapeHeight(const __Vector3& position, __Vector3* normal) = 0;
    // A debugging pass that draws the collision faces around position.
    virtual void RenderShapeCollision(const __Vector3& position) = 0;
    virtual float GetShapeHeightAt(float x, float z, __Vector3* normal) = 0;
    virtual CR4Shape* GetShapeById(int objectId) = 0;
    // The placed shape under screen pixel (x, y); with onlyWithId shapes whose ObjectId is below 1 are
    // passed over.
    virtual CR4Shape* PickShape(int x, int y, bool onlyWithId, __Vector3* hit) = 0;
    // True when a shape's collision faces cross the move of distance metres from start along the unit
    // direction; hit, normal and triangle (three corners) describe the nearest face crossed.
    virtual bool CheckShapeCollisionAlongMove(const __Vector3& start, const __Vector3& direction, float distance,
                                              __Vector3* hit, __Vector3* normal, __Vector3* triangle) = 0;

    virtual std::uint32_t GetSkyColour() { return 0; }
    virtual float GetSunAngle() { return -FLT_MAX; }
    virtual void RenderGlobalEffects() {}
    virtual void SetGameTime(int year, int month, int day, int hour, int minute) {}
    virtual void SetWeather(int kind, int strength) {}
    virtual std::uint32_t GetLightDiffuse(int light) { return 0xFFFFFFFF; }
    virtual std::uint32_t GetLightAmbient(int light) { return 0xFFFFFFFF; }
    virtual std::uint32_t GetFogColour() { return 0xFFFFFFFF; }

    virtual void RenderTerrain() = 0;
    virtual void RenderShapes() = 0;
    virtual void RenderSky() {}
    virtual void RenderBirds() {}
    virtual void RenderWeather() {}
};
