#pragma once
// The world of the indoor zone (zone 51). So far it loads nothing: every query answers the indoor
// value for no result (NO_INDOOR_HEIGHT, false, null) and the base's sky and light values.
#include "R4Base/world/CR4WorldBase.h"

class CDungeonManager : public CR4WorldBase {
public:
    // The indoor zone's number.
    static constexpr int ZoneNumber = 51;
    // Width GetWidth reports for every indoor zone.
    static constexpr float Width = 100.0f;

    CDungeonManager() = default;
    ~CDungeonManager() override = default;

    CR4Terrain* GetTerrain() override { return nullptr; }
    CR4SkyMng* GetSkyMng() override { return nullptr; }
    void InitZone(int zone) override;
    void Tick() override {}
    bool PushAboveGround(__Vector3&, const __Vector3&, float) override { return false; }
    float GetHeight(float, float) override { return NO_INDOOR_HEIGHT; }
    bool PickGround(int, int, __Vector3&) override { return false; }
    bool CheckGroundHit(const __Vector3&, __Vector3&, float, __Vector3&) override { return false; }
    void GetNormal(float, float, __Vector3&) override {}
    float GetWidth() override { return Width; }
    bool IsInMap(float, float) override { return false; }
    bool CheckIncline(const __Vector3&, const __Vector3&, float) override { return false; }
    bool CheckShapeCollision(__Vector3&, const __Vector3&, float) override { return false; }
    float GetShapeHeight(const __Vector3&, __Vector3*) override { return NO_INDOOR_HEIGHT; }
    void RenderShapeCollision(const __Vector3&) override {}
    float GetShapeHeightAt(float, float, __Vector3*) override { return NO_INDOOR_HEIGHT; }
    CR4Shape* GetShapeById(int) override { return nullptr; }
    CR4Shape* PickShape(int, int, bool, __Vector3*) override { return nullptr; }
    bool CheckShapeCollisionAlongMove(const __Vector3&, const __Vector3&, float, __Vector3*, __Vector3*,
                                      __Vector3*) override
    {
        return false;
    }
    void RenderTerrain() override {}
    void RenderShapes() override {}
};
