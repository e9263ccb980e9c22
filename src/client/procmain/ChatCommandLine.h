#pragma once
// Chat-command lines: a line typed into the chat (or chosen in the command list) that begins with '/' is
// a command, not chat. This splits such a line into its words and finds its command word among the 71
// words of the texts table (8000-8011, 8200-8203, 8400-8404, 8600-8608, 8800-8804, 9000-9020,
// 9200-9206, 9400-9407), so the same program serves every language of the table. Words are strings of
// any length; what a command may send of them is checked where it is sent. The commands themselves are
// carried out by the main game procedure (ParseChatCommand).
#include "client/procmain/ChatCommandWords.h"

#include <array>
#include <string>
#include <string_view>

using ChatCommandWordTable = std::array<std::string, kChatCommandWordCount>;

// The text number of command index 0..70, and the index of a command's text number (-1 for any other).
int ChatCommandText(int index);
int ChatCommandIndex(int textNumber);

struct ChatCommandLine {
    // Word 1 is the command without its '/', words 2 to 4 its arguments; words the line lacks are empty.
    std::array<std::string, 4> words;
    int count = 0;
    // The line after the command word, without the blanks that separate it from the word.
    std::string rest;

    const std::string& Word(int n) const { return words[std::size_t(n - 1)]; }
};
// The words of a line that begins with '/': up to four runs of non-blank bytes after it (blanks: space,
// tab, line breaks, vertical tab, form feed), the first of which may follow blanks after the '/'. A line
// that does not begin with '/', or holds no word, gives count 0.
ChatCommandLine SplitChatCommand(std::string_view line);
// Whether two words are equal, ASCII letters compared without case.
bool ChatWordEquals(std::string_view a, std::string_view b);
// The first index whose word equals word, ASCII letters compared without case; -1 when none (an empty
// entry, a text missing from the table, never matches).
int FindChatCommand(std::string_view word, const ChatCommandWordTable& table = ChatCommandWords);
// The decimal integer at the start of a word (an optional sign, then digits; "12ab" is 12, "x" is 0),
// clamped to the range of int.
int ChatCommandNumber(std::string_view word);
// The decimal number at the start of a word as a float (0 when it does not begin with one).
float ChatCommandFloat(std::string_view word);
