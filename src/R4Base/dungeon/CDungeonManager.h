#pragma once
// The world of the indoor zone (zone 510, the number the wire's zone byte 51 gives): placed shapes grouped by portal volume, read from one PVS
// file. Visibility goes by volume, not by view: the volume holding the own player is the current
// one, and exactly the volumes it links to are drawn. Heights, picks and collision look only at the
// visible or linked volumes. There is no terrain, sky, weather or birds; heights for "nothing here"
// are NO_INDOOR_HEIGHT.
//
// Where the queries meet several faces they keep the nearest one to the start of the ray.
#include "R4Base/dungeon/CPvsMgr.h"
#include "R4Base/world/CR4WorldBase.h"

class CPortalVolume;

class CDungeonManager : public CR4WorldBase {
public:
    // The indoor zone's number.
    static constexpr int ZoneNumber = 510;
    // Width GetWidth reports for every indoor zone.
    static constexpr float Width = 100.0f;

    CDungeonManager();
    ~CDungeonManager() override;

    CR4Terrain* GetTerrain() override { return nullptr; }
    CR4SkyMng* GetSkyMng() override { return nullptr; }
    // Loads the PVS file named in column 1 of the own player's zone row.
    void InitZone(int zone) override;
    // Finds the current volume around the own player and marks the visible ones.
    void Tick() override;
    // Pulls point toward second in front of the collision lists of the visible volumes.
    bool PushAboveGround(__Vector3& point, const __Vector3& second, float offset) override;
    float GetHeight(float x, float z) override;
    bool PickGround(int x, int y, __Vector3& hit) override;
    bool CheckGroundHit(const __Vector3&, __Vector3&, float, __Vector3&) override { return false; }
    void GetNormal(float, float, __Vector3&) override {}
    float GetWidth() override { return Width; }
    bool IsInMap(float x, float z) override;
    bool CheckIncline(const __Vector3&, const __Vector3&, float) override { return false; }
    bool CheckShapeCollision(__Vector3& end, const __Vector3& start, float radius) override;
    float GetShapeHeight(const __Vector3& position, __Vector3* normal) override;
    void RenderShapeCollision(const __Vector3&) override {}
    float GetShapeHeightAt(float x, float z, __Vector3* normal) override;
    CR4Shape* GetShapeById(int objectId) override;
    CR4Shape* PickShape(int x, int y, bool onlyWithId, __Vector3* hit) override;
    bool CheckShapeCollisionAlongMove(const __Vector3& start, const __Vector3& direction, float distance,
                                      __Vector3* hit, __Vector3* normal, __Vector3* triangle) override;
    // Draws the visible volumes: whole shapes, then the part lists.
    void RenderTerrain() override;
    void RenderShapes() override {}

    CPvsMgr& Pvs() { return m_Pvs; }

private:
    // The current volume, looked for around the own player when there is none.
    CPortalVolume* EnsureCurrentVolume();
    void RenderVolume(CPortalVolume& volume);

    CPvsMgr m_Pvs;
};
