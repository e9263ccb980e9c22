/*
 * Checks the record descriptions of the game's tables against the offset arithmetic of the format,
 * and the loading of the whole set by language. The column codes come from a record's own Layout,
 * go through MakeOffsetTable and are compared with fixed numbers; the same codes build fixture
 * files whose rows must reach the right members. The set tests read the load order from the log of
 * failed opens, and swap the set that Tables() returns.
 */
#include "R4Base/tables/GameTables.h"

#include "platform/base/CodePage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/TableWriter.h"

#include <gtest/gtest.h>

using fixtures::TableWriter;

namespace {

// Taking the codes from the record keeps the fixture files in step with its description, with no
// second list to maintain.
template <typename T>
std::vector<std::int32_t> CodesOf()
{
    std::vector<std::int32_t> codes;
    for (const TableColumn& c : T::Layout().columns)
        codes.push_back(c.code);
    return codes;
}

// The format's offsets of a record's described columns.
template <typename T>
std::vector<std::size_t> FormatOffsets()
{
    std::vector<std::size_t> offsets;
    CR4TableBaseImpl::MakeOffsetTable(CodesOf<T>(), T::Layout().alignment, offsets);
    return offsets;
}

// columnOffsets pairs a column number, counted from 0 for the key, with its byte offset. A column
// left out is held in place just by its neighbours and the total size.
template <typename T>
void ExpectLayout(std::size_t columns, std::vector<std::pair<std::size_t, std::size_t>> columnOffsets)
{
    const auto offsets = FormatOffsets<T>();
    // Guards the indexing below. A fatal failure returns from this helper alone, so the caller
    // still goes on to the next record.
    ASSERT_EQ(offsets.size(), columns + 1);
    EXPECT_EQ(offsets.back(), T::RecordSize);
    EXPECT_EQ(CodesOf<T>().front(), TBL_KEY);
    for (const auto& [column, offset] : columnOffsets)
        EXPECT_EQ(offsets[column], offset) << "column " << column;
}

} // namespace

TEST(GameTableRecords, DescriptionsLayOutAsTheFormatSays)
{
    ExpectLayout<__TABLE_TEXTS>(2, {{1, 8}});
    ExpectLayout<__TABLE_ZONE>(24, {{8, 232}, {9, 264}, {10, 268}, {11, 272}, {13, 336}, {15, 376},
                                    {17, 416}, {20, 428}, {21, 432}, {22, 464}, {23, 472}});
    // Columns 1 to 143 are texts of 32 bytes, so column 144 starts at 8 + 143 * 32 = 4584.
    ExpectLayout<__TABLE_UI_RESRC>(145, {{1, 8}, {25, 776}, {118, 3752}, {129, 4104}, {144, 4584}});
    ExpectLayout<__TABLE_PLAYER_LOOKS>(38, {{4, 104}, {13, 392}, {14, 424}, {17, 520}, {34, 588}, {35, 592}, {37, 594}});
    ExpectLayout<__TABLE_ITEM_BASIC>(37, {{1, 4}, {2, 8}, {4, 72}, {5, 76}, {6, 80}, {12, 98}, {15, 102},
                                          {20, 112}, {22, 120}, {23, 122}, {24, 124}, {26, 132}, {36, 142}});
    ExpectLayout<__TABLE_ITEM_EXT>(53, {{1, 8}, {2, 40}, {3, 48}, {5, 84}, {7, 92}, {8, 94}, {20, 118},
                                        {21, 120}, {29, 128}, {30, 130}, {43, 156}, {45, 164}, {52, 178}});
    ExpectLayout<__TABLE_UPC_SKILL>(30, {{3, 72}, {4, 104}, {29, 204}});
    ExpectLayout<__TABLE_FX>(5, {{1, 8}, {2, 40}, {3, 72}, {4, 76}});
    ExpectLayout<__TABLE_CLOAK>(5, {{1, 8}, {2, 40}, {3, 44}, {4, 48}});
    ExpectLayout<__TABLE_QUEST_CONTENT>(6, {{1, 4}, {2, 8}, {3, 16}, {5, 80}});
    ExpectLayout<__TABLE_HELP>(6, {{3, 12}, {4, 16}, {5, 48}});
    ExpectLayout<__TABLE_NEW_CHR>(20, {{1, 8}, {2, 40}, {7, 60}, {8, 64}});
    // With no pairs, the column count, the record size and the key code are what is checked.
    ExpectLayout<__TABLE_UPC_SKILL_TYPE_1>(12, {});
    ExpectLayout<__TABLE_UPC_SKILL_TYPE_2>(6, {});
    ExpectLayout<__TABLE_UPC_SKILL_TYPE_3>(7, {});
    ExpectLayout<__TABLE_UPC_SKILL_TYPE_4>(26, {});
    ExpectLayout<__TABLE_UPC_SKILL_TYPE_7>(2, {});
}

TEST(GameTableRecords, RowsLandInTheNamedMembers)
{
    // Every column gets its column number (texts "c<n>"), so a member filled from the wrong column shows.
    const auto codes = CodesOf<__TABLE_ITEM_BASIC>();
    std::vector<fixtures::TableCell> cells;
    // The key 5000 stands apart from the column numbers 1 to 36, which are small enough for a
    // 1-byte column.
    cells.emplace_back(std::int64_t{5000});
    for (std::size_t i = 1; i < codes.size(); ++i) {
        if (codes[i] == TBL_TEXT)
            cells.emplace_back("c" + std::to_string(i));
        else
            cells.emplace_back(static_cast<std::int64_t>(i));
    }
    TableWriter w(codes);
    w.Row(cells);
    const std::string stored = w.Stored();
    CR4TableBase<__TABLE_ITEM_BASIC> items;
    ASSERT_TRUE(items.LoadFromStoredBytes(stored.data(), stored.size(), "items"));
    const __TABLE_ITEM_BASIC* row = items.Find(5000);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->byExtIndex, 1);
    EXPECT_EQ(row->szCol2, "c2");
    EXPECT_EQ(row->szCol3, "c3");
    EXPECT_EQ(row->iModelNumber, 6);
    EXPECT_EQ(row->iIconNumber, 7);
    EXPECT_EQ(row->bySlot, 12);
    EXPECT_EQ(row->sCol22, 22);
    EXPECT_EQ(row->byCol36, 36);
}

TEST(GameTableRecords, ItemFilesOfOtherSizesAndTextsWithAByteKeyAreRefused)
{
    // Writes one row that gives just its key. The unchanged codes load this way first, so a
    // refusal afterwards comes from the column list and not from the short row.
    auto load = [](std::vector<std::int32_t> codes) {
        TableWriter w(std::move(codes));
        w.Row({std::int64_t{1000}});
        const std::string stored = w.Stored();
        CR4TableBase<__TABLE_ITEM_BASIC> items;
        return items.LoadFromStoredBytes(stored.data(), stored.size(), "items");
    };
    std::vector<std::int32_t> codes = CodesOf<__TABLE_ITEM_BASIC>();
    EXPECT_TRUE(load(codes));
    std::vector<std::int32_t> shorter = codes;  // last 1-byte column dropped: 143 bytes of fields
    shorter.pop_back();
    EXPECT_FALSE(load(shorter));
    std::vector<std::int32_t> longer = codes;  // one more: 145
    longer.push_back(2);
    EXPECT_FALSE(load(longer));

    // A 1-byte column and a text lie at 0 and 8 and end at 40, exactly like a 4-byte key and a
    // text. The size cannot tell them apart, so the code of the first column has to.
    TableWriter texts({2, 7});
    texts.Row({std::int64_t{1}, std::string("x")});
    const std::string stored = texts.Stored();
    CR4TableBase<__TABLE_TEXTS> table;
    EXPECT_FALSE(table.LoadFromStoredBytes(stored.data(), stored.size(), "texts"));

    // Seven 4-byte columns; the negative value in the last shows that the sign is kept up to the
    // end of the row.
    TableWriter kind3({6, 5, 5, 5, 5, 5, 5});
    kind3.Row({std::int64_t{9}, std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4},
               std::int64_t{5}, std::int64_t{-6}});
    const std::string k3 = kind3.Stored();
    CR4TableBase<__TABLE_UPC_SKILL_TYPE_3> skills;
    ASSERT_TRUE(skills.LoadFromStoredBytes(k3.data(), k3.size(), "kind3"));
    EXPECT_EQ(skills.Find(9)->iCol6, -6);
}

TEST(GameTables, LoadsEveryTableInStartUpOrder)
{
    // The directory holds no tables, so the loads fail and log their names. The log thus records
    // the order, and shows that a missing file does not stop the rest.
    TempDir dir(true);
    LogCapture log;
    GameTables tables;
    LoadGameTables(tables, platform::LangIdEnglishUS);
    const auto files = GameTableFiles(platform::LangIdEnglishUS);
    // Guards the fixed indexes below. Item_Ext_0 at 9 and Item_Ext_23 at 32 leave room for exactly
    // 24 files in a row.
    ASSERT_EQ(files.size(), 36u);
    std::vector<std::string> expected;
    for (const auto& f : files)
        expected.push_back("R4TableBase - Can't open file(read) File Handle error (" + f + ")");
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(files.front(), "Data\\Texts_us.tbl");
    EXPECT_EQ(files[9], "Data\\Item_Ext_0_us.tbl");
    EXPECT_EQ(files[32], "Data\\Item_Ext_23_us.tbl");
    EXPECT_EQ(files.back(), "Data\\fx.tbl");
}

TEST(GameTables, LanguageChoosesTheSuffixedFilesOnly)
{
    EXPECT_STREQ(TableSuffix(0x0404), "_TW.tbl");
    EXPECT_STREQ(TableSuffix(0x0409), "_us.tbl");
    // A third language id gets the same suffix as 0x0409.
    EXPECT_STREQ(TableSuffix(0x0412), "_us.tbl");

    TempDir dir(true);
    TableWriter texts({6, 7});
    texts.Row({std::int64_t{1}, std::string("tw")});
    ASSERT_TRUE(texts.Save(dir / "Data/Texts_TW.tbl"));
    // This name has no language suffix, so both loads below must find it, while the texts exist
    // for one language.
    TableWriter zones(CodesOf<__TABLE_ZONE>());
    zones.Row({std::int64_t{21}, std::string("zone")});
    ASSERT_TRUE(zones.Save(dir / "Data/zones.tbl"));

    GameTables tables;
    LoadGameTables(tables, platform::LangIdChineseTraditional);
    ASSERT_NE(tables.Texts.Find(1), nullptr);
    EXPECT_EQ(tables.Texts.Find(1)->szText, "tw");
    ASSERT_NE(tables.Zones.Find(21), nullptr);
    EXPECT_EQ(tables.Zones.Find(21)->szCol1, "zone");

    // A fresh set, so the texts loaded above cannot be mistaken for a result of this load.
    GameTables english;
    LoadGameTables(english, platform::LangIdEnglishUS);
    EXPECT_EQ(english.Texts.Find(1), nullptr);
    EXPECT_NE(english.Zones.Find(21), nullptr);
}

TEST(GameTables, TestsCanPutTheirOwnSetInPlace)
{
    GameTables& own = Tables();
    GameTables mine;
    // The set is installed by pointer and mine is a local, so it has to be taken out before the
    // test returns. The checks in between are EXPECT, which lets a failure still reach that step.
    GameTables* previous = SetGameTables(&mine);
    EXPECT_EQ(previous, &own);
    EXPECT_EQ(&Tables(), &mine);
    // Null puts the built-in set back; it does not leave Tables() without one.
    SetGameTables(nullptr);
    EXPECT_EQ(&Tables(), &own);
}
