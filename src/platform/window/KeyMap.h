#pragma once
// SDL scan codes (key positions, independent of the layout) to the game's key codes (DikCodes.h).
#include <SDL_scancode.h>

#include <cstdint>

namespace platform {

// The game's key code of the key, or 0 for a key the game does not know.
std::uint8_t ScancodeToDik(SDL_Scancode scancode);

} // namespace platform
