#pragma once
// Texts-table rows in which text n reads "T<n>" followed by " {}" per argument, so a text a window shows
// names its number and its arguments. Header-only.
#include "R4Base/tables/GameTableRecords.h"

#include <string>
#include <utility>
#include <vector>

inline std::vector<__TABLE_TEXTS> NumberedTexts(const std::vector<std::pair<int, int>>& numbersAndArgs)
{
    std::vector<__TABLE_TEXTS> rows;
    for (const auto& [n, args] : numbersAndArgs) {
        __TABLE_TEXTS t;
        t.dwID = std::uint32_t(n);
        t.szText = "T" + std::to_string(n);
        for (int i = 0; i < args; ++i)
            t.szText += " {}";
        rows.push_back(t);
    }
    return rows;
}
