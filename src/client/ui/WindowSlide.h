#pragma once
// The slide of a window that moves in from a screen edge when opened and back out when closed (the
// character information window, the inventory, the skill tree and the command list). The commands that
// open and close the window start a slide here; the window's own frame update moves it by the distance
// moved so far and hides it at the end of a slide-out.
#include "R4Base/ui/CR4UIBase.h"

#include <algorithm>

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

    // One frame of a slide from the right edge of the screen: the window moves by max(2, the share of its
    // width still to go x frame seconds x 5000) pixels and keeps its top; sliding in it comes to rest at
    // screenWidth - width, sliding out it is hidden without sound at screenWidth.
    void StepFromRight(CR4UIBase& window, int screenWidth, float frameSeconds)
    {
        if (!slidingIn && !slidingOut)
            return;
        const UIRect& region = window.Region();
        const int width = region.Width();
        const float share = width > 0 ? (float(width) - slideOffset) / float(width) : 0.0f;
        slideOffset += std::max(2.0f, share * frameSeconds * 5000.0f);
        int x = 0;
        if (slidingIn) {
            x = screenWidth - int(slideOffset);
            if (x <= screenWidth - width) {
                x = screenWidth - width;
                slidingIn = false;
            }
        } else {
            x = screenWidth - int(float(width) - slideOffset);
            if (x >= screenWidth) {
                slidingOut = false;
                window.SetVisibleQuiet(false);
                x = screenWidth;
            }
        }
        window.SetPos(x, region.top);
    }
};
