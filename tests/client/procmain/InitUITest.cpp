// The window set-up of play: every window loaded from the nation's layouts and placed, the saved places
// of the chat, message, help and hot-key windows, the icon windows' kinds, the count entry, and entering
// play again on the same windows.
#include "R4Base/camera/__CameraData.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIHelp.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/clan/CUIMantle.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/npc/CUINPCChangeEvent.h"
#include "client/npc/CUIPointInitDlg.h"
#include "client/npc/CUITradeBBSEditDlg.h"
#include "client/ranking/CUIRankings.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "tests/client/procmain/PlayWorld.h"
#include "tools/fixtures/UifWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

using fixtures::UifElement;

// The layout strings and sizes of the fixture (strings numbered from 0, as the UIs row counts them).
struct Layout {
    int string;
    int width, height;
};
constexpr Layout kLayouts[] = {
    {1, 800, 40},  {2, 300, 200}, {3, 320, 180}, {4, 440, 250}, {5, 400, 500}, {6, 380, 460}, {7, 380, 460},
    {8, 380, 460}, {9, 380, 460}, {10, 500, 600}, {11, 300, 500}, {12, 200, 120}, {13, 300, 46}, {15, 320, 480},
    {16, 420, 50}, {18, 180, 300}, {19, 500, 400}, {20, 600, 400}, {21, 400, 60}, {29, 240, 120}, {30, 260, 300},
    {31, 300, 300}, {33, 200, 80}, {36, 400, 400}, {37, 300, 200}, {39, 300, 500}, {40, 260, 200}, {41, 301, 101}, {42, 260, 200},
    {43, 300, 120}, {44, 500, 400}, {45, 200, 120}, {46, 300, 200}, {48, 260, 300}, {49, 400, 300}, {51, 300, 140},
    {55, 90, 24},  {56, 110, 24}, {57, 300, 400}, {74, 300, 400}, {75, 300, 120}, {77, 640, 900}, {78, 300, 400},
    {83, 260, 160}, {90, 200, 100}, {91, 500, 400}, {141, 300, 200}};

class InitUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcMain = &proc;
        ActiveProcedure = &proc;
        // A store key of this test's own, so that no other test's saved places are read.
        savedAccount = AccountID;
        AccountID = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        SetScreen(1024, 768);
        // The UIs row of nation 1 names a plain layout of the fixture's size for every string it uses.
        fixtures::TableWriter uis(fixtures::CodesOf<__TABLE_UI_RESRC>());
        std::vector<fixtures::TableCell> row{std::int64_t(1)};
        std::map<int, std::string> files;
        std::filesystem::create_directories(world.dir.Path() / "ui");
        for (const Layout& l : kLayouts) {
            const std::string name = "ui\\w" + std::to_string(l.string) + ".uif";
            files[l.string] = name;
            ASSERT_TRUE(fixtures::SaveUif(fixtures::UifBase("w" + std::to_string(l.string), {0, 0, l.width, l.height}),
                                          (world.dir.Path() / ("ui/w" + std::to_string(l.string) + ".uif")).string()));
        }
        for (int s = 0; s < 144; ++s)
            row.emplace_back(std::in_place_type<std::string>, files.count(s) ? files[s] : std::string());
        uis.Row(row);
        const std::string stored = uis.Stored();
        ASSERT_TRUE(world.tables.UIs.LoadFromStoredBytes(stored.data(), stored.size(), "uis"));
    }
    void TearDown() override
    {
        CurrentCameraData.vp = savedViewport;
        AccountID = savedAccount;
    }
    void SetScreen(int width, int height)
    {
        CurrentCameraData.vp = {0, 0, std::uint32_t(width), std::uint32_t(height), 0.0f, 1.0f};
        world.device.SetViewport({0, 0, std::uint32_t(width), std::uint32_t(height), 0.0f, 1.0f});
    }
    static UIPoint Pos(const CR4UIBase* w) { return {w->Region().left, w->Region().top}; }
    // How often the window is among the interface manager's windows.
    long Attached(const CR4UIBase* w) const
    {
        const auto& windows = world.ui.Children();
        return std::count(windows.begin(), windows.end(), w);
    }
    static void Save(const std::string& name, bool visible, int x, int y)
    {
        CR4UIBase probe;
        probe.SetRect({x, y, x + 10, y + 10});
        probe.SetVisibleQuiet(visible);
        CGameProcedure::SaveUIPosition(name, &probe);
    }

    PlayWorld world;
    CGameProcMain proc;
    __CameraViewport savedViewport = CurrentCameraData.vp;
    std::string savedAccount;
};

TEST_F(InitUITest, AFirstEntryLoadsAndPlacesEveryWindow)
{
    proc.InitUI();
    // The command bar along the bottom, centred; the chat above it at the left edge, and the message
    // window at the chat's top right, both one pixel up.
    EXPECT_EQ(Pos(proc.m_pUICmd), (UIPoint{112, 728}));
    EXPECT_EQ(Pos(proc.m_pUIChatDlg), (UIPoint{0, 768 - 40 - 200 + 5 - 1}));
    EXPECT_EQ(Pos(proc.m_pUIMsgDlg), (UIPoint{300, 768 - 40 - 200 + 5 - 1}));
    EXPECT_TRUE(proc.m_pUIChatDlg->IsVisible());
    EXPECT_TRUE(proc.m_pUIMsgDlg->IsVisible());
    // The state bar at the top left with the hot-key bar below it; the help shown and centred.
    EXPECT_EQ(Pos(proc.m_pUIStateBarAndMiniMap), (UIPoint{0, 0}));
    EXPECT_EQ(Pos(proc.m_pUIHotKeyDlg), (UIPoint{0, 250}));
    EXPECT_TRUE(proc.m_pUIHotKeyDlg->IsVisible());
    EXPECT_EQ(Pos(proc.m_pUIHelp), (UIPoint{212, 184}));
    EXPECT_TRUE(proc.m_pUIHelp->IsVisible());
    EXPECT_EQ(Pos(proc.m_pUITargetBar), (UIPoint{362, 0}));
    EXPECT_FALSE(proc.m_pUITargetBar->IsVisible());
    EXPECT_EQ(Pos(proc.m_pUIExitMenu), (UIPoint{382, 304}));
    // The re-point menu's confirmation, of odd sizes: each half of its centring is truncated on its own.
    ASSERT_NE(proc.m_pUINpcChange->PointInitDlg(), nullptr);
    EXPECT_EQ(Pos(proc.m_pUINpcChange->PointInitDlg()), (UIPoint{362, 334}));
    EXPECT_TRUE(proc.m_pUIExitMenu->Style() & UISTYLE_EXCLUSIVE);
    // The character window's state page is the one loaded and shown.
    EXPECT_FALSE(proc.m_pUIVar->IsVisible());
    EXPECT_TRUE(proc.m_pUIVar->Style() & UISTYLE_GROUP_A);
    ASSERT_NE(proc.m_pUIVar->StatePage(), nullptr);
    EXPECT_EQ(proc.m_pUIVar->StatePage()->ID(), "w6");
    EXPECT_TRUE(proc.m_pUIVar->StatePage()->IsVisible());

    // The icon windows: kind, the icon window's type, state 0, their style bits.
    const struct {
        CR4UIWndBase* w;
        UIWndKind kind;
        UIPoint at;
        std::uint32_t style;
    } icons[] = {// The inventory takes its kind only from a layout with its slot areas, which this one lacks.
                 {proc.m_pUIInventory, WndKindNone, {465, 10}, UISTYLE_GROUP_B},
                 {proc.m_pUITransactionDlg, WndKindNpcShop, {724, 10}, 0xA0},
                 {proc.m_pUISkillTreeDlg, WndKindSkillTree, {704, 10}, UISTYLE_GROUP_B},
                 {proc.m_pUIWareHouseDlg, WndKindWareHouse, {724, 10}, 0xA0},
                 {proc.m_pUIHotKeyDlg, WndKindHotKey, {0, 250}, UISTYLE_INDEPENDENT}};
    for (const auto& i : icons) {
        SCOPED_TRACE(i.w->ID());
        if (i.kind != WndKindNone) {
            EXPECT_EQ(i.w->WndKind(), i.kind);
        }
        EXPECT_EQ(i.w->UIType(), UI_TYPE_ICON_WND);
        EXPECT_EQ(i.w->State(), 0);
        EXPECT_EQ(i.w->Style(), i.style);
        EXPECT_EQ(Pos(i.w), i.at);
    }

    // The count entry exists, centred above everything, hidden; the mantle's two windows are both the
    // manager's; every window is attached once.
    ASSERT_NE(CountableItemEditDlg, nullptr);
    EXPECT_EQ(CountableItemEditDlg->ID(), "w29");
    EXPECT_EQ(Pos(CountableItemEditDlg), (UIPoint{392, 324}));
    EXPECT_EQ(CountableItemEditDlg->Style(), UISTYLE_ALWAYSTOP);
    EXPECT_EQ(CountableItemEditDlg->UIType(), UI_TYPE_BASE);
    EXPECT_EQ(Attached(&proc.m_pUIMantle->Shop()), 1);
    EXPECT_EQ(Attached(proc.m_pUIMantle), 1);
    EXPECT_EQ(Attached(proc.m_pUITradeBBSEdit), 0) << "the trade board's editor belongs to no manager";
    // The store taller than the screen stands at the top, never above it.
    EXPECT_EQ(Pos(proc.m_pUIPowerUpStore), (UIPoint{192, 0}));
}

TEST_F(InitUITest, SavedPlacesAreUsedOnlyWhereTheyMayBe)
{
    Save("Wnd_Chat", false, 20, 300);
    Save("Wnd_Msg", false, 600, 40);
    Save("Wnd_Help", false, 5, 5);
    Save("Wnd_Hotkey", true, 500, 600);
    proc.InitUI();
    // The chat keeps its saved place but is shown; the message window follows the chat whatever it saved.
    EXPECT_EQ(Pos(proc.m_pUIChatDlg), (UIPoint{20, 299}));
    EXPECT_TRUE(proc.m_pUIChatDlg->IsVisible());
    EXPECT_EQ(Pos(proc.m_pUIMsgDlg), (UIPoint{320, 299}));
    EXPECT_TRUE(proc.m_pUIMsgDlg->IsVisible());
    // The help keeps its saved visibility, never its place.
    EXPECT_EQ(Pos(proc.m_pUIHelp), (UIPoint{212, 184}));
    EXPECT_FALSE(proc.m_pUIHelp->IsVisible());
    EXPECT_EQ(Pos(proc.m_pUIHotKeyDlg), (UIPoint{500, 600}));
}

TEST_F(InitUITest, EnteringAgainReusesEveryWindow)
{
    proc.InitUI();
    const std::size_t windows = world.ui.Children().size();
    CCountableItemEditDlg* const count = CountableItemEditDlg;
    const std::size_t editorParts = proc.m_pUITradeBBSEdit->Children().size();
    proc.Release();
    proc.InitUI();
    EXPECT_EQ(world.ui.Children().size(), windows) << "no window attached twice";
    EXPECT_EQ(CountableItemEditDlg, count) << "one count entry for the run";
    EXPECT_EQ(proc.m_pUITradeBBSEdit->Children().size(), editorParts) << "no layout loaded over another";
    for (const CR4UIBase* w : world.ui.Children())
        EXPECT_EQ(Attached(w), 1) << w->ID();
    EXPECT_EQ(Pos(proc.m_pUIChatDlg), (UIPoint{0, 768 - 40 - 200 + 5 - 1}));
}

TEST_F(InitUITest, WithoutARowNothingLoadsButTheCountEntryExists)
{
    world.me.m_eNation = 2;
    proc.InitUI();
    ASSERT_NE(CountableItemEditDlg, nullptr);
    EXPECT_TRUE(proc.m_pUICmd->ID().empty());
    EXPECT_EQ(Attached(proc.m_pUICmd), 0);
}

TEST_F(InitUITest, AScreenNarrowerThanAWindowKeepsItsArithmeticSigned)
{
    SetScreen(300, 200);
    proc.InitUI();
    // Centred windows wider than the screen start left of it (not far to the right); the code-drawn
    // panels start at its left edge.
    EXPECT_EQ(Pos(proc.m_pUICmd), (UIPoint{-250, 160}));
    EXPECT_EQ(Pos(proc.m_pUIExitMenu), (UIPoint{20, 20}));
    EXPECT_EQ(proc.m_pUIRankings->WindowPos().x, 0);
    EXPECT_EQ(Pos(proc.m_pUIPowerUpStore), (UIPoint{-170, 0}));
}

} // namespace
