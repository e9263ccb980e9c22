// The notice window (closed by its button, Escape or Enter, emptying its text) and the help window (its
// pages turned and wrapped, Escape and the page keys).
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITrackBar.h"
#include "client/chat/CUIHelp.h"
#include "client/chat/CUINotice.h"
#include "client/ui/CUIManager.h"
#include "tests/support/FixedFont.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

namespace {

// The manager is published through a global while a test runs and withdrawn in TearDown, before
// the manager itself is destroyed, so no later test can meet a stale pointer.
struct WindowTest : ::testing::Test {
    void SetUp() override { UIManager = &manager; }
    void TearDown() override { UIManager = nullptr; }
    // Members are destroyed in reverse order, so declaring the fonts first keeps them installed
    // until the manager and the windows of the derived fixtures are gone.
    FixedFont::Install fonts;
    CUIManager manager;
};

struct Notice : WindowTest {
    void SetUp() override
    {
        WindowTest::SetUp();
        fixtures::UifElement root = widgets::WidgetTree("notice", {0, 0, 300, 200},
                                                        {{6, "Text_Notice", {10, 10, 280, 150}, 0, "face"},
                                                         {1, "Btn_Quit", {120, 160, 180, 190}}});
        // The scroll bar is put together by hand because it needs a track as its own child.
        // push_back stores a copy, so the track has to be added to the bar before the bar is added
        // to the root.
        fixtures::UifElement scroll = fixtures::UifBase("ScrollBar", {285, 10, 295, 150});
        scroll.type = 5;
        fixtures::UifElement track = fixtures::UifBase("track", {285, 10, 295, 150});
        track.type = 7;
        scroll.children.push_back(track);
        root.children.push_back(scroll);
        notice.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(notice, root));
    }
    void Show(const std::string& text)
    {
        notice.NoticeText()->SetString(text);
        notice.SetVisible(true);
    }
    CUINotice notice;
};

TEST_F(Notice, TheButtonEscapeAndEnterCloseItAndEmptyItsText)
{
    // The layout above gives no range for the bar, so the 100 is set while the window is loaded.
    EXPECT_EQ(notice.FindChildScrollBar("ScrollBar")->TrackBar()->Max(), 100);
    Show("first");
    EXPECT_EQ(manager.FocusedUI(), &notice);
    EXPECT_TRUE(notice.ReceiveMessage(notice.FindChildButton("Btn_Quit"), UIMSG_PRESSED));
    EXPECT_FALSE(notice.IsVisible());
    EXPECT_EQ(notice.NoticeText()->GetString(), "");
    // Both keys must do the same as the button, including emptying the text, so the window is
    // filled and shown again for each key.
    for (int key : {UIKEY_ESCAPE, UIKEY_RETURN}) {
        Show("again");
        EXPECT_TRUE(notice.HandleKeyDown(key));
        EXPECT_FALSE(notice.IsVisible()) << key;
        EXPECT_EQ(notice.NoticeText()->GetString(), "");
    }
    Show("stays");
    // Any key without a meaning here is passed on as not handled, and the window keeps its text
    // and stays open.
    EXPECT_FALSE(notice.HandleKeyDown(0x39));
    EXPECT_TRUE(notice.IsVisible());
}

TEST_F(Notice, TheScrollBarScrollsNothingAndReleaseEmptiesTheList)
{
    Show("line");
    notice.NoticeList = {"a", "b"};
    CR4UIScrollBar* scroll = notice.FindChildScrollBar("ScrollBar");
    // The window accepts the bar's message, but neither the text nor the visibility follows from
    // it.
    scroll->SetCurrentPos(50);
    EXPECT_TRUE(notice.ReceiveMessage(scroll, UIMSG_SCROLL_MOVED));
    EXPECT_EQ(notice.NoticeText()->GetString(), "line");
    EXPECT_TRUE(notice.IsVisible());
    // A press without a sender matches no button, so it is reported as not handled.
    EXPECT_FALSE(notice.ReceiveMessage(nullptr, UIMSG_PRESSED));
    notice.Release();
    EXPECT_TRUE(notice.NoticeList.empty());
    EXPECT_EQ(notice.NoticeText(), nullptr);
}

// The help window with the pages given (each a plain element named PageN).
fixtures::UifElement HelpLayout(std::initializer_list<int> pages)
{
    fixtures::UifElement root = widgets::WidgetTree("help", {0, 0, 300, 300},
                                                    {{1, "Btn_Left", {0, 280, 20, 300}},
                                                     {1, "Btn_Right", {280, 280, 300, 300}},
                                                     {1, "Btn_Close", {280, 0, 300, 20}}});
    // Only the listed pages are created, which lets a test leave gaps in the numbering.
    for (int p : pages)
        root.children.push_back(fixtures::UifBase("page" + std::to_string(p), {0, 20, 300, 280}));
    return root;
}

struct Help : WindowTest {
    // The index of the one page shown, -1 for none, -2 for more than one.
    int Shown() const
    {
        int shown = -1;
        // A second visible page turns the result into -2, and further ones leave it there. Pages
        // missing from the layout are null and are passed over.
        for (int i = 0; i < CUIHelp::kPages; ++i)
            if (help.Page(i) && help.Page(i)->IsVisible())
                shown = shown == -1 ? i : -2;
        return shown;
    }
    // The window's own answer is returned because it matters in places: turning left on the first
    // page gives false.
    bool Press(CR4UIButton* b) { return help.ReceiveMessage(b, UIMSG_PRESSED); }
    CUIHelp help;
};

TEST_F(Help, RightWrapsToTheFirstPageLeftStopsAtIt)
{
    // The window is not handed to the manager here; turning pages works on the loaded layout
    // alone.
    ASSERT_TRUE(widgets::LoadWidgetTree(help, HelpLayout({0, 1, 2})));
    EXPECT_EQ(Shown(), 0) << "only the first page after load";
    EXPECT_FALSE(Press(help.LeftButton()));
    EXPECT_EQ(Shown(), 0);
    Press(help.RightButton());
    Press(help.RightButton());
    EXPECT_EQ(Shown(), 2);
    Press(help.RightButton());
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(help.HandleKeyDown(209));
    EXPECT_EQ(Shown(), 1) << "Page Down turns right";
    EXPECT_TRUE(help.HandleKeyDown(201));
    EXPECT_EQ(Shown(), 0) << "Page Up turns left";
    EXPECT_FALSE(help.HandleKeyDown(UIKEY_RETURN));
}

TEST_F(Help, MissingPagesTurnToNothingAndTheFirstFoundShows)
{
    ASSERT_TRUE(widgets::LoadWidgetTree(help, HelpLayout({0, 1})));
    Press(help.RightButton());
    EXPECT_EQ(Shown(), 1);
    // Pages are turned by index and not to the next one that exists. From page 1 the turn goes to
    // index 2, which this layout lacks, so page 1 is hidden and nothing takes its place.
    Press(help.RightButton());
    EXPECT_EQ(Shown(), -1) << "page 2 is missing: both pages hidden";
    Press(help.RightButton());
    EXPECT_EQ(Shown(), 0) << "with none shown, right goes to the first";

    // The first page is chosen while loading, so a fresh window is needed. Without page 0 the
    // choice falls on page 1, and page 2 stays hidden.
    CUIHelp late;
    ASSERT_TRUE(widgets::LoadWidgetTree(late, HelpLayout({1, 2})));
    EXPECT_EQ(late.Page(0), nullptr);
    EXPECT_TRUE(late.Page(1)->IsVisible());
    EXPECT_FALSE(late.Page(2)->IsVisible());
}

TEST_F(Help, EscapeAndTheCloseButtonHideIt)
{
    help.Init(&manager);
    ASSERT_TRUE(widgets::LoadWidgetTree(help, HelpLayout({0})));
    help.SetVisible(true);
    EXPECT_EQ(manager.FocusedUI(), &help);
    EXPECT_TRUE(help.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(help.IsVisible());
    EXPECT_EQ(manager.FocusedUI(), nullptr);
    help.SetVisible(true);
    // The close button hides the window although the message comes back as not handled, unlike the
    // button of the notice window.
    EXPECT_FALSE(Press(help.CloseButton()));
    EXPECT_FALSE(help.IsVisible());
    help.Release();
    EXPECT_EQ(help.Page(0), nullptr);
}

TEST_F(Help, TheKeysWorkInALayoutWithoutTheButtons)
{
    help.Init(&manager);
    // With no children in this layout the button pointers stay null, so the keys must act on the
    // pages and the window directly instead of going through a button.
    fixtures::UifElement bare = widgets::WidgetTree("help", {0, 0, 300, 300}, {});
    for (int p : {0, 1})
        bare.children.push_back(fixtures::UifBase("page" + std::to_string(p), {0, 20, 300, 280}));
    ASSERT_TRUE(widgets::LoadWidgetTree(help, bare));
    ASSERT_EQ(help.CloseButton(), nullptr);
    help.SetVisible(true);
    EXPECT_TRUE(help.HandleKeyDown(209));
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(help.HandleKeyDown(201));
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(help.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(help.IsVisible());
}

} // namespace
