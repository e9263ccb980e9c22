/*
 * Checks how the window manager passes the mouse to its windows, keeps their front-to-back order
 * and focus, and hides windows by the style of the one shown. Test windows join the manager when
 * they are built and note the calls they get; the first child is the front-most, and Order turns
 * the list into names. A window's mouse answer steers the manager: 5 means it took the input and 4
 * means it did not. Shown windows hide others through the show rules, and the later tests cover
 * deletion, icon drops and the frame rate text.
 */
#include "client/ui/CUIManager.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/FixedFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A top-level window that records its mouse calls and answers with a fixed result while the cursor is in.
class TestWindow : public CR4UIBase {
public:
    // Init puts the window into the manager's list, so `new` without keeping the pointer is
    // enough. A later window goes in front of earlier ones, except behind those that are always on
    // top.
    TestWindow(CUIManager& mgr, const std::string& id, UIRect region, std::uint32_t style = 0, std::uint32_t answer = 4)
        : answer(answer)
    {
        Init(&mgr);
        SetID(id);
        SetRect(region);
        SetStyle(style);
    }
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& cur, const UIPoint& prev) override
    {
        // Noted before the visibility and position checks, so a window that was offered the mouse
        // outside its area counts as called too.
        calls.push_back(flags);
        if (!IsVisible() || !IsIn(cur))
            return 0;
        return answer;
    }
    std::uint32_t answer;
    std::vector<std::uint32_t> calls;
};

std::vector<std::string> Order(const CUIManager& m)
{
    std::vector<std::string> ids;
    for (const CR4UIBase* w : m.Children())
        ids.push_back(w->ID());
    return ids;
}

TEST(UIManager, EmptyOrDisabledManagerDoesNothing)
{
    CUIManager mgr;
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {1, 1}, {1, 1}), 0u);
    auto* w = new TestWindow(mgr, "w", {0, 0, 10, 10}, 0, 5);
    mgr.SetEnabled(false);
    // The window would answer 5 here, so the 0 and the empty call list show that a disabled
    // manager does not even offer it the mouse.
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {1, 1}, {1, 1}), 0u);
    EXPECT_TRUE(w->calls.empty());
}

TEST(UIManager, PressOverAWindowThatDoesNotTakeItRaisesItAndStops)
{
    CUIManager mgr;
    auto* back = new TestWindow(mgr, "back", {0, 0, 100, 100});
    auto* front = new TestWindow(mgr, "front", {0, 0, 50, 50});
    (void)front;
    auto* other = new TestWindow(mgr, "other", {200, 200, 300, 300}); // front-most now
    EXPECT_EQ(Order(mgr), (std::vector<std::string>{"other", "front", "back"}));
    // "other" is asked first but the cursor is outside it. "front" answers 4, not taken, yet the
    // press stops there and raises it, so "back" is never asked.
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {10, 10}, {10, 10}), 0x10u);
    EXPECT_EQ(Order(mgr), (std::vector<std::string>{"front", "other", "back"}));
    EXPECT_TRUE(back->calls.empty());
    EXPECT_EQ(mgr.FocusedUI()->ID(), "front");

    // Without a press the windows behind are still offered the mouse, and the bits collect.
    mgr.HandleMouse(0, {10, 10}, {10, 10});
    // With no button pressed the walk goes on past "front" to "other" and "back". Both windows
    // under the cursor answer 4, and the answers joined bit by bit are still 4.
    EXPECT_EQ(back->calls.size(), 1u);
    EXPECT_EQ(mgr.LastMouseResult(), 4u);
    EXPECT_EQ(other->calls.size(), 2u);
}

TEST(UIManager, TakenInputRaisesBehindAlwaysOnTopWindows)
{
    CUIManager mgr;
    auto* taker = new TestWindow(mgr, "taker", {0, 0, 50, 50}, 0, 5);
    new TestWindow(mgr, "top", {100, 100, 150, 150}, UISTYLE_ALWAYSTOP);
    new TestWindow(mgr, "plain", {200, 200, 250, 250});
    // "taker" was the rear-most. Taking the press moves it in front of "plain" but not past "top",
    // which also holds the focus as the front-most window.
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {10, 10}, {10, 10}), 3u);
    EXPECT_EQ(Order(mgr), (std::vector<std::string>{"top", "taker", "plain"}));
    EXPECT_EQ(mgr.FocusedUI()->ID(), "top");
    EXPECT_EQ(taker->calls.size(), 1u);
}

// A window whose taking the mouse shows another window by the show rules, as a frame's button opens its panel.
class OpeningWindow : public TestWindow {
public:
    // The answer 5 is passed on so that a press inside the window counts as taken.
    OpeningWindow(CUIManager& mgr, const std::string& id, UIRect region) : TestWindow(mgr, id, region, 0, 5), mgr(mgr) {}
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& cur, const UIPoint& prev) override
    {
        const std::uint32_t r = TestWindow::HandleMouse(flags, cur, prev);
        // The panel is shown while the manager is still inside its mouse walk, so the list order
        // changes before the manager gets to raise this window.
        if ((r & UI_MOUSEPROC_DONESOMETHING) && opens) {
            // The base version is called by name, which skips overrides; the rules are then run in
            // a separate step.
            opens->CR4UIBase::SetVisible(true);
            mgr.ApplyShowRulesFor(opens);
        }
        return r;
    }
    CUIManager& mgr;
    CR4UIBase* opens = nullptr;
};

TEST(UIManager, AWindowShownByTheOneThatTookTheMouseStaysInFrontOfIt)
{
    CUIManager mgr;
    auto* panel = new TestWindow(mgr, "panel", {200, 0, 300, 100});
    // Hidden without the rules, so that the panel first appears through the frame's own mouse
    // call.
    panel->SetVisibleQuiet(false);
    auto* frame = new OpeningWindow(mgr, "frame", {50, 50, 100, 100});
    new TestWindow(mgr, "top", {300, 300, 310, 310}, UISTYLE_ALWAYSTOP);
    frame->opens = panel;
    // The frame took the press and would come to the front, but that would cover the panel it has
    // just opened, so it ends up right behind the panel.
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {60, 60}, {60, 60}), 3u);
    EXPECT_EQ(Order(mgr), (std::vector<std::string>{"top", "panel", "frame"}));

    // A window that shows nothing, or shows one that keeps its place, comes to the front itself.
    panel->SetStyle(UISTYLE_NEVER_RAISED);
    // The panel may no longer be raised, so showing it again does not change the order, and the
    // frame is raised as usual.
    mgr.HandleMouse(MOUSE_LBCLICK, {60, 60}, {60, 60});
    EXPECT_EQ(Order(mgr), (std::vector<std::string>{"top", "frame", "panel"}));
    frame->opens = nullptr;
    panel->SetStyle(0);
    // Puts the panel in front first, so that the frame has something to pass when it is raised by
    // the next press.
    mgr.BringToFront(panel);
    mgr.HandleMouse(MOUSE_LBCLICK, {60, 60}, {60, 60});
    EXPECT_EQ(Order(mgr), (std::vector<std::string>{"top", "frame", "panel"}));
}

TEST(UIManager, ChildDialogGoesFirstAndTheOwnerSeesNoButtons)
{
    CUIManager mgr;
    auto* owner = new TestWindow(mgr, "owner", {0, 0, 100, 100});
    new TestWindow(mgr, "front", {300, 300, 310, 310});
    CR4UIBase dialog;
    // The dialog is not in the manager's list; it is reached through its owner. Its button covers
    // the whole dialog, so the press at (20, 20) is sure to hit it.
    dialog.SetRect({10, 10, 40, 40});
    auto* btn = new CR4UIButton();
    btn->Init(&dialog);
    btn->SetRect({10, 10, 40, 40});
    dialog.ShowAsChildDialog(3, owner);
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {20, 20}, {20, 20}), 3u);
    ASSERT_EQ(owner->calls.size(), 1u);
    // The owner is still called once, but with flags 0, so the press used by the dialog cannot
    // also work on something beneath it.
    EXPECT_EQ(owner->calls[0], 0u);
    // The press in the dialog raises the owner, though the owner itself answered 4.
    EXPECT_EQ(Order(mgr).front(), "owner");
}

TEST(UIManager, TradeEntryLetsOnlyTheCountWindowThrough)
{
    CUIManager mgr;
    auto* shop = new TestWindow(mgr, "shop", {0, 0, 100, 100}, 0, 5);
    auto* count = new TestWindow(mgr, "base_tradeedit", {200, 0, 300, 100}, 0, 5);
    bool entryOpen = true;
    // The hook is asked at the time of the press, so changing entryOpen later is enough to lift
    // the block.
    mgr.Hooks().tradeEntryActive = [&] { return entryOpen; };
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {10, 10}, {10, 10}), 0u);
    EXPECT_TRUE(shop->calls.empty());
    // The count window is found by its ID, so the name given above is part of what is tested; any
    // other name would be shut out like the shop.
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {210, 10}, {210, 10}), 3u);
    EXPECT_EQ(count->calls.size(), 2u); // offered in both passes
    entryOpen = false;
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {10, 10}, {10, 10}), 3u);
}

// Windows whose quiet hide is recorded, so the rules' hiding can be told from the plain one.
class RuleWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    // The arguments are noted and then passed on, so the window is really hidden and the
    // visibility checks still hold.
    void SetVisibleQuiet(bool show, bool second, bool applyRules) override
    {
        quietCalls.push_back({show, second, applyRules});
        CR4UIBase::SetVisibleQuiet(show, second, applyRules);
    }
    struct Call {
        bool show, second, rules;
    };
    std::vector<Call> quietCalls;
};

TEST(UIManager, ShowRules)
{
    struct Case {
        const char* name;
        std::uint32_t shown;
        std::vector<std::uint32_t> others; // styles of the other visible windows
        std::vector<bool> stillVisible;
        // False for the last case, where the window that applies the rules has been taken out of
        // the manager.
        bool listed = true; // the shown window is one of the manager's windows
    };
    const Case cases[] = {
        {"exclusive hides all but independent", UISTYLE_EXCLUSIVE, {0, UISTYLE_ALWAYSTOP, UISTYLE_INDEPENDENT}, {false, false, true}},
        {"group A hides group A and exclusive", UISTYLE_GROUP_A, {UISTYLE_GROUP_A, UISTYLE_GROUP_B, UISTYLE_EXCLUSIVE}, {false, true, false}},
        {"group A and B hides both groups", UISTYLE_GROUP_A | UISTYLE_GROUP_B, {UISTYLE_GROUP_A, UISTYLE_GROUP_B, 0}, {false, false, true}},
        {"independent hides nobody", UISTYLE_INDEPENDENT, {UISTYLE_EXCLUSIVE, UISTYLE_GROUP_A, 0}, {true, true, true}},
        {"plain window hides exclusive", 0, {UISTYLE_EXCLUSIVE, UISTYLE_GROUP_A, 0}, {false, true, true}},
        {"window outside the list still hides", UISTYLE_EXCLUSIVE, {0, UISTYLE_INDEPENDENT}, {false, true}, false},
    };
    for (const Case& c : cases) {
        CUIManager mgr;
        std::vector<RuleWindow*> others;
        for (std::size_t i = 0; i < c.others.size(); ++i)
            others.push_back(new RuleWindow(mgr, "o" + std::to_string(i), {}, c.others[i]));
        auto* w = new RuleWindow(mgr, "shown", {}, c.shown);
        std::unique_ptr<RuleWindow> unlisted;
        if (!c.listed) {
            // Taking the window out of the list leaves nobody to delete it, so the unique_ptr
            // takes it over.
            w->SetParent(nullptr);
            unlisted.reset(w);
        }
        // The shown window was built last and may already be in front, so another is raised first;
        // otherwise a change of order or focus could go unnoticed.
        mgr.BringToFront(others[0]);
        const std::vector<std::string> orderBefore = Order(mgr);
        CR4UIBase* const focusBefore = mgr.FocusedUI();
        mgr.SetFocusedUI(w);
        for (std::size_t i = 0; i < others.size(); ++i) {
            EXPECT_EQ(others[i]->IsVisible(), c.stillVisible[i]) << c.name << " " << i;
            if (!c.stillVisible[i]) {
                ASSERT_EQ(others[i]->quietCalls.size(), 1u) << c.name;
                // The rules hide with their own rule pass switched off. With it on, one hidden
                // window would start the next pass while this one is still walking the list.
                EXPECT_TRUE(others[i]->quietCalls[0].second && !others[i]->quietCalls[0].rules) << c.name;
            }
        }
        EXPECT_TRUE(w->IsVisible()) << c.name;
        if (!c.listed) {
            // A window outside the list still hides others, but it has no place in the order and
            // gets no focus, so both stay as they were.
            EXPECT_EQ(Order(mgr), orderBefore) << c.name;
            EXPECT_EQ(mgr.FocusedUI(), focusBefore) << c.name;
        } else if (!(c.shown & UISTYLE_INDEPENDENT)) {
            EXPECT_EQ(mgr.FocusedUI(), w) << c.name;
        } else {
            // An independent window does come to the front of the list, but the focus stays with
            // another window.
            EXPECT_EQ(mgr.Children().front(), w) << c.name;
            EXPECT_NE(mgr.FocusedUI(), w) << c.name;
        }
    }
}

TEST(UIManager, NeverRaisedWindowKeepsTheOrderAndNeverGetsTheFocus)
{
    CUIManager mgr;
    auto* quiet = new TestWindow(mgr, "quiet", {}, UISTYLE_NEVER_RAISED);
    new TestWindow(mgr, "a", {});
    // The request is ignored for this style: "a" stays in front and keeps the focus.
    mgr.SetFocusedUI(quiet);
    EXPECT_EQ(Order(mgr), (std::vector<std::string>{"a", "quiet"}));
    EXPECT_EQ(mgr.FocusedUI()->ID(), "a");
}

TEST(UIManager, HidingLetsTheFrontMostEligibleWindowApplyItsRules)
{
    CUIManager mgr;
    auto* plain = new TestWindow(mgr, "plain", {});
    auto* excl = new TestWindow(mgr, "excl", {}, UISTYLE_EXCLUSIVE);
    (void)plain;
    // "excl" was added last and is front-most, so it is the one whose rules run, and it is
    // returned.
    EXPECT_EQ(mgr.ApplyShowRules(), excl);
    EXPECT_FALSE(plain->IsVisible());
    excl->SetVisible(false);
    // "plain" was hidden by the rules and hiding "excl" does not bring it back, so no visible
    // window is left to choose.
    EXPECT_EQ(mgr.ApplyShowRules(), nullptr);

    auto* autoClose = new TestWindow(mgr, "auto", {}, UISTYLE_AUTO_CLOSE);
    auto* stay = new TestWindow(mgr, "stay", {});
    mgr.BringToFront(autoClose);
    mgr.HideAutoCloseWindows();
    EXPECT_FALSE(autoClose->IsVisible());
    // The front window closed itself, so the focus passes to the next visible one.
    EXPECT_EQ(mgr.FocusedUI(), stay);
    // Null is accepted and means that no window has the focus.
    mgr.BringToFront(nullptr);
    EXPECT_EQ(mgr.FocusedUI(), nullptr);
}

TEST(UIManager, SharedShowBodiesRunTheRulesEvenWhenNothingChanged)
{
    // A window class that uses the shared bodies, as twenty game windows do.
    class RulesWindow : public TestWindow {
    public:
        using TestWindow::TestWindow;
        void SetVisible(bool v) override { SetVisibleWithRules(this, v); }
        void SetVisibleQuiet(bool v, bool, bool rules) override { SetVisibleQuietWithRules(this, v, rules); }
    };
    CUIManager mgr;
    // The shared bodies are given just the window, so they find the manager through this global.
    UIManager = &mgr;
    auto* plain = new TestWindow(mgr, "plain", {});
    auto* excl = new RulesWindow(mgr, "excl", {}, UISTYLE_EXCLUSIVE);
    auto* other = new RulesWindow(mgr, "other", {});
    mgr.BringToFront(plain);
    excl->SetVisible(true); // already visible: no sound, but the rules run again
    // "plain" was in front and visible. Showing "excl" again changes nothing about "excl", but its
    // rules still hide the others.
    EXPECT_FALSE(plain->IsVisible());
    EXPECT_FALSE(other->IsVisible()); // hidden quietly, without a second rule pass
    EXPECT_EQ(mgr.FocusedUI(), excl);
    EXPECT_EQ(mgr.Children().front(), excl);
    other->SetVisible(true); // a plain window hides the exclusive one
    EXPECT_FALSE(excl->IsVisible());
    EXPECT_EQ(mgr.FocusedUI(), other);
    other->SetVisible(false);
    // "plain" and "excl" were hidden by earlier rule passes, so with "other" gone too nobody can
    // take the focus.
    EXPECT_EQ(mgr.FocusedUI(), nullptr);
    // The manager is a local, so the global must not outlive it.
    UIManager = nullptr;
}

TEST(UIManager, AWindowDeletedWhileListedLeavesNothingBehind)
{
    CUIManager mgr;
    auto* owner = new TestWindow(mgr, "owner", {0, 0, 100, 100});
    auto* dialog = new TestWindow(mgr, "dialog", {0, 0, 50, 50});
    // The dialog is now known in three places: the manager's list, its focus, and the owner's
    // child link. Deleting it has to clear all three, as checked below.
    dialog->ShowAsChildDialog(7, owner);
    mgr.BringToFront(dialog);
    ASSERT_EQ(mgr.FocusedUI(), dialog);
    delete dialog;
    EXPECT_EQ(mgr.FocusedUI(), nullptr);
    EXPECT_EQ(Order(mgr), std::vector<std::string>{"owner"});
    EXPECT_EQ(owner->ChildDialog(), nullptr);
    // A rule pass, a mouse pass and a drop walk only what is left.
    EXPECT_EQ(mgr.ApplyShowRules(), owner);
    // The owner answers 4, so the press is not taken, but the result still tells the caller that a
    // window was under the cursor.
    EXPECT_EQ(mgr.HandleMouse(MOUSE_LBCLICK, {10, 10}, {10, 10}) & UI_MOUSEPROC_DIALOGFOCUS, UI_MOUSEPROC_DIALOGFOCUS);
    EXPECT_FALSE(mgr.DispatchIconDrop({10, 10}));

    auto* child = new TestWindow(mgr, "child", {});
    child->ShowAsChildDialog(3, owner);
    delete owner; // the child dialog keeps no link to the owner that is gone
    EXPECT_EQ(child->Owner(), nullptr);
}

TEST(UIManager, IconDropGoesToTheFrontMostIconWindowOnly)
{
    class IconWindow : public TestWindow {
    public:
        // Drops are offered by window type, so the type is set here instead of a style.
        IconWindow(CUIManager& m, const std::string& id, UIRect r) : TestWindow(m, id, r) { m_eType = UI_TYPE_ICON_WND; }
    };
    CUIManager mgr;
    new IconWindow(mgr, "back", {0, 0, 100, 100});
    new IconWindow(mgr, "front", {0, 0, 100, 100});
    std::vector<std::string> offered;
    int cancelled = 0;
    mgr.Hooks().receiveIconDrop = [&](CR4UIBase* w, const UIPoint&) {
        offered.push_back(w->ID());
        // The hook refuses the drop, yet "back", which is also under the cursor, is not asked
        // next.
        return false;
    };
    mgr.Hooks().cancelIconDrop = [&] { ++cancelled; };
    EXPECT_FALSE(mgr.DispatchIconDrop({50, 50}));
    EXPECT_EQ(offered, std::vector<std::string>{"front"});
    // A refusal by a window is not a cancel; the cancel hook runs when no icon window is under the
    // cursor, as at (500, 500).
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(mgr.DispatchIconDrop({500, 500}));
    EXPECT_EQ(cancelled, 1);
    // The helper is asked before the windows, so when it accepts the drop "front" is not offered
    // it and the count stays at 1.
    mgr.Hooks().helperDrop = [](const UIPoint&) { return true; };
    EXPECT_FALSE(mgr.DispatchIconDrop({50, 50}));
    EXPECT_EQ(offered.size(), 1u);
}

TEST(UIManager, RenderDrawsWindowsTooltipAndTheRateAtOnce)
{
    FixedFont::Install fonts;
    wf::gfx::RecordingDevice device;
    device.SetViewport({0, 0, 800, 600});
    EngineDevice = &device;
    // The rate is one divided by the frame time: 1 / 0.02 = 50.
    FrameTime = 0.02f;
    CUIManager mgr;
    device.BeginScene();
    mgr.Render();
    EXPECT_EQ(mgr.FpsValue(), 50);
    auto* font = static_cast<FixedFont*>(mgr.FpsFont());
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->draws.size(), 1u);
    EXPECT_EQ(font->draws[0].text, "50 FPS");
    // The text is right-aligned: six characters of 6 pixels make 36, and 10 pixels stay free at
    // the edge of the 800 wide view.
    EXPECT_FLOAT_EQ(font->draws[0].x, 800.0f - 36.0f - 10.0f);
    // The interface states are set during the frame and put back afterwards.
    EXPECT_EQ(device.GetRenderState(wf::gfx::RenderState::AlphaBlendEnable), 0u);
    const int setTexts = font->setTextCount;
    // The frame time does not change, so 30 more frames give 50 again and the font's text is left
    // alone, which saves drawing the glyphs anew.
    for (int i = 0; i < 30; ++i)
        mgr.Render();
    EXPECT_EQ(font->setTextCount, setTexts); // the same rate is not rendered again
    device.EndScene();
    FrameTime = 0.0f;
    EngineDevice = nullptr;
}

} // namespace
