#pragma once
// What the demo's characters wear and carry: the item tables (a sword, a shield, a bow, a long coat that
// covers the legs, trousers and boots, with their extensions), the item models of every demo race, the
// clan cloaks with their colours and patterns, the wear textures, and an NPC looks table. The numbers
// below are the demo's items, for the test server's characters to wear.
#include <cstdint>
#include <filesystem>
#include <string>

namespace demo {

constexpr std::int32_t kDemoSword = 110000;
constexpr std::int32_t kDemoShield = 120000;
constexpr std::int32_t kDemoBow = 130000;
constexpr std::int32_t kDemoLongCoat = 140000; // upper body, covers the legs
constexpr std::int32_t kDemoTrousers = 150000;
constexpr std::int32_t kDemoBoots = 160000;
// Extension keys (added to an item number): upgraded to +8, which glows, and one with a fire element.
constexpr std::int32_t kDemoPlus8 = 8;
constexpr std::int32_t kDemoFire = 21;

// False with the reason when a file cannot be written.
bool WriteDemoPlayers(const std::filesystem::path& folder, std::string* error);

} // namespace demo
