/*
 * Builds small terrains with rivers and ponds from written files, then checks their meshes, the
 * refusal of malformed ones, the motion of the water and the draw calls. Data runs from a fixture
 * description through Load into a zone file, and from there into the terrain's river and pond
 * objects, whose records the tests read directly. Tests that move water place the camera first,
 * because Tick and WaveStep decide from it which water is in view, and drawing comes last. Rivers
 * move by FrameTime and ponds by FramesPerSecond, so a test sets the global that its water reads.
 */
#include "R4Base/terrain/CR4Pond.h"
#include "R4Base/terrain/CR4River.h"
#include "R4Base/texture/CR4Texture.h"
#include "TerrainTestSupport.h"

#include <fmt/format.h>

#include <algorithm>

using namespace wf::gfx;
using fixtures::TerrainDesc;

namespace {

class WaterTest : public TerrainTest {
protected:
    // The base set-up goes first because it installs the device. Both clocks are reset through
    // static calls, not through one terrain, so time left by an earlier test would carry over:
    // with 0.06 s left on the bob timer, the first 0.05 s tick of the scrolling test would already
    // bob.
    void SetUp() override
    {
        TerrainTest::SetUp();
        CR4River::ResetBobTimer();
        CR4Pond::ResetWaveClock();
    }
    // Frames are named caust00 to caust31 and take their own number as fill value, so they differ.
    // Loading and ticking work without these files, as the scrolling test shows; call this before
    // Load when textures or drawing matter.
    void WriteWaterTextures()
    {
        for (int i = 0; i < 32; ++i)
            dir.WriteFile(fmt::format("misc/river/caust{:02}.dxt", i),
                          fixtures::WriteTexture(fixtures::MakeTexture(4, 4, 21, false, std::uint8_t(i))));
        dir.WriteFile("misc/river/water.dxt", fixtures::WriteTexture(fixtures::MakeTexture(4, 4, 21, false, 0x70)));
    }
    // A terrain of 17 x 17 vertices around the given water.
    bool Load(const std::vector<fixtures::RiverDesc>& rivers, const std::vector<fixtures::PondDesc>& ponds)
    {
        TerrainDesc desc = fixtures::MakeTerrain(17, RollingHeight);
        desc.rivers = rivers;
        desc.ponds = ponds;
        return LoadTerrain(terrain, desc);
    }

    // As a member of the derived class it is destroyed before the device, folder and log of the
    // base class.
    CR4Terrain terrain;
};

} // namespace

TEST_F(WaterTest, RiversAreJoinedRowByRowAndBobFromTheirStartState)
{
    WriteWaterTextures();
    ASSERT_TRUE(Load({fixtures::MakeRiver(10, 4, 10, 6, 3, 5, "water.dxt")}, {}));
    const CR4River::Record& r = terrain.River()->Rivers().at(0);
    EXPECT_EQ(r.vertexCount, 12);
    ASSERT_EQ(r.indices.size(), 36u);
    // Two neighbouring rows of four span 3 quads of 6 indices, so three rows give 2 * 18 = 36. The
    // first quad joins vertices 0 and 1 to 4 and 5 in the next row, as (4, 0, 1) and (4, 1, 5).
    const std::uint16_t first[18] = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7};
    EXPECT_TRUE(std::equal(first, first + 18, r.indices.begin()));
    // The second block repeats the first one row further on: it starts at 4 + 4 = 8 and ends at 7
    // + 4 = 11, the last of the 12 vertices.
    EXPECT_EQ(r.indices[18], 8);
    EXPECT_EQ(r.indices[35], 11);
    // Offsets climb by 0.002 every fourth vertex; directions alternate.
    EXPECT_FLOAT_EQ(r.bobOffset[0], 0.0f);
    EXPECT_FLOAT_EQ(r.bobOffset[4], 0.002f);
    // Three steps, not 11 / 4 = 2: the third climb is taken within the last row, so the offset is
    // not simply the row number times 0.002.
    EXPECT_FLOAT_EQ(r.bobOffset[11], 0.006f);
    EXPECT_EQ(r.bobDirection[3], -1.0f);
    // The middle of the mesh: x is 10 + 6 / 2 = 13, and z is 10 + 2 * 5 / 2 = 15 for three rows 5
    // apart.
    EXPECT_EQ((std::array{r.centre.x, r.centre.y, r.centre.z}), (std::array{13.0f, 4.0f, 15.0f}));
    EXPECT_FLOAT_EQ(r.radius, 20.0f);
    EXPECT_NE(r.texture, nullptr);
}

TEST_F(WaterTest, GeometryThatWouldDrawPastItsVerticesIsRefused)
{
    struct Case {
        const char* name;
        fixtures::RiverDesc river;
        fixtures::PondDesc pond;
        const char* reason;
    };
    auto river = [](auto edit) {
        fixtures::RiverDesc r = fixtures::MakeRiver(10, 4, 10, 6, 3, 5, "");
        edit(r);
        return r;
    };
    auto pond = [](auto edit) {
        fixtures::PondDesc p = fixtures::MakePond(10, 4, 10, 4, 3, 2, "");
        edit(p);
        return p;
    };
    // A default description stands for "no such water": the loop below adds no record for it, so a
    // case can fail only through its other half.
    const fixtures::RiverDesc noRiver{};
    const fixtures::PondDesc noPond{};
    // Each case spoils a sound mesh of 12 vertices, with counts that get past the neighbouring
    // checks. 54 and -18 are multiples of 18, but three rows allow only two blocks; 65540 is a
    // multiple of four, and 65538 divides by 2. 400 vertices in rows of 20 are well formed, so the
    // reader goes on until the data runs out. The 4 x 3 pond has 6 quads, so 12 triangles is its
    // limit and 13 is refused.
    const Case cases[] = {
        {"four vertices", river([](auto& r) { r.vertices.resize(4); r.indexCount = 0; }), noPond,
         "CR4River: insufficient vertex count"},
        {"vertices not in rows of four", river([](auto& r) { r.vertices.resize(6); }), noPond,
         "CR4River: invalid river mesh vertex count"},
        {"index count", river([](auto& r) { r.indexCount = 17; }), noPond, "CR4River: invalid river mesh index count"},
        {"more index blocks than row pairs", river([](auto& r) { r.indexCount = 54; }), noPond,
         "CR4River: river mesh index count beyond its vertices"},
        {"negative index count", river([](auto& r) { r.indexCount = -18; }), noPond,
         "CR4River: river mesh index count beyond its vertices"},
        {"more vertices than 16-bit indices reach", river([](auto& r) { r.vertexCount = 65540; }), noPond,
         "CR4River: river mesh vertex count beyond 16-bit indices"},
        {"river texture name", river([](auto& r) { r.texture = std::string(51, 'w'); }), noPond,
         "CR4River: invalid river mesh texture name length"},
        {"row width 1", noRiver, pond([](auto& p) { p.width = 1; }), "CR4Pond: invalid pond mesh row width"},
        {"width not dividing the vertices", noRiver, pond([](auto& p) { p.width = 5; }),
         "CR4Pond: invalid pond mesh row width"},
        {"a single row", noRiver, pond([](auto& p) { p.width = 12; }), "CR4Pond: invalid pond mesh row width"},
        {"pond beyond 16-bit indices", noRiver, pond([](auto& p) { p.vertexCount = 65538; p.width = 2; }),
         "CR4Pond: pond mesh vertex count beyond 16-bit indices"},
        {"more triangles than quads", noRiver, pond([](auto& p) { p.primitiveCount = 13; }),
         "CR4Pond: pond mesh primitive count beyond its vertices"},
        {"pond texture name", noRiver, pond([](auto& p) { p.texture = std::string(51, 'p'); }),
         "CR4Pond: invalid pond mesh texture name length"},
        {"pond vertices past the end", noRiver, pond([](auto& p) { p.vertexCount = 400; p.width = 20; }),
         "CR4Pond: unexpected end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three pond cases share one reason, so a line kept from the previous case could stand in
        // for a missing one.
        log.Clear();
        std::vector<fixtures::RiverDesc> rivers;
        std::vector<fixtures::PondDesc> ponds;
        if (!c.river.vertices.empty() || c.river.vertexCount)
            rivers.push_back(c.river);
        if (!c.pond.vertices.empty())
            ponds.push_back(c.pond);
        // The same terrain object takes every failed load in turn and must still accept the good
        // meshes after the loop.
        EXPECT_FALSE(Load(rivers, ponds));
        EXPECT_TRUE(log.Has(fmt::format("CR4Terrain: Failed to load zone.gtd for format version 1264 ({}).", c.reason)))
            << testing::PrintToString(log.Lines());
    }
    // The largest meshes that fit load.
    EXPECT_TRUE(Load({river([](auto& r) { r.indexCount = 36; })}, {pond([](auto& p) { p.primitiveCount = 12; })}));
}

TEST_F(WaterTest, PondsRippleAtThirtySixStepsASecondAndNeverRiseAboveTheirTop)
{
    fixtures::PondDesc raised = fixtures::MakePond(20, 3, 20, 5, 5, 2, "");
    raised.waveHeight = 0.25f;
    fixtures::PondDesc level = fixtures::MakePond(40, 0, 40, 3, 3, 2, "");
    level.waveHeight = 0.0f;
    ASSERT_TRUE(Load({}, {raised, level}));
    CR4Pond& ponds = *terrain.Pond();
    const CR4Pond::Record& p = ponds.Ponds()[0];
    // The top lies two wave heights above the surface: 3 + 2 * 0.25 = 3.5. The limits then scale
    // with it, 0.04 * 3.5 = 0.14 for the straight ones.
    EXPECT_FLOAT_EQ(p.top, 3.5f);
    EXPECT_FLOAT_EQ(p.limits[1], 0.04f * 3.5f);
    EXPECT_FLOAT_EQ(p.limits[2], 0.04f * 3.5f * CR4Pond::DiagonalFactor);
    // Scaling by a top of 0 would make every limit 0; the expected values are those of a top of 1
    // instead.
    EXPECT_EQ(ponds.Ponds()[1].limits, (std::array{-0.04f, 0.04f, 0.1979899f, -0.1979899f})); // at height 0
    // Room for one quad per vertex, 150 indices, although the 4 x 4 quads of this pond fill only
    // 96.
    ASSERT_EQ(p.indices.size(), 6u * 25);
    EXPECT_EQ((std::vector<std::uint16_t>(p.indices.begin(), p.indices.begin() + 6)),
              (std::vector<std::uint16_t>{0, 1, 5, 5, 1, 6}));
    EXPECT_EQ(p.indices[6 * 4], 5); // the second row starts one vertex further on
    EXPECT_EQ(*std::max_element(p.indices.begin(), p.indices.end()), 24);

    LookAt({10, 20, 10}, {30, 0, 30});
    // The step count per frame is 36 / FramesPerSecond, here 0.6, so 100 frames give about 60
    // steps.
    FramesPerSecond = 60;
    for (int i = 0; i < 100; ++i)
        ponds.Tick();
    EXPECT_NEAR(ponds.WaveSteps(), 60, 1); // 0.6 a frame, a step whenever the sum passes 1
    FramesPerSecond = 15;
    for (int i = 0; i < 5; ++i) { // 2.4 a frame
        const std::uint32_t before = ponds.WaveSteps();
        ponds.Tick();
        // The fraction is carried over, so a frame makes two steps, or three once the carried
        // parts add up to another whole one.
        EXPECT_GE(ponds.WaveSteps() - before, 2u);
        EXPECT_LE(ponds.WaveSteps() - before, 3u);
    }
    // Calling WaveStep directly bypasses the clock: each call is one step.
    for (int i = 0; i < 200; ++i)
        ponds.WaveStep();
    for (const auto& pond : ponds.Ponds())
        for (const auto& v : pond.vertices)
            ASSERT_LE(v.y, pond.top);
    EXPECT_TRUE(ponds.Ponds()[0].active);

    // A pond the camera cannot see is skipped and marked inactive.
    LookAt({10, 20, 10}, {-30, 20, -30});
    ponds.WaveStep();
    EXPECT_FALSE(ponds.Ponds()[0].active);
}

TEST_F(WaterTest, VisibleRiversScrollAndEveryRiverBobsTenTimesASecond)
{
    ASSERT_TRUE(Load({fixtures::MakeRiver(10, 4, 10, 6, 3, 5, "")}, {}));
    CR4River& rivers = *terrain.River();
    const float v0 = rivers.Rivers()[0].vertices[5].v2;
    const float y1 = rivers.Rivers()[0].vertices[5].y, y0 = rivers.Rivers()[0].vertices[4].y;
    LookAt({0, 20, 0}, {20, 0, 20});
    FrameTime = 0.05f;
    rivers.Tick();
    EXPECT_TRUE(rivers.Rivers()[0].visible);
    // At this frame time the scroll amounts to 0.01 a second and the caustics to 15 frames a
    // second.
    EXPECT_FLOAT_EQ(rivers.Rivers()[0].vertices[5].v2, v0 + 0.0005f);
    EXPECT_FLOAT_EQ(rivers.Caustics().Frame(), 0.75f);
    EXPECT_FLOAT_EQ(rivers.Rivers()[0].vertices[5].y, y1); // 0.05 s: no bob yet
    rivers.Tick();
    rivers.Tick(); // the timer passes 0.1 s
    // Three ticks add up to 0.15 s, which holds exactly one bob. The reference stays in use below,
    // where it shows the state after the next Tick.
    const CR4River::Record& r = rivers.Rivers()[0];
    EXPECT_FLOAT_EQ(r.vertices[5].y, y1 + r.bobOffset[5]);
    EXPECT_FLOAT_EQ(r.vertices[4].y, y0); // outer vertices keep still

    // Turned away: no scrolling, but the bobbing goes on.
    LookAt({0, 20, 0}, {-20, 0, -20});
    const float v = r.vertices[5].v2;
    rivers.Tick();
    EXPECT_FALSE(r.visible);
    EXPECT_FLOAT_EQ(r.vertices[5].v2, v);
}

TEST_F(WaterTest, RiversThenPondsDrawOverTheCausticsAndLeaveTheStateAsTheyFoundIt)
{
    WriteWaterTextures();
    ASSERT_TRUE(Load({fixtures::MakeRiver(10, 4, 10, 6, 3, 5, "water.dxt")}, {fixtures::MakePond(30, 2, 30, 3, 3, 2, "")}));
    LookAt({0, 20, 0}, {20, 0, 20});
    terrain.River()->Tick();
    terrain.Pond()->WaveStep();
    const Matrix4 world = [] {
        Matrix4 m = Matrix4::Identity();
        m.m[3][0] = 7;
        return m;
    }();
    device.SetTransform(TransformType::World, world);
    device.SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
    // This has to be a copy, as the device's own state changes while drawing. The shifted world
    // matrix and the disabled stage 1 were set beforehand so that a real restore can be told from
    // a reset to defaults.
    const DeviceState before = device.State();
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    terrain.River()->Render();
    terrain.Pond()->Render();
    device.EndScene();
    ASSERT_EQ(device.Draws().size(), 2u);
    const RecordedDraw& river = device.Draws()[0];
    EXPECT_EQ(river.type, PrimitiveType::TriangleList);
    EXPECT_EQ(river.primCount, 12u);
    EXPECT_EQ(river.fvf, 0x252u);
    // Water vertices are already in world coordinates, so the shift of 7 set above must not reach
    // them.
    EXPECT_EQ(river.state.Get(TransformType::World), Matrix4::Identity());
    EXPECT_EQ(river.state.stages[0].texture, terrain.River()->Caustics().Current()->Texture());
    EXPECT_EQ(river.state.stages[1].texture, terrain.River()->Rivers()[0].texture->Texture());
    EXPECT_EQ(river.state.Get(1, TextureStageState::ColorArg2), TexArg::Current);
    EXPECT_EQ(river.state.Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(river.state.Get(0, SamplerState::MipFilter), TexFilter::None);
    const RecordedDraw& pond = device.Draws()[1];
    EXPECT_EQ(pond.primCount, 8u);
    // This pond names no texture, so stage 1 must be emptied and not keep the one the river drew
    // with.
    EXPECT_EQ(pond.state.stages[1].texture, nullptr);

    const DeviceState& after = device.State();
    EXPECT_EQ(after.Get(TransformType::World), world);
    EXPECT_EQ(after.Get(1, TextureStageState::ColorOp), TexOp::Disable);
    EXPECT_EQ(after.Get(RenderState::AlphaBlendEnable), before.Get(RenderState::AlphaBlendEnable));
    EXPECT_EQ(after.Get(1, SamplerState::MipFilter), before.Get(1, SamplerState::MipFilter));
    EXPECT_TRUE(device.Misuses().empty());

    // Without the caustic textures nothing is drawn.
    terrain.River()->Caustics().Release();
    // Forgets the two draws above, which would otherwise fail the check for an empty list.
    device.ClearLog();
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    terrain.River()->Render();
    device.EndScene();
    EXPECT_TRUE(device.Draws().empty());
}
