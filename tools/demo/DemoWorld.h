#pragma once
// The demo's world data: the indoor zone 51 (three rooms in a row with walls, a pillar and a gate,
// read from "R4Indoor\demo_dungeon.pvs"), the placed objects and birds of the outdoor demo zone
// ("Zones\demo_field.objects", birds listed for a terrain named demo_field), and the Zones table
// (Data\Zones.tbl) that names them.
#include "tools/fixtures/ZoneTableWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace demo {

// The indoor zone and the outdoor demo zone.
constexpr int DemoIndoorZone = 51;
constexpr int DemoOutdoorZone = 21;

// The rows of the demo's Zones table.
std::vector<fixtures::ZoneRowSpec> DemoZoneRows();

// False with the reason when a file cannot be written.
bool WriteDemoWorld(const std::filesystem::path& folder, std::string* error);

} // namespace demo
