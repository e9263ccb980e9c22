#pragma once
// The demo's characters: a humanoid for every race the demo offers (skeleton, animations, body parts with
// their face and hair variants, weapons, shield, quiver and cloak), the default looks table that names
// them, and the character selection's skeletons, animation tables and weapons of every race and class
// (its scene is DemoSelectScene.cpp's).
#include "tools/fixtures/HumanoidWriter.h"

#include <filesystem>
#include <string>

namespace demo {

// The build and colours of a demo race's body (the first race's for one the demo does not offer); the items
// worn on it are made for it.
const fixtures::HumanoidLook& DemoRaceLook(int race);

// False with the reason when a file cannot be written.
bool WriteDemoCharacters(const std::filesystem::path& folder, std::string* error);

} // namespace demo
