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

// The event objects of the outdoor zone near the starting place: a door of two leaves (event kind 1) and a
// lever (kind 3), each moved by an object NPC of the test server, and the gate (kind 0: its event only asks
// first and is noticed). Positions are offsets from the starting place.
inline constexpr int DemoGateEventId = 1001, DemoDoorEventId = 1002, DemoLeverEventId = 1003;
inline constexpr float DemoDoorDX = -14.0f, DemoDoorDZ = 18.0f, DemoLeverDX = -8.0f, DemoLeverDZ = 18.0f;

// The gate of the outdoor zone stands at this offset from the starting place; the indoor zone's gate, its
// way out, stands between its second and third rooms. A character within DemoGateReach of either is
// taken to the other zone by the test server (the zone bytes of the wire: 21 outdoor, 51 indoor), and
// put down DemoGateStepBack before the other zone's gate, on the side it came from.
inline constexpr float DemoGateDX = 20.0f, DemoGateDZ = 40.0f;
inline constexpr float IndoorGateX = 40.0f, IndoorGateZ = 10.0f;
inline constexpr float DemoGateReach = 4.0f, DemoGateStepBack = 8.0f;

// The rows of the demo's Zones table.
std::vector<fixtures::ZoneRowDesc> DemoZoneRows();

// False with the reason when a file cannot be written.
bool WriteDemoWorld(const std::filesystem::path& folder, std::string* error);

} // namespace demo
