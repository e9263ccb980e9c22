#pragma once
// Puts a texts table of the test's own in place as the game's global tables for the object's life, either
// the given texts or (NumberedTextsTable) a text for every number of a range that holds its number, so a
// test sees which text a window chose. Header-only so that only the suites that use it link the table
// modules and the fixture writer.
#include "R4Base/tables/GameTables.h"
#include "tools/fixtures/TableWriter.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

class ScopedTextsTable {
public:
    explicit ScopedTextsTable(const std::vector<std::pair<std::uint32_t, std::string>>& texts)
    {
        fixtures::TableWriter w({6, 7});
        for (const auto& [id, text] : texts)
            w.Row({std::int64_t{id}, text});
        Load(w);
    }
    ~ScopedTextsTable() { SetGameTables(m_previous); }
    ScopedTextsTable(const ScopedTextsTable&) = delete;
    ScopedTextsTable& operator=(const ScopedTextsTable&) = delete;

    GameTables& Tables() { return m_tables; }

protected:
    ScopedTextsTable() = default;
    void Load(const fixtures::TableWriter& w)
    {
        const std::string stored = w.Stored();
        EXPECT_TRUE(m_tables.Texts.LoadFromStoredBytes(stored.data(), stored.size(), "texts"));
        m_previous = SetGameTables(&m_tables);
    }

private:
    GameTables m_tables;
    GameTables* m_previous = nullptr;
};

// Text N is "text N" for every N of [first, last]; the texts given apart replace or add single numbers
// (for texts that take arguments).
class NumberedTextsTable : public ScopedTextsTable {
public:
    explicit NumberedTextsTable(std::uint32_t first = 0, std::uint32_t last = 9999,
                                const std::vector<std::pair<std::uint32_t, std::string>>& apart = {})
    {
        fixtures::TableWriter w({6, 7});
        for (std::uint32_t id = first; id <= last; ++id) {
            std::string text = "text " + std::to_string(id);
            for (const auto& [n, t] : apart)
                if (n == id)
                    text = t;
            w.Row({std::int64_t{id}, text});
        }
        for (const auto& [n, t] : apart)
            if (n < first || n > last)
                w.Row({std::int64_t{n}, t});
        Load(w);
    }
};
