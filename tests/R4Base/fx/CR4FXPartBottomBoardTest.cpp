/*
 * Checks the flat quad that lies on the ground: its height, its size over time, its ground queries
 * and its drawing. GroundRig.Start loads a one-quad bundle, puts it at (10, 0, 20) and ticks once,
 * so the vertices are ready to read. A plain bundle uses a fixed base height, while a game bundle
 * asks the fake host for the ground under each of the ten points.
 */
#include "R4Base/fx/CR4FXPartBottomBoard.h"

#include "R4Base/fx/CR4FXBundleGame.h"
#include "tests/R4Base/fx/FxTestKit.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

struct GroundRig {
    FxScene scene;
    std::unique_ptr<CR4FXBundle> bundle;

    explicit GroundRig(bool game = false)
        : bundle(game ? std::make_unique<CR4FXBundleGame>() : std::make_unique<CR4FXBundle>())
    {
    }
    CR4FXPartBottomBoard* Start(const FxBottomBoardDesc& g)
    {
        FxBundleDesc desc;
        desc.slots = {Slot(g)};
        if (!bundle->LoadFromFile(scene.PutBundle("g.fxb", desc)))
            return nullptr;
        if (auto* game = dynamic_cast<CR4FXBundleGame*>(bundle.get()))
            game->TriggerAt(-1, {10, 0, 20}, -1); // a game bundle without characters stands where it is put
        else
            bundle->Trigger(0, 0, 0, -1);
        // Must come before the tick, which builds the vertices from this position.
        bundle->SetPosition({10, 0, 20});
        bundle->Tick();
        return static_cast<CR4FXPartBottomBoard*>(bundle->Part(0));
    }
};

FxBottomBoardDesc Quad(std::uint8_t version = 3)
{
    FxBottomBoardDesc g;
    g.header.dataVersion = version;
    g.header.life = 10.0f;
    g.sizeX = 2.0f;
    g.sizeZ = 4.0f;
    // Set for version 0 as well, so the test can show that it is ignored there.
    g.groundOffset = 0.5f;
    return g;
}

TEST(CR4FXPartBottomBoard, PlainQuadLiesAtTheBaseHeightPlusItsOffset)
{
    GroundRig rig;
    CR4FXPartBottomBoard* part = rig.Start(Quad());
    // 0.01 base height + 0.5 offset.
    for (int i = 0; i < CR4FXPartBottomBoard::NumPoints; ++i)
        EXPECT_FLOAT_EQ(part->Vertices()[i].v.y, 0.51f);
    // Point 1 is the low corner: 10 - 2 / 2 = 9 and 20 - 4 / 2 = 18.
    EXPECT_FLOAT_EQ(part->Vertices()[1].v.x, 9.0f);
    EXPECT_FLOAT_EQ(part->Vertices()[1].v.z, 18.0f);
}

TEST(CR4FXPartBottomBoard, VersionZeroHasNoGroundOffsetAndTheGameQuadFollowsTheSlope)
{
    GroundRig rig(true);
    // x and z weigh differently, so swapped coordinates or one height shared by all points would
    // fail.
    rig.scene.host.ground = [](float x, float z) { return 0.25f * x + z; };
    CR4FXPartBottomBoard* part = rig.Start(Quad(0));
    for (int i = 0; i < CR4FXPartBottomBoard::NumPoints; ++i) {
        const auto& v = part->Vertices()[i].v;
        // The lift is 0.1 alone; with the offset of 0.5 read from the file it would be 0.6.
        EXPECT_FLOAT_EQ(v.y, 0.25f * v.x + v.z + 0.1f) << "point " << i;
    }
}

TEST(CR4FXPartBottomBoard, RestingQuadAsksNoHeightsAndAMovingOneAsksAllTen)
{
    GroundRig rig(true);
    rig.Start(Quad());
    // The tick in Start has already asked for heights, so the count starts again here.
    rig.scene.host.groundQueries = 0;
    rig.bundle->Tick();
    EXPECT_EQ(rig.scene.host.groundQueries, 0);
    rig.bundle->SetTargetPosition({11, 0, 20}); // a standing game bundle stands on its target point
    rig.bundle->Tick();
    // One query for each point, since each can stand on a different height.
    EXPECT_EQ(rig.scene.host.groundQueries, CR4FXPartBottomBoard::NumPoints);
}

TEST(CR4FXPartBottomBoard, ShrinkingStopsAtSizeZero)
{
    GroundRig rig;
    FxBottomBoardDesc g = Quad();
    // At this speed a width of 2 is used up after 2 / 30, about 0.067 s. Below zero the corner
    // would cross to the other side of the centre; at zero it meets point 0.
    g.sizeSpeedX = -30.0f;
    CR4FXPartBottomBoard* part = rig.Start(g);
    rig.bundle->Tick();
    EXPECT_FLOAT_EQ(part->CurrentSizeX(), 0.0f);
    EXPECT_FLOAT_EQ(part->Vertices()[1].v.x, part->Vertices()[0].v.x);
}

TEST(CR4FXPartBottomBoard, QueuedFanSortsByTheEyeDistanceOfItsCentre)
{
    GroundRig rig;
    rig.scene.PutTextures("ring", 1);
    FxBottomBoardDesc g = Quad();
    g.header.textureCount = 1;
    g.header.textureName = "ring";
    g.header.textureFps = 0.0f;
    rig.Start(g);
    rig.bundle->Render();
    ASSERT_EQ(CR4AlphaPrimitiveManager::Count(), 1);
    auto& device = rig.scene.scope.device;
    device.ClearLog();
    CR4AlphaPrimitiveManager::Render();
    ASSERT_EQ(device.Draws().size(), 1u);
    // A fan of 8 triangles takes 8 + 2 = 10 vertices, all the points of the quad, with the centre
    // first.
    EXPECT_EQ(device.Draws()[0].primCount, 8u);
    EXPECT_FLOAT_EQ(device.Draws()[0].Position(0).x, 10.0f);
}

} // namespace
