#pragma once
// The upgrade level of an item by its number, and the strength of the glow upgraded items show on the
// character and in the item windows.
#include <cstdint>

// The last digit of (number mod 1000) when it is 1..9; 10 when that digit is 0 and the tens digit is
// not; else 0.
int GetItemUpgradeLevel(std::uint32_t itemNumber);
// Level 7 pulses over 1.6 s up to 0.45, level 8 is 0.45, level 9 pulses over 1.1 s up to 0.85, level 10
// is 1.0; other levels 0. seconds is the engine clock.
float GetUpgradeGlowAlpha(int level, float seconds);
