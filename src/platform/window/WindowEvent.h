#pragma once
// What the event pump reports to the program's window handler: the window messages the game reacts to.
namespace platform {

struct WindowEvent {
    enum class Kind {
        Close,      // the player or the system asked the window to close; alt: Alt was held (Alt+F4)
        Activate,   // the window took the keyboard focus
        Deactivate, // the window lost it
        Wheel,      // wheelDelta: 120 per notch away from the player, negative toward
        Quit,       // the system ends the program (a termination signal, the session ending)
    };
    Kind kind = Kind::Close;
    bool alt = false;
    int wheelDelta = 0;
};

} // namespace platform
