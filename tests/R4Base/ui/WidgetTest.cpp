/*
 * Drives the UI widgets without a window: tests pass mouse flags with a current and a previous
 * point to HandleMouse, then check the returned code, the widget's state and the messages kept by
 * a RecordingParent. Widgets that need children are loaded from UifElement trees written to
 * memory, where a child's role decides which part it becomes. EngineDevice, the texture source,
 * FrameTime and g_WaitingForServer are globals shared by the tests, so a test that sets one puts
 * it back before it ends.
 */
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIDBCLButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIStatic.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITrackBar.h"
#include "R4Base/ui/UITextures.h"
#include "platform/device/RecordingDevice.h"
#include "tests/R4Base/ui/UiTestSupport.h"
#include "tests/support/FixedFont.h"

#include <gtest/gtest.h>

using fixtures::UifElement;

namespace {

// Sets the waiting flag for one scope. The destructor writes false instead of the earlier value,
// so an inner guard would also end the waiting of an outer one.
struct WaitingGuard {
    explicit WaitingGuard(bool v) { g_WaitingForServer = v; }
    ~WaitingGuard() { g_WaitingForServer = false; }
};

// A push or check button under a recording parent.
struct ButtonFixture {
    RecordingParent parent;
    CR4UIButton* button = new CR4UIButton();
    explicit ButtonFixture(std::uint32_t style)
    {
        button->Init(&parent);
        button->SetStyle(style);
        // The click rect lies 5 pixels inside the region on each side, so a point such as (12, 12)
        // is in the region but not in the click rect.
        button->SetRect({10, 10, 50, 30});
        button->SetClickRect({15, 15, 45, 25});
    }
};

TEST(UiButton, PushButtonSequences)
{
    // One HandleMouse call with the code it must return and the state the button must have
    // afterwards.
    struct Step {
        std::uint32_t flags;
        UIPoint cur, prev;
        std::uint32_t result;
        std::uint8_t state;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::size_t pressedMessages;
    };
    const UIPoint in{20, 20}, inRegionOnly{12, 12}, out{100, 100};
    // In the third case the press at (20, 20) gives state 3, and moving to (12, 12) with the
    // button held drops it to state 2. The release back at (20, 20) still returns 5 but sends no
    // message, because the press was already given up.
    const Case cases[] = {
        {"hover, press, release", {{0, in, out, 4, 6}, {MOUSE_LBCLICK, in, in, 5, 3}, {MOUSE_LBCLICKED, in, in, 5, 6}}, 1},
        {"press, leave region, release outside", {{MOUSE_LBCLICK, in, in, 5, 3}, {MOUSE_LBDOWN, out, in, 8, 2}, {MOUSE_LBCLICKED, out, out, 0, 2}}, 0},
        {"press, leave click rect, release", {{MOUSE_LBCLICK, in, in, 5, 3}, {MOUSE_LBDOWN, inRegionOnly, in, 4, 2}, {MOUSE_LBCLICKED, in, inRegionOnly, 5, 2}}, 0},
    };
    for (const Case& c : cases) {
        // A new button for each case, since the steps of one case build on the state left by the
        // step before.
        ButtonFixture f(UISTYLE_BTN_NORMAL);
        for (const Step& s : c.steps) {
            EXPECT_EQ(f.button->HandleMouse(s.flags, s.cur, s.prev), s.result) << c.name;
            EXPECT_EQ(f.button->State(), s.state) << c.name;
        }
        EXPECT_EQ(f.parent.messages.size(), c.pressedMessages) << c.name;
        for (auto& m : f.parent.messages)
            EXPECT_EQ(m, std::make_pair(static_cast<CR4UIBase*>(f.button), UIMSG_PRESSED));
    }
}

// A press only enters a transitional state and the release completes it: 2CHECKDOWN becomes DOWN,
// and on the next click 2CHECKUP becomes ON. Two full clicks therefore give two messages.
TEST(UiButton, CheckButtonTogglesAndReportsEachCompletedToggle)
{
    ButtonFixture f(UISTYLE_BTN_CHECK);
    const UIPoint in{20, 20};
    f.button->HandleMouse(MOUSE_LBCLICK, in, in);
    EXPECT_EQ(f.button->State(), UI_STATE_BUTTON_DOWN_2CHECKDOWN);
    f.button->HandleMouse(MOUSE_LBCLICKED, in, in);
    EXPECT_EQ(f.button->State(), UI_STATE_BUTTON_DOWN);
    f.button->HandleMouse(MOUSE_LBCLICK, in, in);
    EXPECT_EQ(f.button->State(), UI_STATE_BUTTON_DOWN_2CHECKUP);
    f.button->HandleMouse(MOUSE_LBCLICKED, in, in);
    EXPECT_EQ(f.button->State(), UI_STATE_BUTTON_ON);
    EXPECT_EQ(f.parent.messages.size(), 2u);
    // Leaving while going up undoes it: back to set.
    f.button->SetState(UI_STATE_BUTTON_DOWN_2CHECKUP);
    EXPECT_EQ(f.button->HandleMouse(0, {100, 100}, in), 8u);
    EXPECT_EQ(f.button->State(), UI_STATE_BUTTON_DOWN);
}

// A disabled button still answers 4 inside and 8 on leaving, but its state doesn't move. While
// waiting for the server even a press inside returns 0, so the two conditions differ for the
// caller.
TEST(UiButton, DisabledAndWaitingButtonsIgnoreTheMouse)
{
    ButtonFixture f(UISTYLE_BTN_NORMAL);
    f.button->SetState(UI_STATE_BUTTON_DISABLE);
    EXPECT_EQ(f.button->HandleMouse(MOUSE_LBCLICK, {20, 20}, {20, 20}), 4u);
    EXPECT_EQ(f.button->HandleMouse(0, {100, 100}, {20, 20}), 8u);
    EXPECT_EQ(f.button->State(), UI_STATE_BUTTON_DISABLE);
    f.button->SetState(UI_STATE_BUTTON_NORMAL);
    // Made only after the disabled checks, because waiting would turn their results into 0 as
    // well.
    WaitingGuard waiting(true);
    EXPECT_EQ(f.button->HandleMouse(MOUSE_LBCLICK, {20, 20}, {20, 20}), 0u);
    EXPECT_EQ(f.button->State(), UI_STATE_BUTTON_NORMAL);
}

// Hands out one texture made on the device for every name.
class DeviceTextures : public IUITextureSource {
public:
    explicit DeviceTextures(wf::gfx::RenderDevice& d) : texture(d.CreateTexture(4, 4, 1, wf::gfx::Format::A8R8G8B8)) {}
    wf::gfx::ITexture* Get(const std::string&) override { return texture.get(); }
    // Nothing to give back: the unique_ptr keeps the texture until the source itself goes.
    void Put(wf::gfx::ITexture*) override {}
    std::unique_ptr<wf::gfx::ITexture> texture;
};

TEST(UiButton, StateImagesBoundByRoleAndOnlyTheCurrentOneDrawn)
{
    wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    // Declared after the device, so the texture is released while the device that made it still
    // exists.
    DeviceTextures textures(device);
    SetUITextureSource(&textures);
    UifElement layout = fixtures::UifButton("b", {0, 0, 20, 20});
    // The role after the rectangle picks the state slot. Roles 0 and 1 bind, while 4 and -1 bind
    // to none of the slots checked below, and those two images stay ordinary children that are
    // drawn in every state.
    layout.children = {fixtures::UifImage("n", {0, 0, 20, 20}, 0, "n.dxt"), fixtures::UifImage("d", {0, 0, 20, 20}, 1, "d.dxt"),
                       fixtures::UifImage("bad", {0, 0, 20, 20}, 4, "b.dxt"), fixtures::UifImage("neg", {0, 0, 20, 20}, -1, "x.dxt")};
    CR4UIButton button;
    ASSERT_TRUE(LoadLayout(button, layout));
    EXPECT_EQ(button.StateImage(0)->ID(), "n");
    EXPECT_EQ(button.StateImage(1)->ID(), "d");
    EXPECT_EQ(button.StateImage(2), nullptr);
    EXPECT_EQ(button.StateImage(3), nullptr);

    // Each state image has its own colour, so the draw tells which one was drawn.
    button.StateImage(0)->SetColor(0xFF000001);
    button.StateImage(1)->SetColor(0xFF000002);
    device.BeginScene();
    button.SetState(UI_STATE_BUTTON_DOWN);
    button.Render();
    ASSERT_EQ(device.Draws().size(), 3u); // the down image, then the two images that are no state image
    EXPECT_EQ(device.Draws()[0].Diffuse(0), 0xFF000002u);
    EXPECT_EQ(device.Draws()[0].type, wf::gfx::PrimitiveType::TriangleFan);
    EXPECT_EQ(device.Draws()[0].stride, 28u);
    EXPECT_EQ(device.Draws()[0].state.Get(0, wf::gfx::TextureStageState::ColorOp), wf::gfx::TexOp::Modulate);
    // Drops the three draws above, so the next count covers the second Render alone.
    device.ClearLog();
    button.SetState(UI_STATE_BUTTON_ON); // no 'on' image: only the other children
    button.Render();
    EXPECT_EQ(device.Draws().size(), 2u);
    device.EndScene();
    // Both globals point at locals of this test and must not outlive them.
    SetUITextureSource(nullptr);
    EngineDevice = nullptr;
}

// The first image child becomes the static's image and the second is passed over. Without a string
// child, GetString gives an empty text and SetString has nothing to change.
TEST(UiStatic, ReportsPressAndBindsFirstParts)
{
    UifElement layout = fixtures::UifBase("st", {0, 0, 40, 20});
    layout.type = 2;
    layout.children = {fixtures::UifImage("first", {}), fixtures::UifImage("second", {})};
    RecordingParent parent;
    auto* st = new CR4UIStatic();
    st->Init(&parent);
    ASSERT_TRUE(LoadLayout(*st, layout));
    EXPECT_EQ(st->ImageChild()->ID(), "first");
    EXPECT_EQ(st->GetString(), ""); // no string child
    st->SetString("ignored");
    // (40, 20) is the far corner of the region and still counts as inside.
    EXPECT_EQ(st->HandleMouse(MOUSE_LBCLICK, {40, 20}, {40, 20}), 5u);
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0].second, UIMSG_PRESSED);
    // Both images were written with empty rectangles, so the bound image gets this region from
    // SetRect alone.
    st->SetRect({5, 5, 25, 15});
    EXPECT_EQ(st->ImageChild()->Region(), (UIRect{5, 5, 25, 15}));
}

// Records each name asked for and counts the textures given back, to check that an image's Get and
// Put calls balance.
class CountingTextures : public IUITextureSource {
public:
    wf::gfx::ITexture* Get(const std::string& name) override
    {
        asked.push_back(name);
        // Only a non-null token, the address of an int. No test may draw with it or call through
        // it.
        return reinterpret_cast<wf::gfx::ITexture*>(&dummy);
    }
    void Put(wf::gfx::ITexture*) override { ++puts; }
    std::vector<std::string> asked;
    int puts = 0;
    int dummy = 0;
};

TEST(UiImage, TextureNameStopsAtZeroAndAnimationNeverAsksForIt)
{
    CountingTextures textures;
    SetUITextureSource(&textures);
    {
        // The explicit length 6 keeps the bytes behind the zero; built from the bare literal, the
        // string would end at "abc" and the test would prove nothing.
        UifElement layout = fixtures::UifImage("img", {0, 0, 10, 10}, 0, std::string("abc\0de", 6));
        CR4UIImage image;
        ASSERT_TRUE(LoadLayout(image, layout));
        EXPECT_EQ(image.TextureName(), "abc");
        EXPECT_EQ(textures.asked, std::vector<std::string>{"abc"});
    }
    // The block above ended the image's life, and its destructor gave back the one texture.
    EXPECT_EQ(textures.puts, 1);

    textures.asked.clear();
    UifElement anim = fixtures::UifImage("anim", {0, 0, 10, 10}, 0, "anim.dxt");
    anim.style = UISTYLE_IMAGE_ANIMATE;
    anim.fps = 30.0f;
    anim.children = {fixtures::UifImage("f0", {}), fixtures::UifImage("f1", {}), fixtures::UifImage("f2", {})};
    CR4UIImage image;
    ASSERT_TRUE(LoadLayout(image, anim));
    EXPECT_EQ(image.FrameCount(), 3);
    EXPECT_TRUE(textures.asked.empty());
    // Slightly more than one frame at 30 fps: a tick advances about 1.03 frames. One tick lands on
    // frame 1, and three reach 3.09, which wraps to 0.09 and so frame 0. The extra millisecond
    // keeps rounding from leaving the value just under a whole frame.
    FrameTime = 1.0f / 30.0f + 0.001f;
    image.Tick();
    EXPECT_EQ(int(image.CurrentFrame()), 1);
    image.Tick();
    image.Tick();
    EXPECT_EQ(int(image.CurrentFrame()), 0);
    // A frame that took very long (a stop in a debugger) lands on a frame at once.
    FrameTime = 1e9f;
    image.Tick();
    // Only the range is checked, since a float holding some 3e10 frames is too coarse to predict
    // the exact frame.
    EXPECT_GE(image.CurrentFrame(), 0.0f);
    EXPECT_LT(image.CurrentFrame(), 3.0f);
    FrameTime = 0.0f;
    SetUITextureSource(nullptr);
}

// Positions are shifted by half a pixel, so left 10 becomes 9.5 and bottom 40 becomes 39.5, which
// lines texels up with pixels in Direct3D 9 style rasterising. The corners run round the rectangle
// from the top left, as a triangle fan needs.
TEST(UiImage, VerticesFollowTheRegionAtPixelCentres)
{
    wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    CR4UIImage image;
    image.Init(nullptr);
    image.SetUVRect({0.25f, 0.5f, 0.75f, 1.0f});
    image.SetRect({10, 20, 30, 40});
    auto v = image.Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[2].y, 39.5f);
    EXPECT_FLOAT_EQ(v[1].u, 0.75f);
    EXPECT_FLOAT_EQ(v[3].v, 1.0f);
    // A move has to reach the vertices too, not just the region: 9.5 becomes 10.5.
    image.MoveBy(1, 0);
    EXPECT_FLOAT_EQ(image.Vertices()[0].x, 10.5f);
    EngineDevice = nullptr;
}

// The double click at x = 10 lies on the right edge, returns 4 and sends nothing, so a single
// message remains. The static and the area count their far corner as inside, so the edge rule is
// not shared by the widgets.
TEST(UiDbclButton, DoubleClickInsideReports)
{
    RecordingParent parent;
    auto* b = new CR4UIDBCLButton();
    b->Init(&parent);
    b->SetRect({0, 0, 10, 10});
    EXPECT_EQ(b->HandleMouse(MOUSE_LBDBLCLK, {5, 5}, {5, 5}), 1u);
    EXPECT_EQ(b->HandleMouse(MOUSE_LBDBLCLK, {10, 5}, {10, 5}), 4u); // right edge outside for this test
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0].second, UIMSG_ICON_DBLCLICK);
}

// A progress bar 0..max on a region, with a bar image of full UV 0..1.
struct ProgressFixture {
    CR4UIProgress bar;
    ProgressFixture(UIRect r, std::uint32_t style, int max = 100)
    {
        const fixtures::UifRect region{r.left, r.top, r.right, r.bottom};
        UifElement layout = fixtures::UifBase("p", region);
        layout.type = 3;
        layout.style = style;
        // Role 0 is the background and role 1 the bar that gets cut. Both start on the whole
        // region.
        layout.children = {fixtures::UifImage("bg", region, 0), fixtures::UifImage("bar", region, 1)};
        EXPECT_TRUE(LoadLayout(bar, layout));
        bar.SetRange(0, max);
    }
};

// Value 25 of 100 keeps a quarter of the bar. Left to right that is 50 of 200 pixels; right to
// left it starts at 150 with u from 0.75. The UV rectangle is cut by the same share as the region,
// so the image is cropped and not squeezed.
TEST(UiProgress, BarIsCutToTheValueInFourDirections)
{
    struct Case {
        std::uint32_t style;
        UIRect region;
        UIRect bar;
        UIFRect uv;
    };
    const Case cases[] = {
        {0, {0, 0, 200, 10}, {0, 0, 50, 10}, {0, 0, 0.25f, 1}},
        {UISTYLE_PROGRESS_RIGHT2LEFT, {0, 0, 200, 10}, {150, 0, 200, 10}, {0.75f, 0, 1, 1}},
        {UISTYLE_PROGRESS_TOP2BOTTOM, {0, 0, 10, 100}, {0, 0, 10, 25}, {0, 0, 1, 0.25f}},
        {UISTYLE_PROGRESS_BOTTOM2TOP, {0, 0, 10, 100}, {0, 75, 10, 100}, {0, 0.75f, 1, 1}},
    };
    for (const Case& c : cases) {
        ProgressFixture f(c.region, c.style);
        f.bar.SetValue(25);
        EXPECT_EQ(f.bar.Bar()->Region(), c.bar) << c.style;
        EXPECT_EQ(f.bar.Bar()->UVRect(), c.uv) << c.style;
    }
}

TEST(UiProgress, ValueIsClampedAndRunsTowardTheTargetAfterTheDelay)
{
    ProgressFixture f({0, 0, 100, 10}, 0);
    f.bar.SetValue(150);
    EXPECT_EQ(f.bar.Target(), 100);
    f.bar.SetValue(-5);
    EXPECT_EQ(f.bar.Target(), 0);
    // From 0, two ticks of 0.25 s use up the delay of 0.5 s. After that each tick adds 0.25 * 40 =
    // 10, so six ticks give 60; four more would give 100 but the value stops at the target 80.
    f.bar.SetValue(80, 0.5f, 40.0f);
    f.bar.SetValue(80, 9.0f, 1.0f); // same target: nothing changes
    EXPECT_FLOAT_EQ(f.bar.Delay(), 0.5f);
    EXPECT_FLOAT_EQ(f.bar.Speed(), 40.0f);
    FrameTime = 0.25f;
    f.bar.Tick();
    f.bar.Tick();
    EXPECT_FLOAT_EQ(f.bar.Value(), 0.0f); // still waiting
    for (int i = 0; i < 6; ++i)
        f.bar.Tick();
    EXPECT_FLOAT_EQ(f.bar.Value(), 60.0f);
    for (int i = 0; i < 4; ++i)
        f.bar.Tick();
    EXPECT_FLOAT_EQ(f.bar.Value(), 80.0f);
    FrameTime = 0.0f;

    // A range without width has no share to compute, as it would divide by zero. The bar then
    // keeps the region it had.
    ProgressFixture flat({0, 0, 100, 10}, 0, 0);
    const UIRect before = flat.bar.Bar()->Region();
    flat.bar.SetRange(5, 5);
    flat.bar.SetValue(5);
    EXPECT_EQ(flat.bar.Bar()->Region(), before);
}

struct TrackFixture {
    RecordingParent parent;
    CR4UITrackBar* track = new CR4UITrackBar();
    explicit TrackFixture(std::uint32_t style = 0)
    {
        UifElement layout = fixtures::UifBase("t", {0, 0, 100, 10});
        layout.type = 7;
        layout.style = style;
        // The thumb is 20 wide on a track of 100, which leaves 80 pixels of travel. Over the
        // positions 0 to 10 used below, one position is 8 pixels.
        layout.children = {fixtures::UifImage("bg", {0, 0, 100, 10}, 0), fixtures::UifImage("thumb", {0, 0, 20, 10}, 1)};
        track->Init(&parent);
        EXPECT_TRUE(LoadLayout(*track, layout));
    }
};

TEST(UiTrackBar, PageClickClampsAndReportsOnce)
{
    TrackFixture f;
    f.track->SetCurrentPos(9);
    EXPECT_EQ(f.track->Thumb()->Region().left, 72); // (100 - 20) * 0.9
    // The thumb covers 72 to 92, so a click at 95 is beyond it and pages forward. From 9 the step
    // is clamped to 10, with one message for the whole click.
    EXPECT_EQ(f.track->HandleMouse(MOUSE_LBCLICK, {95, 5}, {95, 5}), 5u);
    EXPECT_EQ(f.track->Pos(), 10);
    EXPECT_EQ(f.parent.messages.size(), 1u);
    EXPECT_EQ(f.parent.messages[0].second, UIMSG_TRACK_MOVED);
}

TEST(UiTrackBar, DragStartsSilentlyClampsAtTheEndAndEndsOutside)
{
    TrackFixture f;
    EXPECT_EQ(f.track->HandleMouse(MOUSE_LBCLICK, {5, 5}, {5, 5}), 5u);
    EXPECT_EQ(f.track->State(), UI_STATE_TRACKBAR_THUMBDRAG);
    EXPECT_TRUE(f.parent.messages.empty());
    // The pointer moved 40 pixels since the press, which is 5 positions of 8 pixels each.
    EXPECT_EQ(f.track->HandleMouse(MOUSE_LBDOWN, {45, 5}, {5, 5}), 5u);
    EXPECT_EQ(f.track->Pos(), 5);
    EXPECT_EQ(f.track->Thumb()->Region().left, 40);
    f.track->HandleMouse(MOUSE_LBDOWN, {95, 5}, {45, 5}); // past the end
    EXPECT_EQ(f.track->Pos(), 10);
    EXPECT_EQ(f.track->Thumb()->Region().left, 40);
    // Leaving the control ends the drag even though the mouse button is still held.
    EXPECT_EQ(f.track->HandleMouse(MOUSE_LBDOWN, {200, 5}, {95, 5}), 0u);
    EXPECT_EQ(f.track->State(), UI_STATE_COMMON_NONE);
}

// The style is compared as a whole and not tested as a bit, so one extra bit makes the bar
// horizontal.
TEST(UiTrackBar, VerticalOnlyForExactStyle)
{
    TrackFixture f(UISTYLE_TRACKBAR_VERTICAL | 0x1);
    EXPECT_FALSE(f.track->IsVertical());
    f.track->SetStyle(UISTYLE_TRACKBAR_VERTICAL);
    EXPECT_TRUE(f.track->IsVertical());
}

// A vertical scroll bar 100 high, with a track from 10 to 90 between two step buttons of 10 pixels
// each.
struct ScrollFixture {
    RecordingParent parent;
    CR4UIScrollBar* scroll = new CR4UIScrollBar();
    ScrollFixture()
    {
        UifElement track = fixtures::UifBase("t", {0, 10, 10, 90});
        track.type = 7;
        track.style = UISTYLE_TRACKBAR_VERTICAL;
        track.children = {fixtures::UifImage("thumb", {0, 10, 10, 20}, 1)};
        UifElement layout = fixtures::UifBase("s", {0, 0, 10, 100});
        layout.type = 5;
        layout.children = {track, fixtures::UifButton("up", {0, 0, 10, 10}), fixtures::UifButton("down", {0, 90, 10, 100})};
        // The indices follow the order of the children list above: 1 is "up" and 2 is "down". Role
        // 0 makes the back button and role 1 the forward button, so reordering the list means
        // changing these lines.
        layout.children[1].role = 0;
        layout.children[2].role = 1;
        scroll->Init(&parent);
        EXPECT_TRUE(LoadLayout(*scroll, layout));
    }
};

// Presses are delivered straight to ReceiveMessage, as a child button would send them. The back
// step at position 0 can't move but still reports, hence two messages, and their sender is the
// scroll bar and not the button.
TEST(UiScrollBar, StepButtonsMoveByTheLineStepAndAlwaysReport)
{
    ScrollFixture f;
    ASSERT_NE(f.scroll->BackButton(), nullptr);
    f.scroll->ReceiveMessage(f.scroll->BackButton(), UIMSG_PRESSED);
    EXPECT_EQ(f.scroll->Pos(), 0);
    f.scroll->ReceiveMessage(f.scroll->ForwardButton(), UIMSG_PRESSED);
    EXPECT_EQ(f.scroll->Pos(), 1);
    ASSERT_EQ(f.parent.messages.size(), 2u);
    EXPECT_EQ(f.parent.messages[0], std::make_pair(static_cast<CR4UIBase*>(f.scroll), UIMSG_SCROLL_MOVED));
    f.scroll->SetCurrentPos(7);
    // Lowering the maximum below the position pulls the position along, here from 7 to 5.
    f.scroll->SetRangeMax(5);
    EXPECT_EQ(f.scroll->Pos(), 5);
}

TEST(UiArea, PressReportsUnlessWaiting)
{
    RecordingParent parent;
    auto* area = new CR4UIArea();
    area->Init(&parent);
    area->SetRect({0, 0, 10, 10});
    EXPECT_EQ(area->HandleMouse(MOUSE_LBCLICK, {10, 10}, {10, 10}), 5u);
    EXPECT_EQ(parent.messages.size(), 1u);
    WaitingGuard waiting(true);
    EXPECT_EQ(area->HandleMouse(MOUSE_LBCLICK, {5, 5}, {5, 5}), 0u);
    // Waiting also blocks messages from children, not only the mouse, so the count below stays at
    // 1.
    EXPECT_FALSE(area->ReceiveMessage(area, UIMSG_PRESSED));
    EXPECT_EQ(parent.messages.size(), 1u);
}

} // namespace
