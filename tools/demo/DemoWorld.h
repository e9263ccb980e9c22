#pragma once
// The demo's world data: the indoor zone 510 (three rooms in a row with walls, a pillar and a gate,
// read from "R4Indoor\demo_dungeon.pvs"), the placed objects and birds of the outdoor demo zone (its
// objects file and bird list, around the starting place, standing on its ground), and the Zones table
// (Data\Zones.tbl) with both zones. Written after the outdoor zone's own files.
#include "tools/fixtures/ZoneTableWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace demo {

constexpr int DemoIndoorZone = 510;
// A place on the floor of the indoor zone's first room.
inline constexpr float IndoorStartX = 10.0f, IndoorStartZ = 10.0f;

// The rows of the demo's Zones table.
std::vector<fixtures::ZoneRowDesc> DemoZoneRows();

// False with the reason when a file cannot be written.
bool WriteDemoWorld(const std::filesystem::path& folder, std::string* error);

} // namespace demo
