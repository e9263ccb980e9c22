// The demo's data of the NPC windows as the program reads it: the cloak table holds every cloak the tailor sells at
// its price and grade, with a colour texture for every colour and a pattern texture for every pattern the mantle
// shop shows; the quest and help tables hold the rows the elder and the level guide name.
#include "R4Base/tables/GameTables.h"
#include "platform/base/CodePage.h"
#include "tests/support/TempDir.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoNpcData.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

TEST(DemoNpcData, TheCloakTableSellsWhatTheTailorSellsAndEveryColourAndPatternHasItsTexture)
{
    TempDir dir(true);
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.Path(), {}, &error)) << error;

    CR4TableBase<__TABLE_CLOAK> cloaks;
    ASSERT_TRUE(cloaks.LoadFromFile("Data\\Cloak.tbl"));
    std::size_t sold = 0;
    for (int code = 0; code < 600; ++code) {
        const __TABLE_CLOAK* row = cloaks.Find(std::uint32_t(code));
        ASSERT_EQ(row != nullptr, demo::DemoCloakSold(code)) << code;
        if (!row)
            continue;
        ++sold;
        const demo::DemoCloak c = demo::DemoCloakOf(code);
        EXPECT_EQ(row->iPrice, c.price) << code;
        EXPECT_EQ(row->byGrade, c.grade) << code;
        EXPECT_EQ(row->szName, c.name) << code;
    }
    EXPECT_EQ(sold, cloaks.Count());
    EXPECT_EQ(cloaks.Find(std::uint32_t(demo::kRoyalCloak.code))->szName, "Royal Mantle");
    for (int colour = 0; colour < demo::kCloakColours; ++colour)
        EXPECT_TRUE(std::filesystem::exists(dir / fmt::format("Item/Cloak_C_{:02}.dxt", colour))) << colour;
    for (int pattern = 1; pattern < demo::kCloakPatterns; ++pattern)
        EXPECT_TRUE(std::filesystem::exists(dir / fmt::format("Item/Cloak_M_{:02}.dxt", pattern))) << pattern;

    GameTables tables;
    LoadGameTables(tables, platform::LangIdEnglishUS);
    ASSERT_NE(tables.QuestTalks.Find(demo::kQuestGreeting), nullptr);
    for (const std::uint32_t page : demo::kQuestTale)
        EXPECT_NE(tables.QuestTalks.Find(page), nullptr) << page;
    for (const std::int32_t id : demo::kQuestMenuIds) {
        if (id < 0)
            continue;
        EXPECT_NE(tables.QuestMenus.Find(std::uint32_t(id)), nullptr) << id;
    }
    EXPECT_GE(tables.Help.Count(), 4u) << "more than one page of hints for a new character";
}
