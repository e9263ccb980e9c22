#include "client/players/CPlayerMySelf.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/UITypes.h"
#include "platform/device/RecordingDevice.h"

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

TEST(PlayerLooks, BothModelsTakeTheLooksPartsFaceAndHair)
{
    CPlayerMySelf me;
    me.SetFacePart(); // no looks row yet: nothing
    EXPECT_EQ(me.Model().PartFile(CPlayerBase::kFacePart), "");
    EXPECT_FALSE(me.InitChr(nullptr));

    const __TABLE_PLAYER_LOOKS row = Looks("Item\\ka_face.r4cpart", "Item\\ka_hair.r4cpart");
    ASSERT_TRUE(me.InitChr(&row));
    for (const CR4Chr* m : {&me.Model(), &me.PreviewModel()}) {
        EXPECT_EQ(m->JointFile(), "Chr\\ka_warrior.r4joint");
        EXPECT_EQ(m->AnimControlFile(), "Chr\\ka_warrior.r4anim");
    }
    EXPECT_TRUE(me.SetPart(0, row.szPartFiles[0], nullptr, nullptr));
    EXPECT_TRUE(me.SetPart(3, "", nullptr, nullptr)); // empty: the race's default
    EXPECT_FALSE(me.SetPart(6, "x", nullptr, nullptr));
    me.m_iFace = 2;
    me.m_iHair = 1;
    me.SetFacePart();
    me.SetHairPart();
    for (const CR4Chr* m : {&me.Model(), &me.PreviewModel()}) {
        EXPECT_EQ(m->PartFile(0), "Item\\ka_part0.r4cpart");
        EXPECT_EQ(m->PartFile(3), "Item\\ka_part3.r4cpart");
        EXPECT_EQ(m->PartFile(CPlayerBase::kFacePart), "Item\\ka_face02.r4cpart");
        EXPECT_EQ(m->PartFile(CPlayerBase::kHairPart), "Item\\ka_hair01.r4cpart");
    }

    // A race without face and hair files keeps its face and loses its hair.
    const __TABLE_PLAYER_LOOKS bald = Looks("", "");
    ASSERT_TRUE(me.InitChr(&bald));
    me.SetFacePart();
    me.SetHairPart();
    for (const CR4Chr* m : {&me.Model(), &me.PreviewModel()}) {
        EXPECT_EQ(m->PartFile(CPlayerBase::kFacePart), "Item\\ka_face02.r4cpart");
        EXPECT_EQ(m->PartFile(CPlayerBase::kHairPart), "");
    }

    EXPECT_TRUE(me.Action(0, true, nullptr, true));
    EXPECT_EQ(me.ActionState(), 0);
    EXPECT_EQ(me.Model().Animation(), 0);
    EXPECT_FALSE(me.Action(8, true, nullptr, true));
}

TEST(PlayerLooks, PreviewDrawsUnderItsOwnLightAndPutsTheDeviceLightsBack)
{
    wf::gfx::RecordingDevice device(640, 480);
    EngineDevice = &device;
    wf::gfx::Light scene;
    scene.type = wf::gfx::LightType::Directional;
    scene.range = 7;
    device.SetLight(0, scene);
    device.LightEnable(0, false);
    device.LightEnable(3, true);
    device.SetRenderState(wf::gfx::RenderState::Lighting, 0);

    CPlayerMySelf me;
    me.RenderInventoryModel(UIRect{10, 10, 110, 210});
    EXPECT_FLOAT_EQ(me.PreviewModel().Position().x, 0.0f);
    EXPECT_GT(me.PreviewModel().Rotation().y, 0.0f); // turned about the vertical axis
    EXPECT_EQ(device.GetLight(0), scene);
    EXPECT_FALSE(device.GetLightEnable(0));
    EXPECT_TRUE(device.GetLightEnable(3));
    EXPECT_EQ(device.GetRenderState(wf::gfx::RenderState::Lighting), 0u);
    EngineDevice = nullptr;
}
