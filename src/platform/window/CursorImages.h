#pragma once
// The game's seven cursor images, drawn by code: the same pictures serve the system cursors and the
// software cursor's layout (written by the demo data tool). Index: 0 attack, 1 normal (second nation),
// 2 pressed (second nation), 3 normal, 4 pressed, 5 and 6 the two cursors of play and the item windows.
#include <cstdint>
#include <vector>

namespace platform {

struct CursorImage {
    static constexpr int kSize = 32;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> argb; // kSize x kSize, rows top to bottom
};

constexpr int kCursorImageCount = 7;

// Index 0..6; any other index gives an empty image (no pixels).
CursorImage MakeCursorImage(int index);

} // namespace platform
