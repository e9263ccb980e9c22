// The windows of play as the main procedure and the other windows use them: each one constructs, is
// loaded again by Init and a layout (or none), releases and is destroyed while the UI manager lists it,
// and keeps what its setters store.
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/texts/Texts.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIFriends.h"
#include "client/character/CUIQuest.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIChat2.h"
#include "client/chat/CUIHelp.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/chat/CUIMessageWnd2.h"
#include "client/chat/CUINotice.h"
#include "client/clan/CUIClanBank.h"
#include "client/clan/CUIClanList.h"
#include "client/clan/CUICreateClanName.h"
#include "client/clan/CUIMantle.h"
#include "client/clan/CUIMantleShop.h"
#include "client/entries/ItemSlot.h"
#include "client/hud/CUIClassChange.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIAutoLoot.h"
#include "client/items/CUIChaoticGenerator.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIItemUpgrade.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUIPerTradeDlg.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/items/CUIRepairTooltipDlg.h"
#include "client/items/CUITradeEditDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIUpgradeSelect.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/npc/CUIDead.h"
#include "client/npc/CUIEvents.h"
#include "client/npc/CUIInn.h"
#include "client/npc/CUILevelGuide.h"
#include "client/npc/CUINPCChangeEvent.h"
#include "client/npc/CUIPartyBBS.h"
#include "client/npc/CUIPointInitDlg.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/npc/CUITradeBBSEditDlg.h"
#include "client/npc/CUITradeBBSSelector.h"
#include "client/npc/CUITradeExplanation.h"
#include "client/npc/CUITradeSellBBS.h"
#include "client/npc/CUIWarp.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procmain/GameMainProcHost.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIRankings.h"
#include "client/skills/CUICmdEdit.h"
#include "client/skills/CUICmdList.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/ui/CUIManager.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// make returns a new window through a raw pointer; whoever calls it owns the window and has to
// delete it.
struct WindowKind {
    const char* name;
    std::function<CR4UIBase*()> make;
};

// T needs a default constructor and must convert to CR4UIBase*. The lambda captures nothing, so a
// kind can be called again and gives a new window each time.
template <typename T>
WindowKind Kind(const char* name)
{
    return {name, [] { return new T(); }};
}

// The windows of play that the procedure does not own itself: the pages and panels of its windows, and
// the windows of the trade and the count entry.
const std::vector<WindowKind>& PartWindows()
{
    // The static list is built on the first call and holds only factories, so no window is shared
    // between tests.
    static const std::vector<WindowKind> kinds = {
        Kind<CUIState>("CUIState"),
        Kind<CUIClanPage>("CUIClanPage"),
        Kind<CUIQuest>("CUIQuest"),
        Kind<CUIFriends>("CUIFriends"),
        Kind<CUIMantleShop>("CUIMantleShop"),
        Kind<CUITradeExplanation>("CUITradeExplanation"),
        Kind<CUIPointInitDlg>("CUIPointInitDlg"),
        Kind<CCountableItemEditDlg>("CCountableItemEditDlg"),
        Kind<CUIPerTradeDlg>("CUIPerTradeDlg"),
        Kind<CUITradeEditDlg>("CUITradeEditDlg"),
    };
    return kinds;
}

// The procedure's 47 windows, in the order it makes them.
std::vector<CR4UIBase*> PlayWindowsOf(const CGameProcMain& p)
{
    // The pointers are borrowed: the procedure keeps the windows, and the list dangles once it is
    // destroyed.
    return {p.m_pUIMsgDlg,
            p.m_pUIMsgDlg2,
            p.m_pUIChatDlg,
            p.m_pUIChatDlg2,
            p.m_pUIStateBarAndMiniMap,
            p.m_pUIVar,
            p.m_pUICmd,
            p.m_pUITargetBar,
            p.m_pUIExitMenu,
            p.m_pUIHelp,
            p.m_pUINotice,
            p.m_pUIClassChange,
            p.m_pUINpcEvent,
            p.m_pUIRepairTooltip,
            p.m_pUIDroppedItemDlg,
            p.m_pUITransactionDlg,
            p.m_pUIInventory,
            p.m_pUIPartyOrForce,
            p.m_pUISkillTreeDlg,
            p.m_pUICmdListDlg,
            p.m_pUICmdEditDlg,
            p.m_pUIHotKeyDlg,
            p.m_pUIGenie,
            p.m_pUIMantle,
            p.m_pUIDropInfo,
            p.m_pUIAutoLoot,
            p.m_pUIPowerUpStore,
            p.m_pUIEvents,
            p.m_pUIRankings,
            p.m_pUIClanBank,
            p.m_pUIChaoticGenerator,
            p.m_pUIClanList,
            p.m_pUIPartyBBS,
            p.m_pUIWareHouseDlg,
            p.m_pUINpcChange,
            p.m_pUIWarp,
            p.m_pUIInn,
            p.m_pUICreateClanName,
            p.m_pUITradeBBS,
            p.m_pUITradeBBSSelector,
            p.m_pUITradeBBSEdit,
            p.m_pUIQuestMenu,
            p.m_pUIQuestTalk,
            p.m_pUIDead,
            p.m_pUIUpgradeSelect,
            p.m_pUIItemUpgrade,
            p.m_pUILevelGuide};
}

// Gtest makes a new fixture, and so a new manager, for each test. Windows that are locals of a
// test body are destroyed before TearDown, while UIManager still points to a live manager.
struct ManagerFixture : ::testing::Test {
    void SetUp() override { UIManager = &manager; }
    void TearDown() override { UIManager = nullptr; }
    CUIManager manager;
};

using WindowContracts = ManagerFixture;

// Each window joins the manager and loads an empty layout, as the window set-up of play does with the
// layouts of the data.
void SetUpInManager(CUIManager& manager, const std::vector<CR4UIBase*>& windows)
{
    // The width of 100 serves as a mark: a window whose right edge is 100 holds its layout, and
    // one that was released has 0.
    const auto empty = widgets::WidgetTree("base", {0, 0, 100, 80}, {});
    for (CR4UIBase* w : windows) {
        // Init comes before the load, on the first set-up as well as on a later one, where the
        // window may still hold its earlier children.
        w->Init(&manager);
        EXPECT_TRUE(widgets::LoadWidgetTree(*w, empty));
        EXPECT_EQ(w->Region().right, 100);
    }
}

TEST_F(WindowContracts, ThePlayWindowsLoadReleaseAndGoWithTheProcedureWhileTheManagerListsThem)
{
    auto play = std::make_unique<CGameProcMain>();
    std::vector<CR4UIBase*> windows = PlayWindowsOf(*play);
    // The list above is written by hand, so its size is checked before the counts of the manager's
    // children are compared with it.
    ASSERT_EQ(windows.size(), 47u);
    for (std::size_t i = 0; i < windows.size(); ++i)
        ASSERT_NE(windows[i], nullptr) << "window " << i;

    SetUpInManager(manager, windows);
    // The message boxes of the death dialog and the trade board, the trade board's memo pane and the
    // re-point menu's price confirmation are windows of their own.
    EXPECT_EQ(manager.Children().size(), windows.size() + 4);
    play->ReleaseWindows();
    // Nine windows (and the three panes of the death dialog and the trade board) keep their loaded state
    // until the next set-up; the others leave the manager.
    EXPECT_EQ(manager.Children().size(), 12u);
    // The casts give both pointers one type, which the braced list of the loop needs.
    for (CR4UIBase* w : {static_cast<CR4UIBase*>(play->m_pUIInventory), static_cast<CR4UIBase*>(play->m_pUIDead)})
        EXPECT_EQ(w->Region().right, 100) << "kept";
    EXPECT_EQ(play->m_pUIChatDlg->Region().right, 0) << "released";

    // The entry lives on the stack, so ReleaseWindows may only forget the pointer in
    // PendingIconMove; deleting it would be undefined behaviour.
    ItemSlot waiting;
    PendingIconMove.moved = &waiting;
    g_WaitingForServer = true;
    play->ReleaseWindows();
    EXPECT_EQ(PendingIconMove.moved, nullptr) << "leaving play forgets the request that waits";
    EXPECT_FALSE(g_WaitingForServer);

    // Some windows still hold their loaded state here and others were released; both have to take
    // Init and a layout again.
    SetUpInManager(manager, windows); // the next entry into play
    // Every window is shown so that the show rules have candidates and one of them receives the
    // focus, which the checks after the destruction need.
    for (CR4UIBase* w : windows)
        w->SetVisible(true);
    manager.ApplyShowRules();
    ASSERT_NE(manager.FocusedUI(), nullptr);
    play->ReleaseWindows(); // the repair tooltip leaves the manager's list and still goes with the procedure
    // The windows are destroyed while the manager still knows them. Each has to take itself off
    // the list and give up the focus, or the manager would keep dangling pointers. The local
    // windows list dangles from here on and is not used again.
    play.reset();
    EXPECT_TRUE(manager.Children().empty());
    EXPECT_EQ(manager.FocusedUI(), nullptr);
    // These calls walk the manager's list after the windows are gone; a pointer left behind would
    // be followed here.
    EXPECT_EQ(manager.ApplyShowRules(), nullptr);
    EXPECT_FALSE(manager.DispatchIconDrop({10, 10}));
}

TEST_F(WindowContracts, ThePartsAndTradeWindowsLoadReleaseAndGoWhileTheManagerListsThem)
{
    std::vector<CR4UIBase*> windows;
    for (const WindowKind& k : PartWindows())
        windows.push_back(k.make());
    SetUpInManager(manager, windows);
    for (CR4UIBase* w : windows)
        w->Release();
    // Unlike the nine windows of the procedure that stay loaded, each of these leaves the manager
    // on Release.
    EXPECT_TRUE(manager.Children().empty()) << "a released window leaves the list";
    SetUpInManager(manager, windows);
    // Bringing a window to the front gives it the focus, so its deletion has to clear FocusedUI as
    // well as its place in the list.
    manager.BringToFront(windows.back());
    // The order is that of creation, so the window brought to the front goes last, when the others
    // have already left the list.
    for (CR4UIBase* w : windows)
        delete w;
    EXPECT_TRUE(manager.Children().empty());
    EXPECT_EQ(manager.FocusedUI(), nullptr);
}

TEST_F(WindowContracts, TheCharacterWindowKeepsLivePagesThroughLoadsAndReleases)
{
    // The window is a local, so it goes at the end of the body, before the fixture's manager does.
    CUIVarious various;
    ASSERT_NE(various.StatePage(), nullptr) << "the pages take values before any layout";
    various.StatePage()->UpdateStrength(60, -5);
    EXPECT_EQ(various.StatePage()->Value("Text_Strength"), std::make_pair(std::int64_t{60}, std::int64_t{-5}));
    various.Init(&manager);
    // A page pointer taken before Init dangles after it, so callers have to ask for the page again
    // and expect null until a layout is loaded.
    EXPECT_EQ(various.StatePage(), nullptr) << "releasing deletes the pages with the other children";
    ASSERT_TRUE(widgets::LoadWidgetTree(various, widgets::WidgetTree("base_various", {0, 0, 200, 300}, {})));
    for (CR4UIBase* page : std::initializer_list<CR4UIBase*>{various.StatePage(), various.ClanPage(),
                                                             various.QuestPage(), various.FriendsPage()}) {
        ASSERT_NE(page, nullptr);
        // The load makes four new pages, and each must hang on the window so that the next release
        // deletes it with the other children.
        EXPECT_EQ(page->Parent(), &various);
    }
    various.StatePage()->UpdateHP(10, 200);
    EXPECT_EQ(various.StatePage()->Value("Text_HP").second, 200);
}

TEST_F(WindowContracts, MessageAndChatWindowsKeepTheLastLines)
{
    CUIMessageWnd messages;
    messages.AddMsg("", 0xFFFFFFFF);
    EXPECT_TRUE(messages.Messages().empty()) << "an empty text is ignored";
    for (int i = 0; i < 300; ++i)
        messages.AddMsg("line " + std::to_string(i), 0xFFFFFF00);
    ASSERT_EQ(messages.Messages().size(), CUIMessageWnd::kMaxMessages);
    EXPECT_EQ(messages.Messages().front().text, "line 45");
    EXPECT_EQ(messages.Messages().back().color, 0xFFFFFF00u);

    CUIChat chat;
    chat.AddChatMsg(ChatShout, "hello", 0xFF00FF00);
    ASSERT_EQ(chat.Messages().size(), 1u);
    EXPECT_EQ(chat.Messages().back().text, "hello");
    // ContinuousNotices hands out the list itself, so a line can be pushed into it directly;
    // ClearContinuousMsg empties that same list.
    chat.ContinuousNotices().push_back({"notice", 0xFFFFFF00});
    chat.ClearContinuousMsg();
    EXPECT_TRUE(chat.ContinuousNotices().empty());
    chat.ChangeChatMode(ChatClan);
    EXPECT_EQ(chat.ChatMode(), ChatClan);
}

TEST_F(WindowContracts, PartyBarsShowExactlyWhileTheListHoldsMembers)
{
    CUIPartyOrForce party;
    party.Init(&manager);
    // The window starts hidden, so that it is the first member that has to show it.
    party.SetVisibleQuiet(false);
    PartyMember* leader = party.MemberAdd(10, "lead", 30, 101, 100, 100, 50, 50);
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(party.IsVisible());
    // Ids 11 to 19 join the leader, ten members in all, and back() below is id 19.
    for (int id = 11; id < 20; ++id)
        party.MemberAdd(id, "m", 1, 101, 10, 10, 10, 10);
    party.MemberHPChange(10, 5, 90, 4, 40);
    party.MemberHPChange(19, 1, 1, 1, 1); // the ninth member has no row
    // leader was returned before nine more members were added, so the list has to keep its members
    // at fixed addresses while it grows.
    EXPECT_EQ(leader->hp, 5);
    EXPECT_EQ(leader->mpMax, 40);
    // The change for id 19 is ignored as a whole: its hp stays at the 10 it joined with.
    EXPECT_EQ(party.Members().back().hp, 10);
    party.MemberClear();
    EXPECT_TRUE(party.Members().empty());
    EXPECT_FALSE(party.IsVisible());
}

TEST_F(WindowContracts, StateBarKeepsBarsMarkersZoomAndBuffs)
{
    CUIStateBar bar;
    // Both values pass 4,294,967,295, the largest 32-bit number, so the experience has to stay 64
    // bits wide on its way through the bar.
    bar.UpdateExp(5000000000LL, 9000000000LL, true);
    EXPECT_EQ(bar.Exp().current, 5000000000LL);
    // The last argument chooses between two separate marker lists, and Markers takes the same flag
    // to read one of them back.
    bar.AddMiniMapMarker(3, {1, 2, 3}, 0xFF800000, false);
    bar.AddMiniMapMarker(4, {4, 5, 6}, 0xFF00A0FF, true);
    EXPECT_EQ(bar.Markers(false).size(), 1u);
    EXPECT_EQ(bar.Markers(true).front().id, 4);
    bar.ClearMiniMapMarkers();
    EXPECT_TRUE(bar.Markers(false).empty() && bar.Markers(true).empty());
    // The zoom is clamped to the range 1 to 6, and the value returned is the one in force: 9 gives
    // 6 and 0.5 gives 1.
    EXPECT_EQ(bar.SetMiniMapZoom(9.0f), 6.0f);
    EXPECT_EQ(bar.SetMiniMapZoom(0.5f), 1.0f);
    __TABLE_UPC_SKILL haste{}, shield{};
    haste.dwID = 107725;
    shield.dwID = 107730;
    bar.AddMagic(haste, 30.0f); // no texture source: an icon without its texture is not kept
    bar.AddMagic(shield, 60.0f);
    // Neither buff was kept, so this also shows that removing one that is not listed, and clearing
    // an empty list, do no harm.
    bar.DelMagic(haste);
    EXPECT_TRUE(bar.Buffs().empty());
    bar.ClearMagic();
    EXPECT_TRUE(bar.Buffs().empty());
}

TEST_F(WindowContracts, TheTradeWindowTakesTheBagForTheTradeAndGivesItBack)
{
    RecordingMainProcHost host;
    CUIInventory inventory;
    // The trade window is given no inventory directly; it reaches this one through the host's
    // table of windows.
    host.windows.inventory = &inventory;
    // Slots 0 and 27 are the two ends of the bag, so a loop that stops short at either would be
    // noticed.
    inventory.bag[0] = new ItemSlot;
    inventory.bag[0]->count = 3;
    inventory.bag[27] = new ItemSlot;
    ItemSlot* const first = inventory.bag[0];

    CUIPerTradeDlg trade(nullptr);
    trade.pane[5] = new ItemSlot; // left over from an earlier trade
    trade.EnterPerTradeState();
    EXPECT_EQ(trade.pane[0], first);
    EXPECT_NE(trade.pane[27], nullptr);
    // The earlier entry does not survive the start of a trade: the pane mirrors the bag, whose
    // slot 5 is empty.
    EXPECT_EQ(trade.pane[5], nullptr);
    EXPECT_EQ(inventory.bag[0], nullptr);

    trade.paneOrigin[2] = 0;
    trade.SetTradeButtonState(PerTradeWindow::Mine, PerTradeWindow::ButtonDisabled);
    inventory.bag[27] = new ItemSlot; // the bag slot was filled meanwhile: that pane entry takes the first empty one
    // The pointer is taken before leaving, because the pane slot is null afterwards.
    ItemSlot* const last = trade.pane[27];
    trade.LeavePerTradeState();
    EXPECT_EQ(inventory.bag[0], first);
    EXPECT_EQ(trade.pane[27], nullptr);
    // Slot 0 has its own entry back by then, so the first empty slot is 1.
    EXPECT_EQ(inventory.bag[1], last);
    // Leaving also resets what the trade changed: the origin returns to -1, meaning none, and the
    // button to its normal state.
    EXPECT_EQ(trade.paneOrigin[2], -1);
    EXPECT_EQ(trade.TradeButtonState(PerTradeWindow::Mine), PerTradeWindow::ButtonNormal);
}

TEST_F(WindowContracts, ThePlayAdapterGivesTheWindowsTheProcedureAndItsValues)
{
    CGameProcMain play;
    // Constructing the procedure is not enough: the windows ask through a global host, which shows
    // the procedure only between Install and Remove.
    EXPECT_EQ(TheMainProcHost().Windows().inventory, nullptr) << "no windows outside play";
    play.Host()->Install();
    const PlayWindows& windows = TheMainProcHost().Windows();
    EXPECT_EQ(windows.inventory, play.m_pUIInventory);
    EXPECT_EQ(windows.messageWnd, play.m_pUIMsgDlg);
    EXPECT_EQ(windows.levelGuide, play.m_pUILevelGuide);
    EXPECT_EQ(TheMainProcHost().SubProcPerTrade(), play.m_pSubProcPerTrade);
    // The value is set after Install, so the adapter has to read it from the procedure at each
    // call and not keep a copy.
    play.m_fCombatTimer = 4.5f;
    EXPECT_EQ(TheMainProcHost().CombatTimer(), 4.5f);
    TheMainProcHost().SetExitMode(1);
    EXPECT_EQ(play.m_iExitMode, 1);
    EXPECT_EQ(TheMainProcHost().ExitMode(), 1);
    // Remove has to come before the procedure is destroyed, or the global host would go on
    // answering from a dead object.
    play.Host()->Remove();
    EXPECT_EQ(TheMainProcHost().Windows().inventory, nullptr);
}

TEST(TestSupport, NumberedTextsHoldTheirNumber)
{
    // Ids in the range get a text that contains their number, and the listed pairs add texts
    // outside it, such as 6501 with a place for an argument.
    NumberedTextsTable texts(6000, 6100, {{6501, "costs {}"}, {9400, "king"}});
    EXPECT_NE(GetText(6033).find("6033"), std::string::npos);
    EXPECT_EQ(format_text_resource(6501, 500000), "costs 500000");
    EXPECT_EQ(GetText(9400), "king");
    // 6101 lies just past the range and is not among the pairs, so it has no text.
    EXPECT_EQ(GetText(6101), "");
}

} // namespace
