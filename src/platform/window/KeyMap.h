#pragma once
// SDL scan codes (key positions, independent of the layout) to the game's key codes (DikCodes.h).
#include <SDL_scancode.h>

#include <cstdint>

namespace platform {

// The game's key code of the key, or 0 for a key the game does not know (also for a number that is no
// scan code at all, which the enumeration could not hold).
std::uint8_t ScancodeToDik(int scancode);

} // namespace platform
