/*
 * Holds no state of its own, so every answer stays the same before and after InitZone, Tick or a
 * render call, and the overrides do not depend on one another.
 */
#pragma once
// A world with nothing in it, answering every query with the value for no result; tests derive from
// it and override the few operations they look at.
#include "R4Base/world/CR4WorldBase.h"

class EmptyWorld : public CR4WorldBase {
public:
    CR4Terrain* GetTerrain() override { return nullptr; }
    CR4SkyMng* GetSkyMng() override { return nullptr; }
    void InitZone(int) override {}
    void Tick() override {}
    // The position comes in by reference and stays as the caller passed it.
    bool PushAboveGround(__Vector3&, const __Vector3&, float) override { return false; }
    // Zero would not do here, since real ground can lie at height 0.
    float GetHeight(float, float) override { return NO_GROUND_HEIGHT; }
    bool PickGround(int, int, __Vector3&) override { return false; }
    bool CheckGroundHit(const __Vector3&, __Vector3&, float, __Vector3&) override { return false; }
    // With no return value to signal failure, the normal keeps whatever the caller stored in it,
    // so set it before the call.
    void GetNormal(float, float, __Vector3&) override {}
    float GetWidth() override { return 0.0f; }
    bool IsInMap(float, float) override { return false; }
    bool CheckIncline(const __Vector3&, const __Vector3&, float) override { return false; }
    bool CheckShapeCollision(__Vector3&, const __Vector3&, float) override { return false; }
    // The pointer output is left unwritten even when it is not null.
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
    void RenderTerrain() override {}
    void RenderShapes() override {}
};
