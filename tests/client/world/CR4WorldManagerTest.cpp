/*
 * Checks how a change of zone replaces the current world. InitWorld looks up the zone's row,
 * releases the other characters, builds an indoor or an outdoor world and reports its width
 * through a callback; the tests read these effects from counters, recorded widths and log lines.
 * The worlds take the zone and position from the own player through the world host, so the fixture
 * sets the global player pointers before each test and clears them after it.
 */
#include "client/world/CR4WorldManager.h"

#include "R4Base/dungeon/CDungeonManager.h"
#include "R4Base/terrain/CR4TerrainManager.h"
#include "R4Base/world/WorldHost.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "R4Base/dungeon/CPortalVolume.h"
#include "tests/support/IndoorZone.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedZonesTable.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

// Counts the releases a zone change asks of the other-character manager.
class CountingOtherMgr : public CPlayerOtherMgr {
public:
    // The base release is not called, so the count is the only effect.
    void Release() override { ++releases; }
    int releases = 0;
};

class WorldManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
        manager.MapWidthChanged = [this](float w) { widths.push_back(w); };
    }
    void TearDown() override
    {
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
    }

    // Members are built in this order: the zone rows, the device and the files stand before the
    // manager that uses them, and indoor needs files because it keeps to the same set.
    ScopedZonesTable zones{{{210, "zone21.r4terrain"}, {510, "dungeon.pvs"}}};
    WorldDeviceScope scope;
    WorldFiles files;
    IndoorZone indoor{files};
    CPlayerMySelf own;
    CountingOtherMgr others;
    CR4WorldManager manager;
    std::vector<float> widths;
};

TEST_F(WorldManagerTest, ZoneFiveHundredTenIsIndoorAndOtherZonesAreOutdoor)
{
    // The file has to exist before InitWorld, which loads it at once.
    indoor.Write("dungeon.pvs");
    own.SetPosition({5, 0, 5});
    LogCapture log;
    ASSERT_TRUE(manager.InitWorld(510));
    auto* dungeon = dynamic_cast<CDungeonManager*>(manager.World());
    ASSERT_NE(dungeon, nullptr);
    // The indoor world loaded the PVS file of the zone's row; its rooms draw around the own player.
    EXPECT_EQ(dungeon->Pvs().Volumes().size(), 2u);
    LookAt({10, 1, -5}, {10, 1, 10});
    dungeon->Tick();
    dungeon->RenderTerrain();
    EXPECT_FALSE(scope.device.Draws().empty());
    EXPECT_TRUE(manager.IsIndoor());
    EXPECT_EQ(own.m_iZone, 510);
    EXPECT_EQ(others.releases, 1);
    EXPECT_EQ(widths, std::vector<float>{100.0f});
    // The whole log is compared, so an additional line, such as a load error, would fail the test
    // too.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CR4WorldManager::InitWorld Pre delete",
                                                     "CR4WorldManager::InitWorld Pre new Dungeon ZoneID(510)"}));

    log.Clear();
    // The indoor world is still in place here, so this covers the replacement of one kind by the
    // other.
    ASSERT_TRUE(manager.InitWorld(210));
    EXPECT_NE(dynamic_cast<CR4TerrainManager*>(manager.World()), nullptr);
    EXPECT_FALSE(manager.IsIndoor());
    EXPECT_EQ(own.m_iZone, 210);
    EXPECT_EQ(others.releases, 2);
    EXPECT_TRUE(log.Has("CR4WorldManager::InitWorld Pre new Terrain ZoneID(210)"));
    // The outdoor world reads its zone from the own player, so its row was found.
    EXPECT_FALSE(log.Contains("Null Zone"));
}

TEST_F(WorldManagerTest, ZoneWithoutRowKeepsTheOldWorldAndTheOwnZone)
{
    ASSERT_TRUE(manager.InitWorld(510));
    CR4WorldBase* before = manager.World();
    // The capture starts after the first change, so it holds only the lines of the failing one.
    LogCapture log;
    // Zone 7 has no row. The lookup has to fail before anything is released, which is why the
    // release and width counts stay at 1.
    EXPECT_FALSE(manager.InitWorld(7));
    EXPECT_EQ(manager.World(), before);
    EXPECT_TRUE(manager.IsIndoor());
    EXPECT_EQ(own.m_iZone, 510);
    EXPECT_EQ(others.releases, 1);
    EXPECT_EQ(widths.size(), 1u);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"can't find zone data. (zone : 7)"});
}

TEST_F(WorldManagerTest, WorldsAnswerTheHostsOwnPlayer)
{
    own.m_iZone = 3;
    own.SetPosition({1, 2, 3});
    EXPECT_EQ(TheWorldHost().OwnZone(), 3);
    EXPECT_EQ(TheWorldHost().OwnPosition(), (__Vector3{1, 2, 3}));
    // No loading screen: progress goes nowhere.
    TheWorldHost().LoadingProgress("Loading Objects... 50 %", 50);
    // Without an own player the host answers zone 0 instead of following the null pointer.
    OwnPlayer = nullptr;
    EXPECT_EQ(TheWorldHost().OwnZone(), 0);
}

TEST_F(WorldManagerTest, IndoorWorldKeepsTheBaseSkyValuesAndLeavesOutputs)
{
    ASSERT_TRUE(manager.InitWorld(510));
    CR4WorldBase& world = *manager.World();
    // The outputs start with values no query would give by chance, so an untouched one can be told
    // from one set to zero.
    __Vector3 normal{7, 8, 9}, hit{1, 1, 1}, dir{0, -1, 0};
    world.GetNormal(5, 5, normal);
    EXPECT_EQ(normal, (__Vector3{7, 8, 9}));
    EXPECT_FALSE(world.CheckGroundHit({0, 1, 0}, dir, 1.0f, hit));
    EXPECT_EQ(hit, (__Vector3{1, 1, 1}));
    EXPECT_EQ(world.GetSkyColour(), 0u);
    EXPECT_EQ(world.GetSunAngle(), -FLT_MAX);
    for (int light = 0; light < 3; ++light) {
        EXPECT_EQ(world.GetLightDiffuse(light), 0xFFFFFFFFu);
        EXPECT_EQ(world.GetLightAmbient(light), 0xFFFFFFFFu);
    }
    EXPECT_EQ(world.GetFogColour(), 0xFFFFFFFFu);
    // An indoor world has neither terrain nor sky manager, so callers have to check both for null.
    EXPECT_EQ(world.GetTerrain(), nullptr);
    EXPECT_EQ(world.GetSkyMng(), nullptr);
}

} // namespace
