#pragma once
// One of the launcher window's six buttons: bounds in client pixels (right and bottom exclusive).
#include <string>

namespace launcher {

struct LauncherRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct LauncherButton {
    LauncherRect bounds;
    std::string text; // UTF-8
    int id = 0;
};

} // namespace launcher
