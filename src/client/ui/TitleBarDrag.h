#pragma once
// The title-bar drag of a movable window drawn by code: a left press on no control within 30 pixels of
// the window's top edge starts it; while the left button stays down the window's origin follows the
// cursor, held inside the screen (an origin range below 0 counts as 0); the button's release ends it.
#include "R4Base/ui/UITypes.h"

#include <algorithm>
#include <cstdint>

struct TitleBarDrag {
    static constexpr int kGripHeight = 30;

    bool active = false;
    int offsetX = 0, offsetY = 0;

    // Starts a drag of the window at (x, y) when the cursor lies in its grip; whether it started.
    bool Press(const UIPoint& cursor, int x, int y)
    {
        if (cursor.y - y >= kGripHeight)
            return false;
        active = true;
        offsetX = cursor.x - x;
        offsetY = cursor.y - y;
        return true;
    }
    // While dragging with the left button down, moves the origin (x, y) of a width x height window on a
    // screen of screenWidth x screenHeight and answers true; a released button ends the drag (false).
    bool Follow(std::uint32_t flags, const UIPoint& cursor, int& x, int& y, int width, int height, int screenWidth,
                int screenHeight)
    {
        if (!active)
            return false;
        if (!(flags & MOUSE_LBDOWN)) {
            active = false;
            return false;
        }
        x = std::clamp(cursor.x - offsetX, 0, std::max(0, screenWidth - width));
        y = std::clamp(cursor.y - offsetY, 0, std::max(0, screenHeight - height));
        return true;
    }
};
