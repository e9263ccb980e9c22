#pragma once
// Puts a texts table of the test's own in place as the game's global tables for the object's life.
// Header-only so that only the suites that use it link the table modules and the fixture writer.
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
        const std::string stored = w.Stored();
        EXPECT_TRUE(m_tables.Texts.LoadFromStoredBytes(stored.data(), stored.size(), "texts"));
        m_previous = SetGameTables(&m_tables);
    }
    ~ScopedTextsTable() { SetGameTables(m_previous); }
    ScopedTextsTable(const ScopedTextsTable&) = delete;
    ScopedTextsTable& operator=(const ScopedTextsTable&) = delete;

    GameTables& Tables() { return m_tables; }

private:
    GameTables m_tables;
    GameTables* m_previous = nullptr;
};
