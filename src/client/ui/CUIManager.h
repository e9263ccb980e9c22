#pragma once
// The root of the game's window tree: routes the mouse (front-most window first), keeps the z-order,
// picks the focused window that receives keys, applies the show rules that close conflicting windows,
// hands dropped item icons to the window under the cursor, and draws the windows, the shared tooltip
// and the frame-rate text. The base's child list is the window list, front-most first. Windows are
// owned by whoever created them; they only join the list through SetParent.
#include "R4Base/ui/CR4UIBase.h"
#include "client/ui/UIManagerHooks.h"

#include <memory>
#include <vector>

class IUIFont;

class CUIManager : public CR4UIBase {
public:
    CUIManager();
    ~CUIManager() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Tick() override;
    void Render() override;

    void BringToFront(CR4UIBase* window);
    void RaiseTopMostWindows();
    // The show rule of one window that has just been shown (also ApplyShowRulesFor).
    void SetFocusedUI(CR4UIBase* window);
    void ApplyShowRulesFor(CR4UIBase* window)
    {
        m_pLastShown = window;
        SetFocusedUI(window);
    }
    // The rules for the front-most visible window without styles 0x4 and 0x10; returns the focused window.
    CR4UIBase* ApplyShowRules();
    // Hides every visible window with style 0x20; applies the show rules when it hid one.
    void HideAutoCloseWindows();
    // The drop of the dragged item icon at point; true when a window took it.
    bool DispatchIconDrop(const UIPoint& point);

    CR4UIBase* FocusedUI() const { return m_pFocusedUI; }
    bool IsEnabled() const { return m_bEnable; }
    void SetEnabled(bool enabled) { m_bEnable = enabled; }
    std::uint32_t LastMouseResult() const { return m_dwMouseFlagsCur; }
    bool MouseTaken() const { return m_bDoneSomething; }
    void SetMouseTaken(bool taken) { m_bDoneSomething = taken; }
    int FpsValue() const { return m_iFpsValue; }
    IUIFont* FpsFont() const { return m_pFpsFont.get(); }
    UIManagerHooks& Hooks() { return m_hooks; }

protected:
    // Also forgets the focused window when it is the one leaving, so a window deleted while listed leaves
    // nothing behind.
    void RemoveChild(CR4UIBase* child) override;

private:
    // Moves a window to the front, raises the always-on-top windows and focuses the first visible one;
    // nothing when the window has left the list.
    void Raise(CR4UIBase* window);
    // After a window took the mouse: it comes to the front, unless what it did showed another window, which
    // stays in front of it (a frame that opens a panel leaves the panel on top).
    void RaiseTaker(CR4UIBase* window);
    CR4UIBase* FirstVisible() const;
    CR4UIBase* FirstEligible() const;
    bool InList(const CR4UIBase* window) const;

    std::uint32_t m_dwMouseFlagsCur = 0;
    bool m_bEnable = true;
    CR4UIBase* m_pFocusedUI = nullptr;
    CR4UIBase* m_pLastShown = nullptr; // the window shown last by the show rules, while the mouse is routed
    std::unique_ptr<IUIFont> m_pFpsFont;
    float m_fFpsTime = 0.0f;
    int m_iFpsFrames = 0;
    int m_iFpsValue = -1;
    bool m_bDoneSomething = false;
    UIManagerHooks m_hooks;
    std::vector<CR4UIBase*> m_raiseScratch;
};

// The shared show and hide bodies of the game windows that follow the manager's rules: the plain
// visibility change of the element, then, changed or not, the rules of the global manager (hiding:
// ApplyShowRules; showing: ApplyShowRulesFor the window). The quiet body sets the flag without sound and,
// only with applyRules, runs the rules. Windows call them from their SetVisible and SetVisibleQuiet.
void SetVisibleWithRules(CR4UIBase* window, bool visible);
void SetVisibleQuietWithRules(CR4UIBase* window, bool visible, bool applyRules);

// The game's one UI manager (owned by the game globals; null before start-up).
extern CUIManager* UIManager;
// HideAutoCloseWindows on the global manager.
void HideAutoCloseWindows();
