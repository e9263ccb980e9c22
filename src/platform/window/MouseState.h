#pragma once
// The mouse as the event pump last saw it: position in client coordinates and the buttons held.
namespace platform {

struct MouseState {
    int x = 0;
    int y = 0;
    bool left = false;
    bool middle = false;
    bool right = false;
    // Presses counted since the start, so a click that goes down and up between two reads is not lost.
    unsigned leftPresses = 0;
    unsigned middlePresses = 0;
    unsigned rightPresses = 0;
};

} // namespace platform
