#include "client/procmain/ChatCommandWords.h"

#include "R4Base/texts/Texts.h"

std::array<std::string, kChatCommandWordCount> ChatCommandWords;

void FillChatCommandWords()
{
    struct Range {
        int first, count, text;
    };
    static constexpr Range kRanges[] = {{0, 12, 8000},  {12, 4, 8200},  {16, 5, 8400}, {21, 9, 8600},
                                        {30, 5, 8800},  {35, 21, 9000}, {56, 7, 9200}, {63, 8, 9400}};
    for (const Range& r : kRanges)
        for (int i = 0; i < r.count; ++i)
            ChatCommandWords[std::size_t(r.first + i)] = GetText(r.text + i);
}
