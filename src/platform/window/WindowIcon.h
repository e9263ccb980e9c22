#pragma once
// The game window's icon, drawn by code: a gold diamond with a dark red core on a transparent ground.
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform {

constexpr int kWindowIconSize = 32;

// kWindowIconSize x kWindowIconSize ARGB pixels, rows top to bottom.
std::vector<std::uint32_t> MakeWindowIcon();
// Gives the window the icon; nothing when the window is null or SDL cannot make the picture.
void SetWindowIcon(SDL_Window* window);

} // namespace platform
