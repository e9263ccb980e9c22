/*
 * Checks how texts are looked up by number and how their placeholders are filled. Formatting
 * fetches the text through the same lookup first, so a missing number is reported by the lookup
 * and wrong arguments by the formatter. Either way the caller gets an empty text and the log one
 * line. Each test places its LogCapture before the calls whose lines it counts.
 */
#include "R4Base/texts/Texts.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTextsTable.h"

#include <gtest/gtest.h>

namespace {

// Every test sees the same texts table.
class TextsTest : public ::testing::Test {
protected:
    // The doubled braces print as single ones, and the last number lies above the signed range to
    // exercise unsigned lookup.
    ScopedTextsTable m_texts{{{10, "Level {}"},
                              {11, "{} of {}"},
                              {12, "No placeholders {{literal}}"},
                              {13, "{:d}"},
                              {3016, "{} has {} points"},
                              {1201, "{}: {} and {}"},
                              {0xFFFFFFF0u, "high"}}};
};

} // namespace

TEST_F(TextsTest, FormatsPlaceholdersWithEachArgumentKind)
{
    LogCapture log;
    EXPECT_EQ(format_text_resource(10, 5), "Level 5");
    EXPECT_EQ(format_text_resource(10, 5, 6), "Level 5");  // an argument without a placeholder is fine
    // Small integer types print as numbers, not as characters.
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
    // These calls run before the capture below exists, so their lines stay out of its exact count.
    const std::pair<int, std::string> cases[] = {
        {11, format_text_resource(11, 1)},                  // two placeholders, one argument
        {13, format_text_resource(13, std::string("s"))},  // an integer format for a text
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
    // Only the lookup's line appears: formatting stops there and adds no complaint about
    // arguments.
    EXPECT_EQ(format_text_resource(99, 1, 2), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"get_from_texts(99) failed - resource missing in Texts TBL."});
    log.Clear();
    // The number is printed unsigned.
    EXPECT_EQ(GetText(-1), "");
    EXPECT_TRUE(log.Has("get_from_texts(4294967295) failed - resource missing in Texts TBL."));

    std::string out = "kept";
    EXPECT_FALSE(get_from_texts(98, out));
    // A failed lookup leaves the caller's string untouched.
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(get_from_texts(10, out));
    EXPECT_EQ(out, "Level {}");
    // The cast gives -16, which the lookup turns back into 0xFFFFFFF0.
    EXPECT_EQ(GetText(static_cast<int>(0xFFFFFFF0u)), "high");
}
