#include "R4Base/dungeon/CDungeonManager.h"

#include "R4Base/dungeon/CPortalVolume.h"
#include "R4Base/shape/CR4Shape.h"
#include "tests/support/IndoorZone.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedZonesTable.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace wf::gfx;

namespace {

class DungeonTest : public ::testing::Test {
protected:
    void TearDown() override { CurrentCameraData = __CameraData::Default(); }
    // Loads the zone through the Zones row of zone 51, the own player standing in room A.
    void Load()
    {
        zone.Write("dungeon.pvs");
        world.InitZone(51);
        world.Tick();
    }
    CPortalVolume& Volume(int i) { return *world.Pvs().Volumes()[static_cast<std::size_t>(i)]; }

    WorldDeviceScope scope;
    WorldFiles files;
    IndoorZone zone{files};
    ScopedZonesTable zones{{{51, "dungeon.pvs"}}};
    OwnPlayerAt own{{5, 0, 5}};
    CDungeonManager world;
};

TEST_F(DungeonTest, WithoutZoneRowOrCurrentVolumeQueriesAnswerNothing)
{
    LogCapture log;
    OwnPlayerAt elsewhere({5, 0, 5}, 52);
    world.InitZone(52);
    EXPECT_TRUE(log.Has("Null Zone data : 52"));
    world.Tick();
    EXPECT_EQ(world.GetHeight(5, 5), FLT_MIN);
    EXPECT_FALSE(world.IsInMap(5, 5));
    EXPECT_EQ(world.GetShapeById(7), nullptr);
    EXPECT_FALSE(world.CheckShapeCollisionAlongMove({0, 1, 10}, {1, 0, 0}, 30, nullptr, nullptr, nullptr));
    EXPECT_EQ(world.GetWidth(), 100.0f);
}

TEST_F(DungeonTest, TheCurrentRoomsLinksAreVisible)
{
    Load();
    EXPECT_EQ(world.Pvs().CurrentVolume(), &Volume(0));
    EXPECT_EQ(Volume(0).m_bVisible, 1);
    EXPECT_EQ(Volume(1).m_bVisible, 1);
    own.position = {60, 0, 5}; // outside every room
    world.Tick();
    EXPECT_EQ(world.Pvs().CurrentVolume(), nullptr);
    EXPECT_EQ(Volume(0).m_bVisible + Volume(1).m_bVisible, 0);
    EXPECT_EQ(world.GetHeight(5, 5), FLT_MIN);
    EXPECT_FALSE(world.IsInMap(5, 5));
}

TEST_F(DungeonTest, FloorHeightsComeFromTheFirstListedFloorOfLinksUpToOne)
{
    // Room B lists the upper floor first, then the ground floor; the lower one is never reached there.
    zone.desc.volumes[1].collisionLists = {{2, {0, 1, 2, 0, 2, 3}}, {1, {0, 1, 2, 0, 2, 3}}};
    Load();
    // In room A: its own list (link 0) gives the ground floor; room B's link value 2 is not used.
    EXPECT_FLOAT_EQ(world.GetHeight(5, 5), 0.01f);
    EXPECT_TRUE(world.IsInMap(5, 5));
    // Point exactly on the shared edge of the two floor triangles.
    EXPECT_FLOAT_EQ(world.GetHeight(10, 10), 0.01f);
    // From room B both rooms are linked with 1: B's link to itself comes first, with the upper floor.
    own.position = {30, 0, 5};
    world.Tick();
    EXPECT_FLOAT_EQ(world.GetHeight(30, 5), 2.01f);
    // A floor of the other winding gives no height at all.
    zone.desc.volumes[0].collisionLists = {{1, {0, 2, 1, 0, 3, 2}}};
    own.position = {5, 0, 5};
    CDungeonManager reversed;
    zone.Write("dungeon.pvs");
    reversed.InitZone(51);
    reversed.Tick();
    EXPECT_EQ(reversed.GetHeight(5, 5), FLT_MIN);
}

TEST_F(DungeonTest, ShapeHeightsFromWholeShapes)
{
    Load();
    __Vector3 normal{};
    // The wall box's top lies at y 2 (box -1..1 at y 1); the answer ignores the point's own height.
    EXPECT_FLOAT_EQ(world.GetShapeHeight({15, -50, 10}, &normal), 2.01f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(world.GetShapeHeight({15, 50, 10}, nullptr), 2.01f);
    EXPECT_EQ(world.GetShapeHeight({5, 0, 5}, nullptr), FLT_MIN);

    // From outside every room nothing is visible, but the height at (x, z) looks at every room and
    // makes the room of the surface found the current one.
    own.position = {60, 0, 5};
    world.Tick();
    EXPECT_EQ(world.GetShapeHeight({15, 0, 10}, nullptr), FLT_MIN);
    EXPECT_FLOAT_EQ(world.GetShapeHeightAt(15, 10, nullptr), 2.01f);
    EXPECT_EQ(world.Pvs().CurrentVolume(), &Volume(0));
    EXPECT_EQ(Volume(0).m_bVisible, 1);
}

TEST_F(DungeonTest, MoveAndCameraCollisionKeepTheNearestFace)
{
    // A second wall nearer to the start, listed first: a farther face found later must not win.
    fixtures::PvsPlacementDesc near = Placement(6, "wall.r4shape", {8, 1, 10});
    auto& shapes = zone.desc.volumes[0].shapes;
    shapes.insert(shapes.begin(), near);
    Load();
    __Vector3 hit{}, normal{}, tri[3];
    ASSERT_TRUE(world.CheckShapeCollisionAlongMove({1, 1, 10}, {1, 0, 0}, 30, &hit, &normal, tri));
    EXPECT_NEAR(hit.x, 7.0f - 0.001f, 1e-4f);
    EXPECT_NEAR(normal.x, -1.0f, 1e-5f);
    // Faces beyond the move's distance do not count.
    EXPECT_FALSE(world.CheckShapeCollisionAlongMove({1, 1, 10}, {1, 0, 0}, 5, nullptr, nullptr, nullptr));

    // The camera eye behind both walls is pulled in front of the nearer one.
    __Vector3 eye{19, 1, 10};
    EXPECT_TRUE(world.CheckShapeCollision(eye, {1, 1, 10}, 0.5f));
    EXPECT_NEAR(eye.x, 7.0f - 0.001f, 1e-4f);
    __Vector3 free{5, 1, 10};
    EXPECT_FALSE(world.CheckShapeCollision(free, {1, 1, 10}, 0.5f));
    EXPECT_EQ(free, (__Vector3{5, 1, 10}));
}

TEST_F(DungeonTest, PushAboveGroundKeepsThePointAboveTheLiftedFloor)
{
    Load();
    __Vector3 eye{5, -2, 5};
    EXPECT_TRUE(world.PushAboveGround(eye, {5, 3, 5}, 0.5f));
    EXPECT_NEAR(eye.y, 0.4f + 0.001f, 1e-4f);
    __Vector3 above{5, 1, 5};
    EXPECT_FALSE(world.PushAboveGround(above, {5, 3, 5}, 0.5f));
    EXPECT_EQ(above.y, 1.0f);
}

TEST_F(DungeonTest, PicksTheFloorAndTheShapesUnderTheScreenPoint)
{
    Load();
    LookAt({5, 10, 4.99f}, {5, 0, 5});
    __Vector3 floor{};
    ASSERT_TRUE(world.PickGround(400, 300, floor));
    EXPECT_NEAR(floor.x, 5.0f, 1e-2f);
    EXPECT_NEAR(floor.y, 0.0f, 1e-4f);

    LookAt({15, 1, -5}, {15, 1, 10});
    __Vector3 hit{};
    CR4Shape* wall = world.PickShape(400, 300, true, &hit);
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(hit.z, 9.0f, 1e-3f);
    EXPECT_EQ(wall->m_iObjectId, 7);
    EXPECT_EQ(wall->m_iObjectKind, 3);
    EXPECT_EQ(world.GetShapeById(7), wall);
    EXPECT_EQ(world.GetShapeById(8), nullptr);
    LookAt({5, 1, -5}, {5, 1, 10});
    EXPECT_EQ(world.PickShape(400, 300, false, nullptr), nullptr);
}

TEST_F(DungeonTest, RendersVisibleRoomsUnlitAndRestoresTheStates)
{
    std::vector<std::int32_t> many;
    for (int t = 0; t < 1001; ++t)
        many.insert(many.end(), {0, 1, 2});
    zone.desc.volumes[0].partLists = {{1, {{0, {0, 1, 2}}, {0, many}}}};
    Load();
    LookAt({10, 1, -5}, {10, 1, 10});
    RecordingDevice& dev = scope.device;
    dev.SetRenderState(RenderState::FogEnable, 1);
    dev.SetRenderState(RenderState::Lighting, 1);
    dev.SetRenderState(RenderState::PointSize, 7);
    dev.ClearLog();
    world.RenderTerrain();

    // The wall (12 triangles), then the part list: the 3-index entry draws nothing, the one of 3003
    // indices 1000 triangles and then 1.
    ASSERT_EQ(dev.Draws().size(), 3u);
    EXPECT_EQ(dev.Draws()[0].primCount, 12u);
    EXPECT_EQ(dev.Draws()[1].primCount, 1000u);
    EXPECT_EQ(dev.Draws()[2].primCount, 1u);
    for (const RecordedDraw& d : dev.Draws()) {
        EXPECT_EQ(d.state.Get(RenderState::Lighting), 0u);
        EXPECT_EQ(d.state.Get(RenderState::FogEnable), 0u);
    }
    EXPECT_EQ(dev.GetRenderState(RenderState::Lighting), 1u);
    EXPECT_EQ(dev.GetRenderState(RenderState::FogEnable), 1u);
    EXPECT_EQ(dev.GetRenderState(RenderState::PointSize), 7u);
    EXPECT_TRUE(dev.Misuses().empty());

    // Outside every room nothing is drawn.
    own.position = {60, 0, 5};
    world.Tick();
    dev.ClearLog();
    world.RenderTerrain();
    EXPECT_TRUE(dev.Draws().empty());
}

} // namespace
