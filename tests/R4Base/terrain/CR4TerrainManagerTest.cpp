#include "R4Base/terrain/CR4TerrainManager.h"

#include "R4Base/bird/CBirdMng.h"
#include "R4Base/log/Clock.h"
#include "R4Base/shape/CR4ClientShapeMgr.h"
#include "R4Base/sky/CR4SkyMng.h"
#include "R4Base/terrain/CR4Terrain.h"
#include "R4Base/world/WorldHost.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedZonesTable.h"
#include "tests/support/WorldFiles.h"
#include "tools/fixtures/ObjectsWriter.h"
#include "tools/fixtures/SkyWriter.h"
#include "tools/fixtures/TerrainWriter.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace wf::gfx;

namespace {

std::uint32_t g_ms = 0;
std::uint32_t FakeClock() { return g_ms; }

// A floor at y 2 over x, z 32..48 and a deck at y 10 over x 32..40, both facing up.
fixtures::ObjectsFileDesc Bridge()
{
    fixtures::ObjectsFileDesc desc;
    desc.width = desc.length = 256;
    auto quad = [&desc](float x0, float x1, float z0, float z1, float y) {
        for (const __Vector3& v : {__Vector3{x0, y, z0}, __Vector3{x0, y, z1}, __Vector3{x1, y, z1}, __Vector3{x0, y, z0},
                                   __Vector3{x1, y, z1}, __Vector3{x1, y, z0}})
            desc.triangles.push_back(v);
    };
    quad(32, 48, 32, 48, 2);
    quad(32, 40, 32, 48, 10);
    // A wall across z at x 100, facing -x.
    for (const __Vector3& v : {__Vector3{100, 0, 90}, __Vector3{100, 4, 110}, __Vector3{100, 4, 90},
                               __Vector3{100, 0, 90}, __Vector3{100, 0, 110}, __Vector3{100, 4, 110}})
        desc.triangles.push_back(v);
    fixtures::PlaceTrianglesInCells(desc);
    return desc;
}

class TerrainManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ms = 100000;
        SetTickMillisecondsSource(&FakeClock);
        WorldHost host;
        host.ownZone = [this] { return zone; };
        host.loadingProgress = [this](const std::string& text, int value) { progress.emplace_back(text, value); };
        savedHost = SetWorldHost(host);
        FrameTime = 0.05f;
    }
    void TearDown() override
    {
        SetWorldHost(savedHost);
        SetTickMillisecondsSource(nullptr);
        CurrentCameraData = __CameraData::Default();
    }

    // A zone 21 of 65 x 65 vertices (8 patches a side, 2 x 2 colour maps) on a ramp rising along x.
    void WriteZone()
    {
        fixtures::TerrainDesc t = fixtures::MakeTerrain(65, [](int x, int) { return float(x); });
        t.rivers.push_back(fixtures::MakeRiver(60, 20, 60, 8, 3, 6, ""));
        files.Put("zone21.gtd", fixtures::BinaryWriter().Bytes(fixtures::WriteTerrain(t)));
        std::vector<fixtures::TextureDesc> maps;
        for (std::uint8_t i = 0; i < 4; ++i)
            maps.push_back(fixtures::MakeTexture(8, 8, 21, false, std::uint8_t(0x10 + i)));
        files.Put("zone21.gcm", fixtures::BinaryWriter().Bytes(fixtures::WriteTexturePack(maps)));
        fixtures::SkyDesc sky;
        sky.events = {fixtures::SkyEventAt(SKYEVT_SKY, 6, 0, 0xFF204080, 0, 1.0f),
                      fixtures::SkyEventAt(SKYEVT_LIGHT0, 6, 0, 0xFFC0C0C0, 0xFF303030, 1.0f)};
        files.Put("zone21.sky", fixtures::BinaryWriter().Bytes(fixtures::WriteSky(sky)));
        fixtures::BinaryWriter objects;
        fixtures::WriteObjects(objects, Bridge());
        files.Put("zone21.obj", objects);
    }

    int zone = 21;
    WorldHost savedHost;
    std::vector<std::pair<std::string, int>> progress;
    ScopedZonesTable zones{{{21, "zone21.gtd", "zone21.gcm", "", "zone21.obj", "zone21.sky", 9},
                            {22, "none.gtd", "none.gcm", "", "", "", 0}}};
    WorldDeviceScope scope;
    WorldFiles files;
    LogCapture log;
};

} // namespace

TEST_F(TerrainManagerTest, InitZoneLoadsTheFilesOfTheOwnPlayersZoneRow)
{
    WriteZone();
    CR4TerrainManager world;
    world.InitZone(77);
    CR4Terrain& terrain = *world.GetTerrain();
    EXPECT_EQ(terrain.MapSize(), 65);
    ASSERT_EQ(terrain.ColorMapCount(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(terrain.ColorMap(i)->Width(), 8) << i;
    EXPECT_EQ(world.ShapeMgr()->CollisionTriangleCount(), 6);
    EXPECT_EQ(world.GetSkyMng()->FixedHour(), 9);
    EXPECT_EQ(world.GetSkyColour(), 0xFF204080u);
    EXPECT_EQ(world.GetLightAmbient(0), 0xFF303030u);
    EXPECT_EQ(world.GetLightDiffuse(3), 0u);
    EXPECT_TRUE(world.BirdMng()->Birds().empty()); // no bird list for this terrain
    const std::vector<std::pair<std::string, int>> colourMapLines = {{"Loading colormap 0 %", 60},
                                                                     {"Loading colormap 50 %", 67}};
    EXPECT_TRUE(std::search(progress.begin(), progress.end(), colourMapLines.begin(), colourMapLines.end()) !=
                progress.end());
    EXPECT_FALSE(log.Contains("Null Zone"));

    // The world's answers come from the terrain.
    EXPECT_FLOAT_EQ(world.GetWidth(), 256.0f);
    EXPECT_FLOAT_EQ(world.GetHeight(41, 100), 41.0f / 4);
    __Vector3 n{};
    world.GetNormal(41, 100, n);
    EXPECT_EQ(n, (__Vector3{-4, 16, 0}));
}

TEST_F(TerrainManagerTest, AZoneWithoutRowOrFilesAnswersEmptyValues)
{
    CR4TerrainManager world;
    zone = 9;
    world.InitZone(9);
    EXPECT_TRUE(log.Has("Null Zone Data : 9"));
    EXPECT_EQ(world.GetWidth(), -4.0f);
    EXPECT_EQ(world.GetHeight(10, 10), -FLT_MAX);
    EXPECT_FALSE(world.IsInMap(40, 40));
    EXPECT_EQ(world.GetSkyColour(), 0u); // a sky manager without its file
    EXPECT_EQ(world.GetSunAngle(), 0.0f);

    zone = 22;
    log.Clear();
    world.InitZone(22);
    EXPECT_TRUE(log.Has("Failed to load ColorMap - none.gcm"));
    EXPECT_EQ(world.GetTerrain()->ColorMapCount(), 0);
    // Frames and weather go on without any of the zone's data.
    LookAt({10, 20, 10}, {40, 0, 40});
    world.SetWeather(2, 60);
    world.SetGameTime(1, 2, 3, 4, 5);
    world.Tick();
    world.RenderSky();
    world.RenderTerrain();
    world.RenderShapes();
    world.RenderBirds();
    world.RenderWeather();
    EXPECT_TRUE(scope.device.Misuses().empty());
}

TEST_F(TerrainManagerTest, GroundQueriesFollowTheTerrain)
{
    WriteZone();
    CR4TerrainManager world;
    world.InitZone(21);
    // The map is 256 m wide: 30 m margins, bounds included.
    EXPECT_TRUE(world.IsInMap(30, 226));
    EXPECT_FALSE(world.IsInMap(29.99f, 100));
    EXPECT_FALSE(world.IsInMap(100, 226.01f));

    __Vector3 p{40, 10, 40}; // exactly on the ground at x 40
    EXPECT_TRUE(world.PushAboveGround(p, {}, 0));
    EXPECT_EQ(p.y, 10.0f);
    p = {40, 9, 40};
    EXPECT_TRUE(world.PushAboveGround(p, {}, 0.5f));
    EXPECT_FLOAT_EQ(p.y, 10.5f);
    p = {40, 12, 40};
    EXPECT_FALSE(world.PushAboveGround(p, {}, 1));

    // A point under the ground hits at once, 0.1 above the ground where it is; one that stays above does not.
    __Vector3 dir{0, 0, 3}, hit{};
    EXPECT_TRUE(world.CheckGroundHit({40, 5, 40}, dir, 10, hit));
    EXPECT_EQ(hit, (__Vector3{40, 10.1f, 40}));
    EXPECT_EQ(dir, (__Vector3{0, 0, 1}));
    dir = {0, -1, 0};
    EXPECT_FALSE(world.CheckGroundHit({40, 20, 40}, dir, 10, hit));
    EXPECT_TRUE(world.CheckGroundHit({40, 10.2f, 40}, dir, 10, hit));

    // The ramp rises toward +x: going up it is against the downhill direction.
    EXPECT_TRUE(world.CheckIncline({100, 25, 100}, {1, 0, 0}, 0.2f));
    EXPECT_FALSE(world.CheckIncline({100, 25, 100}, {-1, 0, 0}, 0.2f));
    EXPECT_FALSE(world.CheckIncline({100, 25, 100}, {1, 0, 0}, 0.3f));

    LookAt({100, 60, 100}, {130, 0, 100});
    EXPECT_TRUE(world.PickGround(400, 300, hit));
    EXPECT_NEAR(hit.y, world.GetHeight(hit.x, hit.z), 0.01f);
}

TEST_F(TerrainManagerTest, ShapeHeightsTakeTheFaceBelowUnlessThereIsNone)
{
    WriteZone();
    CR4TerrainManager world;
    world.InitZone(21);
    __Vector3 n{};
    // Under the deck, more than 0.5 below it: the floor, not the deck.
    EXPECT_FLOAT_EQ(world.GetShapeHeight({36, 5, 40}, &n), 2.0f);
    EXPECT_EQ(n, (__Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(world.GetShapeHeight({36, 9.6f, 40}, nullptr), 10.0f); // within 0.5 of the deck
    EXPECT_FLOAT_EQ(world.GetShapeHeight({36, 1, 40}, nullptr), 2.0f);     // nothing below: the nearest
    EXPECT_FLOAT_EQ(world.GetShapeHeight({44, 1, 40}, nullptr), 2.0f);
    EXPECT_EQ(world.GetShapeHeight({200, 1, 200}, &n), -FLT_MAX);
    EXPECT_FLOAT_EQ(world.GetShapeHeightAt(36, 40, nullptr), 10.0f); // the highest
    EXPECT_FLOAT_EQ(world.GetShapeHeightAt(44, 40, nullptr), 2.0f);

    // Collision with the wall pulls the end back to it, unless the wall is within two radii of the end.
    LookAt({90, 2, 100}, {110, 2, 100});
    world.Tick();
    __Vector3 end{110, 1, 100};
    EXPECT_TRUE(world.CheckShapeCollision(end, {90, 1, 100}, 1));
    EXPECT_NEAR(end.x, 100.0f, 1e-3f);
    end = {101, 1, 100};
    EXPECT_FALSE(world.CheckShapeCollision(end, {90, 1, 100}, 1));
    EXPECT_EQ(end, (__Vector3{101, 1, 100}));
    __Vector3 hit{};
    EXPECT_TRUE(world.CheckShapeCollisionAlongMove({90, 1, 100}, {1, 0, 0}, 20, &hit, nullptr, nullptr));
    EXPECT_EQ(world.PickShape(400, 300, false, &hit), nullptr); // no shapes in this zone

    // The debugging pass draws each face around the point and its normal.
    scope.device.ClearLog();
    world.RenderShapeCollision({36, 5, 40});
    const auto& draws = scope.device.Draws();
    ASSERT_GE(draws.size(), 2u * 9 * 2); // at least the floor's two faces in each of the nine sub-cells
    ASSERT_EQ(draws.size() % 2, 0u);     // a face, then its normal
    EXPECT_EQ(draws[0].state.Get(RenderState::FillMode), Fill::Wireframe);
    EXPECT_EQ(draws[0].Diffuse(0), 0xFFFF0000u);
    EXPECT_EQ(draws[0].Diffuse(2), 0xFF0000FFu);
    EXPECT_EQ(draws[1].type, PrimitiveType::LineList);
    EXPECT_EQ(draws[1].Diffuse(1), 0xFFFFFFFFu);
    EXPECT_EQ(scope.device.State().Get(RenderState::FillMode), Fill::Solid);
}

TEST_F(TerrainManagerTest, TheTerrainPassSetsAndRestoresItsStatesAndReportsThreeTimes)
{
    WriteZone();
    CR4TerrainManager world;
    world.InitZone(21);
    LookAt({60, 40, 20}, {70, 20, 60});
    world.Tick();
    RecordingDevice& dev = scope.device;
    dev.SetRenderState(RenderState::CullMode, Cull::None);
    dev.SetSamplerState(1, SamplerState::AddressV, TexAddress::Clamp);
    dev.SetTextureStageState(2, TextureStageState::ColorOp, TexOp::Disable);
    dev.ClearLog();
    world.RenderTerrain();
    ASSERT_FALSE(dev.Draws().empty());
    const DeviceState& patch = dev.Draws()[0].state;
    EXPECT_EQ(patch.Get(RenderState::CullMode), Cull::CCW);
    EXPECT_EQ(patch.Get(RenderState::ZEnable), ZBuffer::On);
    EXPECT_EQ(patch.Get(1, SamplerState::AddressV), TexAddress::Mirror);
    EXPECT_EQ(patch.material.ambient, (ColorF{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(patch.Get(TransformType::World), Matrix4::Identity());
    const DeviceState& after = dev.State();
    EXPECT_EQ(after.Get(RenderState::CullMode), Cull::None);
    EXPECT_EQ(after.Get(1, SamplerState::AddressV), TexAddress::Clamp);
    EXPECT_EQ(after.Get(2, TextureStageState::ColorOp), TexOp::Disable);
    EXPECT_EQ(after.stages[0].texture, nullptr);

    // The diagnostics: three lines, five seconds apart, for each loaded terrain.
    EXPECT_FALSE(log.Contains("CR4Terrain diag"));
    for (int i = 0; i < 6; ++i) {
        g_ms += 5001;
        world.RenderTerrain();
    }
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("CR4Terrain diag: map terrain lod 3", 0) == 0; }),
              3);
    EXPECT_TRUE(log.Contains("| tile textures 0 null 0 | colormaps 2"));
}
