#include "R4Base/terrain/CR4TerrainPatch.h"
#include "R4Base/texture/CR4Texture.h"
#include "TerrainTestSupport.h"

#include <algorithm>
#include <set>

using namespace wf::gfx;
using fixtures::TerrainDesc;

namespace {

constexpr int kCentre = CR4Terrain::GridHalf;

std::vector<__VertexTerrainT1> FanVertices(const CR4TerrainPatch& p)
{
    const auto* data = reinterpret_cast<const __VertexTerrainT1*>(p.MainBuffer()->Data());
    int count = 0;
    for (int i = 0; i < p.FanCount(); ++i)
        count += p.FanVertices(i);
    return {data, data + count};
}

// The cell coordinates of the fan vertices lying on the line x = 4 cellX.
std::set<int> ZOnEdge(const CR4TerrainPatch& p, int cellX)
{
    std::set<int> out;
    for (const auto& v : FanVertices(p))
        if (v.x == 4.0f * float(cellX))
            out.insert(int(v.z / 4.0f));
    return out;
}

} // namespace

TEST_F(TerrainTest, LevelsFollowTheRingDistanceAndSidesAreStitchedTowardFinerNeighbours)
{
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, fixtures::MakeTerrain(9, RollingHeight)));
    ASSERT_EQ(terrain.LevelOfDetail(), 3);
    // Setting 3: rings 0-3 level 1, 4-6 level 2, 7 and beyond level 3.
    const struct {
        int dx, dz, level;
    } rings[] = {{0, 0, 1}, {3, 0, 1}, {2, 2, 1}, {4, 0, 2}, {3, 3, 2}, {6, 0, 2}, {5, 3, 2}, {7, 0, 3}, {-33, -33, 3}};
    for (const auto& r : rings)
        EXPECT_EQ(terrain.Patch(kCentre + r.dx, kCentre + r.dz)->Level(), r.level) << r.dx << "," << r.dz;

    const CR4TerrainPatch& inner = *terrain.Patch(kCentre + 1, kCentre);
    EXPECT_EQ(inner.sides, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    // Level 2 clears only the side toward level 1; level 3 clears every side toward a level not above it.
    EXPECT_EQ(terrain.Patch(kCentre + 4, kCentre)->sides, (std::array<std::uint8_t, 4>{0, 1, 1, 1}));
    EXPECT_EQ(terrain.Patch(kCentre + 7, kCentre)->sides, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(terrain.Patch(0, 0)->sides, (std::array<std::uint8_t, 4>{1, 0, 0, 1})); // the grid border keeps its flag

    // A far distance below 2 x 512 / 3 gives the setting 2, reported as a change once.
    LookAt({16, 50, 16}, {20, 0, 20}, 300.0f);
    terrain.Tick();
    EXPECT_EQ(terrain.LevelOfDetail(), 2);
    EXPECT_EQ(terrain.Patch(kCentre + 3, kCentre)->Level(), 2);
    EXPECT_FALSE(terrain.SetLevelOfDetail(1));
    EXPECT_TRUE(terrain.SetLevelOfDetail(5));
}

TEST_F(TerrainTest, EdgesTowardFinerSlotsGetTheVerticesOfTheFinerSide)
{
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, fixtures::MakeTerrain(8 * 12 + 1, RollingHeight)));
    auto bind = [&](int gx, int gz, int px, int pz) -> CR4TerrainPatch& {
        CR4TerrainPatch& p = *terrain.Patch(gx, gz);
        p.startX = 8 * px;
        p.startZ = 8 * pz;
        p.valid = true;
        p.Build();
        return p;
    };
    // A level-2 slot beside level 1 adds three vertices on each block edge facing it: all nine of the edge.
    const CR4TerrainPatch& coarse = bind(kCentre + 4, kCentre, 5, 5);
    EXPECT_EQ(coarse.FanCount(), 4);
    EXPECT_EQ(ZOnEdge(coarse, 40), (std::set<int>{40, 41, 42, 43, 44, 45, 46, 47, 48}));
    EXPECT_EQ(ZOnEdge(coarse, 48), (std::set<int>{40, 44, 48})); // toward another level 2
    // Two level-3 neighbours both add the midpoint of their shared edge.
    const CR4TerrainPatch& a = bind(kCentre + 8, kCentre, 6, 5);
    const CR4TerrainPatch& b = bind(kCentre + 9, kCentre, 7, 5);
    EXPECT_EQ(a.FanCount(), 1);
    EXPECT_EQ(a.FanVertices(0), 10);
    EXPECT_EQ(ZOnEdge(a, 56), (std::set<int>{40, 44, 48}));
    EXPECT_EQ(ZOnEdge(b, 56), ZOnEdge(a, 56));

    // Fans start at the block centre with the colour-map coordinate of that point.
    const auto v = FanVertices(a);
    EXPECT_FLOAT_EQ(v[0].x, 4.0f * 52);
    EXPECT_FLOAT_EQ(v[0].y, terrain.Vertex(52, 44).fHeight);
    EXPECT_FLOAT_EQ(v[0].u, float(52 % 32) / 32);
    EXPECT_FLOAT_EQ(v[0].v, float(32 - 44 % 32) / 32);
    EXPECT_FLOAT_EQ(v[1].u, v[0].u - 8.0f / 64);

    // A slot bound past the map is invalid and builds nothing.
    CR4TerrainPatch& outside = *terrain.Patch(kCentre + 10, kCentre);
    outside.startX = 8 * 12;
    outside.valid = true;
    outside.Build();
    EXPECT_FALSE(outside.valid);
}

TEST_F(TerrainTest, LevelOneCellsFollowTheHeightSplitAndTakeTileOrColourMapCoordinates)
{
    // Tile coordinates by orientation: u and v at the corners top-left (x, z + 1), top-right
    // (x + 1, z + 1), bottom-left (x, z) and bottom-right (x + 1, z). 0-3 quarter turns, 4-7 mirrored.
    const struct {
        float u[4], v[4];
    } orientations[8] = {
        {{0, 1, 0, 1}, {0, 0, 1, 1}}, {{0, 0, 1, 1}, {1, 0, 1, 0}}, {{1, 0, 1, 0}, {1, 1, 0, 0}},
        {{1, 1, 0, 0}, {0, 1, 0, 1}}, {{1, 0, 1, 0}, {0, 0, 1, 1}}, {{0, 0, 1, 1}, {0, 1, 0, 1}},
        {{0, 1, 0, 1}, {1, 1, 0, 0}}, {{1, 1, 0, 0}, {1, 0, 1, 0}},
    };
    // Column 8 of the patch takes first orientation j and second 7 - j at row j; column 9 the same with
    // codes from 8 on, of which the low three bits count.
    TerrainDesc desc = fixtures::MakeTerrain(8 * 4 + 1, RollingHeight);
    auto attr = [&](int x, int z) -> std::uint32_t& { return desc.vertices[std::size_t(x) * desc.mapSize + z].dwAttr; };
    for (std::uint32_t j = 0; j < 8; ++j) {
        attr(8, 8 + int(j)) = fixtures::TerrainAttributes(true, j, 7 - j, 0, 1);
        attr(9, 8 + int(j)) = fixtures::TerrainAttributes(true, j + 8, 7 - j + 24, 0, 1);
    }
    attr(10, 9) = fixtures::TerrainAttributes(true, 1, 1, 1023, 1); // flag set, no first tile: colour map
    desc.tileCount = 2;
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, desc));
    CR4TerrainPatch& p = *terrain.Patch(kCentre, kCentre);
    ASSERT_EQ(p.Level(), 1);
    p.startX = p.startZ = 8;
    p.valid = true;
    p.Build();
    const auto* v = reinterpret_cast<const __VertexTerrainT2*>(p.MainBuffer()->Data());

    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 8; ++j) {
            const int c = 8 + i, e = 8 + j;
            const __VertexTerrainT2* cell = v + 4 * (8 * i + j);
            for (int n = 0; n < 4; ++n) {
                const bool left = cell[n].x == 4.0f * c, top = cell[n].z == 4.0f * (e + 1);
                const int corner = top ? (left ? 0 : 1) : (left ? 2 : 3);
                const auto& first = orientations[j];
                const auto& second = orientations[7 - j];
                EXPECT_EQ((std::pair{cell[n].u1, cell[n].v1}), (std::pair{first.u[corner], first.v[corner]}))
                    << "cell " << c << ", " << e << " corner " << corner;
                EXPECT_EQ((std::pair{cell[n].u2, cell[n].v2}), (std::pair{second.u[corner], second.v[corner]}))
                    << "cell " << c << ", " << e << " corner " << corner;
            }
        }

    // The fan follows the height split: cell (8, 8), even, runs (c, e), (c, e + 1), (c + 1, e + 1),
    // (c + 1, e); cell (9, 8), odd, (c, e + 1), (c + 1, e + 1), (c + 1, e), (c, e).
    const int even[4][2] = {{8, 8}, {8, 9}, {9, 9}, {9, 8}};
    const int odd[4][2] = {{9, 9}, {10, 9}, {10, 8}, {9, 8}};
    for (int n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(v[n].x, 4.0f * even[n][0]);
        EXPECT_FLOAT_EQ(v[n].z, 4.0f * even[n][1]);
        EXPECT_FLOAT_EQ(v[n].y, terrain.Vertex(even[n][0], even[n][1]).fHeight);
        EXPECT_FLOAT_EQ(v[4 * 8 + n].x, 4.0f * odd[n][0]);
        EXPECT_FLOAT_EQ(v[4 * 8 + n].z, 4.0f * odd[n][1]);
    }
    // Cell (10, 9), number 17: colour-map coordinates of its 1/32 square and the base texture's corners.
    const __VertexTerrainT2* colour = v + 4 * 17;
    EXPECT_FLOAT_EQ(colour[0].u1, 10.0f / 32); // (10, 9), odd: starts at (c, e + 1)
    EXPECT_FLOAT_EQ(colour[0].v1, (32.0f - 9) / 32 - 1.0f / 32);
    EXPECT_FLOAT_EQ(colour[2].u1, 11.0f / 32);
    EXPECT_FLOAT_EQ(colour[2].v1, (32.0f - 9) / 32);
    EXPECT_EQ((std::pair{colour[0].u2, colour[0].v2}), (std::pair{0.0f, 1.0f}));
    EXPECT_EQ((std::pair{colour[2].u2, colour[2].v2}), (std::pair{1.0f, 0.0f}));
}

TEST_F(TerrainTest, TheGridFollowsTheCameraAndRebuildsOnlyWhatChanged)
{
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, fixtures::MakeTerrain(8 * 40 + 1, RollingHeight)));
    LookAt({500, 60, 500}, {700, 0, 560});
    terrain.Tick();
    EXPECT_EQ(terrain.GridOriginX(), 500 / 32 - 33);
    EXPECT_EQ(terrain.GridCentreX(), 500 / 32);
    EXPECT_EQ(terrain.GridCentreZ(), 500 / 32);
    const CR4Terrain::Rect r = terrain.VisibleRect();
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, CR4Terrain::GridSize - 1);
    EXPECT_LE(r.left, kCentre);
    EXPECT_GT(r.right, kCentre + 4); // it reaches ahead along +x
    const CR4TerrainPatch& under = *terrain.Patch(kCentre, kCentre);
    EXPECT_TRUE(under.valid);
    EXPECT_EQ(under.startX, 8 * (500 / 32));
    EXPECT_FALSE(terrain.Patch(kCentre - 2, kCentre + 2)->valid); // behind the camera
    const std::uint32_t rebuilds = terrain.RebuildCount();
    terrain.Tick();
    terrain.Tick();
    EXPECT_EQ(terrain.RebuildCount(), rebuilds);

    // Crossing into the next patch moves the grid and rebuilds once.
    LookAt({532, 60, 500}, {732, 0, 560});
    terrain.Tick();
    EXPECT_EQ(terrain.GridCentreX(), 532 / 32);
    EXPECT_EQ(terrain.RebuildCount(), rebuilds + 1);
    EXPECT_EQ(terrain.Patch(kCentre, kCentre)->startX, 8 * (532 / 32));

    // Near the map's corner the slots over the void are invalid and draw nothing.
    LookAt({20, 60, 20}, {-100, 0, -100});
    terrain.Tick();
    device.ClearLog();
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    terrain.RenderPatches();
    device.EndScene();
    for (int i = terrain.VisibleRect().left; i <= terrain.VisibleRect().right; ++i) {
        for (int j = terrain.VisibleRect().top; j <= terrain.VisibleRect().bottom; ++j) {
            if (i + terrain.GridOriginX() < 0 || j + terrain.GridOriginZ() < 0) {
                EXPECT_FALSE(terrain.Patch(i, j)->valid);
            }
        }
    }
    EXPECT_TRUE(device.Misuses().empty());
}

TEST_F(TerrainTest, AMapWithoutPatchesDrawsNothing)
{
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, fixtures::MakeTerrain(5, RollingHeight)));
    EXPECT_EQ(terrain.PatchCount(), 0);
    EXPECT_NE(terrain.GetHeight(8, 8), -FLT_MAX); // heights still answer inside the 16 m square
    LookAt({8, 30, 8}, {16, 0, 16});
    terrain.Tick();
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    terrain.RenderPatches();
    device.EndScene();
    EXPECT_TRUE(device.Draws().empty());
}

TEST_F(TerrainTest, LevelOneDrawsTilesColourMapsAndAMultiplyPassWithoutTheThirdStage)
{
    dir.WriteFile("tiles.gtt", fixtures::WriteTexturePack({fixtures::MakeTexture(8, 8, 21, false, 0x11),
                                                          fixtures::MakeTexture(8, 8, 21, false, 0x22)}));
    TerrainDesc desc = fixtures::MakeTerrain(8 * 4 + 1, RollingHeight);
    desc.vertices[std::size_t(8) * desc.mapSize + 8].dwAttr = fixtures::TerrainAttributes(true, 0, 0, 0, 1);
    desc.vertices[std::size_t(8) * desc.mapSize + 9].dwAttr = fixtures::TerrainAttributes(true, 0, 0, 1, 1023);
    desc.tileCount = 2;
    desc.packs = {"tiles.gtt"};
    desc.tiles = {{0, 0}, {0, 1}};

    for (std::uint32_t stages : {8u, 2u}) {
        SCOPED_TRACE(stages);
        DeviceCaps caps = device.GetCaps();
        caps.maxTextureBlendStages = stages;
        device.SetCaps(caps);
        EngineDeviceCaps = caps;
        CR4Terrain terrain;
        ASSERT_TRUE(LoadTerrain(terrain, desc));
        EXPECT_EQ(terrain.TileSupport(), stages >= 3);
        terrain.ResetColorMaps(1);
        CR4TerrainPatch& p = *terrain.Patch(kCentre, kCentre);
        p.startX = p.startZ = 8;
        p.valid = true;
        p.colorMap = terrain.ColorMap(0);
        p.Build();

        device.ClearLog();
        device.SetRenderState(RenderState::SrcBlend, Blend::One);
        ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
        p.Render();
        device.EndScene();
        const auto& draws = device.Draws();
        ASSERT_EQ(draws.size(), stages >= 3 ? 64u : 65u);
        ITexture* tile0 = terrain.TileTexture(0)->Texture();
        ITexture* tile1 = terrain.TileTexture(1)->Texture();

        // Cell 0: two tiles, the second added in stage 1.
        const DeviceState& two = draws[0].state;
        EXPECT_EQ(draws[0].type, PrimitiveType::TriangleFan);
        EXPECT_EQ(draws[0].primCount, 2u);
        EXPECT_EQ(two.stages[0].texture, tile0);
        EXPECT_EQ(two.stages[1].texture, tile1);
        EXPECT_EQ(two.Get(1, TextureStageState::ColorOp), TexOp::Add);
        EXPECT_EQ(two.Get(1, TextureStageState::TexCoordIndex), 1u);
        EXPECT_EQ(two.Get(2, TextureStageState::ColorOp), stages >= 3 ? TexOp::Modulate : TexOp::Disable);
        std::size_t next = 1;
        if (stages < 3) {
            // The lighting multiplies the frame in a second pass, and the blend states come back after it.
            const DeviceState& mul = draws[1].state;
            EXPECT_EQ(mul.Get(RenderState::AlphaBlendEnable), 1u);
            EXPECT_EQ(mul.Get(RenderState::SrcBlend), Blend::Zero);
            EXPECT_EQ(mul.Get(RenderState::DestBlend), Blend::SrcColor);
            EXPECT_EQ(mul.stages[0].texture, nullptr);
            EXPECT_EQ(mul.Get(0, TextureStageState::ColorArg1), TexArg::Diffuse);
            next = 2;
            EXPECT_EQ(draws[2].state.Get(RenderState::SrcBlend), Blend::One);
        }
        // Cell 1: one tile, modulated by the vertex colour.
        const DeviceState& one = draws[next].state;
        EXPECT_EQ(one.stages[0].texture, tile1);
        EXPECT_EQ(one.Get(0, TextureStageState::ColorOp), TexOp::Modulate);
        EXPECT_EQ(one.Get(1, TextureStageState::ColorOp), TexOp::Disable);
        // Cell 2: the colour map with the base texture over it.
        const DeviceState& colour = draws[next + 1].state;
        EXPECT_EQ(colour.stages[0].texture, terrain.ColorMap(0)->Texture());
        EXPECT_EQ(colour.Get(0, TextureStageState::ColorOp), TexOp::SelectArg1);
        EXPECT_EQ(colour.Get(1, TextureStageState::ColorOp), TexOp::Modulate);
        EXPECT_EQ(colour.Get(2, TextureStageState::ColorArg2), TexArg::Diffuse);
        EXPECT_TRUE(device.Misuses().empty());
    }
}
