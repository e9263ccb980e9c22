#pragma once
// Dressing a character model in a clan cloak: the cloak plug of the race ("Item\Cloak_<race>.r4cplug")
// with the colour texture of the code's last two digits and the pattern of its hundreds, and its cloth
// built from the plug's mesh. The character code, the mantle shop's preview and the own player use it.
#include <cstdint>

class CR4Chr;

// code below 0 removes the cloak; 99 is the king's cloak. The race is a signed byte in the file name
// (race 255 wears "Item\Cloak_-01.r4cplug").
void SetChrCloak(CR4Chr& model, std::int8_t race, std::int32_t code);
