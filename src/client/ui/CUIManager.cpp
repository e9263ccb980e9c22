/*
 * Routes input and drawing through one window list, front-most first, and reorders that list as
 * windows are clicked or shown. SetVisibleWithRules changes a window's flag, then SetFocusedUI
 * hides the windows that conflict with it and raises it. HandleMouse clears m_pLastShown before
 * routing, ApplyShowRulesFor fills it while a window reacts, and RaiseTaker reads it afterwards to
 * choose which of the two comes to the front. Both places that move a window forward then call
 * RaiseTopMostWindows, so always-on-top windows stay ahead, and they work out the focus again from
 * the new order.
 */
#include "client/ui/CUIManager.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "R4Base/ui/UIFont.h"
#include "client/ui/UIRenderStates.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

CUIManager* UIManager = nullptr;

CUIManager::CUIManager() = default;

// Defined here because the header only forward-declares IUIFont, and unique_ptr needs the complete
// type to delete the font.
CUIManager::~CUIManager() { m_pFpsFont.reset(); }

bool CUIManager::InList(const CR4UIBase* window) const
{
    return std::find(m_Children.begin(), m_Children.end(), window) != m_Children.end();
}

void CUIManager::RemoveChild(CR4UIBase* child)
{
    CR4UIBase::RemoveChild(child);
    if (m_pFocusedUI == child)
        m_pFocusedUI = nullptr;
    // RaiseTaker calls IsVisible on this pointer before it looks in the list, so it must not
    // outlive the window's membership.
    if (m_pLastShown == child)
        m_pLastShown = nullptr;
}

CR4UIBase* CUIManager::FirstVisible() const
{
    for (CR4UIBase* w : m_Children)
        if (w && w->IsVisible())
            return w;
    return nullptr;
}

// Unlike FirstVisible, skips windows that are never raised or are independent, so a permanently
// shown panel cannot become the subject of the show rules.
CR4UIBase* CUIManager::FirstEligible() const
{
    for (CR4UIBase* w : m_Children)
        if (w && w->IsVisible() && !(w->Style() & (UISTYLE_NEVER_RAISED | UISTYLE_INDEPENDENT)))
            return w;
    return nullptr;
}

void CUIManager::Raise(CR4UIBase* window)
{
    if (!InList(window))
        return;
    MoveChildToFront(window);
    RaiseTopMostWindows();
    // The focus may land on another window than the one raised: with T always on top, raising B in
    // T, A, B gives T, B, A, and a visible T gets the focus.
    m_pFocusedUI = FirstVisible();
}

void CUIManager::RaiseTaker(CR4UIBase* window)
{
    // Taken and cleared in one step, so a window shown by this event cannot influence the next
    // one.
    CR4UIBase* shown = std::exchange(m_pLastShown, nullptr);
    const bool keepShown = shown && shown != window && shown->IsVisible() && InList(shown) &&
                           !(shown->Style() & UISTYLE_NEVER_RAISED);
    Raise(keepShown ? shown : window);
}

std::uint32_t CUIManager::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    m_dwMouseFlagsCur = 0;
    m_pLastShown = nullptr;
    if (!m_bVisible || !m_bEnable)
        return 0;
    if (s_pTooltip)
        s_pTooltip->HandleMouse(flags, current, previous);
    // While a trade entry is active, the other windows are passed over and only base_tradeedit is
    // offered the mouse.
    const bool tradeEntry = m_hooks.tradeEntryActive && m_hooks.tradeEntryActive();
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it) {
        CR4UIBase* w = *it;
        if (!w)
            continue;
        if (tradeEntry && w->ID() != "base_tradeedit")
            continue;
        if (CR4UIBase* dlg = w->ChildDialog(); dlg && dlg->IsVisible()) {
            const std::uint32_t r = dlg->HandleMouse(flags, current, previous);
            if (r & UI_MOUSEPROC_DONESOMETHING) {
                // The dialog has used the event; its owner still gets the cursor position, but
                // with no flags, so it cannot act on the same click.
                w->HandleMouse(0, current, previous);
                m_dwMouseFlagsCur |= UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_CHILDDONESOMETHING;
                // Raising reorders the list being walked, so the function has to return here
                // instead of advancing the iterator.
                RaiseTaker(w);
                return m_dwMouseFlagsCur;
            }
            if ((flags & MOUSE_LBCLICK) && (r & UI_MOUSEPROC_INREGION)) {
                w->HandleMouse(0, current, previous);
                m_dwMouseFlagsCur |= UI_MOUSEPROC_DIALOGFOCUS;
                RaiseTaker(w);
                return m_dwMouseFlagsCur;
            }
        }
        const std::uint32_t r = w->HandleMouse(flags, current, previous);
        if (r & UI_MOUSEPROC_DONESOMETHING) {
            m_dwMouseFlagsCur |= UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_CHILDDONESOMETHING;
            RaiseTaker(w);
            return m_dwMouseFlagsCur;
        }
        // A click inside a window that did nothing with it still stops here, so it does not fall
        // through to a window behind.
        if ((flags & MOUSE_LBCLICK) && (r & UI_MOUSEPROC_INREGION)) {
            m_dwMouseFlagsCur |= UI_MOUSEPROC_DIALOGFOCUS;
            RaiseTaker(w);
            return m_dwMouseFlagsCur;
        }
        m_dwMouseFlagsCur |= r;
    }
    return m_dwMouseFlagsCur;
}

void CUIManager::Tick()
{
    for (CR4UIBase* w : m_Children)
        if (w)
            w->Tick();
    if (s_pTooltip)
        s_pTooltip->Tick();
}

void CUIManager::RaiseTopMostWindows()
{
    m_raiseScratch.clear(); // keeps its capacity: no allocation in steady state
    for (auto it = m_Children.begin(); it != m_Children.end();) {
        if (*it && ((*it)->Style() & UISTYLE_ALWAYSTOP)) {
            m_raiseScratch.push_back(*it);
            it = m_Children.erase(it);
        } else {
            ++it;
        }
    }
    // Pushed in reverse to keep their relative order: A, T1, B, T2 leaves T1, T2 in the scratch
    // list and ends as T1, T2, A, B.
    for (auto it = m_raiseScratch.rbegin(); it != m_raiseScratch.rend(); ++it)
        m_Children.push_front(*it);
}

void CUIManager::BringToFront(CR4UIBase* window)
{
    if (!window) {
        m_pFocusedUI = nullptr;
        return;
    }
    Raise(window);
}

void CUIManager::SetFocusedUI(CR4UIBase* window)
{
    if (!window) {
        m_pFocusedUI = nullptr;
        return;
    }
    if (!window->IsVisible())
        return;
    // The loop below dereferences entries without a null test, so empty slots are dropped first.
    m_Children.remove(nullptr);
    const std::uint32_t f = window->Style();
    // Hiding uses the quiet operation without rules, so no further rule pass starts.
    for (CR4UIBase* other : m_Children) {
        if (other == window || !other->IsVisible())
            continue;
        const std::uint32_t s = other->Style();
        bool hide = false;
        // An exclusive window hides all but the independent ones. Another window hides exclusive
        // ones and those sharing group A or group B with it; if it is independent, it hides
        // nothing.
        if (f & UISTYLE_EXCLUSIVE)
            hide = !(s & UISTYLE_INDEPENDENT);
        else if (!(f & UISTYLE_INDEPENDENT))
            hide = (s & UISTYLE_EXCLUSIVE) || ((f & s) & UISTYLE_GROUP_A) || ((f & s) & UISTYLE_GROUP_B);
        if (hide)
            other->SetVisibleQuiet(false, true, false);
    }
    // A window outside the list has still applied the hiding above, but it is neither raised nor
    // considered for focus.
    if (!InList(window))
        return;
    if (!(f & UISTYLE_NEVER_RAISED)) {
        MoveChildToFront(window);
        RaiseTopMostWindows();
    }
    m_pFocusedUI = FirstEligible();
}

CR4UIBase* CUIManager::ApplyShowRules()
{
    CR4UIBase* w = FirstEligible();
    if (!w)
        m_pFocusedUI = nullptr;
    else
        SetFocusedUI(w);
    return m_pFocusedUI;
}

void CUIManager::HideAutoCloseWindows()
{
    bool hid = false;
    for (CR4UIBase* w : m_Children) {
        if (w && w->IsVisible() && (w->Style() & UISTYLE_AUTO_CLOSE)) {
            w->SetVisibleQuiet(false, true, false);
            hid = true;
        }
    }
    // The rules run once, after the walk, because they may reorder the list.
    if (hid)
        ApplyShowRules();
}

void HideAutoCloseWindows()
{
    if (UIManager)
        UIManager->HideAutoCloseWindows();
}

void SetVisibleWithRules(CR4UIBase* window, bool visible)
{
    if (!window)
        return;
    // The qualified call bypasses virtual dispatch: windows call this from their own SetVisible,
    // and a virtual call would recurse without end.
    window->CR4UIBase::SetVisible(visible);
    if (!UIManager)
        return;
    if (visible)
        UIManager->ApplyShowRulesFor(window);
    else
        UIManager->ApplyShowRules();
}

void SetVisibleQuietWithRules(CR4UIBase* window, bool visible, bool applyRules)
{
    if (!window)
        return;
    window->CR4UIBase::SetVisibleQuiet(visible);
    if (!applyRules || !UIManager)
        return;
    if (visible)
        UIManager->ApplyShowRulesFor(window);
    else
        UIManager->ApplyShowRules();
}

bool CUIManager::DispatchIconDrop(const UIPoint& point)
{
    if (m_hooks.helperDrop && m_hooks.helperDrop(point))
        return false;
    // The first visible icon window holding the point settles the drop, even when its receiver
    // answers false; the cancel hook runs only when no such window is found.
    for (CR4UIBase* w : m_Children) {
        if (w && w->UIType() == UI_TYPE_ICON_WND && w->IsVisible() && w->IsIn(point))
            return m_hooks.receiveIconDrop ? m_hooks.receiveIconDrop(w, point) : false;
    }
    if (m_hooks.cancelIconDrop)
        m_hooks.cancelIconDrop();
    return false;
}

void CUIManager::Render()
{
    SaveUIRenderStates();
    CR4UIBase::Render();
    if (s_pTooltip)
        s_pTooltip->Render();
    if (wf::gfx::RenderDevice* dev = EngineDevice) {
        if (!m_pFpsFont)
            m_pFpsFont = CreateUIFont("Arial", 12, IUIFont::FLAG_BOLD);
        if (!dev->Preparing()) { // a prepared frame is not shown: it does not count
            m_fFpsTime += FrameTime;
            ++m_iFpsFrames;
        }
        // Refreshes about twice a second; the starting value of -1 makes the first frame refresh
        // too. For example, 31 frames in 0.51 s give 60.8, rounded to 61.
        if (m_fFpsTime >= 0.5f || m_iFpsValue < 0) {
            const int v = m_fFpsTime > 0.0f ? int(float(m_iFpsFrames) / m_fFpsTime + 0.5f) : 0;
            if (v != m_iFpsValue && m_pFpsFont) {
                m_pFpsFont->SetText(fmt::format("{} FPS", v));
                m_iFpsValue = v;
            } else if (!m_pFpsFont) {
                // Without a font the value must still leave -1, or the refresh would run on every
                // frame.
                m_iFpsValue = v;
            }
            m_fFpsTime = 0.0f;
            m_iFpsFrames = 0;
        }
        if (m_pFpsFont) {
            int w = 0, h = 0;
            m_pFpsFont->GetSize(w, h);
            // Right-aligned with a 10 pixel margin: a viewport 1024 wide and a text 50 wide put
            // the left edge at 964.
            m_pFpsFont->Draw(float(int(dev->GetViewport().width) - w - 10), 6.0f, 0xFF00FF00, 0);
        }
    }
    RestoreUIRenderStates();
}
