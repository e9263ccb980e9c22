#pragma once
// The world of every outdoor zone. So far it holds no terrain, objects, sky or birds: every query
// answers the value of an outdoor world without them (no ground, no shapes, white lights).
#include "R4Base/world/CR4WorldBase.h"

class CR4TerrainManager : public CR4WorldBase {
public:
    CR4TerrainManager() = default;
    ~CR4TerrainManager() override = default;

    CR4Terrain* GetTerrain() override { return nullptr; }
    CR4SkyMng* GetSkyMng() override { return nullptr; }
    void InitZone(int zone) override;
    void Tick() override {}
    bool PushAboveGround(__Vector3&, const __Vector3&, float) override { return false; }
    float GetHeight(float, float) override { return NO_GROUND_HEIGHT; }
    bool PickGround(int, int, __Vector3&) override { return false; }
    bool CheckGroundHit(const __Vector3&, __Vector3&, float, __Vector3&) override { return false; }
    void GetNormal(float, float, __Vector3&) override {}
    float GetWidth() override { return -FLT_MAX; }
    bool IsInMap(float, float) override { return false; }
    bool CheckIncline(const __Vector3&, const __Vector3&, float) override { return false; }
    bool CheckShapeCollision(__Vector3&, const __Vector3&, float) override { return false; }
    float GetShapeHeight(const __Vector3&, __Vector3*) override { return NO_GROUND_HEIGHT; }
    void RenderShapeCollision(const __Vector3&) override {}
    float GetShapeHeightAt(float, float, __Vector3*) override { return NO_GROUND_HEIGHT; }
    CR4Shape* GetShapeById(int) override { return nullptr; }
    CR4Shape* PickShape(int, int, bool, __Vector3*) override { return nullptr; }
    bool CheckShapeCollisionAlongMove(const __Vector3&, const __Vector3&, float, __Vector3*, __Vector3*,
                                      __Vector3*) override
    {
        return false;
    }
    std::uint32_t GetSkyColour() override { return 0xFFFFFFFF; }
    void RenderTerrain() override {}
    void RenderShapes() override {}
};
