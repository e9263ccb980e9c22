/*
 * Loads CR4ShapeMgr from generated zone files and checks what it keeps, what it refuses and how
 * its spatial queries answer. Each test fills an ObjectsFileDesc, and the fixture writes it out
 * and loads it through the normal file path. The map is a grid of cells 16 units wide, split into
 * four by four sub-cells of 4 units: cells list shapes by index, sub-cells list triangles as index
 * triples. Move collision looks at the triangles first and then at shapes of the render list, so
 * TickShapesInView has to run before shapes can block a move.
 */
#include "R4Base/shape/CR4ShapeMgr.h"

#include "R4Base/files/FileReader.h"
#include "R4Base/shape/CR4ClientShapeMgr.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/shape/CR4ShapeExtra.h"
#include "R4Base/world/WorldHost.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFiles.h"
#include "tools/fixtures/ObjectsWriter.h"

#include <gtest/gtest.h>

#include <cfloat>

using fixtures::ObjectsFileDesc;

namespace {

// Builds a one-part shape around the box mesh that the fixture provides. In these tests shapes
// with an id other than 0 turn up in ObjectList, and type bits of 0x1000 make the manager create a
// CR4ShapeExtra.
fixtures::ObjectsShapeDesc BoxShape(const __Vector3& position, std::int32_t id = 0, std::int32_t kind = 0,
                                    std::int32_t typeBits = 0)
{
    fixtures::ObjectsShapeDesc s;
    s.typeBits = typeBits;
    s.shape.transform.position = position;
    fixtures::ShapePartDesc part;
    part.mesh = "box.r4pmesh";
    s.shape.parts.push_back(part);
    s.shape.objectId = id;
    s.shape.objectKind = kind;
    return s;
}

// A wall across x from (x0, 0) to (x1, 0) at z, 4 m high, facing -z (toward a mover coming from -z).
void AddWall(ObjectsFileDesc& desc, float z, float x0 = 0.0f, float x1 = 16.0f)
{
    // The winding decides the facing: with x0 below x1, the edges (0, 4, 0) and (16, 4, 0) of the
    // first triangle have a cross product along -z. Swapping two corners would turn the wall
    // round, and the moves below would pass through it.
    for (const __Vector3& v : {__Vector3{x0, 0, z}, __Vector3{x0, 4, z}, __Vector3{x1, 4, z}, __Vector3{x0, 0, z},
                               __Vector3{x1, 4, z}, __Vector3{x1, 0, z}})
        desc.triangles.push_back(v);
}

// Gives each test a device, a set of world files with one box mesh two units wide, and a known
// camera. The camera is a global, so TearDown resets it for the tests that follow.
class ShapeMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.PutBoxMesh("box.r4pmesh", {-1, -1, -1}, {1, 1, 1});
        LookAt({8, 2, -30}, {8, 2, 0});
    }
    void TearDown() override { CurrentCameraData = __CameraData::Default(); }
    // Overwrites the same zone file on each call, so a second load within a test reads the
    // description passed last.
    bool Load(CR4ShapeMgr& mgr, const ObjectsFileDesc& desc)
    {
        fixtures::BinaryWriter w;
        fixtures::WriteObjects(w, desc);
        files.Put("zone.objects", w);
        return mgr.LoadFromFile("zone.objects");
    }

    WorldDeviceScope scope;
    WorldFiles files;
};

TEST_F(ShapeMgrTest, LoadsTrianglesCellsAndShapesWithTheirRoles)
{
    ObjectsFileDesc desc;
    desc.name = "field";
    AddWall(desc, 10);
    fixtures::PlaceTrianglesInCells(desc);
    desc.shapes = {BoxShape({8, 0, 8}), BoxShape({24, 0, 8}, 7, 3), BoxShape({40, 0, 8}, 9, 5, 0x1000)};
    // The centres 8, 24 and 40 with a radius of 1 keep each shape inside a single cell: (0, 0),
    // (1, 0) and (2, 0).
    for (int i = 0; i < 3; ++i)
        fixtures::PlaceShapeInCells(desc, i, 8.0f + 16.0f * static_cast<float>(i), 8, 1);

    CR4ShapeMgr mgr;
    ASSERT_TRUE(Load(mgr, desc));
    EXPECT_EQ(mgr.Name(), "field");
    EXPECT_EQ(mgr.MapWidth(), 64.0f);
    EXPECT_EQ(mgr.CollisionTriangleCount(), 2);
    ASSERT_EQ(mgr.Shapes().size(), 3u);
    EXPECT_EQ(dynamic_cast<CR4ShapeExtra*>(mgr.Shapes()[0]), nullptr);
    EXPECT_NE(dynamic_cast<CR4ShapeExtra*>(mgr.Shapes()[2]), nullptr);
    EXPECT_EQ(mgr.ObjectList(), (std::vector<CR4Shape*>{mgr.Shapes()[1], mgr.Shapes()[2]}));
    // Identified shapes: collision mesh from their parts; shown only for kinds 0 and 5.
    EXPECT_EQ(mgr.Shapes()[0]->CollisionMesh(), nullptr);
    ASSERT_NE(mgr.Shapes()[1]->CollisionMesh(), nullptr);
    EXPECT_FALSE(mgr.Shapes()[1]->m_bVisible);
    EXPECT_TRUE(mgr.Shapes()[2]->m_bVisible);
    ASSERT_NE(mgr.Cell(1, 0), nullptr);
    EXPECT_EQ(mgr.Cell(1, 0)->shapes, std::vector<std::uint16_t>{1});
    EXPECT_EQ(mgr.Cell(0, 1), nullptr);
    // The point (5, 10) lies in the sub-cell covering x 4 to 8 and z 8 to 12. Both triangles of
    // the wall at z = 10 run through it.
    EXPECT_EQ(mgr.FindSubCell(5, 10)->TriangleCount(), 2);

    // Loading again replaces everything; releasing empties and gives the meshes back.
    ASSERT_TRUE(Load(mgr, desc));
    // The two identified shapes own one built mesh each. A count of 2 after the second load, not
    // 4, shows that the first pair was given back.
    EXPECT_EQ(CR4Mng<CR4VMesh>::Instance().Size(), 2u);
    mgr.Release();
    EXPECT_TRUE(mgr.Shapes().empty());
    EXPECT_EQ(mgr.Cell(0, 0), nullptr);
    EXPECT_EQ(CR4Mng<CR4VMesh>::Instance().Size(), 0u);
}

TEST_F(ShapeMgrTest, HeaderAndMapSizeRefusalsAndTheOlderLayout)
{
    // Each case changes an otherwise loadable description. The loader tries the 1264 layout first
    // and then the older one, so a file in the 1098 layout loads and still leaves the failure line
    // of the first try.
    struct Case {
        const char* what;
        std::function<void(ObjectsFileDesc&)> change;
        bool loads;
        const char* line; // the 1264 try's failure line, or null
    } cases[] = {
        {"header version 3", [](ObjectsFileDesc& s) { s.headerVersion = 3; }, false,
         "CR4ShapeMgr: Failed to load zone.objects for format version 1264 (CR4ShapeMgr: invalid version in header)."},
        {"name of 31", [](ObjectsFileDesc& s) { s.nameLength = 31; }, false,
         "CR4ShapeMgr: Failed to load zone.objects for format version 1264 (CR4ShapeMgr: invalid name length in header)."},
        {"negative name length", [](ObjectsFileDesc& s) { s.nameLength = -1; }, false,
         "CR4ShapeMgr: Failed to load zone.objects for format version 1264 (CR4ShapeMgr: invalid name length in header)."},
        {"width 4095.5", [](ObjectsFileDesc& s) { s.width = 4095.5f; }, false,
         "CR4ShapeMgr: Failed to load zone.objects for format version 1264 (CR4ShapeMgr: invalid map size; must be "
         "multiple of 4)."},
        {"width 0", [](ObjectsFileDesc& s) { s.width = 0; }, false,
         "CR4ShapeMgr: Failed to load zone.objects for format version 1264 (CR4ShapeMgr: invalid map size)."},
        {"length 4097", [](ObjectsFileDesc& s) { s.length = 4097; }, false,
         "CR4ShapeMgr: Failed to load zone.objects for format version 1264 (CR4ShapeMgr: invalid map size)."},
        {"width 4096, length 4094", [](ObjectsFileDesc& s) { s.width = 4096; s.length = 4094; }, true, nullptr},
        {"the 1098 layout", [](ObjectsFileDesc& s) { s.header = false; }, true,
         "CR4ShapeMgr: Failed to load zone.objects for format version 1264 (CR4ShapeMgr: invalid version in header)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsFileDesc desc;
        desc.shapes = {BoxShape({8, 0, 8})};
        c.change(desc);
        LogCapture log;
        CR4ShapeMgr mgr;
        EXPECT_EQ(Load(mgr, desc), c.loads);
        if (c.line) {
            EXPECT_TRUE(log.Has(c.line)) << (log.Count() ? log.Lines()[0] : "no log line");
        }
        // This line appears exactly when no layout could read the file, so it must be absent after
        // a successful fallback.
        EXPECT_EQ(log.Has("CR4ShapeMgr: Failed to load zone.objects - unsupported."), !c.loads);
        EXPECT_EQ(mgr.Shapes().size(), c.loads ? 1u : 0u);
    }
}

TEST_F(ShapeMgrTest, CountsBeyondTheFileAndIndicesOutOfRange)
{
    {
        ObjectsFileDesc desc;
        // Three vertices make one triangle, far from the count that is patched in below.
        desc.triangles.assign(3, {0, 0, 0});
        fixtures::BinaryWriter w;
        fixtures::WriteObjects(w, desc);
        std::string bytes = w.Data();
        // The triangle count (after header, name and map size) claims a million triangles.
        const std::int32_t lie = 1000000;
        // The offset is 4 bytes each for version and name length, then the name, then two 4-byte
        // map sizes. Only the count is overwritten and the file keeps its length, so the loader
        // has to notice that the data cannot hold it.
        std::memcpy(bytes.data() + 8 + desc.name.size() + 8, &lie, 4);
        fixtures::BinaryWriter raw;
        raw.Bytes(bytes);
        files.Put("zone.objects", raw);
        LogCapture log;
        CR4ShapeMgr mgr;
        EXPECT_FALSE(mgr.LoadFromFile("zone.objects"));
        EXPECT_TRUE(log.Contains("count 1000000 exceeds the file"));
    }
    ObjectsFileDesc desc;
    AddWall(desc, 10);
    desc.shapes = {BoxShape({8, 0, 8})};
    auto& cell = desc.cells[{0, 0}];
    // The zone has a single shape, so index 0 survives, while 1 and 65535 are dropped without
    // failing the load.
    cell.shapes = {0, 1, 65535};
    // The wall has vertices 0 to 5. The triple 3, 4, 6 goes because of the 6 and the triple -1, 0,
    // 1 because of the -1; a bad index removes its whole triple, so the rest stays grouped in
    // threes.
    cell.subCells[1][2] = {0, 1, 2, 3, 4, 6, -1, 0, 1, 5, 4, 3};
    CR4ShapeMgr mgr;
    ASSERT_TRUE(Load(mgr, desc));
    EXPECT_EQ(mgr.Cell(0, 0)->shapes, std::vector<std::uint16_t>{0});
    EXPECT_EQ(mgr.Cell(0, 0)->subCells[1][2].triangles, (std::vector<std::int32_t>{0, 1, 2, 5, 4, 3}));
}

TEST_F(ShapeMgrTest, SubCellsArePlacedOnTheGrid)
{
    ObjectsFileDesc desc;
    // Naming a key is enough to create an empty cell; the other places of the grid stay without
    // one.
    desc.cells[{1, 2}];
    desc.cells[{0, 0}];
    desc.cells[{1, 0}];
    CR4ShapeMgr mgr;
    ASSERT_TRUE(Load(mgr, desc));
    // 20 / 16 gives cell 1 with 4 units left, which is sub-cell 1; 37 / 16 gives cell 2 with 5
    // left, again sub-cell 1.
    EXPECT_EQ(mgr.FindSubCell(20, 37), &mgr.Cell(1, 2)->subCells[1][1]);
    EXPECT_EQ(mgr.FindSubCell(-0.5f, 1), nullptr); // trunc(-0.5 / 16) is cell 0, but negative has none
    EXPECT_EQ(mgr.FindSubCell(40, 40), nullptr);   // no cell there
    EXPECT_EQ(mgr.FindSubCell(5000, 1), nullptr);

    __ShapeSubCell* around[9];
    mgr.GatherSubCellsAround({15, 0, 1}, around); // sub-cell (3, 0) of cell (0, 0)
    EXPECT_EQ(around[0], &mgr.Cell(0, 0)->subCells[3][0]);
    EXPECT_EQ(around[5], &mgr.Cell(1, 0)->subCells[0][0]); // (+1, 0) crosses into the next cell
    EXPECT_EQ(around[3], &mgr.Cell(0, 0)->subCells[3][1]);
    EXPECT_EQ(around[7], nullptr);                         // z below 0
    mgr.GatherSubCellsAround({-1, 0, 1}, around);
    // A start outside the map yields nine nulls, even though the neighbour on its +x side would
    // lie in cell (0, 0).
    EXPECT_EQ(std::count(around, around + 9, nullptr), 9);

    __ShapeSubCell* out[128];
    // From x = 1 to x = 15 the segment crosses the four sub-cells of one row, and they are written
    // in the order of travel.
    EXPECT_EQ(mgr.GatherSubCellsOnSegment({1, 0, 1}, {15, 0, 1}, out), 4);
    EXPECT_EQ(out[3], &mgr.Cell(0, 0)->subCells[3][0]);
    EXPECT_EQ(mgr.GatherSubCellsOnSegment({1, 0, 1}, {1, 0, 1}, nullptr), 0);
}

TEST_F(ShapeMgrTest, MoveCollisionTakesTheNearestCrossedTriangle)
{
    ObjectsFileDesc desc;
    // A search that stopped at the first hit would report this wall at z = 12 instead of the
    // nearer one at z = 6.
    AddWall(desc, 12); // listed first, farther
    AddWall(desc, 6);
    AddWall(desc, 2.5f, 0, 2); // 1.5 m ahead of a mover at z = 1, but beside its path
    fixtures::PlaceTrianglesInCells(desc);
    CR4ShapeMgr mgr;
    ASSERT_TRUE(Load(mgr, desc));

    __Vector3 hit{}, normal{}, tri[3];
    ASSERT_TRUE(mgr.CheckMoveCollision({8, 1, 1}, {0, 0, 1}, 20, &hit, &normal, tri));
    EXPECT_EQ(hit, (__Vector3{8, 1, 6}));
    EXPECT_EQ(normal, (__Vector3{0, 0, -1}));
    EXPECT_EQ(tri[0].z, 6.0f);
    // Short moves look 4 m ahead for cells, but only faces within the move count.
    EXPECT_FALSE(mgr.CheckMoveCollision({8, 1, 1}, {0, 0, 1}, 1, &hit, nullptr, nullptr));
    // At x = 1 the short wall is in the way: it stands at z = 2.5, 1.5 from the start and within
    // the move of 2. The three outputs may be null when just the answer matters.
    EXPECT_TRUE(mgr.CheckMoveCollision({1, 1, 1}, {0, 0, 1}, 2, nullptr, nullptr, nullptr));
    EXPECT_FALSE(mgr.CheckMoveCollision({8, 1, 1}, {0, 0, 1}, 0, nullptr, nullptr, nullptr));
    // Moving away from the faces' fronts crosses nothing.
    EXPECT_FALSE(mgr.CheckMoveCollision({8, 1, 15}, {0, 0, -1}, 14, nullptr, nullptr, nullptr));
}

TEST_F(ShapeMgrTest, MoveCollisionFallsBackToShapesOfTheRenderListInCells)
{
    ObjectsFileDesc desc;
    // The boxes reach one unit from their centres, so their near faces stand at z = 7, 39 and 55.
    desc.shapes = {BoxShape({8, 1, 8}, 3), BoxShape({8, 1, 40}, 4), BoxShape({40, 1, 56}, 5)};
    desc.shapes[1].shape.objectState = -1;
    fixtures::PlaceShapeInCells(desc, 0, 8, 8, 1);
    fixtures::PlaceShapeInCells(desc, 1, 8, 40, 1);
    desc.cells[{0, 0}].shapes.push_back(2); // listed in a cell far from where it stands
    desc.cells[{0, 2}]; // the second shape's cell holds it; the path between has cells
    desc.cells[{0, 1}];
    CR4ShapeMgr mgr;
    ASSERT_TRUE(Load(mgr, desc));
    // Fills the render list, from which the move check takes its shapes.
    mgr.TickShapesInView({8, 2, -30}, 512);
    ASSERT_EQ(mgr.RenderList().size(), 3u);

    __Vector3 hit{};
    // The move runs from z = 6.5 to 9.5 and meets the box's near face at z = 7.
    EXPECT_TRUE(mgr.CheckMoveCollision({8, 1, 6.5f}, {0, 0, 1}, 3, &hit, nullptr, nullptr));
    EXPECT_NEAR(hit.z, 7.0f, 1e-4f);
    // A shape whose state is -1 takes no part in move collision.
    EXPECT_FALSE(mgr.CheckMoveCollision({8, 1, 38.5f}, {0, 0, 1}, 3, nullptr, nullptr, nullptr));
    // Without any cell on the way, not even the shapes are tested.
    EXPECT_FALSE(mgr.CheckMoveCollision({40, 1, 54.5f}, {0, 0, 1}, 3, nullptr, nullptr, nullptr));
    // The same move does hit when the mesh is asked directly, so the miss above comes from the
    // absent cells and not from the geometry.
    EXPECT_TRUE(mgr.Shapes()[2]->CollisionMesh()->CheckCollision(mgr.Shapes()[2]->Matrix(), {40, 1, 54.5f},
                                                                 {40, 1, 57.5f}));
}

TEST_F(ShapeMgrTest, ShapesInSeveralCellsAreTickedAndListedOnce)
{
    ObjectsFileDesc desc;
    fixtures::ObjectsShapeDesc moving = BoxShape({16, 0, 16});
    moving.shape.transform.positionTrack.keys = {{16, 0, 16, 0}, {16, 0, 26, 0}, {16, 0, 36, 0}};
    desc.shapes = {moving, BoxShape({8, 0, 8})};
    // A radius of 8 around (16, 16) spans 8 to 24 on both axes and so touches cells 0 and 1 in
    // each direction.
    fixtures::PlaceShapeInCells(desc, 0, 16, 16, 8); // four cells
    fixtures::PlaceShapeInCells(desc, 1, 8, 8, 1);
    CR4ShapeMgr mgr;
    ASSERT_TRUE(Load(mgr, desc));
    const float saved = FrameTime;
    // One tick is expected to advance the animation by exactly 1, so a shape ticked once per cell
    // would stand at 4.
    FrameTime = 1.0f;
    mgr.TickShapesInView({16, 2, -10}, 512);
    EXPECT_EQ(mgr.RenderList().size(), 2u);
    EXPECT_EQ(mgr.Shapes()[0]->FrameCurrent(), 1.0f); // one frame of animation, not four
    mgr.TickShapesInView({16, 2, -10}, 512);
    EXPECT_EQ(mgr.Shapes()[0]->FrameCurrent(), 2.0f);
    FrameTime = saved;
    // Cells beyond the far distance are not visited.
    mgr.TickShapesInView({16, 2, 900}, 100);
    // The list is rebuilt by each call, so shapes from the previous view must not remain in it.
    EXPECT_TRUE(mgr.RenderList().empty());

    // Without its shapes the manager keeps its cells, whose indices now name nothing.
    mgr.ReleaseShapes();
    ASSERT_NE(mgr.Cell(0, 0), nullptr);
    // The stale indices stay in the cell, so the tick below has to check them against the now
    // empty shape list.
    EXPECT_FALSE(mgr.Cell(0, 0)->shapes.empty());
    mgr.TickShapesInView({16, 2, -10}, 512);
    EXPECT_TRUE(mgr.RenderList().empty());
}

TEST_F(ShapeMgrTest, LoadingReportsProgressEverySixtyFourShapes)
{
    std::vector<std::pair<std::string, int>> shown;
    WorldHost host;
    host.loadingProgress = [&shown](const std::string& text, int percent) { shown.emplace_back(text, percent); };
    WorldHost saved = SetWorldHost(host);
    ObjectsFileDesc desc;
    // With 130 shapes the reports fall on indices 0, 64 and 128. The expected numbers fit a count
    // that includes the current shape: 65 of 130 is 50 %, and 129 of 130 rounds down to 99 %.
    desc.shapes.assign(130, BoxShape({8, 0, 8}));
    CR4ClientShapeMgr mgr;
    ASSERT_TRUE(Load(mgr, desc));
    // Puts the earlier host back, because the callback refers to a local vector that is gone after
    // this test.
    SetWorldHost(saved);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{
                         {"Loading Objects... 0 %", 0}, {"Loading Objects... 50 %", 50}, {"Loading Objects... 99 %", 99}}));
    // Without a loading screen the report goes nowhere.
    CR4ClientShapeMgr quiet;
    EXPECT_TRUE(Load(quiet, desc));
}

} // namespace
