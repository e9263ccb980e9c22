#pragma once
// Where the windows of play keep their settings sections (the helper, automatic loot, the generator).
#include <string>

// The base folder in its real letter case followed directly by "Option.ini". Built afresh on each
// call; the file need not exist. Hand it to the profile functions through platform::WidenPath.
std::string GetOptionIniPath();
