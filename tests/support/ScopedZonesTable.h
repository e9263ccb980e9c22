#pragma once
// Puts a Zones table of the test's own in place as the game's global tables for the object's life.
// Header-only so that only the suites that use it link the table modules and the fixture writer.
#include "R4Base/tables/GameTables.h"
#include "tools/fixtures/ZoneTableWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class ScopedZonesTable {
public:
    explicit ScopedZonesTable(const std::vector<fixtures::ZoneRowDesc>& rows)
    {
        const std::string stored = fixtures::MakeZoneTable(rows).Stored();
        EXPECT_TRUE(m_tables.Zones.LoadFromStoredBytes(stored.data(), stored.size(), "zones"));
        m_previous = SetGameTables(&m_tables);
    }
    ~ScopedZonesTable() { SetGameTables(m_previous); }
    ScopedZonesTable(const ScopedZonesTable&) = delete;
    ScopedZonesTable& operator=(const ScopedZonesTable&) = delete;

private:
    GameTables m_tables;
    GameTables* m_previous = nullptr;
};
