#pragma once
// The world of every outdoor zone: it owns the zone's terrain, placed objects, sky and birds, loads them
// from the files of the zone's Zones row, updates them once a frame in a fixed order, draws them in
// the world's passes, and answers the ground, object and sky queries by asking them.
//
// Zones row columns read: 1 terrain file, 3 colour-map file, 4 light-map file, 5 objects file, 8 sky
// file, 10 the sky's fixed hour (0 or below: the sun follows the clock).
#include "R4Base/world/CR4WorldBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CR4ClientShapeMgr;
class CBirdMng;

class CR4TerrainManager : public CR4WorldBase {
public:
    CR4TerrainManager();
    ~CR4TerrainManager() override;
    CR4TerrainManager(const CR4TerrainManager&) = delete;
    CR4TerrainManager& operator=(const CR4TerrainManager&) = delete;

    CR4Terrain* GetTerrain() override { return m_pTerrain.get(); }
    CR4SkyMng* GetSkyMng() override { return m_pSkyMng.get(); }
    // Loads the own player's zone: terrain, colour maps, objects, birds and sky. `zone` names the zone
    // in the failure line only.
    void InitZone(int zone) override;
    // Terrain grid and light maps, rivers, ponds, the shapes in view, sky and weather, birds.
    void Tick() override;

    bool PushAboveGround(__Vector3& point, const __Vector3& second, float offset) override;
    float GetHeight(float x, float z) override;
    bool PickGround(int x, int y, __Vector3& hit) override;
    bool CheckGroundHit(const __Vector3& position, __Vector3& direction, float speed, __Vector3& hit) override;
    void GetNormal(float x, float z, __Vector3& normal) override;
    float GetWidth() override;
    bool IsInMap(float x, float z) override;
    bool CheckIncline(const __Vector3& position, const __Vector3& direction, float limit) override;
    bool CheckShapeCollision(__Vector3& end, const __Vector3& start, float radius) override;
    float GetShapeHeight(const __Vector3& position, __Vector3* normal) override;
    void RenderShapeCollision(const __Vector3& position) override;
    float GetShapeHeightAt(float x, float z, __Vector3* normal) override;
    CR4Shape* GetShapeById(int objectId) override;
    CR4Shape* PickShape(int x, int y, bool onlyWithId, __Vector3* hit) override;
    bool CheckShapeCollisionAlongMove(const __Vector3& start, const __Vector3& direction, float distance,
                                      __Vector3* hit, __Vector3* normal, __Vector3* triangle) override;

    std::uint32_t GetSkyColour() override;
    float GetSunAngle() override;
    void RenderGlobalEffects() override;
    void SetGameTime(int year, int month, int day, int hour, int minute) override;
    void SetWeather(int kind, int strength) override;
    std::uint32_t GetLightDiffuse(int light) override;
    std::uint32_t GetLightAmbient(int light) override;
    std::uint32_t GetFogColour() override;

    // Patches (with the terrain pass's state), then rivers and ponds.
    void RenderTerrain() override;
    void RenderShapes() override;
    void RenderSky() override;
    void RenderBirds() override;
    void RenderWeather() override;

    CR4ClientShapeMgr* ShapeMgr() const { return m_pShapeMgr.get(); }
    CBirdMng* BirdMng() const { return m_pBirdMng.get(); }

private:
    void LoadColorMaps(const std::string& fileName);
    // The diagnostics line of a newly loaded terrain: at most three, five seconds apart.
    void ReportTerrain();

    std::unique_ptr<CR4Terrain> m_pTerrain;
    std::unique_ptr<CR4ClientShapeMgr> m_pShapeMgr;
    std::unique_ptr<CR4SkyMng> m_pSkyMng;
    std::unique_ptr<CBirdMng> m_pBirdMng;

    std::uint32_t m_dwReportedLoad = 0; // the terrain load the report counts for
    int m_iReports = 0;
    std::uint32_t m_dwReportDue = 0;
    std::vector<CR4Shape*> m_PickOrder; // scratch of PickShape
};
