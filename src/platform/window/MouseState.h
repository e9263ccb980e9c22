#pragma once
// The mouse as the event pump last saw it: position in client coordinates and the buttons held.
namespace platform {

struct MouseState {
    int x = 0;
    int y = 0;
    bool left = false;
    bool middle = false;
    bool right = false;
};

} // namespace platform
