#include "R4Base/terrain/CR4Pond.h"
#include "R4Base/terrain/CR4River.h"
#include "R4Base/texture/CR4Texture.h"
#include "TerrainTestSupport.h"
#include "platform/device/MemoryTexture.h"
#include "tools/fixtures/BinaryWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

using fixtures::TerrainDesc;

namespace {

constexpr std::uint32_t kArgb = 21;

// The first byte of a loaded texture's level 0; 0 for a texture without a device texture.
std::uint8_t FirstByte(const CR4Texture* tex)
{
    if (!tex || !tex->Texture())
        return 0;
    return static_cast<const wf::gfx::MemoryTexture*>(tex->Texture())->LevelData(0).at(0);
}

// A terrain whose vertex (x, z) has height x + 100 z: every cell is a plane, so heights are exact.
TerrainDesc Ramp(int mapSize)
{
    return fixtures::MakeTerrain(mapSize, [](int x, int z) { return float(x) + 100.0f * float(z); });
}

} // namespace

TEST_F(TerrainTest, LoadsBothLayoutsWithHeightsPatchesAndWater)
{
    for (bool header : {true, false}) {
        SCOPED_TRACE(header ? "format 1264" : "format 1098");
        TerrainDesc desc = fixtures::MakeTerrain(17, RollingHeight);
        desc.header = header;
        desc.name = "meadow";
        desc.vertices[3 * 17 + 5].dwAttr = fixtures::TerrainAttributes(true, 2, 5, 7, 9);
        desc.rivers.push_back(fixtures::MakeRiver(8, 5, 8, 6, 3, 4, "water.dxt"));
        fixtures::PondDesc pond = fixtures::MakePond(30, 2, 30, 3, 3, 2, "pond.dxt");
        pond.waveHeight = 0.5f;
        desc.ponds.push_back(pond);
        desc.pondCount = 2;
        desc.ponds.push_back(fixtures::PondDesc{}); // an empty pond is only its count
        CR4Terrain terrain;
        ASSERT_TRUE(LoadTerrain(terrain, desc));

        EXPECT_EQ(terrain.MapSize(), 17);
        EXPECT_EQ(terrain.PatchCount(), 2);
        EXPECT_EQ(terrain.Name(), header ? "meadow" : "");
        EXPECT_EQ(terrain.FormatVersion(), header ? 1264u : 1098u);
        EXPECT_FLOAT_EQ(terrain.Vertex(4, 9).fHeight, RollingHeight(4, 9));
        EXPECT_EQ(terrain.Vertex(3, 5).dwAttr, desc.vertices[3 * 17 + 5].dwAttr);
        const auto bounds = fixtures::PatchBounds(desc);
        EXPECT_FLOAT_EQ(terrain.PatchCentreHeight(1, 0), bounds[2].first);
        EXPECT_FLOAT_EQ(terrain.PatchRadius(0, 1), bounds[1].second);
        EXPECT_EQ(terrain.TileTextureCount(), 0);
        ASSERT_EQ(terrain.River()->Rivers().size(), 1u);
        ASSERT_EQ(terrain.Pond()->Ponds().size(), 2u);
        // Vertex 0 of a pond ends two wave heights up, vertex W one: header versions below 2 carry no
        // wave height and use 0.2.
        const float h = header ? 0.5f : 0.2f;
        EXPECT_FLOAT_EQ(terrain.Pond()->Ponds()[0].vertices[0].y, 2 + 2 * h);
        EXPECT_FLOAT_EQ(terrain.Pond()->Ponds()[0].vertices[3].y, 2 + h);
        EXPECT_EQ(terrain.Pond()->Ponds()[1].vertexCount, 0);
        if (!header) {
            // The 1264 attempt failed on the header and the file was read again from its start.
            EXPECT_TRUE(log.Contains("for format version 1264"));
        }
    }
}

TEST_F(TerrainTest, RefusesBrokenFilesWithTheirReason)
{
    struct Case {
        const char* name;
        void (*edit)(TerrainDesc&);
        const char* reason;
    } cases[] = {
        {"header version", [](TerrainDesc& s) { s.headerVersion = 3; }, "CR4Terrain: invalid version in header"},
        {"name length", [](TerrainDesc& s) { s.name = std::string(31, 'n'); }, "CR4Terrain: invalid name length in header"},
        {"map size 4098", [](TerrainDesc& s) { s.mapSize = 4098; }, "CR4Terrain: invalid map size"},
        {"map size 0", [](TerrainDesc& s) { s.mapSize = 0; }, "CR4Terrain: invalid map size"},
        {"map size 4096", [](TerrainDesc& s) { s.mapSize = 4096; }, "CR4Terrain: map size must be a multiple of 4"},
        {"map size beyond the file", [](TerrainDesc& s) { s.mapSize = 4097; }, "CR4Terrain: unexpected end of file"},
        {"tile count", [](TerrainDesc& s) { s.tileCount = 4097; }, "CR4Terrain: invalid tile texture count"},
        {"pack count",
         [](TerrainDesc& s) {
             s.tileCount = 1;
             s.packs.assign(1025, "a.gtt");
             s.tiles = {{0, 0}};
         },
         "CR4Terrain: invalid GTT texture count"},
        {"pack index past the packs",
         [](TerrainDesc& s) {
             s.tileCount = 2;
             s.packs = {"a.gtt"};
             s.tiles = {{0, 0}, {1, 0}};
         },
         "CR4Terrain: invalid GTT filename index"},
        {"negative pack index",
         [](TerrainDesc& s) {
             s.tileCount = 1;
             s.packs = {"a.gtt"};
             s.tiles = {{-1, 0}};
         },
         "CR4Terrain: invalid GTT filename index"},
        {"negative texture index",
         [](TerrainDesc& s) {
             s.tileCount = 1;
             s.packs = {"a.gtt"};
             s.tiles = {{0, -2}};
         },
         "CR4Terrain: invalid tile texture index"},
        {"light maps inside", [](TerrainDesc& s) { s.lightMapCount = 1; },
         "CR4Terrain: unexpected lightmap count; this is deprecated"},
        {"river count", [](TerrainDesc& s) { s.riverCount = 1025; }, "CR4River: invalid river count"},
        {"pond count", [](TerrainDesc& s) { s.pondCount = 1025; }, "CR4Pond: invalid pond mesh count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainDesc desc = fixtures::MakeTerrain(9, RollingHeight);
        c.edit(desc);
        log.Clear();
        CR4Terrain terrain;
        EXPECT_FALSE(LoadTerrain(terrain, desc));
        EXPECT_TRUE(log.Has(fmt::format("CR4Terrain: Failed to load zone.gtd for format version 1264 ({}).", c.reason)))
            << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Has("CR4Terrain: Failed to load zone.gtd - unsupported."));
        EXPECT_EQ(terrain.MapSize(), 0);
        EXPECT_EQ(terrain.GetHeight(4, 4), -FLT_MAX);
    }
}

TEST_F(TerrainTest, TileTexturesComeFromTheirPacks)
{
    std::vector<fixtures::TextureDesc> pack;
    for (std::uint8_t seed : {0x10, 0x20, 0x30})
        pack.push_back(fixtures::MakeTexture(16, 16, kArgb, false, seed));
    pack[1] = fixtures::MakeTexture(64, 64, static_cast<std::uint32_t>(wf::gfx::Format::Dxt1), true, 0x20);
    dir.WriteFile("Tiles/Grass.GTT", fixtures::WriteTexturePack(pack));
    dir.WriteFile("Tiles/broken.gtt", "nonsense bytes that are no texture");

    TerrainDesc desc = fixtures::MakeTerrain(9, RollingHeight);
    desc.tileCount = 5;
    desc.packs = {"tiles\\grass.gtt", "tiles\\missing.gtt", "tiles\\broken.gtt"};
    desc.tiles = {{0, 2}, {0, 0}, {1, 0}, {2, 0}, {0, 1}};
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, desc));
    ASSERT_EQ(terrain.TileTextureCount(), 5) << testing::PrintToString(log.Lines());
    // Skipping over the mip-mapped block-compressed record lands on the third texture.
    EXPECT_EQ(FirstByte(terrain.TileTexture(0)), 0x30) << testing::PrintToString(log.Lines());
    EXPECT_EQ(FirstByte(terrain.TileTexture(1)), 0x10);
    EXPECT_EQ(terrain.TileTexture(2)->Texture(), nullptr); // a pack that does not open: no message
    EXPECT_EQ(terrain.TileTexture(3)->Texture(), nullptr);
    EXPECT_TRUE(log.Has("CR4Terrain: tile texture 3 (tiles\\broken.gtt#0) failed to load"));
    EXPECT_FALSE(log.Contains("tile texture 2 "));
    EXPECT_EQ(terrain.TileTexture(4)->Width(), 64);

    // Tiles without packs are empty textures.
    desc.packs.clear();
    desc.tileCount = 3;
    ASSERT_TRUE(LoadTerrain(terrain, desc));
    ASSERT_EQ(terrain.TileTextureCount(), 3);
    EXPECT_EQ(terrain.TileTexture(2)->Texture(), nullptr);
}

namespace {
class TerrainWithoutMemory : public CR4Terrain {
protected:
    bool AllocateHeightMap(std::size_t) override
    {
        ++attempts;
        return false;
    }

public:
    int attempts = 0;
};
} // namespace

TEST_F(TerrainTest, AHeightMapThatCannotBeAllocatedStopsTheLoad)
{
    TerrainWithoutMemory terrain;
    EXPECT_FALSE(LoadTerrain(terrain, fixtures::MakeTerrain(9, RollingHeight)));
    EXPECT_EQ(terrain.attempts, 1); // the second format version reads nothing
    const auto lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Terrain Error : MapData Memory Allocation Failed..-.-"), 1);
    EXPECT_EQ(terrain.MapSize(), 0);
    EXPECT_EQ(terrain.GetHeight(4, 4), -FLT_MAX);
}

TEST_F(TerrainTest, HeightsFollowTheTwoTrianglesOfEachCell)
{
    TerrainDesc desc = fixtures::MakeTerrain(9, [](int x, int z) { return float((x * 5 + z * z) % 7); });
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, desc));
    auto h = [&](int x, int z) { return terrain.Vertex(x, z).fHeight; };

    // Vertices answer their own height; a diagonal point gets the same value from both triangles.
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z)
            ASSERT_FLOAT_EQ(terrain.GetHeight(4.0f * x, 4.0f * z), h(x, z)) << x << "," << z;
    // Even cell (0, 0): the diagonal runs from (0, 0) to (1, 1).
    EXPECT_FLOAT_EQ(terrain.GetHeight(2, 2), (h(0, 0) + h(1, 1)) / 2);
    EXPECT_FLOAT_EQ(terrain.GetHeight(1, 3), h(0, 0) + (h(0, 1) - h(0, 0)) * 0.75f + (h(1, 1) - h(0, 1)) * 0.25f);
    EXPECT_FLOAT_EQ(terrain.GetHeight(3, 1), h(0, 0) + (h(1, 0) - h(0, 0)) * 0.75f + (h(1, 1) - h(1, 0)) * 0.25f);
    // Odd cell (1, 0): the diagonal runs from (1, 1) to (2, 0).
    EXPECT_FLOAT_EQ(terrain.GetHeight(6, 2), (h(1, 1) + h(2, 0)) / 2);
    EXPECT_FLOAT_EQ(terrain.GetHeight(5, 1), h(1, 0) + (h(2, 0) - h(1, 0)) * 0.25f + (h(1, 1) - h(1, 0)) * 0.25f);
    EXPECT_FLOAT_EQ(terrain.GetHeight(7, 3), h(2, 1) + (h(1, 1) - h(2, 1)) * 0.25f + (h(2, 0) - h(2, 1)) * 0.25f);

    // Points from -4 to 0 still fall in cell 0; the far edge 4 (M - 1) has no cell.
    EXPECT_NE(terrain.GetHeight(-3.9f, 1), -FLT_MAX);
    EXPECT_EQ(terrain.GetHeight(-4.0f, 1), -FLT_MAX);
    EXPECT_EQ(terrain.GetHeight(32.0f, 1), -FLT_MAX);
    EXPECT_NE(terrain.GetHeight(31.99f, 1), -FLT_MAX);
    EXPECT_EQ(terrain.GetHeight(1, 1e30f), -FLT_MAX);
    EXPECT_EQ(terrain.GetHeight(NAN, 1), -FLT_MAX);
}

TEST_F(TerrainTest, NormalsTakeTheTriangleUnderThePoint)
{
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, Ramp(17)));
    // Every triangle of the ramp lies in the plane y = x / 4 + 25 z, whose normal scaled to y = 16 is
    // (-4, 16, -400).
    const __Vector3 n = terrain.GetNormal(21, 30);
    EXPECT_FLOAT_EQ(n.x, -4.0f);
    EXPECT_FLOAT_EQ(n.y, 16.0f);
    EXPECT_FLOAT_EQ(n.z, -400.0f);
    EXPECT_EQ(terrain.GetNormal(9.9f, 30), (__Vector3{0, 1, 0}));
    EXPECT_EQ(terrain.GetNormal(30, 54.1f), (__Vector3{0, 1, 0}));

    // On a diagonal the even cell takes the (00, 10, 11) triangle and the odd cell the upper one.
    TerrainDesc bumpy = Ramp(17);
    bumpy.vertices[3 * 17 + 3].fHeight += 8; // vertex (3, 3), corner 00 of the even cell (3, 3)
    bumpy.vertices[4 * 17 + 3].fHeight += 4; // vertex (4, 3), shared with the odd cell (4, 3)
    ASSERT_TRUE(LoadTerrain(terrain, bumpy));
    auto h = [&](int x, int z) { return terrain.Vertex(x, z).fHeight; };
    const __Vector3 even = terrain.GetNormal(14, 14); // cell (3, 3), fx = fz = 0.5
    EXPECT_FLOAT_EQ(even.x, 4 * (h(3, 3) - h(4, 3)));
    EXPECT_FLOAT_EQ(even.z, -4 * (h(4, 4) - h(4, 3)));
    const __Vector3 odd = terrain.GetNormal(18, 14); // cell (4, 3), fx + fz = 1
    EXPECT_FLOAT_EQ(odd.x, 4 * (h(4, 4) - h(5, 4)));
    EXPECT_FLOAT_EQ(odd.z, 4 * (h(5, 3) - h(5, 4)));
}

TEST_F(TerrainTest, PickFindsTheGroundOrTheSkyCubeAndAlwaysEnds)
{
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, fixtures::MakeTerrain(65, RollingHeight)));
    __Vector3 hit{};

    // Looking down at a slant: the hit lies on the ground.
    LookAt({100, 60, 100}, {150, 10, 140});
    ASSERT_TRUE(terrain.Pick(400, 300, &hit));
    EXPECT_NEAR(hit.y, terrain.GetHeight(hit.x, hit.z), 0.01f);
    EXPECT_GT(hit.x, 100.0f);

    // Straight down: no horizontal direction, the cell under the eye is hit at once.
    LookAt({128, 80, 128}, {128, 0, 128}, 512.0f, {0, 0, 1});
    ASSERT_TRUE(terrain.Pick(400, 300, &hit));
    EXPECT_NEAR(hit.x, 128, 0.1f);
    EXPECT_NEAR(hit.y, terrain.GetHeight(128, 128), 0.01f);

    // Into the sky: the march leaves the map and the point lies on the 2000 m cube around the eye.
    auto cubeDistance = [](const __Vector3& p, const __Vector3& eye) {
        const __Vector3 d = p - eye;
        return std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
    };
    LookAt({128, 30, 128}, {200, 90, 140});
    ASSERT_TRUE(terrain.Pick(400, 300, &hit));
    EXPECT_NEAR(cubeDistance(hit, {128, 30, 128}), 2000.0f, 0.5f);

    // Straight up without horizontal direction: the march stays on its cell and ends.
    LookAt({128, 30, 128}, {128, 90, 128}, 512.0f, {0, 0, 1});
    ASSERT_TRUE(terrain.Pick(400, 300, &hit));
    EXPECT_NEAR(hit.y, 2030.0f, 0.5f);

    // An eye at a negative x does not march at all, even toward the map.
    LookAt({-50, 30, 128}, {0, 0, 128});
    ASSERT_TRUE(terrain.Pick(400, 300, &hit));
    EXPECT_NEAR(cubeDistance(hit, {-50, 30, 128}), 2000.0f, 0.5f);
}
