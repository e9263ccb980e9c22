#include "R4Base/terrain/CR4TerrainPatch.h"
#include "R4Base/texture/CR4Texture.h"
#include "TerrainTestSupport.h"
#include "platform/device/MemoryTexture.h"
#include "tools/fixtures/BinaryWriter.h"

#include <cstring>

using namespace wf::gfx;

namespace {

constexpr int kPatches = 6;

fixtures::LightMapEntry Entry(int px, int pz, int cx, int cz, std::uint8_t seed)
{
    return {px, pz, cx, cz, fixtures::MakeTexture(8, 8, 21, false, seed)};
}

std::uint8_t Seed(const CR4Texture* t)
{
    return t && t->Texture() ? static_cast<const MemoryTexture*>(t->Texture())->LevelData(0).at(0) : 0;
}

class LightMapTest : public TerrainTest {
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        ASSERT_TRUE(LoadTerrain(terrain, fixtures::MakeTerrain(8 * kPatches + 1, RollingHeight)));
        terrain.SetLightMapFile("Zone.GLM");
    }
    // Puts the grid centre on patch (px, pz).
    void CentreOn(int px, int pz)
    {
        const __Vector3 eye{32.0f * px + 16, 40, 32.0f * pz + 16};
        LookAt(eye, eye + __Vector3{30, -10, 5});
        terrain.Tick();
        ASSERT_EQ(terrain.GridCentreX(), px);
        ASSERT_EQ(terrain.GridCentreZ(), pz);
    }

    CR4Terrain terrain;
};

} // namespace

TEST_F(LightMapTest, OnlyThePatchesAroundTheCentreAreResidentAndMovesKeepWhatStays)
{
    dir.WriteFile("zone.glm", fixtures::WriteLightMaps(kPatches, {Entry(2, 2, 3, 4, 0x31), Entry(2, 2, 3, 4, 0x32),
                                                                  Entry(3, 2, 0, 0, 0x41), Entry(0, 0, 7, 7, 0x51),
                                                                  Entry(5, 5, 1, 1, 0x61), Entry(4, 2, 2, 2, 0x71)}));
    CentreOn(2, 2);
    EXPECT_EQ(Seed(terrain.LightMap(19, 20)), 0x31); // of two entries for a cell the first is kept
    EXPECT_EQ(terrain.LightMapBlockSize(1, 1), 1u);
    CR4Texture* east = terrain.LightMap(24, 16);
    EXPECT_EQ(Seed(east), 0x41);
    EXPECT_EQ(terrain.LightMap(7, 7), nullptr);   // two patches away
    EXPECT_EQ(terrain.LightMap(41, 41), nullptr); // far away
    EXPECT_EQ(terrain.LightMap(19, 21), nullptr); // a cell without a light map

    // One patch toward +x: the blocks that stay keep their textures, the new column is read.
    CentreOn(3, 2);
    EXPECT_EQ(terrain.LightMap(24, 16), east);
    EXPECT_EQ(Seed(terrain.LightMap(34, 18)), 0x71);
    EXPECT_EQ(terrain.LightMap(19, 20), terrain.LightMap(19, 20)); // still resident, now in block (0, 1)
    EXPECT_NE(terrain.LightMap(19, 20), nullptr);

    // A jump reloads all nine blocks.
    CentreOn(5, 5);
    EXPECT_EQ(Seed(terrain.LightMap(41, 41)), 0x61);
    EXPECT_EQ(terrain.LightMap(24, 16), nullptr);

    // The level-1 slot under a light map gets it, and draws it blended after its cells.
    CR4TerrainPatch& p = *terrain.Patch(CR4Terrain::GridHalf, CR4Terrain::GridHalf);
    ASSERT_EQ(p.Level(), 1);
    ASSERT_TRUE(p.valid);
    ASSERT_EQ(p.LightMapCount(), 1);
    device.ClearLog();
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    p.Render();
    device.EndScene();
    ASSERT_EQ(device.Draws().size(), 65u);
    const RecordedDraw& light = device.Draws().back();
    EXPECT_EQ(light.state.stages[0].texture, terrain.LightMap(41, 41)->Texture());
    EXPECT_EQ(light.state.Get(RenderState::SrcBlend), Blend::SrcAlpha);
    EXPECT_FLOAT_EQ(light.Position(0).x, 4.0f * 41);
    EXPECT_FLOAT_EQ(light.Tex(0, 0, 0), 1.0f / 16);
    EXPECT_EQ(device.State().Get(RenderState::AlphaBlendEnable), 0u);
}

TEST_F(LightMapTest, MissingShortOrBrokenFilesGiveEmptyBlocks)
{
    // No file: nothing, and nothing logged.
    log.Clear();
    CentreOn(2, 2);
    EXPECT_EQ(terrain.LightMapBlockSize(1, 1), 0u);
    EXPECT_EQ(log.Count(), 0u);

    // A file shorter than its offset table is refused as a whole.
    dir.WriteFile("zone.glm", fixtures::BinaryWriter().I32(0).I32(40).Data());
    terrain.RefillLightMaps(9);
    EXPECT_TRUE(log.Contains("too short for its patch table"));

    // Offsets beyond the end, a count the file cannot hold, and an offset of 0 leave their blocks empty;
    // a good patch beside them still loads.
    std::string file = fixtures::WriteLightMaps(kPatches, {Entry(3, 2, 1, 1, 0x44)});
    auto setOffset = [&](int px, int pz, std::int32_t value) {
        std::memcpy(file.data() + 4 + 4 * (px + kPatches * pz), &value, 4);
    };
    setOffset(2, 2, 1 << 30);
    setOffset(1, 2, static_cast<std::int32_t>(file.size()));
    file += fixtures::BinaryWriter().I32(1000000).Data();
    setOffset(2, 1, 0);
    dir.WriteFile("zone.glm", file);
    log.Clear();
    terrain.RefillLightMaps(9);
    EXPECT_EQ(terrain.LightMapBlockSize(1, 1), 0u);
    EXPECT_EQ(terrain.LightMapBlockSize(0, 1), 0u);
    EXPECT_EQ(Seed(terrain.LightMap(25, 17)), 0x44);
    EXPECT_TRUE(log.Contains("lies beyond the end"));
    EXPECT_TRUE(log.Contains("is more than"));
}

TEST(LightMapMoveCode, CodesTheCentreMove)
{
    EXPECT_EQ(CR4Terrain::MoveCode(0, 0), 4);
    EXPECT_EQ(CR4Terrain::MoveCode(0, 1), 1);
    EXPECT_EQ(CR4Terrain::MoveCode(-1, 1), 0);
    EXPECT_EQ(CR4Terrain::MoveCode(1, -1), 8);
    EXPECT_EQ(CR4Terrain::MoveCode(2, 0), 9);
    EXPECT_EQ(CR4Terrain::MoveCode(-200, -200), 9);
}
