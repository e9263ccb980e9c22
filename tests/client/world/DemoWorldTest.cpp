// The demo's world data through the game's own loading: the Zones table, the zone change, the indoor
// world's rooms and the outdoor zone with its ground, water, sky, objects and birds.
#include "R4Base/dungeon/CDungeonManager.h"
#include "R4Base/dungeon/CPortalVolume.h"
#include "R4Base/shape/CR4ShapeExtra.h"
#include "R4Base/bird/CBirdMng.h"
#include "R4Base/shape/CR4ClientShapeMgr.h"
#include "R4Base/sky/CR4SkyMng.h"
#include "R4Base/terrain/CR4River.h"
#include "R4Base/terrain/CR4Terrain.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/terrain/CR4TerrainManager.h"
#include "client/players/CPlayerMySelf.h"
#include "client/world/CR4WorldManager.h"
#include "tests/support/WorldFiles.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/demo/DemoWorld.h"

#include <gtest/gtest.h>

namespace {

class DemoWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In the demo generator's order: the outdoor zone's own files, then the world's on its ground.
        ASSERT_TRUE(demo::WriteDemoOutdoorZone(files.Dir().Path(), nullptr));
        ASSERT_TRUE(demo::WriteDemoWorld(files.Dir().Path(), nullptr));
        ASSERT_TRUE(tables.Zones.LoadFromFile((files.Dir().Path() / "Data" / "Zones.tbl").string()));
        previous = SetGameTables(&tables);
        OwnPlayer = &own;
    }
    void TearDown() override
    {
        OwnPlayer = nullptr;
        SetGameTables(previous);
        CurrentCameraData = __CameraData::Default();
    }

    WorldDeviceScope scope;
    WorldFiles files;
    GameTables tables;
    GameTables* previous = nullptr;
    CPlayerMySelf own;
    CR4WorldManager manager;
};

TEST_F(DemoWorldTest, TheIndoorZoneLoadsThroughTheZoneChangeAndDrawsTheRoomsInView)
{
    own.SetPosition({30, 0, 10}); // the middle room
    ASSERT_TRUE(manager.InitWorld(demo::DemoIndoorZone));
    auto* dungeon = dynamic_cast<CDungeonManager*>(manager.World());
    ASSERT_NE(dungeon, nullptr);
    ASSERT_EQ(dungeon->Pvs().Volumes().size(), 3u);

    dungeon->Tick();
    for (const auto& v : dungeon->Pvs().Volumes())
        EXPECT_EQ(v->m_bVisible, 1) << v->m_iID; // the middle room sees both neighbours
    EXPECT_NEAR(dungeon->GetHeight(30, 10), 0.01f, 1e-5f);
    EXPECT_TRUE(dungeon->IsInMap(30, 10));
    CR4Shape* gate = dungeon->GetShapeById(1001);
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(dynamic_cast<CR4ShapeExtra*>(gate), nullptr);
    // Walking toward the back wall is stopped by it.
    __Vector3 hit{};
    EXPECT_TRUE(dungeon->CheckShapeCollisionAlongMove({30, 1, 10}, {0, 0, 1}, 20, &hit, nullptr, nullptr));
    EXPECT_NEAR(hit.z, 20.0f, 1e-2f);

    LookAt({30, 2, 1}, {30, 1, 19});
    dungeon->RenderTerrain();
    EXPECT_GE(scope.device.Draws().size(), 5u);
    EXPECT_TRUE(scope.device.Misuses().empty());

    // From the first room the far room is only seen (link value 2): drawn, but no floor there.
    own.SetPosition({10, 0, 10});
    dungeon->Tick();
    EXPECT_EQ(dungeon->Pvs().Volumes()[2]->m_bVisible, 1);
    EXPECT_NEAR(dungeon->GetHeight(50, 10), NO_INDOOR_HEIGHT, 0.0f);
}

TEST_F(DemoWorldTest, TheOutdoorZoneLoadsItsGroundObjectsAndBirdsAndDrawsEveryPass)
{
    own.SetPosition({demo::OutdoorStartX, 0, demo::OutdoorStartZ});
    ASSERT_TRUE(manager.InitWorld(demo::OutdoorZone));
    auto* outdoor = dynamic_cast<CR4TerrainManager*>(manager.World());
    ASSERT_NE(outdoor, nullptr);
    ASSERT_NE(outdoor->GetTerrain(), nullptr);
    EXPECT_GE(outdoor->GetTerrain()->MapSize(), 513);
    EXPECT_FALSE(outdoor->GetTerrain()->River()->Rivers().empty());
    // The ground the objects were placed on is the ground the terrain answers.
    const float x = demo::OutdoorStartX + 57, z = demo::OutdoorStartZ - 33;
    EXPECT_NEAR(outdoor->GetHeight(x, z), demo::OutdoorGroundHeight(x, z), 0.05f);
    ASSERT_NE(outdoor->ShapeMgr(), nullptr);
    EXPECT_GT(outdoor->ShapeMgr()->Shapes().size(), 200u);
    // The gate, and the door and lever that stay hidden until object NPCs stand for them.
    ASSERT_EQ(outdoor->ShapeMgr()->ObjectList().size(), 3u);
    for (CR4Shape* object : outdoor->ShapeMgr()->ObjectList()) {
        EXPECT_NE(dynamic_cast<CR4ShapeExtra*>(object), nullptr);
        EXPECT_EQ(object->m_bVisible, object->m_iObjectId == demo::DemoGateEventId) << object->m_iObjectId;
    }
    EXPECT_EQ(outdoor->GetShapeById(demo::DemoLeverEventId)->m_iObjectKind, 3);
    ASSERT_NE(outdoor->BirdMng(), nullptr);
    ASSERT_EQ(outdoor->BirdMng()->Birds().size(), 3u);
    for (const auto& bird : outdoor->BirdMng()->Birds())
        EXPECT_NE(bird->m_pShape, nullptr);

    // From 10 m above the starting place toward the third bird's circle, every pass draws something
    // and nothing breaks the device's contract.
    const float eyeY = outdoor->GetHeight(demo::OutdoorStartX, demo::OutdoorStartZ) + 10;
    LookAt({demo::OutdoorStartX, eyeY, demo::OutdoorStartZ}, {demo::OutdoorStartX - 90, eyeY + 25, demo::OutdoorStartZ + 140});
    outdoor->SetWeather(CR4SkyMng::WEATHER_RAIN, 60);
    const float frameTime = FrameTime;
    FrameTime = 1.0f;
    for (int i = 0; i < 12; ++i) // the rain fades in over ten seconds
        outdoor->Tick();
    FrameTime = frameTime;
    const auto& draws = scope.device.Draws();
    const auto drawsOf = [&](auto pass) {
        const std::size_t before = draws.size();
        pass();
        return draws.size() - before;
    };
    EXPECT_GT(drawsOf([&] { outdoor->RenderSky(); }), 0u);
    EXPECT_GT(drawsOf([&] { outdoor->RenderTerrain(); }), 50u);
    EXPECT_GT(drawsOf([&] { outdoor->RenderShapes(); }), 20u);
    EXPECT_GT(drawsOf([&] { outdoor->RenderBirds(); }), 0u);
    EXPECT_GT(drawsOf([&] { outdoor->RenderWeather(); }), 0u);
    EXPECT_TRUE(scope.device.Misuses().empty()) << scope.device.Misuses().front();
}

} // namespace
