/*
 * Checks how the stored bytes of a table become typed rows. A fixture record describes its columns
 * through a TableLayout, a TableWriter builds matching or deliberately damaged bytes, and the
 * table loads them from memory, from disk or through an open reader. The tests then look rows up
 * by key and read the log. The arithmetic underneath, column widths and offsets, is tested apart
 * from the loading. A refused load has to leave the table empty, even when it held rows before.
 */
#include "R4Base/files/FileReader.h"
#include "R4Base/tables/CR4TableBase.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/TableWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

using fixtures::TableWriter;

namespace {

// A record of a 4-byte key, a 1-byte, a text and a 2-byte column: offsets 0, 4, 8, 40; size 48.
struct MixedRow {
    std::uint32_t dwID = 0;
    std::uint8_t byKind = 0;
    std::string szName;
    std::int16_t sValue = 0;
    // The fields end at 42; the size rounds up to 48 because the text column makes the record
    // align to 8.
    static constexpr std::size_t RecordSize = 48;
    // Built once, on the first call, and shared afterwards. The Col calls have to follow the
    // column order of the file, since a column's place in this list is its place in a stored row.
    static const TableLayout& Layout()
    {
        static const TableLayout layout = TableColumns<MixedRow>(RecordSize)
                                              .Col<TBL_KEY>(&MixedRow::dwID)
                                              .Col<TBL_UINT8>(&MixedRow::byKind)
                                              .Col<TBL_TEXT>(&MixedRow::szName)
                                              .Col<TBL_INT16>(&MixedRow::sValue);
        return layout;
    }
};

// The codes a file carries to load as MixedRow, in the order of its Layout: key, 1-byte, text,
// 2-byte.
const std::vector<std::int32_t> MixedCodes = {6, 2, 7, 3};

// A record of fixed-width columns only (alignment 4): key and a float.
struct PairRow {
    std::uint32_t dwID = 0;
    float fValue = 0;
    static constexpr std::size_t RecordSize = 8;
    static const TableLayout& Layout()
    {
        static const TableLayout layout =
            TableColumns<PairRow>(RecordSize).Col<TBL_KEY>(&PairRow::dwID).Col<TBL_FLOAT>(&PairRow::fValue);
        return layout;
    }
};

// Key and one text: 40 bytes.
struct TextRow {
    std::uint32_t dwID = 0;
    std::string szText;
    // The text starts at 8 and not at 4 because it aligns to 8; its 32 bytes end at 40, so no
    // padding follows.
    static constexpr std::size_t RecordSize = 40;
    static const TableLayout& Layout()
    {
        static const TableLayout layout =
            TableColumns<TextRow>(RecordSize).Col<TBL_KEY>(&TextRow::dwID).Col<TBL_TEXT>(&TextRow::szText);
        return layout;
    }
};

// The name appears in the log line of a refused table, which is how the refusal test recognises
// its load.
template <typename T>
bool LoadStored(CR4TableBase<T>& table, const TableWriter& writer, const std::string& name = "Data\\T.tbl")
{
    const std::string stored = writer.Stored();
    return table.LoadFromStoredBytes(stored.data(), stored.size(), name);
}

// The values sit on edges: 200 needs the full unsigned byte, -2 needs a sign in two bytes, the
// second text is empty, and key 3 is written before key 1 so that sorting by key shows.
TableWriter MixedTable()
{
    TableWriter w(MixedCodes);
    w.Row({std::int64_t{3}, std::int64_t{200}, std::string("Sword"), std::int64_t{-2}});
    w.Row({std::int64_t{1}, std::int64_t{5}, std::string(""), std::int64_t{30000}});
    return w;
}

} // namespace

TEST(TableLayoutArithmetic, OffsetsAndSizes)
{
    struct Case {
        std::vector<std::int32_t> codes;
        std::size_t alignment;
        // One entry more than codes: the last is the record size, rounded up to the alignment.
        std::vector<std::size_t> offsets;
    };
    // The last case traced: the key is at 0, the byte at 4 ends at 5, the unknown code moves up to
    // 8 and takes no space, so the 4-byte column starts at 8 too and ends at 12, which rounds to
    // 16.
    const Case cases[] = {
        {{6, 1, 7, 3}, 8, {0, 4, 8, 40, 48}},
        {{6, 7}, 8, {0, 8, 40}},
        {{6, 5}, 4, {0, 4, 8}},
        // Fields ending at byte 27 round to 28 when nothing needs 8.
        {{6, 5, 5, 5, 5, 5, 3, 2}, 4, {0, 4, 8, 12, 16, 20, 24, 26, 28}},
        // An 8-byte column aligns to 8; an unknown code occupies nothing but aligns to the record.
        {{6, 9, 2}, 8, {0, 8, 16, 24}},
        {{6, 2, 0, 5}, 8, {0, 4, 8, 8, 16}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> offsets;
        ASSERT_TRUE(CR4TableBaseImpl::MakeOffsetTable(c.codes, c.alignment, offsets));
        EXPECT_EQ(offsets, c.offsets) << ::testing::PrintToString(c.codes);
    }
    // Starts with stale entries, so the empty result shows that refusing an empty code list also
    // clears the output.
    std::vector<std::size_t> offsets{1, 2};
    EXPECT_FALSE(CR4TableBaseImpl::MakeOffsetTable({}, 8, offsets));
    EXPECT_TRUE(offsets.empty());

    // This call passes no alignment, so the record's own has to be used: 42 must round to 48.
    CR4TableBase<MixedRow> table;
    ASSERT_TRUE(table.MakeOffsetTable(MixedCodes, offsets));
    EXPECT_EQ(offsets.back(), MixedRow::RecordSize);
}

TEST(CR4TableBase, LoadsRowsFromAStoredFile)
{
    // With true, relative names such as the one loaded below are found under this directory.
    TempDir dir(true);
    ASSERT_TRUE(MixedTable().Save(dir / "Data/Mixed.tbl"));
    CR4TableBase<MixedRow> table;
    LogCapture log;
    // Names from data use '\' and any case.
    ASSERT_TRUE(table.LoadFromFile("data\\MIXED.tbl"));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.ColumnTypes(), MixedCodes);
    const MixedRow* sword = table.Find(3);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->byKind, 200);
    EXPECT_EQ(sword->szName, "Sword");
    EXPECT_EQ(sword->sValue, -2);
    const MixedRow* one = table.Find(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->szName, "");
    EXPECT_EQ(one->sValue, 30000);
    EXPECT_EQ(table.Find(2), nullptr);
    EXPECT_EQ(table.Rows().begin()->first, 1u);  // walked from the lowest key

    // Unscrambled in memory: nothing is written beside the table.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "Data")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(CR4TableBase, FixedWidthCellsAreCopiedUnconverted)
{
    TableWriter w({6, 8});
    w.Row({std::int64_t{9}, 2.5});
    CR4TableBase<PairRow> table;
    ASSERT_TRUE(LoadStored(table, w));
    ASSERT_NE(table.Find(9), nullptr);
    EXPECT_FLOAT_EQ(table.Find(9)->fValue, 2.5f);
}

TEST(CR4TableBase, FirstRowWithAKeyWins)
{
    TableWriter w(MixedCodes);
    w.Row({std::int64_t{7}, std::int64_t{1}, std::string("first")});
    w.Row({std::int64_t{2}, std::int64_t{2}, std::string("other")});
    w.Row({std::int64_t{7}, std::int64_t{3}, std::string("second")});
    CR4TableBase<MixedRow> table;
    ASSERT_TRUE(LoadStored(table, w));
    // Three rows are written and key 7 comes twice, so 2 remain. The later row must not overwrite
    // part of the first, hence the check of two members.
    EXPECT_EQ(table.Count(), w.RowCount() - 1);
    EXPECT_EQ(table.Find(7)->szName, "first");
    EXPECT_EQ(table.Find(7)->byKind, 1);
}

TEST(CR4TableBase, NegativeTextLengthIsEmptyAndConsumesNoBytes)
{
    TableWriter w(MixedCodes);
    // An integer in the text column writes a bare length with no characters after it.
    w.Row({std::int64_t{4}, std::int64_t{1}, std::int64_t{-5}, std::int64_t{77}});
    CR4TableBase<MixedRow> table;
    ASSERT_TRUE(LoadStored(table, w));
    const MixedRow* row = table.Find(4);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->szName, "");
    EXPECT_EQ(row->sValue, 77);  // read right after the length
}

TEST(CR4TableBase, TrailingBytesAndZeroWidthColumnsAreIgnored)
{
    // {6, 7, 0}: the unknown code occupies nothing, and the layout still comes to 40.
    TableWriter w({6, 7, 0});
    w.Row({std::int64_t{1}, std::string("a")}).Trailer("garbage");
    CR4TableBase<TextRow> table;
    ASSERT_TRUE(LoadStored(table, w));
    EXPECT_EQ(table.Find(1)->szText, "a");
}

TEST(CR4TableBase, RefusedTablesAreEmptyAndLogged)
{
    struct Case {
        const char* what;
        TableWriter writer;
    };
    std::vector<Case> cases;
    // Takes the writer by value, so a case keeps its own copy even when the argument is a chain on
    // a temporary that ends with the statement.
    auto add = [&](const char* what, TableWriter w) { cases.push_back({what, std::move(w)}); };
    {
        TableWriter w({5, 2, 7, 3});  // size matches, first code is not the key code
        w.Row({std::int64_t{1}});
        add("first code 5", w);
    }
    add("size mismatch", TableWriter({6, 2, 7, 5}).Row({std::int64_t{1}}));
    // Same layout size as key+text, but 8-byte cells would land on the text member.
    add("width mismatch", TableWriter({6, 9, 9, 9, 9}).Row({std::int64_t{1}}));
    // Rows without columns need no bytes, so a count of 3 could not fail for want of data; the
    // empty column list itself has to be refused.
    add("no columns", TableWriter(std::vector<std::int32_t>{}).RowCountOverride(3));
    add("negative column count", MixedTable().ColumnCountOverride(-1));
    // The largest positive 32-bit count passes a sign check, so it has to be held against the data
    // that is there.
    add("column count past the data", MixedTable().ColumnCountOverride(0x7FFFFFFF));
    add("row count past the data", MixedTable().RowCountOverride(0x7FFFFFFF));
    add("negative row count", MixedTable().RowCountOverride(-1));
    // The two real rows parse before the third runs out of data, so rows already read must be
    // dropped as well.
    add("one row more than written", MixedTable().RowCountOverride(3));
    add("text length past the data",
        TableWriter(MixedCodes).Row({std::int64_t{1}, std::int64_t{1}, std::int64_t{1000000}}));
    for (const Case& c : cases) {
        CR4TableBase<MixedRow> table;
        // A good load comes first: the zero count and the missing key 3 below then show that a
        // refused load discards the earlier rows.
        ASSERT_TRUE(LoadStored(table, MixedTable()));
        LogCapture log;
        EXPECT_FALSE(LoadStored(table, c.writer, "Data\\Bad.tbl")) << c.what;
        EXPECT_TRUE(log.Has("R4TableBase - incorrect table (Data\\Bad.tbl)")) << c.what;
        EXPECT_EQ(table.Count(), 0u) << c.what;
        EXPECT_EQ(table.Find(3), nullptr) << c.what;
        EXPECT_TRUE(table.ColumnTypes().empty()) << c.what;
    }
}

TEST(CR4TableBase, ShortDataAtEveryCutIsRefused)
{
    const std::string plain = MixedTable().Plain();
    // Stops one byte short of the full size, which would load. The cut is made in the plain bytes
    // before scrambling, so the loader gets an exact prefix of a good table and must refuse it for
    // its length.
    for (std::size_t cut = 0; cut < plain.size(); ++cut) {
        const std::string stored = TableWriter::Scramble(plain.substr(0, cut));
        CR4TableBase<MixedRow> table;
        EXPECT_FALSE(table.LoadFromStoredBytes(stored.data(), stored.size(), "x")) << cut;
        EXPECT_EQ(table.Count(), 0u);
    }
}

TEST(CR4TableBase, MissingFileAndEmptyName)
{
    TempDir dir(true);
    CR4TableBase<MixedRow> table;
    LogCapture log;
    // An empty name fails quietly, while a missing file logs one line; the final count of 1 covers
    // both calls.
    EXPECT_FALSE(table.LoadFromFile(""));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(table.LoadFromFile("Data\\Nothing.tbl"));
    EXPECT_TRUE(log.Has("R4TableBase - Can't open file(read) File Handle error (Data\\Nothing.tbl)"));
    EXPECT_EQ(log.Count(), 1u);
}

TEST(CR4TableBase, LoadParsesAnyFileNotOnlyMappedOnes)
{
    // Load takes any File: here an unscrambled table behind a reader opened on a real file.
    TempDir dir;
    const std::string plain = MixedTable().Plain();
    dir.WriteFile("plain.bin", plain);
    FileReader reader;
    ASSERT_TRUE(reader.Open(dir / "plain.bin"));
    CR4TableBase<MixedRow> table;
    ASSERT_TRUE(table.Load(reader));
    EXPECT_EQ(table.Find(3)->szName, "Sword");
    // Both rows were read to their last byte, so the reader stands at the end of the file.
    EXPECT_EQ(reader.Tell(), static_cast<std::int64_t>(plain.size()));
}

TEST(CR4TableBaseImpl, ReadDataAndSizeOf)
{
    // Pairs of column code and width in bytes. The codes tried outside 1 to 9 have width 0, which
    // is why an unknown column takes no space in a row.
    const std::pair<std::int32_t, std::size_t> sizes[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {6, 4},
                                                          {7, 32}, {8, 4}, {9, 8}, {0, 0}, {10, 0}, {-1, 0}};
    for (const auto& [code, size] : sizes)
        EXPECT_EQ(CR4TableBaseImpl::SizeOf(code), size) << code;

    // int16 12345, text "hi", text with length -3, then a 4-byte cell cut short.
    const std::string bytes = std::string("\x39\x30", 2) + std::string("\x02\0\0\0hi", 6) +
                              std::string("\xFD\xFF\xFF\xFF", 4) + std::string("\x01\x02", 2);
    // Positions in the 14 bytes: the int16 at 0, the text length at 2 and its characters at 6, the
    // length -3 at 8, two last bytes at 12.
    FileReader reader;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), bytes.size()));
    std::int16_t s = 0;
    std::string text = "old";
    std::int32_t value = 0x11111111;
    EXPECT_TRUE(CR4TableBaseImpl::ReadData(reader, 3, &s));
    EXPECT_EQ(s, 12345);
    EXPECT_TRUE(CR4TableBaseImpl::ReadData(reader, 7, &text));
    EXPECT_EQ(text, "hi");
    EXPECT_TRUE(CR4TableBaseImpl::ReadData(reader, 7, &text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(CR4TableBaseImpl::ReadData(reader, 0, &value));
    EXPECT_EQ(reader.Tell(), 12);  // the unknown code read nothing
    // True although two bytes are left for a 4-byte cell: the result tells a known code from an
    // unknown one and does not report short data, so a caller has to check the length itself.
    EXPECT_TRUE(CR4TableBaseImpl::ReadData(reader, 5, &value));
}
