#include "client/players/CPlayerMySelf.h"

#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/UITypes.h"
#include "platform/device/RecordingAdapter.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "R4Base/tables/GameTables.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/TableRecords.h"

#include <gtest/gtest.h>

namespace {

__TABLE_PLAYER_LOOKS Looks(const std::string& face, const std::string& hair)
{
    __TABLE_PLAYER_LOOKS row;
    row.dwID = 1;
    row.szCol2 = "Chr\\ka_warrior.r4joint";
    row.szCol3 = "Chr\\ka_warrior.r4anim";
    for (int i = 0; i < 6; ++i)
        row.szPartFiles[i] = "Item\\ka_part" + std::to_string(i) + ".r4cpart";
    row.szPartFiles[CPlayerBase::kFacePart] = face;
    row.szPartFiles[CPlayerBase::kHairPart] = hair;
    return row;
}

} // namespace

TEST(PlayerLooks, IndexedPartFileNames)
{
    struct Case {
        const char* file;
        int index;
        const char* expected;
    } cases[] = {
        {"Item\\ka_face.r4cpart", 3, "Item\\ka_face03.r4cpart"},
        {"C:\\Item\\hair.r4cpart", 12, "\\Item\\hair12.r4cpart"}, // the drive letter goes
        {"Item/v1.0/face", 1, "Item/v1.0/face01"},                // a dot in a folder is no extension
        {"face.r4cpart", 0, "face00.r4cpart"},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        const __TABLE_PLAYER_LOOKS row = Looks(c.file, "");
        EXPECT_EQ(CPlayerBase::IndexedPartFile(row, CPlayerBase::kFacePart, c.index), c.expected) << c.file;
    }
}

// A humanoid written into a working folder, and a looks row naming its files.
struct HumanoidData {
    HumanoidData()
    {
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        fixtures::WriteHumanoid(dir.Path(), "Chr", "hero", {}, &files);
        row.dwID = 1;
        row.szCol2 = files.joint;
        row.szCol3 = files.anim;
        for (int i = 0; i < 6; ++i)
            row.szPartFiles[i] = files.parts[std::size_t(i)];
        // The race's default looks, where a part without a file comes from.
        EXPECT_TRUE(fixtures::LoadRows(tables.DefaultLooks, {row}));
        previous = SetGameTables(&tables);
    }
    ~HumanoidData()
    {
        SetGameTables(previous);
        EngineDevice = nullptr;
        EngineDeviceCaps = {};
    }
    GameTables tables;
    GameTables* previous = nullptr;
    TempDir dir{true};
    wf::gfx::RecordingDevice device{640, 480};
    fixtures::HumanoidFiles files;
    __TABLE_PLAYER_LOOKS row;
};

TEST(PlayerLooks, BothModelsTakeTheLooksPartsFaceAndHair)
{
    HumanoidData data;
    CPlayerMySelf me;
    me.m_eRace = 1;
    me.SetFacePart(); // no looks row yet: nothing
    EXPECT_EQ(me.Model().PartFile(CPlayerBase::kFacePart), "");
    EXPECT_FALSE(me.InitChr(nullptr));

    ASSERT_TRUE(me.InitChr(&data.row));
    for (const CR4Chr* m : {&me.Model(), &me.PreviewModel()}) {
        EXPECT_EQ(m->JointFile(), "chr\\hero.r4joint");
        EXPECT_EQ(m->JointCount(), 24);
        EXPECT_NE(m->AnimControl(), nullptr);
    }
    // 24 joints: the upper-body layer plays on joints 1..15 over the legs 16..23.
    EXPECT_EQ(me.Model().m_nJointRangeStart[1], 1);
    EXPECT_EQ(me.Model().m_nJointRangeEnd[1], 15);
    EXPECT_EQ(me.Model().m_nJointRangeStart[0], 16);
    // The preview stands 2.1 units tall.
    EXPECT_NEAR(me.PreviewModel().Scale().y * me.Model().Max().y, 2.1f, 1e-4f);

    EXPECT_TRUE(me.SetPart(0, data.row.szPartFiles[0], nullptr, nullptr));
    EXPECT_TRUE(me.SetPart(3, "", nullptr, nullptr)); // empty: the race's default
    EXPECT_FALSE(me.SetPart(6, "x", nullptr, nullptr));
    me.m_iFace = 2;
    me.m_iHair = 1;
    me.SetFacePart();
    me.SetHairPart();
    for (const CR4Chr* m : {&me.Model(), &me.PreviewModel()}) {
        EXPECT_EQ(m->PartFile(0), "chr\\hero_upper.r4cpart");
        EXPECT_EQ(m->PartFile(3), "chr\\hero_hands.r4cpart");
        EXPECT_EQ(m->PartFile(CPlayerBase::kFacePart), "chr\\hero_face02.r4cpart");
        EXPECT_EQ(m->PartFile(CPlayerBase::kHairPart), "chr\\hero_hair01.r4cpart");
    }

    // A race without face and hair files keeps its face and loses its hair.
    __TABLE_PLAYER_LOOKS bald = data.row;
    bald.szPartFiles[CPlayerBase::kFacePart].clear();
    bald.szPartFiles[CPlayerBase::kHairPart].clear();
    ASSERT_TRUE(me.InitChr(&bald));
    me.SetFacePart();
    me.SetHairPart();
    for (const CR4Chr* m : {&me.Model(), &me.PreviewModel()}) {
        EXPECT_EQ(m->PartFile(CPlayerBase::kFacePart), "chr\\hero_face02.r4cpart");
        EXPECT_EQ(m->PartFile(CPlayerBase::kHairPart), "");
    }

    EXPECT_TRUE(me.Action(0, true, nullptr, true));
    EXPECT_EQ(me.ActionState(), 0);
    EXPECT_EQ(me.Model().Animation(), 0);
    EXPECT_FALSE(me.Action(8, true, nullptr, true));
}

TEST(PlayerLooks, PreviewDrawsIntoItsRectangleUnderItsOwnLightAndPutsTheDeviceBack)
{
    HumanoidData data;
    wf::gfx::RecordingDevice& device = data.device;
    wf::gfx::Light scene;
    scene.type = wf::gfx::LightType::Directional;
    scene.range = 7;
    device.SetLight(0, scene);
    device.LightEnable(0, false);
    device.LightEnable(3, true);
    device.SetRenderState(wf::gfx::RenderState::Lighting, 0);
    const wf::gfx::Viewport viewport = device.GetViewport();
    const wf::gfx::Matrix4 projection = device.GetTransform(wf::gfx::TransformType::Projection);

    CPlayerMySelf me;
    me.m_eRace = 1;
    ASSERT_TRUE(me.InitChr(&data.row));
    for (int part = 0; part < 6; ++part)
        me.SetPart(part, "", nullptr, nullptr);
    device.BeginScene();
    me.RenderInventoryModel(UIRect{10, 10, 110, 210});
    EXPECT_FLOAT_EQ(me.PreviewModel().Position().x, 0.0f);
    EXPECT_GT(me.PreviewModel().Rotation().y, 0.0f); // turned about the vertical axis

    // Every part drawn inside the rectangle's viewport, lit by the preview's own point light only.
    ASSERT_GE(device.Draws().size(), 6u);
    for (const wf::gfx::RecordedDraw& d : device.Draws()) {
        EXPECT_EQ(d.state.viewport.x, 10u);
        EXPECT_EQ(d.state.viewport.height, 200u);
        EXPECT_EQ(d.state.Get(wf::gfx::RenderState::Lighting), 1u);
        EXPECT_EQ(d.state.lights[0].type, wf::gfx::LightType::Point);
        EXPECT_FALSE(d.state.lightEnabled[3]);
    }
    ASSERT_FALSE(device.Clears().empty());
    EXPECT_TRUE(device.Clears().back().hasRect);

    EXPECT_EQ(device.GetLight(0), scene);
    EXPECT_FALSE(device.GetLightEnable(0));
    EXPECT_TRUE(device.GetLightEnable(3));
    EXPECT_EQ(device.GetRenderState(wf::gfx::RenderState::Lighting), 0u);
    EXPECT_EQ(device.GetViewport(), viewport);
    EXPECT_EQ(device.GetTransform(wf::gfx::TransformType::Projection), projection);
    EXPECT_TRUE(device.Misuses().empty());
}

// The engine may end before a player made after it, as the program's benchmarks end: what the player holds
// of the device (its shadow texture) is left without it, and the player still goes cleanly.
TEST(OwnPlayer, OutlivesTheEngineItWasMadeWith)
{
    auto engine = std::make_unique<CGameEng>();
    engine->SetAdapter(std::make_unique<wf::gfx::RecordingAdapter>());
    ASSERT_TRUE(engine->Init(true, nullptr, 0, 0, 32));
    auto me = std::make_unique<CPlayerMySelf>();
    engine.reset();
    EXPECT_EQ(EngineDevice, nullptr);
    me.reset();
}
