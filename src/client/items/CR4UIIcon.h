#pragma once
// The icon widget of an item or skill entry (UI type 11): an image built by the icon windows, never read
// from a layout. It turns the mouse into the icon messages for its window, shows a hover highlight
// (style 0x1000) and draws the dark (0x4000) and red (0x2000) tints over itself. It ignores the mouse
// while g_WaitingForServer is set.
#include "R4Base/ui/CR4UIImage.h"

class CR4UIIcon : public CR4UIImage {
public:
    CR4UIIcon();
    ~CR4UIIcon() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;
};
