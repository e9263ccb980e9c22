// The terrain drawn pass by pass over its patches (the level-1 cells kind by kind, the coarser patches,
// the light maps) shows, on the OpenGL device, what drawing each patch whole in turn showed.
#include "R4Base/terrain/CR4TerrainPatch.h"
#include "TerrainTestSupport.h"
#include "platform/device_gl/GlDevice.h"
#include "tests/support/HiddenGlDevice.h"

#include <algorithm>
#include <functional>

using namespace wf::gfx;

namespace {

constexpr uint32_t kWidth = 160, kHeight = 120;
constexpr int kPatches = 6;

// Runs the terrain tests against a real OpenGL device: the loads and draws in the test body find
// it through EngineDevice, so the swap has to be done before a terrain is loaded.
class TerrainPassesPicture : public TerrainTest {
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        std::string error;
        gl = OpenHiddenGlDevice(kWidth, kHeight, error);
        ASSERT_NE(gl, nullptr) << error;
        EngineDevice = gl.get();
        EngineDeviceCaps = gl->GetCaps();
    }

    // Both pictures start from the same clear colour, depth and render states, so a difference can
    // only come from the draw callback. Opaque black doubles as the mark of an undrawn pixel. A
    // failed read-back doesn't stop here; the caller's size checks do that.
    std::vector<uint32_t> Frame(const std::function<void()>& draw)
    {
        gl->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        gl->BeginScene();
        gl->SetRenderState(RenderState::Lighting, 0);
        gl->SetRenderState(RenderState::CullMode, Cull::CCW);
        gl->SetRenderState(RenderState::ZEnable, ZBuffer::On);
        gl->SetTransform(TransformType::World, Matrix4::Identity());
        draw();
        gl->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(gl->ReadBackBuffer(pixels));
        return pixels;
    }

    // Outlives the terrain, which is local to the test body.
    std::unique_ptr<GlDevice> gl;
};

} // namespace

TEST_F(TerrainPassesPicture, ShowWhatEachPatchDrawnInTurnShowed)
{
    // Cells of every kind mixed: two tiles, one tile, the colour map; light maps on cells of several
    // patches around the centre.
    dir.WriteFile("tiles.gtt", fixtures::WriteTexturePack({fixtures::MakeTexture(8, 8, 21, false, 0x30),
                                                          fixtures::MakeTexture(8, 8, 21, false, 0x60),
                                                          fixtures::MakeTexture(8, 8, 21, false, 0x90)}));
    auto spec = fixtures::MakeTerrain(8 * kPatches + 1, RollingHeight);
    for (int x = 0; x < spec.mapSize; ++x)
        for (int z = 0; z < spec.mapSize; ++z) {
            // A step in x adds 5 and a step in z adds 3, neither a multiple of 4, so edge
            // neighbours always differ in kind: (0, 0) is 0, (1, 0) is 1, (0, 1) is 3.
            const int kind = (x * 5 + z * 3) % 4;
            spec.vertices[std::size_t(x) * spec.mapSize + z].dwAttr =
                kind == 0 ? fixtures::TerrainAttributes(true, 0, 1, 0, 1)
                : kind == 1 ? fixtures::TerrainAttributes(true, 2, 0, 2, 1023)
                : kind == 2 ? fixtures::TerrainAttributes(true, 1, 3, 1, 0)
                            : fixtures::TerrainAttributes(false, 0, 0, 1023, 1023);
        }
    spec.tileCount = 3;
    spec.packs = {"tiles.gtt"};
    spec.tiles = {{0, 0}, {0, 1}, {0, 2}};
    std::vector<fixtures::LightMapEntry> lightMaps;
    // Patches 1 to 3 on both axes, six cells each. The columns (c * 3) % 8 run 0, 3, 6, 1, 4, 7,
    // so no cell gets two entries, and each texture has its own seed.
    for (int p = 0; p < 9; ++p)
        for (int c = 0; c < 6; ++c)
            lightMaps.push_back({1 + p % 3, 1 + p / 3, (c * 3) % 8, (c * 5 + p) % 8,
                                 fixtures::MakeTexture(8, 8, 21, false, std::uint8_t(0x10 * c + p))});
    dir.WriteFile("zone.glm", fixtures::WriteLightMaps(kPatches, lightMaps));

    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, spec));
    terrain.SetLightMapFile("zone.glm");
    LookAt({70, 40, 40}, {110, 10, 110});
    // One Tick places the grid for both frames. The eye at (70, 40) stands on patch (2, 1), 32 m
    // to a patch. Another Tick between the frames could change what is compared.
    terrain.Tick();

    const std::vector<uint32_t> passes = Frame([&] { terrain.RenderPatches(); });
    const std::vector<uint32_t> inTurn = Frame([&] {
        const CR4Terrain::Rect& r = terrain.VisibleRect();
        // The rectangle's right and bottom are inclusive.
        for (int i = std::max(r.left, 0); i <= r.right; ++i)
            for (int j = std::max(r.top, 0); j <= r.bottom; ++j)
                if (CR4TerrainPatch* p = terrain.Patch(i, j))
                    p->Render();
    });
    ASSERT_EQ(passes.size(), std::size_t(kWidth) * kHeight);
    ASSERT_EQ(inTurn.size(), passes.size());
    const auto drawn = std::count_if(inTurn.begin(), inTurn.end(), [](uint32_t p) { return p != 0xFF000000u; });
    // Two empty frames would also match, so more than 9600 of the 19200 pixels must be ground.
    EXPECT_GT(drawn, long(kWidth * kHeight / 2)) << "the ground fills most of the frame";
    // Allows 19 differing pixels.
    EXPECT_LE(DifferingPixels(passes, inTurn, 2), int(kWidth * kHeight / 1000));
}

// A level-1 patch draws each of its cells once, the cells of one kind (two tiles, one tile, the colour
// map) one after another.
TEST_F(TerrainTest, ALevelOnePatchDrawsEachCellOnceKindByKind)
{
    dir.WriteFile("tiles.gtt", fixtures::WriteTexturePack({fixtures::MakeTexture(8, 8, 21, false, 0x30),
                                                          fixtures::MakeTexture(8, 8, 21, false, 0x60)}));
    auto spec = fixtures::MakeTerrain(8 * 4 + 1, RollingHeight);
    for (int x = 8; x < 16; ++x)
        for (int z = 8; z < 16; ++z) {
            // 3z drops out modulo 3, so the kind changes by column only: x = 8, 9, 10 give 1, 0,
            // 2. Drawing in plain column order would therefore fail the order check below.
            const int kind = (x * 5 + z * 3) % 3;
            spec.vertices[std::size_t(x) * spec.mapSize + z].dwAttr =
                kind == 0 ? fixtures::TerrainAttributes(true, 0, 1, 0, 1)
                : kind == 1 ? fixtures::TerrainAttributes(true, 2, 0, 1, 1023)
                            : fixtures::TerrainAttributes(false, 0, 0, 1023, 1023);
        }
    spec.tileCount = 2;
    spec.packs = {"tiles.gtt"};
    spec.tiles = {{0, 0}, {0, 1}};
    CR4Terrain terrain;
    ASSERT_TRUE(LoadTerrain(terrain, spec));
    CR4TerrainPatch& p = *terrain.Patch(CR4Terrain::GridHalf, CR4Terrain::GridHalf);
    // Binds the slot by hand instead of through Tick. The start is in cells, matching the 8 to 15
    // filled above, and must be set before Build, which reads it.
    p.startX = p.startZ = 8;
    p.valid = true;
    p.Build();
    ASSERT_EQ(p.Level(), 1);
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    p.Render();
    device.EndScene();

    std::vector<int> drawn(CR4TerrainPatch::Cells, 0);
    int lastKind = -1;
    for (const RecordedDraw& d : device.Draws()) {
        ASSERT_EQ(d.VertexCount(), 4u);
        // The fan's first vertex depends on the cell's parity, so the cell is found from the
        // smallest x and z. Odd cell (9, 8) starts at z = 36, but its minimum is 32, giving cz =
        // 0.
        float x = d.Position(0).x, z = d.Position(0).z;
        for (uint32_t v = 1; v < 4; ++v) {
            x = std::min(x, d.Position(v).x);
            z = std::min(z, d.Position(v).z);
        }
        const int cx = int(x / 4) - 8, cz = int(z / 4) - 8;
        ASSERT_TRUE(cx >= 0 && cx < 8 && cz >= 0 && cz < 8) << x << "," << z;
        ++drawn[std::size_t(8 * cx + cz)];
        // The kinds were assigned by map coordinates, so the patch start of 8 is added back.
        const int kind = ((cx + 8) * 5 + (cz + 8) * 3) % 3;
        EXPECT_GE(kind, lastKind) << "cell " << cx << "," << cz;
        lastKind = kind;
    }
    // A skipped or repeated cell lowers this count. It relies on a device with at least three
    // texture stages, since with fewer a two-tile cell takes a second draw.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 1), CR4TerrainPatch::Cells);
}
