// The windows of play as the main procedure and the other windows use them: each one constructs, is
// loaded again by Init and a layout (or none), releases and is destroyed while the UI manager lists it,
// and keeps what its setters store.
#include "R4Base/tables/GameTableRecords.h"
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
#include "client/hud/CUIClassChange.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIRankings.h"
#include "client/ui/CUIManager.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct WindowKind {
    const char* name;
    std::function<CR4UIBase*()> make;
};

template <typename T>
WindowKind Kind(const char* name)
{
    return {name, [] { return new T(); }};
}

const std::vector<WindowKind>& AllWindows()
{
    static const std::vector<WindowKind> kinds = {
        Kind<CUIMessageWnd>("CUIMessageWnd"),
        Kind<CUIMessageWnd2>("CUIMessageWnd2"),
        Kind<CUIChat>("CUIChat"),
        Kind<CUIChat2>("CUIChat2"),
        Kind<CUIStateBar>("CUIStateBar"),
        Kind<CUIVarious>("CUIVarious"),
        Kind<CUICmd>("CUICmd"),
        Kind<CUITargetBar>("CUITargetBar"),
        Kind<CUIExitMenu>("CUIExitMenu"),
        Kind<CUIHelp>("CUIHelp"),
        Kind<CUINotice>("CUINotice"),
        Kind<CUIClassChange>("CUIClassChange"),
        Kind<CUIPartyOrForce>("CUIPartyOrForce"),
        Kind<CUIDropInfo>("CUIDropInfo"),
        Kind<CUIRankings>("CUIRankings"),
    };
    return kinds;
}

struct ManagerFixture : ::testing::Test {
    void SetUp() override { UIManager = &manager; }
    void TearDown() override { UIManager = nullptr; }
    CUIManager manager;
};

using WindowContracts = ManagerFixture;

TEST_F(WindowContracts, EveryWindowLoadsReleasesAndGoesWhileTheManagerListsIt)
{
    const auto empty = widgets::WidgetTree("base", {0, 0, 100, 80}, {});
    std::vector<CR4UIBase*> windows;
    for (const WindowKind& k : AllWindows()) {
        CR4UIBase* w = k.make();
        windows.push_back(w);
        w->Init(&manager);
        EXPECT_TRUE(widgets::LoadWidgetTree(*w, empty)) << k.name;
        EXPECT_EQ(w->Region().right, 100) << k.name;
    }
    EXPECT_EQ(manager.Children().size(), windows.size());
    for (CR4UIBase* w : windows)
        w->Release();
    EXPECT_TRUE(manager.Children().empty()) << "a released window leaves the list";
    for (CR4UIBase* w : windows) { // the next entry into play loads them again
        w->Init(&manager);
        EXPECT_TRUE(widgets::LoadWidgetTree(*w, empty));
        w->SetVisible(true);
    }
    manager.ApplyShowRules();
    for (CR4UIBase* w : windows)
        delete w;
    EXPECT_TRUE(manager.Children().empty());
    EXPECT_EQ(manager.FocusedUI(), nullptr);
    EXPECT_EQ(manager.ApplyShowRules(), nullptr);
}

TEST_F(WindowContracts, TheCharacterWindowKeepsLivePagesThroughLoadsAndReleases)
{
    CUIVarious various;
    ASSERT_NE(various.StatePage(), nullptr) << "the pages take values before any layout";
    various.StatePage()->UpdateStrength(60, -5);
    EXPECT_EQ(various.StatePage()->Value("Text_Strength"), std::make_pair(std::int64_t{60}, std::int64_t{-5}));
    various.Init(&manager);
    EXPECT_EQ(various.StatePage(), nullptr) << "releasing deletes the pages with the other children";
    ASSERT_TRUE(widgets::LoadWidgetTree(various, widgets::WidgetTree("base_various", {0, 0, 200, 300}, {})));
    for (CR4UIBase* page : std::initializer_list<CR4UIBase*>{various.StatePage(), various.ClanPage(),
                                                             various.QuestPage(), various.FriendsPage()}) {
        ASSERT_NE(page, nullptr);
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
    party.SetVisibleQuiet(false);
    PartyMember* leader = party.MemberAdd(10, "lead", 30, 101, 100, 100, 50, 50);
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(party.IsVisible());
    for (int id = 11; id < 20; ++id)
        party.MemberAdd(id, "m", 1, 101, 10, 10, 10, 10);
    party.MemberHPChange(10, 5, 90, 4, 40);
    party.MemberHPChange(19, 1, 1, 1, 1); // the ninth member has no row
    EXPECT_EQ(leader->hp, 5);
    EXPECT_EQ(leader->mpMax, 40);
    EXPECT_EQ(party.Members().back().hp, 10);
    party.MemberClear();
    EXPECT_TRUE(party.Members().empty());
    EXPECT_FALSE(party.IsVisible());
}

TEST_F(WindowContracts, StateBarKeepsBarsMarkersZoomAndBuffs)
{
    CUIStateBar bar;
    bar.UpdateExp(5000000000LL, 9000000000LL, true);
    EXPECT_EQ(bar.Exp().current, 5000000000LL);
    bar.AddMiniMapMarker(3, {1, 2, 3}, 0xFF800000, false);
    bar.AddMiniMapMarker(4, {4, 5, 6}, 0xFF00A0FF, true);
    EXPECT_EQ(bar.Markers(false).size(), 1u);
    EXPECT_EQ(bar.Markers(true).front().id, 4);
    bar.ClearMiniMapMarkers();
    EXPECT_TRUE(bar.Markers(false).empty() && bar.Markers(true).empty());
    EXPECT_EQ(bar.SetMiniMapZoom(9.0f), 6.0f);
    EXPECT_EQ(bar.SetMiniMapZoom(0.5f), 1.0f);
    __TABLE_UPC_SKILL haste{}, shield{};
    haste.dwID = 107725;
    shield.dwID = 107730;
    bar.AddMagic(haste, 30.0f);
    bar.AddMagic(shield, 60.0f);
    bar.DelMagic(haste);
    ASSERT_EQ(bar.Buffs().size(), 1u);
    EXPECT_EQ(bar.Buffs().front().skillId, 107730u);
    bar.ClearMagic();
    EXPECT_TRUE(bar.Buffs().empty());
}

} // namespace
