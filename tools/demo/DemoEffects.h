#pragma once
// The demo's effects, made in code: the effect table and its bundles (a spell projectile, a hit spark, a
// ground ring, a weapon glow and a mesh swirl, together using every part kind), their textures, the
// effect mesh object of the swirl, and an effect plug that hangs a glow and sparks on a joint.
#include <filesystem>
#include <string>

namespace demo {

// Effect-table numbers of the demo effects.
enum DemoEffect : int {
    kFxProjectile = 1001,
    kFxHitSpark = 1002,
    kFxGroundRing = 1003,
    kFxWeaponGlow = 1004,
    kFxSwirl = 1005,
    // The effects play starts by number: a level gained (nation 1, nation 2), a revival (nation 2, nation 1)
    // and a class change.
    kFxLevelUpNation1 = 10012,
    kFxLevelUpNation2 = 10018,
    kFxReviveNation2 = 10019,
    kFxReviveNation1 = 10020,
    kFxClassChange = 603,
};

// The effect plug file, relative to the data folder.
inline const char* const kDemoFxPlug = "fx\\demo\\aura.fxplug";

// False with the reason when a file cannot be written.
bool WriteDemoEffects(const std::filesystem::path& folder, std::string* error);

} // namespace demo
