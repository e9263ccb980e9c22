// The icon widget and the icon-window base: the icon messages a window gets for each mouse state, the
// hover highlight and the mouse ignored while a request waits, the tints drawn over an icon, the window's
// mouse handling while one of its icons is dragged, the drag rectangle, the shared overlay and the sounds.
#include "client/entries/CR4UIIcon.h"
#include "client/items/CR4UIWndBase.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "R4Base/ui/UITextures.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using widgets::Widget;

// An icon window that records the icon messages it receives.
class RecordingIconWindow : public CR4UIWndBase {
public:
    // Logs code and sender at the same index, so messages[i] and senders[i] describe one message,
    // and reports each message as handled.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override
    {
        messages.push_back(code);
        senders.push_back(sender);
        return true;
    }
    // Reads a plain flag so that a test can forbid moving halfway through and press the same
    // window again.
    bool MayStartMoving() const override { return movable; }

    std::vector<std::uint32_t> messages;
    std::vector<CR4UIBase*> senders;
    bool movable = true;
};

// An icon over (10, 10)-(42, 42) in a window over (0, 0)-(200, 200).
struct IconFixture : ::testing::Test {
    void SetUp() override
    {
        // The flag is global and an icon ignores the mouse while it is set, so each test starts
        // with it down.
        g_WaitingForServer = false;
        window.SetRect({0, 0, 200, 200});
        // Nothing here deletes the icon: Init makes it a child of the window, which owns it from
        // then on.
        icon = new CR4UIIcon();
        icon->Init(&window);
        // A press grabs only an icon with a movable rect. No other placement call is made here, so
        // the grab cases rely on PlaceIcon to supply it along with the region.
        CR4UIWndBase::PlaceIcon(icon, {10, 10, 42, 42});
    }
    // Lowers the flag even when a test stops early at a failed ASSERT, so that later tests' icons
    // still react to the mouse.
    void TearDown() override { g_WaitingForServer = false; }

    RecordingIconWindow window;
    CR4UIIcon* icon = nullptr;
};

// One row of the table: the mouse flags and window state going in, the message and window state
// expected out. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct FlagCase {
    const char* name;
    std::uint32_t flags;
    std::uint8_t stateBefore;
    std::uint32_t code; // 0: none sent, the plain handling decides
    std::uint8_t stateAfter;
};

// Joins the fixture with the row type. Each row runs as its own test with a new window and icon,
// so no messages or state carry over between rows.
class IconMouseFlags : public IconFixture, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(IconMouseFlags, TurnIntoTheIconMessagesOfTheTable)
{
    const FlagCase& c = GetParam();
    // The state is set directly, so a row can start in the middle of a drag without first sending
    // a press that would log a message of its own.
    window.SetState(c.stateBefore);
    // Both cursor positions are the same point inside the icon, so the outcome depends on the
    // flags and the window state alone.
    const std::uint32_t result = icon->HandleMouse(c.flags, {20, 20}, {20, 20});
    if (c.code == 0) {
        EXPECT_TRUE(window.messages.empty());
        // Only this bit is checked, because the plain handling may still report other bits, such
        // as the cursor being in the region.
        EXPECT_EQ(result & UI_MOUSEPROC_DONESOMETHING, 0u);
    } else {
        // Must stop the test on failure, since the next lines index the first element.
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0], c.code);
        EXPECT_EQ(window.senders[0], icon);
        EXPECT_EQ(result, UI_MOUSEPROC_DONESOMETHING);
    }
    // Checked in both branches, so a row without a message also proves that it leaves the window's
    // state alone.
    EXPECT_EQ(window.State(), c.stateAfter);
}

constexpr std::uint8_t kIdle = UI_STATE_COMMON_NONE, kDragging = UI_STATE_ICON_MOVING;

// Several rows differ from a neighbour in one input. A left press sends GRAB alone but DRAG when
// the right button is held too, and then the window stays idle. A left release sends UP only from
// a drag. The grab and the drop are the only rows that change the window's state.
INSTANTIATE_TEST_SUITE_P(
    Cases, IconMouseFlags,
    ::testing::Values(
        FlagCase{"left_press_grabs", MOUSE_LBCLICK | MOUSE_LBDOWN, kIdle, UIMSG_ICON_GRAB, kDragging},
        FlagCase{"left_press_with_right_held_does_not_grab", MOUSE_LBCLICK | MOUSE_LBDOWN | MOUSE_RBDOWN, kIdle,
                 UIMSG_ICON_DRAG, kIdle},
        FlagCase{"left_release_while_dragging_drops", MOUSE_LBCLICKED, kDragging, UIMSG_ICON_UP, kIdle},
        FlagCase{"left_release_while_not_dragging_sends_no_drop", MOUSE_LBCLICKED, kIdle, 0, kIdle},
        FlagCase{"left_release_with_a_double_click_outside_a_drag", MOUSE_LBCLICKED | MOUSE_LBDBLCLK, kIdle,
                 UIMSG_ICON_DBLCLICK, kIdle},
        FlagCase{"right_press", MOUSE_RBCLICK | MOUSE_RBDOWN, kIdle, UIMSG_ICON_RPRESS, kIdle},
        FlagCase{"right_press_while_left_held_is_a_drag", MOUSE_RBCLICK | MOUSE_RBDOWN | MOUSE_LBDOWN, kDragging,
                 UIMSG_ICON_DRAG, kDragging},
        FlagCase{"right_release", MOUSE_RBCLICKED, kIdle, UIMSG_ICON_RRELEASE, kIdle},
        FlagCase{"left_held_drags", MOUSE_LBDOWN, kDragging, UIMSG_ICON_DRAG, kDragging},
        FlagCase{"right_double_click", MOUSE_RBDBLCLK, kIdle, UIMSG_ICON_RDBLCLICK, kIdle},
        FlagCase{"no_button", 0, kIdle, 0, kIdle}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IconFixture, HoverHighlightsOnlyAnIdleWindowsIconAndAWaitingRequestIgnoresTheMouse)
{
    // Hovering lights the icon but counts as no action: the result holds the region bit without
    // DONESOMETHING.
    EXPECT_EQ(icon->HandleMouse(0, {20, 20}, {20, 20}), UI_MOUSEPROC_INREGION);
    EXPECT_TRUE(icon->Style() & UISTYLE_ICON_HIGHLIGHT);
    icon->HandleMouse(0, {100, 100}, {20, 20});
    EXPECT_FALSE(icon->Style() & UISTYLE_ICON_HIGHLIGHT) << "the highlight follows the cursor";

    window.SetState(UI_STATE_COMMON_MOVE); // a window being moved keeps what it shows
    // The bit is set by hand with the cursor outside the icon. In an idle window the next call
    // would clear it, as just shown, so its survival can only come from the move state.
    icon->SetStyle(icon->Style() | UISTYLE_ICON_HIGHLIGHT);
    icon->HandleMouse(0, {100, 100}, {20, 20});
    EXPECT_TRUE(icon->Style() & UISTYLE_ICON_HIGHLIGHT);

    // A request waits: no highlight, no grab, nothing handled.
    window.SetState(kIdle);
    // Cleared first, otherwise the check below could not tell a highlight that was refused from
    // one left over from the lines above.
    icon->SetStyle(icon->Style() & ~UISTYLE_ICON_HIGHLIGHT);
    g_WaitingForServer = true;
    // The result is 0 although the cursor is over the icon, so not even the region bit is reported
    // while the request waits.
    EXPECT_EQ(icon->HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {20, 20}, {20, 20}), 0u);
    EXPECT_FALSE(icon->Style() & UISTYLE_ICON_HIGHLIGHT);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.State(), kIdle);

    // An icon without a movable rect (one sitting on the destroy confirmation) cannot be grabbed.
    g_WaitingForServer = false;
    // Only the movable rect is emptied. The icon's region still holds the cursor, so the missing
    // grab is due to that rect alone.
    icon->SetMoveRect({});
    icon->HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {20, 20}, {20, 20});
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.State(), kIdle);
}

// One texture for every name.
class OneTexture : public IUITextureSource {
public:
    // Needs a device that outlives it, because the texture made here is released with this object.
    explicit OneTexture(wf::gfx::RenderDevice& d) : texture(d.CreateTexture(4, 4, 1, wf::gfx::Format::A8R8G8B8)) {}
    wf::gfx::ITexture* Get(const std::string&) override { return texture.get(); }
    // Handing a texture back does nothing: the single texture is owned by the member below and is
    // handed out again for later names.
    void Put(wf::gfx::ITexture*) override {}
    std::unique_ptr<wf::gfx::ITexture> texture;
};

TEST(IconRender, DrawsItselfThenTheDarkAndTheRedTintWithTheSharedOverlay)
{
    // Declared before the texture source, so it is destroyed after the texture it created.
    wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    OneTexture textures(device);
    SetUITextureSource(&textures);
    {
        // The inner block destroys the window and its icon while the device and the texture source
        // are still set; both globals are cleared only after it.
        CR4UIWndBase window;
        auto* icon = new CR4UIIcon();
        icon->Init(&window);
        icon->SetTexture("UI\\ItemIcon_1_0001_00_0.dxt");
        icon->SetUVRect({0, 0, 0.703125f, 0.703125f});
        icon->SetRect({10, 20, 42, 52});
        // Taken before any drawing. The tints borrow this shared image and recolour it, so each
        // case compares against this value afterwards.
        const std::uint32_t overlayColor = CR4UIWndBase::OverlayImage()->Color();

        struct Case {
            std::uint32_t style;
            std::vector<std::uint32_t> tints;
        };
        // The expected tints are listed in drawing order, so the last row also fixes that red is
        // drawn over dark. Each row expects one draw for the icon plus one per tint: 1, 2, 2 and
        // 3.
        const Case cases[] = {
            {0x110, {}},
            {0x110 | CR4UIIcon::kStyleRedTint, {CR4UIIcon::kRedTint}},
            {0x110 | CR4UIIcon::kStyleDarkTint, {CR4UIIcon::kDarkTint}},
            {0x110 | CR4UIIcon::kStyleDarkTint | CR4UIIcon::kStyleRedTint, {CR4UIIcon::kDarkTint, CR4UIIcon::kRedTint}},
        };
        device.BeginScene();
        for (const Case& c : cases) {
            // Drops the draws of the previous case, so the counts and indices below concern this
            // case only.
            device.ClearLog();
            icon->SetStyle(c.style);
            icon->Render();
            ASSERT_EQ(device.Draws().size(), 1 + c.tints.size()) << std::hex << c.style;
            const auto& quad = device.Draws()[0];
            EXPECT_EQ(quad.type, wf::gfx::PrimitiveType::TriangleFan);
            EXPECT_EQ(quad.stride, 28u);
            EXPECT_NE(quad.state.stages[0].texture, nullptr);
            // Vertex 2 of the fan is the corner opposite vertex 0, so it carries the right edge of
            // the UV rect. The value is 45/64, which a float holds exactly.
            EXPECT_FLOAT_EQ(quad.Tex(2, 0, 0), 0.703125f);
            for (std::size_t i = 0; i < c.tints.size(); ++i) {
                const auto& tint = device.Draws()[1 + i];
                EXPECT_EQ(tint.Diffuse(0), c.tints[i]);
                EXPECT_EQ(tint.state.stages[0].texture, nullptr) << "the tint is drawn without a texture";
                // The corners lie half a pixel up and left of the icon's rect: left edge 10 gives
                // 9.5 at vertex 0, bottom edge 52 gives 51.5 at vertex 2.
                EXPECT_FLOAT_EQ(tint.Position(0).x, 9.5f) << "over the icon's region";
                EXPECT_FLOAT_EQ(tint.Position(2).y, 51.5f);
            }
            EXPECT_EQ(CR4UIWndBase::OverlayImage()->Color(), overlayColor) << "its own colour comes back";
            // Every window shares this image, so it must be hidden again after a tint and not be
            // left showing.
            EXPECT_FALSE(CR4UIWndBase::OverlayImage()->IsVisible());
        }
        // The style still has both tint bits from the last case, so the empty log shows that a
        // hidden icon skips its tints as well as its own quad.
        icon->SetVisibleQuiet(false);
        device.ClearLog();
        icon->Render();
        EXPECT_TRUE(device.Draws().empty());
        device.EndScene();
    }
    SetUITextureSource(nullptr);
    EngineDevice = nullptr;
}

TEST(IconWindowBase, TheOverlayIsMadeOnceForAllWindowsAndGoesWithTheLast)
{
    // Holds only when no icon window is alive, so a window leaked by an earlier test in the same
    // process would show up here.
    EXPECT_EQ(CR4UIWndBase::OverlayImage(), nullptr);
    auto first = std::make_unique<CR4UIWndBase>();
    CR4UIImage* overlay = CR4UIWndBase::OverlayImage();
    // Without this check the comparisons below would also pass with two null pointers.
    ASSERT_NE(overlay, nullptr);
    auto second = std::make_unique<CR4UIWndBase>();
    EXPECT_EQ(CR4UIWndBase::OverlayImage(), overlay) << "a second window shares the first one's";
    EXPECT_EQ(CR4UIWndBase::InstanceCount(), 2);
    // The window that created the overlay goes first, which shows that its life hangs on the
    // number of windows and not on its creator.
    first.reset();
    EXPECT_EQ(CR4UIWndBase::OverlayImage(), overlay);
    second.reset();
    EXPECT_EQ(CR4UIWndBase::OverlayImage(), nullptr);
    EXPECT_EQ(CR4UIWndBase::InstanceCount(), 0);
}

TEST(IconWindowBase, ItemSoundsGoByTheItemClassOfTheBasicId)
{
    struct Case {
        std::uint32_t id;
        int sound;
    };
    // The ids sit on both sides of each class boundary. Divided by 100000000 as integers, quotient
    // 1 sounds 2002 and quotient 2 sounds 2003, while 0, 3 and 9 give 2000.
    const Case cases[] = {{99999999, 2000},  {100000000, 2002}, {199999999, 2002}, {200000000, 2003},
                          {299999999, 2003}, {300000000, 2000}, {900000000, 2000}};
    for (const Case& c : cases) {
        __TABLE_ITEM_BASIC basic;
        basic.dwID = c.id;
        EXPECT_EQ(CR4UIWndBase::ItemSoundId(&basic), c.sound) << c.id;
    }
    // No item gives 0 and not the 2000 that ids outside the two special classes get.
    EXPECT_EQ(CR4UIWndBase::ItemSoundId(nullptr), 0);
}

TEST(IconWindowBase, TheDragRectangleIsTheFirstSlotsSizeCentredOnTheCursor)
{
    CR4UIWndBase window;
    // The slot named 0 is listed second and has another size than slot 1, so the test fails if the
    // first child is taken instead of the one with index 0.
    ASSERT_TRUE(widgets::LoadWidgetTree(window, widgets::WidgetTree("w", {0, 0, 300, 300},
                                                                    {{9, "1", {0, 0, 40, 40}, 2},
                                                                     {9, "0", {100, 100, 131, 133}, 2}})));
    // The halves are 31 / 2 = 15 and 33 / 2 = 16, taken off and added on both sides of the cursor:
    // 50 - 15 = 35, 50 + 15 = 65, 60 - 16 = 44, 60 + 16 = 76. An odd size therefore comes out one
    // pixel smaller, here 30 by 32.
    EXPECT_EQ(window.DragRect(AreaTypeBag, {50, 60}), (UIRect{35, 44, 65, 76})) << "half of 31 and 33, truncated";
    EXPECT_EQ(window.DragRect(AreaTypeStore, {50, 60}), UIRect{}) << "no such area";
}

// A window (0, 0)-(100, 100) whose movable rect is its top strip, with an icon child.
struct WindowMouse : IconFixture {
    // The base SetUp must run first: it creates the icon and gives the window the larger rect that
    // is replaced here.
    void SetUp() override
    {
        IconFixture::SetUp();
        window.SetRect({0, 0, 100, 100});
        window.SetMoveRect({0, 0, 100, 10});
    }
};

TEST_F(WindowMouse, KeepsDeliveringWhileAnIconIsDraggedAndMovesByItsTopStrip)
{
    // Outside its region and not dragging: nothing.
    EXPECT_EQ(window.HandleMouse(MOUSE_LBDOWN, {300, 300}, {300, 300}), 0u);
    // An icon of it is dragged: the events outside still reach the icon.
    window.SetState(kDragging);
    const CR4UIBase* child = window.Children().front();
    // Puts the icon under the cursor at (300, 300), far outside the window's region, so the event
    // can reach it only because the window is dragging.
    icon->SetRect({290, 290, 322, 322});
    icon->SetMoveRect({290, 290, 322, 322});
    // While dragging, the window reports both cursor points as in its region although neither is,
    // and passes on that a child handled the event.
    EXPECT_EQ(window.HandleMouse(MOUSE_LBDOWN, {300, 300}, {300, 300}),
              UI_MOUSEPROC_INREGION | UI_MOUSEPROC_PREVINREGION | UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_CHILDDONESOMETHING);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0], UIMSG_ICON_DRAG);
    EXPECT_EQ(window.senders[0], child);

    // A press on the top strip moves the window, and the window follows the cursor until the release.
    window.SetState(kIdle);
    // Moves the icon off the top strip, so the press at (5, 5) meets the window alone.
    CR4UIWndBase::PlaceIcon(icon, {50, 50, 60, 60});
    EXPECT_EQ(window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {5, 5}, {5, 5}), UI_MOUSEPROC_INREGION | UI_MOUSEPROC_DONESOMETHING);
    EXPECT_EQ(window.State(), UI_STATE_COMMON_MOVE);
    // The window shifts by the cursor's change since the previous position, (15 - 5, 25 - 5) =
    // (10, 20), and keeps its size.
    EXPECT_EQ(window.HandleMouse(MOUSE_LBDOWN, {15, 25}, {5, 5}), UI_MOUSEPROC_DONESOMETHING);
    EXPECT_EQ(window.Region(), (UIRect{10, 20, 110, 120}));
    window.HandleMouse(MOUSE_LBCLICKED, {15, 25}, {15, 25});
    EXPECT_EQ(window.State(), kIdle);

    // A window that may not move now stays put.
    window.movable = false;
    // With the window now at (10, 20), this point is again (5, 5) from its corner, the spot that
    // started a move before. Only the flag differs, and the press is merely reported as in the
    // region.
    EXPECT_EQ(window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {15, 25}, {15, 25}), UI_MOUSEPROC_INREGION);
    EXPECT_EQ(window.State(), kIdle);

    window.SetVisibleQuiet(false);
    // The cursor is still over the window, so the 0 comes from its being hidden.
    EXPECT_EQ(window.HandleMouse(MOUSE_LBCLICK, {15, 25}, {15, 25}), 0u);
}

} // namespace
