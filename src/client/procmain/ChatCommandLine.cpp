/*
 * Turns a typed line into a command index and argument values: SplitChatCommand cuts out the
 * words, FindChatCommand looks one up in the word table, and the number functions read arguments.
 * kRanges ties indices to text numbers in both directions, so reordering it renumbers the
 * commands. No function here keeps state between calls.
 */
#include "client/procmain/ChatCommandLine.h"

#include <climits>
#include <cstdlib>

namespace {

struct TextRange {
    int first, count;
};
constexpr TextRange kRanges[] = {{8000, 12}, {8200, 4}, {8400, 5}, {8600, 9},
                                 {8800, 5},  {9000, 21}, {9200, 7}, {9400, 8}};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

bool ChatWordEquals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// Takes each range's count off the index until the rest falls inside a range: 17 becomes 5, then
// 1, which is text 8401. A negative index stops at the first range and gives -1.
int ChatCommandText(int index)
{
    for (const TextRange& r : kRanges) {
        if (index < r.count)
            return index >= 0 ? r.first + index : -1;
        index -= r.count;
    }
    return -1;
}

int ChatCommandIndex(int textNumber)
{
    int index = 0;
    for (const TextRange& r : kRanges) {
        if (textNumber >= r.first && textNumber < r.first + r.count)
            return index + textNumber - r.first;
        index += r.count;
    }
    return -1;
}

ChatCommandLine SplitChatCommand(std::string_view line)
{
    ChatCommandLine out;
    if (line.empty() || line.front() != '/')
        return out;
    std::size_t at = 1;
    while (out.count < 4) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at == line.size())
            break;
        const std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at]))
            ++at;
        out.words[std::size_t(out.count++)] = std::string(line.substr(start, at - start));
        // The rest is taken right after the first word, so the limit of four words cannot shorten
        // it: "/a b c d e" gives the words a, b, c and d, but the rest "b c d e".
        if (out.count == 1) {
            std::size_t rest = at;
            while (rest < line.size() && IsBlank(line[rest]))
                ++rest;
            out.rest = std::string(line.substr(rest));
        }
    }
    return out;
}

int FindChatCommand(std::string_view word, const ChatCommandWordTable& table)
{
    if (word.empty())
        return -1;
    for (int i = 0; i < kChatCommandWordCount; ++i)
        if (!table[std::size_t(i)].empty() && ChatWordEquals(table[std::size_t(i)], word))
            return i;
    return -1;
}

int ChatCommandNumber(std::string_view word)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < word.size() && (word[at] == '+' || word[at] == '-'))
        negative = word[at++] == '-';
    long long value = 0;
    for (; at < word.size() && word[at] >= '0' && word[at] <= '9'; ++at) {
        value = value * 10 + (word[at] - '0');
        // The cap is one above INT_MAX so that its negative is exactly INT_MIN. It also keeps the
        // next multiplication by ten well inside long long, however many digits follow.
        if (value > 1LL + INT_MAX)
            value = 1LL + INT_MAX; // saturate; clamped below
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float ChatCommandFloat(std::string_view word)
{
    // strtof needs a terminated string; it reads what a decimal number at the start of the word holds.
    const std::string text(word);
    return std::strtof(text.c_str(), nullptr);
}
