#include "R4Base/texts/Texts.h"

#include "R4Base/tables/GameTables.h"
#include "tests/support/LogCapture.h"
#include "tools/fixtures/TableWriter.h"

#include <gtest/gtest.h>

namespace {

// Puts a texts table written by the fixture writer in place for one test.
class TextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::TableWriter w({6, 7});
        w.Row({std::int64_t{10}, std::string("Level {}")});
        w.Row({std::int64_t{11}, std::string("{} of {}")});
        w.Row({std::int64_t{12}, std::string("No placeholders {{literal}}")});
        w.Row({std::int64_t{13}, std::string("{:d}")});
        w.Row({std::int64_t{3016}, std::string("{} has {} points")});
        w.Row({std::int64_t{1201}, std::string("{}: {} and {}")});
        w.Row({std::int64_t{0xFFFFFFF0u}, std::string("high")});
        const std::string stored = w.Stored();
        ASSERT_TRUE(m_tables.Texts.LoadFromStoredBytes(stored.data(), stored.size(), "texts"));
        m_previous = SetGameTables(&m_tables);
    }
    void TearDown() override { SetGameTables(m_previous); }

    GameTables m_tables;
    GameTables* m_previous = nullptr;
};

} // namespace

TEST_F(TextsTest, FormatsPlaceholdersWithEachArgumentKind)
{
    LogCapture log;
    EXPECT_EQ(format_text_resource(10, 5), "Level 5");
    EXPECT_EQ(format_text_resource(10, 5, 6), "Level 5");  // an argument without a placeholder is fine
    EXPECT_EQ(format_text_resource(10, static_cast<unsigned char>(7)), "Level 7");
    EXPECT_EQ(format_text_resource(10, static_cast<short>(-3)), "Level -3");
    EXPECT_EQ(format_text_resource(10, 4000000000u), "Level 4000000000");
    EXPECT_EQ(format_text_resource(10, 1.5f), "Level 1.5");
    EXPECT_EQ(format_text_resource(11, 1.5f, 2.0f), "1.5 of 2");
    EXPECT_EQ(format_text_resource(10, 12345678901234ull), "Level 12345678901234");
    EXPECT_EQ(format_text_resource(3016, std::string("Ann"), 9), "Ann has 9 points");
    EXPECT_EQ(format_text_resource(1201, 2, std::string("a"), std::string("b")), "2: a and b");
    EXPECT_EQ(format_text_resource(11, "x", 3), "x of 3");
    EXPECT_EQ(format_text_resource(12), "No placeholders {literal}");
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(TextsTest, ArgumentsThatDoNotFitGiveEmptyTextAndOneLine)
{
    const std::pair<int, std::string> cases[] = {
        {11, format_text_resource(11, 1)},                  // two placeholders, one argument
        {13, format_text_resource(13, std::string("s"))},  // integer specification for a text
    };
    for (const auto& [id, result] : cases)
        EXPECT_EQ(result, "") << id;
    LogCapture log;
    EXPECT_EQ(format_text_resource(11, 1), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"format_text_resource(11) failed - invalid args for format string."});
}

TEST_F(TextsTest, MissingNumbersGiveEmptyTextAndOneLine)
{
    LogCapture log;
    EXPECT_EQ(GetText(99), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"get_from_texts(99) failed - resource missing in Texts TBL."});
    log.Clear();
    EXPECT_EQ(format_text_resource(99, 1, 2), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"get_from_texts(99) failed - resource missing in Texts TBL."});
    log.Clear();
    // The number is printed unsigned.
    EXPECT_EQ(GetText(-1), "");
    EXPECT_TRUE(log.Has("get_from_texts(4294967295) failed - resource missing in Texts TBL."));

    std::string out = "kept";
    EXPECT_FALSE(get_from_texts(98, out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(get_from_texts(10, out));
    EXPECT_EQ(out, "Level {}");
    EXPECT_EQ(GetText(static_cast<int>(0xFFFFFFF0u)), "high");
}
