// Splitting a chat-command line into its words and finding its command word.
#include "client/procmain/ChatCommandLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Checks the pure functions behind the chat commands: splitting a line, mapping between word
// indexes and text numbers, finding a word in a table, and reading numbers. A line has words only
// if it begins with a slash. At most four are kept, while the rest runs from the second word to
// the end with its inner blanks intact, so "/a b c d e f" gives four words and the rest "b c d e
// f".
TEST(ChatCommandLine, SplitsLikeTheFourWordPattern)
{
    struct Case {
        std::string line;
        int count;
        std::array<std::string, 4> words;
        std::string rest;
    };
    const std::string longWord(5000, 'w');
    const Case cases[] = {
        {"/", 0, {}, ""},
        {"/   \t ", 0, {}, ""},
        {"hello /party", 0, {}, ""},
        {"", 0, {}, ""},
        {"/party", 1, {"party"}, ""},
        {"/  party  Bob", 2, {"party", "Bob"}, "Bob"},
        {"/notice hello  world", 3, {"notice", "hello", "world"}, "hello  world"},
        {"/a b c d e f", 4, {"a", "b", "c", "d"}, "b c d e f"},
        {"/goto 10.57 -3.29", 3, {"goto", "10.57", "-3.29"}, "10.57 -3.29"},
        {"/w " + longWord, 2, {"w", longWord}, longWord},
        {"/a/b\tc", 2, {"a/b", "c"}, "c"},
    };
    for (const Case& c : cases) {
        const ChatCommandLine l = SplitChatCommand(c.line);
        EXPECT_EQ(l.count, c.count) << c.line;
        EXPECT_EQ(l.words, c.words) << c.line;
        EXPECT_EQ(l.rest, c.rest) << c.line;
    }
}

TEST(ChatCommandLine, TextNumbersAndIndexesOfTheSeventyOneWords)
{
    // The numbers run in blocks with gaps between them: index 11 is 8011, but index 12 jumps to
    // 8200.
    EXPECT_EQ(ChatCommandText(0), 8000);
    EXPECT_EQ(ChatCommandText(11), 8011);
    EXPECT_EQ(ChatCommandText(12), 8200);
    EXPECT_EQ(ChatCommandText(35), 9000);
    EXPECT_EQ(ChatCommandText(70), 9407);
    EXPECT_EQ(ChatCommandText(71), -1);
    EXPECT_EQ(ChatCommandText(-1), -1);
    // The round trip proves that no two indexes share a text number.
    for (int i = 0; i < kChatCommandWordCount; ++i)
        EXPECT_EQ(ChatCommandIndex(ChatCommandText(i)), i);
    // Numbers just outside a block, such as 8012 and 8199, must not be taken for a neighbouring
    // word.
    for (int text : {7999, 8012, 8199, 8609, 9021, 9408})
        EXPECT_EQ(ChatCommandIndex(text), -1) << text;
}

TEST(ChatCommandLine, CommandWordsMatchWithoutCaseAndEmptyEntriesNever)
{
    ChatCommandWordTable table;
    table[3] = "Party";
    table[5] = "party"; // a later duplicate loses
    // An unfilled entry must not match an empty word, or a bare slash could run a command.
    table[7] = "";
    EXPECT_EQ(FindChatCommand("PARTY", table), 3);
    EXPECT_EQ(FindChatCommand("party", table), 3);
    EXPECT_EQ(FindChatCommand("part", table), -1);
    EXPECT_EQ(FindChatCommand("", table), -1);
}

TEST(ChatCommandLine, NumbersAreReadFromTheStartOfAWord)
{
    // Reading stops at the first character that does not fit, a word without leading digits gives
    // 0, and values beyond the range of int stop at its ends instead of wrapping.
    const std::pair<const char*, int> ints[] = {
        {"12", 12}, {"12ab", 12}, {"x", 0}, {"", 0}, {"-7", -7}, {"+5", 5}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& [word, value] : ints)
        EXPECT_EQ(ChatCommandNumber(word), value) << word;
    EXPECT_FLOAT_EQ(ChatCommandFloat("10.57"), 10.57f);
    EXPECT_FLOAT_EQ(ChatCommandFloat("-3.29x"), -3.29f);
    EXPECT_EQ(ChatCommandFloat("abc"), 0.0f);
}

} // namespace
