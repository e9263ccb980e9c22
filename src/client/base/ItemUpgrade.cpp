/*
 * Derives the upgrade level from the decimal digits of an item number and maps a level to glow
 * strength.
 */
#include "client/base/ItemUpgrade.h"

#include <cmath>

int GetItemUpgradeLevel(std::uint32_t itemNumber)
{
    // A number ending in 017 gives 7, one ending in 010 gives 10, and one ending in 100 gives 0.
    const std::uint32_t extension = itemNumber % 1000;
    const int units = int(extension % 10);
    if (units != 0)
        return units;
    return (extension / 10) % 10 != 0 ? 10 : 0;
}

float GetUpgradeGlowAlpha(int level, float seconds)
{
    constexpr float kTwoPi = 6.2831853f;
    // Rises from 0 to 1 at half the period and falls back, so level 7 peaks at 0.8 s.
    const auto pulse = [&](float period) { return 0.5f - std::cos(kTwoPi * seconds / period) * 0.5f; };
    switch (level) {
    case 7: return pulse(1.6f) * 0.45f;
    case 8: return 0.45f;
    case 9: return pulse(1.1f) * 0.85f;
    case 10: return 1.0f;
    default: return 0.0f;
    }
}
