// The demo's layouts of the clan and friends pages, the party bars and the class change dialog give each
// window every control it binds: loaded into the real windows, they fill and show what play writes.
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIStatic.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIFriends.h"
#include "client/hud/CUIClassChange.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "tests/support/FixedFont.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/WidgetTree.h"
#include "tools/demo/DemoSocialWindows.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/SocialPackets.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testserver::Bytes;
using namespace testserver::play;

// The layouts are built on the first call and kept in a static, so the returned reference stays
// valid for the rest of the run. An unknown name throws, which fails the test with the name
// instead of loading an empty window.
const fixtures::UifElement& DemoLayout(const std::string& file)
{
    static const auto layouts = demo::SocialLayouts();
    for (const auto& [name, root] : layouts)
        if (name == file)
            return root;
    throw std::runtime_error("no demo layout " + file);
}

// Sets up the own character and the globals through which the windows reach it. The values matter
// to the tests: the clan name is shown on the clan page, and with m_byClanBar at 1 the chief's
// buttons must appear.
struct SocialDemoLayouts : ::testing::Test {
    void SetUp() override
    {
        own.m_szName = "Hero";
        own.m_szClanName = "Wolves";
        own.m_byClanBar = 1;
        own.m_iClanGrade = 2;
        own.m_eClass = 103;
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
    }
    void TearDown() override
    {
        // The globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
    }

    // Members are built in this order and destroyed in reverse, so fonts, texts and hosts exist
    // before the player objects and outlast them.
    FixedFont::Install fonts;
    NumberedTextsTable texts{1300, 3420};
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CPlayerMySelf own;
    CPlayerOtherMgr others;
};

TEST_F(SocialDemoLayouts, TheClanPageListsMembersAndShowsTheChiefsButtons)
{
    CUIClanPage page;
    ASSERT_TRUE(widgets::LoadWidgetTree(page, DemoLayout("demo_clanpage.uif")));
    page.UpdateClanInfo();
    EXPECT_EQ(page.FindChildString("Text_ClansName")->GetString(), "Wolves");
    for (const char* chief : {"btn_clan_admit", "btn_clan_Appoint", "btn_clan_Remove"})
        EXPECT_TRUE(page.FindChildButton(chief)->IsVisible()) << chief;
    // Counts the visible children whose id begins with "image_grade". Exactly one grade picture
    // may show at a time; which one is not checked.
    int gradesShown = 0;
    for (CR4UIBase* c : page.Children())
        gradesShown += c->ID().rfind("image_grade", 0) == 0 && c->IsVisible();
    EXPECT_EQ(gradesShown, 1);

    const Bytes reply = ClanMemberList(2, 2, {{"Hero", 1, 9, 103, 1}, {"Rowan", 5, 12, 101, 0}});
    Packet p(reply.data(), reply.size());
    // The handler expects the reader to stand behind the packet's first three bytes, so they are
    // consumed here before it is called.
    for (int i = 0; i < 3; ++i)
        p.ReadUInt8();
    page.MsgRecv_MemberList(p);
    EXPECT_EQ(page.FindChildString("Text_clan_MemberCount")->GetString(), "2 / 2");
    // The four lists are columns of one table: each member adds a row to each of them, so row 1 is
    // the second member of the reply, Rowan.
    for (const char* list : {"List_clan_Grade", "List_clan_ChrID", "List_clan_Level", "List_clan_Job"})
        EXPECT_EQ(page.FindChildList(list)->ItemCount(), 2) << list;
    std::string name;
    page.FindChildList("List_clan_ChrID")->GetString(1, name);
    EXPECT_EQ(name, "Rowan");
}

TEST_F(SocialDemoLayouts, TheFriendsPageListsTheStatusOfItsNames)
{
    CUIFriends page;
    ASSERT_TRUE(widgets::LoadWidgetTree(page, DemoLayout("demo_friends.uif")));
    for (const char* button : {"Btn_Page_Down", "Btn_Page_Up", "Btn_Refresh", "Btn_Party", "Btn_Whisper", "Btn_Add", "Btn_Delete"})
        EXPECT_NE(page.FindChildButton(button), nullptr) << button;
    // The name is added before the status reply arrives, so the reply has an entry to update.
    ASSERT_TRUE(page.AddFriend("Rowan", -1, false));
    const Bytes reply = FriendStatus({{"Rowan", 2, 1}});
    Packet p(reply.data(), reply.size());
    // Only one leading byte is consumed here, against three for the clan's member list.
    p.ReadUInt8();
    page.MsgRecv_FriendStatus(p);
    CR4UIList* list = page.FindChildList("List_Friends");
    ASSERT_EQ(list->ItemCount(), 1);
    EXPECT_EQ(list->Item(0)->Color(), 0xFF00FF00u);
    EXPECT_EQ(page.FindChildString("String_Page")->GetString(), "1");
}

TEST_F(SocialDemoLayouts, ThePartyBarsHaveEightFullRows)
{
    CUIPartyOrForce party;
    ASSERT_TRUE(widgets::LoadWidgetTree(party, DemoLayout("demo_party.uif")));
    for (int r = 0; r < CUIPartyOrForce::kMaxRows; ++r) {
        // Checks each control by itself, so a gap in the layout is reported with the number of its
        // row.
        const CUIPartyOrForce::Row& row = party.RowWidgets(r);
        const CR4UIBase* widgets[] = {row.hp, row.marker, row.slow, row.lasting, row.mp, row.name, row.area};
        for (const CR4UIBase* w : widgets)
            EXPECT_NE(w, nullptr) << "row " << r;
    }
    EXPECT_FALSE(party.IsVisible());
    // The first member makes the hidden window appear and takes row 0. Both value pairs, 150 of
    // 300 and 60 of 120, are half full, so the hp bar's target is the percentage 50.
    party.MemberAdd(1, "Hero", 9, 103, 150, 300, 60, 120);
    EXPECT_TRUE(party.IsVisible());
    EXPECT_TRUE(party.RowWidgets(0).name->IsVisible());
    EXPECT_EQ(party.RowWidgets(0).hp->Target(), 50);
}

TEST_F(SocialDemoLayouts, TheClassChangeOffersTheMasterClass)
{
    CUIClassChange dialog;
    ASSERT_TRUE(widgets::LoadWidgetTree(dialog, DemoLayout("demo_classchange.uif")));
    // Opens the dialog in its offering state: the class and cancel buttons show, while the Ok
    // button and the warning line stay hidden. The message comes from the fixture's numbered
    // texts, which is why it reads "text 1303".
    dialog.Open(1);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.FindChildString("Text_Message")->GetString(), "text 1303");
    EXPECT_FALSE(dialog.FindChildString("Text_info")->GetString().empty());
    EXPECT_TRUE(dialog.FindChildButton("Btn_Class")->IsVisible());
    EXPECT_TRUE(dialog.FindChildButton("Btn_Cancel")->IsVisible());
    EXPECT_FALSE(dialog.FindChildButton("Btn_Ok")->IsVisible());
    EXPECT_FALSE(dialog.FindChildString("Text_Waring")->IsVisible());
}

} // namespace
