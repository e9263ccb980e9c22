#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/CR4PMeshInstance.h"

#include "R4Base/resource/CR4Mng.h"
#include "tests/R4Base/mesh/MeshFiles.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/MeshWriter.h"

#include <gtest/gtest.h>

namespace {

// A fan of four triangles around vertex 0. The coarsest level is triangle (0, 1, 2); each record
// adds the next triangle and points its last corner at the new vertex. The second record carries
// the continue flag, so no level ends with only the first record split.
fixtures::ProgressiveMeshDesc HandMadeFan()
{
    fixtures::ProgressiveMeshDesc m;
    m.name = "fan";
    for (int i = 0; i < 6; ++i)
        m.vertices.push_back({{static_cast<float>(i), 0, static_cast<float>(i % 2)}, {0, 1, 0}, 0, 0});
    m.indices = {0, 1, 2, 0, 2, 2, 0, 3, 3, 0, 4, 4};
    m.minVertices = 3;
    m.minIndices = 3;
    //            +idx changes +vtx first to  continue
    m.collapses = {{3, 1, 1, 0, 2, 0, {}}, {3, 1, 1, 1, 3, 1, {}}, {3, 1, 1, 2, 4, 0, {}}};
    m.indexChanges = {5, 8, 11};
    m.controls = {{10.0f, 6}, {20.0f, 3}};
    return m;
}
const std::vector<std::uint16_t> kFullFan = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5};

class PMeshTest : public ::testing::Test {
protected:
    void TearDown() override { CR4Mng<CR4PMesh>::Instance().DeleteAll(); }
    // The mesh as its users get it: through the manager.
    CR4PMesh* Get(const fixtures::ProgressiveMeshDesc& desc, const std::string& name = "fan.r4pmesh")
    {
        fixtures::BinaryWriter w;
        fixtures::WriteProgressiveMesh(w, desc);
        return CR4Mng<CR4PMesh>::Instance().Get(files.Put(name, w));
    }
    MeshFiles files;
};

TEST_F(PMeshTest, LoadsCountsArraysAndBounds)
{
    CR4PMesh* mesh = Get(HandMadeFan());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Name(), "fan");
    EXPECT_EQ(mesh->NumCollapses(), 3);
    EXPECT_EQ(mesh->NumVertices(), 6);
    EXPECT_EQ(mesh->NumIndices(), 12);
    // The extra record after the last is all zero.
    EXPECT_EQ(mesh->Collapses()[3].NumVerticesToLose, 0);
    EXPECT_EQ(mesh->Collapses()[3].bShouldCollapse, 0);
    EXPECT_EQ(mesh->Max(), (__Vector3{5, 0, 1}));
    EXPECT_FLOAT_EQ(mesh->Radius(), std::sqrt(26.0f) / 2);
    mesh->CreateUV2Vertices();
    ASSERT_NE(mesh->VerticesUV2(), nullptr);
    EXPECT_EQ(mesh->VerticesUV2()[4].v, mesh->Vertices()[4].v);
}

TEST_F(PMeshTest, InstanceWalksBetweenCoarsestAndFullDetail)
{
    CR4PMeshInstance inst;
    ASSERT_TRUE(inst.Create(Get(HandMadeFan())));
    EXPECT_EQ(inst.NumVertices(), 3);
    EXPECT_EQ(inst.NumIndices(), 3);
    inst.SetLODByNumVertices(6);
    EXPECT_EQ(inst.NumVertices(), 6);
    ASSERT_EQ(inst.NumIndices(), 12);
    EXPECT_EQ(std::vector<std::uint16_t>(inst.Indices(), inst.Indices() + 12), kFullFan);
    inst.SetLODByNumVertices(3);
    EXPECT_EQ(inst.NumVertices(), 3);
    // Collapsing wrote every changed position back to its collapse-to vertex.
    EXPECT_EQ(std::vector<std::uint16_t>(inst.Indices(), inst.Indices() + 12), HandMadeFan().indices);
}

TEST_F(PMeshTest, LevelsStopWhereTheListAllows)
{
    const struct {
        int start, request, vertices, indices;
    } cases[] = {
        {3, 4, 5, 9},  // adding: the continue flag of the second record carries on to 5
        {6, 5, 5, 9},  // removing: stops at the level at the request
        {6, 4, 5, 9},  // removing to 4 would end before the flagged record: split again
        {5, 3, 3, 3},  // removing to the coarsest
        {3, 99, 6, 12}, // more than there is: full detail
        {6, -5, 3, 3},
    };
    CR4PMesh* mesh = Get(HandMadeFan());
    for (const auto& c : cases) {
        CR4Mng<CR4PMesh>::Instance().Get("fan.r4pmesh"); // a reference for this instance
        CR4PMeshInstance inst;
        inst.Create(mesh);
        inst.SetLODByNumVertices(c.start);
        inst.SetLODByNumVertices(c.request);
        EXPECT_EQ(inst.NumVertices(), c.vertices) << c.start << " -> " << c.request;
        EXPECT_EQ(inst.NumIndices(), c.indices) << c.start << " -> " << c.request;
    }
}

TEST_F(PMeshTest, DistanceFollowsTheControlTable)
{
    const struct {
        float distance;
        int vertices;
    } cases[] = {{5.0f, 6}, {10.0f, 6}, {15.0f, 5}, {19.9f, 5}, {20.0f, 3}, {100.0f, 3}};
    // At 15: 6 + trunc((3 - 6) * 0.5) = 6 - 1 = 5 (toward zero).
    for (const auto& c : cases) {
        CR4PMeshInstance inst;
        inst.Create(Get(HandMadeFan()));
        inst.SetLODByNumVertices(6);
        inst.SetLOD(c.distance);
        EXPECT_EQ(inst.NumVertices(), c.vertices) << c.distance;
    }
    auto noTable = HandMadeFan();
    noTable.controls.clear();
    CR4PMeshInstance inst;
    inst.Create(Get(noTable, "notable.r4pmesh"));
    inst.SetLOD(1000.0f);
    EXPECT_EQ(inst.NumVertices(), 6);
}

TEST_F(PMeshTest, MeshWithoutCollapsesStaysAtItsMinimum)
{
    auto flat = HandMadeFan();
    flat.collapses.clear();
    flat.indexChanges.clear();
    CR4PMeshInstance inst;
    ASSERT_TRUE(inst.Create(Get(flat, "flat.r4pmesh")));
    inst.SetLODByNumVertices(6);
    inst.SetLOD(0.0f);
    EXPECT_EQ(inst.NumVertices(), 3);
    EXPECT_EQ(inst.NumIndices(), 3);
}

TEST_F(PMeshTest, RenderDrawsBatchesOfAThousandTriangles)
{
    DeviceScope scope;
    CR4PMeshInstance inst;
    ASSERT_TRUE(inst.Create(Get(fixtures::MakeFanProgressiveMesh(1001), "big.r4pmesh")));
    inst.Render(); // 3 indices: a single triangle is not drawn
    EXPECT_TRUE(scope.device.Draws().empty());
    EXPECT_EQ(scope.device.GetFVF(), FVF_VERTEX_T1);

    inst.SetLODByNumVertices(1003);
    ASSERT_EQ(inst.NumIndices(), 3003);
    inst.Render();
    const auto& draws = scope.device.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].primCount, 1000u);
    EXPECT_EQ(draws[1].primCount, 1u);
    EXPECT_EQ(draws[0].stride, 32u);
    // The last triangle is (0, 1001, 1002): its last corner is the last vertex of the fan.
    const auto& fan = fixtures::MakeFanProgressiveMesh(1001);
    EXPECT_EQ(draws[1].Position(2).x, fan.vertices[1002].v.x);
    EXPECT_TRUE(scope.device.Misuses().empty());
}

TEST_F(PMeshTest, ReleaseGivesTheMeshBackToItsManager)
{
    auto& mng = CR4Mng<CR4PMesh>::Instance();
    CR4PMesh* mesh = Get(HandMadeFan());
    ASSERT_EQ(Get(HandMadeFan()), mesh);
    {
        CR4PMeshInstance a, b;
        a.Create(mesh);
        b.Create(mesh);
        a.Release();
        EXPECT_EQ(a.Mesh(), nullptr);
        EXPECT_EQ(mng.RefCount(mesh), 1);
    } // b's destructor gives back the last reference
    EXPECT_EQ(mng.Find("fan.r4pmesh"), nullptr);
    CR4PMeshInstance unbound;
    EXPECT_FALSE(unbound.Create(nullptr));
}

TEST_F(PMeshTest, RefusesCollapseListsThatLeaveTheArrays)
{
    struct Case {
        const char* name;
        void (*mutate)(fixtures::ProgressiveMeshDesc&);
        const char* reason;
    };
    const Case cases[] = {
        {"index beyond vertices", [](auto& m) { m.indices[7] = 6; }, "index 6 beyond the vertices"},
        {"change beyond indices", [](auto& m) { m.indexChanges[1] = 12; }, "index change 12 beyond the indices"},
        {"negative change", [](auto& m) { m.indexChanges[0] = -1; }, "index change -1 beyond the indices"},
        {"changes beyond list", [](auto& m) { m.collapses[2].NumIndicesToChange = 2; }, "collapse 2 names missing index changes"},
        {"vertices overrun", [](auto& m) { m.collapses[1].NumVerticesToLose = 5; }, "collapse 1 leaves the arrays"},
        {"indices underrun", [](auto& m) { m.collapses[0].NumIndicesToLose = -4; }, "collapse 0 leaves the arrays"},
        {"collapse-to missing", [](auto& m) { m.collapses[2].CollapseTo = 6; }, "collapse 2 names a missing vertex"},
        {"minimum too large", [](auto& m) { m.minIndices = 13; }, "minimum counts beyond the arrays"},
        {"count beyond file", [](auto& m) { m.vertices.pop_back(); }, "exceeds the file"},
    };
    for (const Case& c : cases) {
        auto desc = HandMadeFan();
        c.mutate(desc);
        fixtures::BinaryWriter w;
        fixtures::WriteProgressiveMesh(w, desc);
        if (std::string(c.name) == "count beyond file") { // claim 6 vertices, hold 5
            std::string bytes = w.Data();
            bytes[4 + 3 + 8] = 6;
            w = fixtures::BinaryWriter();
            w.Bytes(bytes);
        }
        LogCapture log;
        EXPECT_EQ(CR4Mng<CR4PMesh>::Instance().Get(files.Put("bad.r4pmesh", w)), nullptr) << c.name;
        EXPECT_TRUE(log.Contains("bad.r4pmesh - Failed to read file (CR4PMesh: ")) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

} // namespace
