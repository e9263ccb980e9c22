#pragma once
// What the UI manager asks of the main game procedure, which does not exist before play: it installs
// these when it starts and clears them when it stops. Unset hooks mean "no such window".
#include "R4Base/ui/UITypes.h"

#include <functional>

class CR4UIBase;

struct UIManagerHooks {
    // True while the count or gold entry of a shop, warehouse or trade is open: only the window named
    // "base_tradeedit" gets the mouse then.
    std::function<bool()> tradeEntryActive;
    // The hunting helper's slots: true when a helper slot lay under the point and decided the drop
    // (the drop then ends with false).
    std::function<bool(const UIPoint&)> helperDrop;
    // Offers the drop to an icon window (UI type 12) under the point; its answer ends the drop.
    std::function<bool(CR4UIBase* window, const UIPoint&)> receiveIconDrop;
    // No icon window was under the point: the source window takes its icon back.
    std::function<void()> cancelIconDrop;
};
