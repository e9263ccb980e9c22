#pragma once
// The icon widget of an item or skill entry (UI type 11): an image built by the icon windows, never read
// from a layout. It turns the mouse into the icon messages for its window (grab, drag, drop, right press
// and release, double clicks), shows a hover highlight (style 0x1000) and draws the dark (0x4000) and red
// (0x2000) tints over itself with the icon windows' shared overlay image (which the icon-window base makes
// with its first window and hands over here). It ignores the mouse while g_WaitingForServer is set.
#include "R4Base/ui/CR4UIImage.h"

class CR4UIIcon : public CR4UIImage {
public:
    // The style bits of the two tints and their colours: red over an equipment entry whose durability fell
    // to 0, dark over an entry that cannot be used now. The dark one is drawn first.
    static constexpr std::uint32_t kStyleRedTint = 0x2000, kStyleDarkTint = 0x4000;
    static constexpr std::uint32_t kDarkTint = 0xA0282828, kRedTint = 0x64C81414;

    CR4UIIcon();
    ~CR4UIIcon() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;

    // The image the tints are drawn with (null: no tints drawn).
    static CR4UIImage* Overlay() { return s_pOverlay; }
    static void SetOverlay(CR4UIImage* overlay) { s_pOverlay = overlay; }

private:
    void RenderTint(std::uint32_t color);

    std::uint32_t m_dwOverlayColor = 0; // the overlay's own colour while a tint is drawn
    static inline CR4UIImage* s_pOverlay = nullptr;
};
