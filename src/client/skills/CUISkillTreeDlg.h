#pragma once
// The skill tree: the skills of the own class by category and page, the free skill points and the points
// of each tree; a skill is dragged onto the hot-key bar. It slides in from the right edge of the screen.
#include "client/items/CR4UIWndBase.h"
#include "client/ui/WindowSlide.h"

#include <array>

class CUISkillTreeDlg : public CR4UIWndBase {
public:
    CUISkillTreeDlg();
    ~CUISkillTreeDlg() override;

    static constexpr int kPointCounters = 9;

    void SetVisible(bool show) override;
    void SetVisibleQuiet(bool show, bool second = false, bool applyRules = false) override;
    // Starts the slide-out and marks the window closed.
    void Close();
    // Greys out or enables every skill icon by what the own character can use now.
    void UpdateDisableCheck();
    // The tabs of the own class, and its master tab.
    void UpdateClassTabs();
    void UpdateMasterTab();

    // [0] the free skill points, [1..8] the points of the eight trees; written by the handlers of play.
    std::array<int, kPointCounters> skillPoints{};

    // The slide in from the right edge and out again, and the slot a right press chose (-1 none); the
    // skill-tree command starts the slide-in and resets the slot.
    WindowSlide slide;
    int rightPressSlot = -1;
};
