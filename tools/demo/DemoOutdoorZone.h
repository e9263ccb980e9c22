#pragma once
// The demo's outdoor zone (zone 210, the zone byte 21 of the wire, where the test server puts a selected character): a terrain of
// 513 x 513 vertices (2048 m a side) with hills, a valley with a river and a hollow with a pond, tile
// textures around the starting place and colour maps everywhere, light maps near the start, the
// caustic and water textures, and a sky with its day cycle. The Zones table names these files.
//
// The zone's placed objects and birds are read by name: the objects file OutdoorObjectsFile and the
// bird list OutdoorBirdList, which the writers of the shapes and birds fill. Names beginning with
// "misc" go into the data folder's one "Misc" folder, whatever case a name spells it in.
#include "tools/fixtures/ZoneTableWriter.h"

#include <filesystem>
#include <string>

namespace demo {

inline constexpr int OutdoorZone = 210;
inline constexpr const char* OutdoorTerrainFile = "terrain\\zone21.gtd";
inline constexpr const char* OutdoorObjectsFile = "terrain\\zone21.gob";
inline constexpr const char* OutdoorBirdList = "misc\\bird\\zone21_Bird.lst";
// Where the test server puts its characters.
inline constexpr float OutdoorStartX = 815.0f, OutdoorStartZ = 432.0f;

// The ground's height at (x, z) as the terrain samples it, and whether (x, z) lies in the river's valley
// or the pond's hollow (where nothing should stand).
float OutdoorGroundHeight(float x, float z);
bool OutdoorIsWater(float x, float z);
// The zone's row of the Zones table.
fixtures::ZoneRowDesc OutdoorZoneRow();

// Writes the zone's files and the Zones table; false with the reason when a file cannot be written.
bool WriteDemoOutdoorZone(const std::filesystem::path& folder, std::string* error);

} // namespace demo
