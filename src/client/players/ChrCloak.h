#pragma once
// Dressing a character model in a clan cloak: the cloak plug of the race ("Item\Cloak_<race>.r4cplug")
// with the colour texture of the code's last two digits and the pattern of its hundreds, and its cloth
// built from the plug's mesh. The character code, the mantle shop's preview and the own player use it.
#include <cstdint>
#include <string>

class CR4Chr;

// The texture of a cloak colour ("Item\cloak_c_<colour>.dxt", colour = code mod 100) and of a pattern
// ("Item\cloak_m_<pattern>.dxt", pattern = code / 100, 1 and up), as the cloak and the mantle shop show them.
std::string CloakColourTexture(int colour);
std::string CloakPatternTexture(int pattern);

// code below 0 removes the cloak; 99 is the king's cloak. The race is a signed byte in the file name
// (race 255 wears "Item\Cloak_-01.r4cplug").
void SetChrCloak(CR4Chr& model, std::int8_t race, std::int32_t code);
