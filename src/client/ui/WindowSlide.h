#pragma once
// The slide of a window that moves in from a screen edge when opened and back out when closed (the
// character information window, the inventory, the skill tree and the command list). The commands that
// open and close the window start a slide here; the window's own frame update moves it by the distance
// moved so far and hides it at the end of a slide-out.
struct WindowSlide {
    bool slidingIn = false;
    bool slidingOut = false;
    float slideOffset = 0.0f; // pixels moved by the running slide

    void StartIn()
    {
        slidingIn = true;
        slidingOut = false;
        slideOffset = 0.0f;
    }
    void StartOut()
    {
        slidingIn = false;
        slidingOut = true;
        slideOffset = 0.0f;
    }
};
