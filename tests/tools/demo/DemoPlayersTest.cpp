// The demo's items and cloaks dress a character of every demo race: worn items land on their parts
// (the long coat hiding the legs), held items on the hands, the wear and the cloak load. Every NPC the
// test server names wears a body of its own: the beasts four-legged ones, the town's people their clothes.
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/mesh/CR4Skin.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texture/CR4Texture.h"
#include "client/players/CPlayerNPC.h"
#include "client/players/CPlayerOther.h"
#include "platform/base/CodePage.h"
#include "platform/device/MemoryTexture.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoItemLayouts.h"
#include "tools/demo/DemoNpcLooks.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/fixtures/QuadrupedWriter.h"

#include <set>

#include <gtest/gtest.h>

namespace {

struct Worn {
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    std::string file;
    std::uint8_t part = 255, plug = 255;
};

Worn ItemOf(const GameTables& tables, std::int32_t number, int race)
{
    Worn w;
    w.basic = tables.ItemBasic.Find(std::uint32_t(number / 1000 * 1000));
    if (w.basic && w.basic->byExtIndex < GameTables::ItemExtCount)
        w.ext = tables.ItemExt[w.basic->byExtIndex].Find(std::uint32_t(number % 1000));
    CGameBase::BuildItemFileNames(w.basic, w.ext, &w.file, nullptr, w.part, w.plug, race);
    return w;
}

// The demo data written and its tables loaded, on a recording device.
class DemoPlayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(demo::WriteDemoData(dir.Path(), {}, &error)) << error;
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        LoadGameTables(tables, platform::LangIdEnglishUS);
        previous = SetGameTables(&tables);
    }
    void TearDown() override
    {
        SetGameTables(previous);
        EngineDevice = nullptr;
        EngineDeviceCaps = {};
    }

    TempDir dir{true};
    wf::gfx::RecordingDevice device;
    GameTables tables;
    GameTables* previous = nullptr;
};

} // namespace

TEST_F(DemoPlayers, EveryRaceWearsTheDemoItemsAndCloak)
{
    ASSERT_NE(tables.NpcLooks.Find(1), nullptr);

    for (const int race : {1, 2, 3, 4, 11, 12, 13}) {
        SCOPED_TRACE(race);
        CPlayerOther c;
        c.m_eRace = std::uint8_t(race);
        ASSERT_TRUE(c.InitChr(tables.DefaultLooks.Find(std::uint32_t(race))));
        for (int part = 0; part < 6; ++part)
            c.SetPart(part, "", nullptr, nullptr);
        for (const std::int32_t number : {demo::kDemoTrousers, demo::kDemoLongCoat + demo::kDemoPlus8, demo::kDemoBoots}) {
            const Worn w = ItemOf(tables, number, race);
            ASSERT_NE(w.basic, nullptr);
            ASSERT_LT(w.part, 6);
            const CR4CPart* part = c.SetPart(w.part, w.file, w.basic, w.ext);
            ASSERT_NE(part, nullptr);
            if (number != demo::kDemoTrousers) {
                EXPECT_NE(part->Skins(), nullptr) << w.file;
            }
        }
        EXPECT_EQ(c.Model().PartFile(1), "") << "the long coat hides the legs";
        c.SetDurability(4, 10);
        ASSERT_NE(c.Model().Part(0)->Texture2(), nullptr) << "worn down to dust";
        for (const std::int32_t number : {demo::kDemoSword + demo::kDemoFire, demo::kDemoShield, demo::kDemoBow}) {
            const Worn w = ItemOf(tables, number, race);
            ASSERT_LT(w.plug, 2);
            const CR4CPlug* plug = c.SetPlug(w.plug == 0 ? 0 : 1, w.file, w.basic, w.ext);
            ASSERT_NE(plug, nullptr);
            EXPECT_GT(plug->PMeshInstance().NumVertices(), 0) << w.file;
        }
        c.SetCloak(102);
        ASSERT_NE(c.Model().CloakPlug(), nullptr);
        EXPECT_NE(c.Model().CloakPlug()->m_pTexColor, nullptr);
        EXPECT_NE(c.Model().CloakPlug()->m_pTexPattern, nullptr);
        EXPECT_TRUE(c.Model().CloakPlug()->m_Cloak.IsBuilt());
    }
}

// A worn item is made for its race's body: the coat reaches as high and as wide as the race's own upper body,
// so the head sits on its neck (a coat of another build leaves it floating above).
TEST_F(DemoPlayers, WornClothesFitEachRacesBody)
{
    const auto box = [](const CR4CPart* part) {
        std::array<float, 3> top{-1e9f, -1e9f, -1e9f};
        const CR4Skin* skin = part ? part->Skin(0) : nullptr;
        if (!skin)
            return top;
        for (int i = 0; i < skin->VertexCount(); ++i) {
            const __Vector3& v = skin->SkinVertices()[i].vOrigin;
            top = {std::max(top[0], v.y), std::max(top[1], v.x), std::max(top[2], -v.x)};
        }
        return top;
    };
    for (const int race : {1, 2, 4, 11, 13}) {
        SCOPED_TRACE(race);
        CPlayerOther c;
        c.m_eRace = std::uint8_t(race);
        ASSERT_TRUE(c.InitChr(tables.DefaultLooks.Find(std::uint32_t(race))));
        const std::array<float, 3> own = box(c.SetPart(0, "", nullptr, nullptr));
        const Worn coat = ItemOf(tables, demo::kDemoLongCoat, race);
        const std::array<float, 3> worn = box(c.SetPart(coat.part, coat.file, coat.basic, coat.ext));
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(worn[k], own[k], 0.01f) << "top, right, left: " << k;
    }
}

// The wear is laid over a worn item's colour (the two multiplied): worn cloth keeps its colour under a few
// dark specks, more of them for the harder wear, and never turns black.
TEST_F(DemoPlayers, WornClothesKeepTheirColourUnderTheDust)
{
    CPlayerOther c;
    c.m_eRace = 1;
    ASSERT_TRUE(c.InitChr(tables.DefaultLooks.Find(1)));
    const Worn coat = ItemOf(tables, demo::kDemoLongCoat, 1);
    ASSERT_NE(c.SetPart(coat.part, coat.file, coat.basic, coat.ext), nullptr);
    const int most = TableCol::ItemMaxDurability(*coat.basic);
    double previous = 256.0;
    for (const int percent : {50, 10}) {
        SCOPED_TRACE(percent);
        c.SetDurability(4, most * percent / 100);
        const CR4Texture* dust = c.Model().Part(coat.part)->Texture2();
        ASSERT_NE(dust, nullptr);
        const auto* texels = dynamic_cast<const wf::gfx::MemoryTexture*>(dust->Texture());
        ASSERT_NE(texels, nullptr);
        const std::vector<std::uint32_t> argb = texels->DecodeLevel(0);
        ASSERT_FALSE(argb.empty());
        double sum = 0.0;
        std::uint32_t darkest = 255;
        for (const std::uint32_t t : argb)
            for (const int shift : {0, 8, 16}) {
                sum += double((t >> shift) & 0xFF);
                darkest = std::min(darkest, (t >> shift) & 0xFF);
            }
        const double mean = sum / double(argb.size() * 3);
        EXPECT_GT(mean, 180.0) << "the cloth's colour shows through";
        EXPECT_LT(darkest, 200u) << "specks of dust";
        EXPECT_LT(mean, previous) << "the harder wear is darker";
        previous = mean;
    }
}

// A right-click on a potion in the bag puts its use skill on the hot-key bar: every potion the player meets has
// an item skill the skill table holds, using up that potion, with its icon in the folder.
TEST_F(DemoPlayers, EveryPotionHasAnItemSkillWithItsIcon)
{
    for (const std::int32_t number : {demo::kDemoPotion, demo::kDemoHelperPotion}) {
        SCOPED_TRACE(number);
        const __TABLE_ITEM_BASIC* item = tables.ItemBasic.Find(std::uint32_t(number));
        ASSERT_NE(item, nullptr);
        const auto skillId = std::uint32_t(TableCol::ItemUseSkill(*item));
        EXPECT_GE(skillId, 450000u) << "an item skill";
        const __TABLE_UPC_SKILL* skill = tables.Skills.Find(skillId);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(TableCol::SkillNeedItem(*skill), number);
        EXPECT_FALSE(TableCol::SkillName(*skill).empty());
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / demo::DemoSkillIconPath(std::int32_t(skillId))));
    }
}

TEST_F(DemoPlayers, EachNpcOfTheServerWearsABodyOfItsOwn)
{
    std::set<std::string> bodies;
    for (const demo::DemoNpcLookName& n : demo::kDemoNpcLookNames) {
        SCOPED_TRACE(std::string(n.name));
        const __TABLE_PLAYER_LOOKS* row = tables.NpcLooks.Find(std::uint32_t(demo::DemoNpcLookOf(n.name)));
        ASSERT_NE(row, nullptr);
        CPlayerNPC npc;
        npc.m_eRace = CPlayerBase::kRaceMonster;
        ASSERT_TRUE(npc.InitChr(row));
        const bool beast = n.look == demo::kLookBoar || n.look == demo::kLookHare || n.look == demo::kLookWolf;
        EXPECT_EQ(npc.Model().JointCount(), beast ? fixtures::quadruped::JOINT_COUNT : 24);
        ASSERT_NE(npc.Model().AnimControl(), nullptr);
        EXPECT_EQ(npc.Model().AnimControl()->Count(), fixtures::quadruped::kAnimCount) << "the monsters' places";
        for (int part = 0; part < 6; ++part) {
            const CR4CPart* p = npc.SetPart(part, TableCol::LooksPartFile(*row, part), nullptr, nullptr);
            ASSERT_NE(p, nullptr) << part;
            EXPECT_NE(p->Skins(), nullptr) << part;
            EXPECT_NE(p->Texture(), nullptr) << part;
        }
        bodies.insert(TableCol::LooksPartFile(*row, 0));
    }
    EXPECT_EQ(bodies.size(), std::size(demo::kDemoNpcLookNames)) << "no two wear the same";
    EXPECT_EQ(demo::DemoNpcLookOf("Somebody else"), demo::kLookTownsfolk);
    EXPECT_NE(tables.NpcLooks.Find(std::uint32_t(demo::kLookTownsfolk)), nullptr);
}
