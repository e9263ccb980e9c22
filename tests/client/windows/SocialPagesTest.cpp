// The friends page (its file and the name it is looked up under, paging, the status request and reply,
// its buttons) and the clan page (member list reply, sort, pages, rows, buttons and their waits).
#include "R4Base/base/BasePath.h"
#include "R4Base/log/Clock.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIFriends.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOther.h"
#include "client/players/CPlayerOtherMgr.h"
#include "tests/support/FixedFont.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetTree.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/SocialPackets.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testserver::Bytes;
using namespace testserver::play;

// Clock value in seconds that the friends tests move by hand. ManualSeconds hands it to the clock
// source, so waits pass without sleeping. The friends fixture puts it back to 100 before each
// test.
float g_seconds = 100.0f;
float ManualSeconds() { return g_seconds; }

// A packet as the dispatch hands it on: the read position after the opcode (and the sub-opcodes given).
Packet Received(const Bytes& payload, std::size_t skip = 1)
{
    Packet p(payload.data(), payload.size());
    // The number of leading bytes depends on the message: the friend status reply has one before
    // its fields, the clan member list three, so those callers pass 3.
    for (std::size_t i = 0; i < skip; ++i)
        p.ReadUInt8();
    return p;
}

std::vector<std::string> ListTexts(const CR4UIList* list)
{
    std::vector<std::string> texts;
    // A null list gives an empty vector instead of a crash, so a missing list shows up as a failed
    // comparison.
    for (int i = 0; list && i < list->ItemCount(); ++i) {
        std::string t;
        list->GetString(i, t);
        texts.push_back(t);
    }
    return texts;
}

// --- friends page ---

TEST(FriendsFile, TheNameIsAPlainFileOfTheGameFolderOrNone)
{
    // A slash, backslash, colon, newline or NUL in either part gives an empty name. Dots are
    // allowed because the rest is joined on: ".." and "s" become ".._s.txt", which is no longer a
    // parent folder. The NUL case passes an explicit length, since a plain literal would end at
    // the NUL.
    const struct {
        std::string account, server, name;
    } cases[] = {{"hero", "Test Server", "hero_Test Server.txt"},
                 {"hero", "a/b", ""},
                 {"he\\ro", "s", ""},
                 {"hero", "C:x", ""},
                 {"he\nro", "s", ""},
                 {"hero", std::string("s\0t", 3), ""},
                 // Plain files of the game folder: the name is one component ending in ".txt".
                 {"..", "s", ".._s.txt"},
                 {"a..b", "S", "a..b_S.txt"},
                 {"", "s", "_s.txt"},
                 {"hero", "", "hero_.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(CUIFriends::FriendsFileName(c.account, c.server), c.name) << c.account << "|" << c.server;
}

TEST(FriendsFile, LinesCountByTheirLengthWithTheLineEnd)
{
    // The accepted length is 4 to 22 bytes with the line end counted. "ab\n" is 3 and dropped,
    // while "ab\r\n" is 4 and kept as "ab". 21 letters plus "\n" make 22 and pass, one more fails.
    // The name itself ends at the first "\r" or "\n", so "a\rbc\n" counts 5 bytes but yields "a".
    const std::string longLine(300, 'x'); // read in pieces of 255 and 45 bytes: both too long
    const struct {
        std::string bytes;
        std::vector<std::string> names;
    } cases[] = {{"ab\n", {}},
                 {"abc\n", {"abc"}},
                 {"ab\r\n", {"ab"}},
                 {"abcd", {"abcd"}},
                 {"a\rbc\n", {"a"}},
                 {"\r\n\r\n", {}},
                 {std::string(21, 'n') + "\n", {std::string(21, 'n')}},
                 {std::string(22, 'n') + "\n", {}},
                 {longLine + "\nabc\n", {"abc"}},
                 {"one\ntwo\r\nthree", {"one", "two", "three"}}};
    for (const auto& c : cases)
        EXPECT_EQ(CUIFriends::ParseFriendsFile(c.bytes), c.names) << c.bytes.size();
}

// Runs the friends page on a temporary game folder, a hand-moved clock and recording hosts. Tests
// call Load first, because the page has neither controls nor friends before it.
struct FriendsPage : ::testing::Test {
    void SetUp() override
    {
        savedBase = BasePath;
        // The trailing slash is needed because BasePath is a plain string prefix. The old value is
        // kept in savedBase, as this global outlives the test.
        BasePath = folder.Path().string() + "/";
        // Account and server together must give "hero_Test Server.txt", the name Load writes to.
        host.account = "hero";
        host.server = "Test Server";
        SetTimeSecondsSource(&ManualSeconds);
        g_seconds = 100.0f;
        // Clears the time of the last request, which is global. A value left by an earlier test
        // could hold back the first refresh here.
        FriendStatusRequestTime = 0.0f;
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
    }
    void TearDown() override
    {
        // The globals are reset here, before the fixture's members are destroyed, so none of them
        // is left pointing at a dead player or manager.
        BasePath = savedBase;
        SetTimeSecondsSource(nullptr);
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
    }
    void Load(const std::string& file)
    {
        // The file has to exist before the widget tree is loaded, because the page fills its
        // friends during that load. A test that changes the account or server must also do so
        // before calling Load.
        folder.WriteFile("hero_Test Server.txt", file);
        // A fatal assertion in a helper leaves just the helper, so the calling test would still
        // run on after a failed load.
        ASSERT_TRUE(widgets::LoadWidgetTree(page, widgets::WidgetTree("friends", {0, 0, 200, 300},
                                                                      {{14, "List_Friends", {0, 0, 200, 200}, 0, "f"},
                                                                       {6, "String_Page", {0, 210, 50, 222}, 0, "f"},
                                                                       {1, "Btn_Page_Down", {0, 230, 10, 240}},
                                                                       {1, "Btn_Page_Up", {10, 230, 20, 240}},
                                                                       {1, "Btn_Refresh", {20, 230, 30, 240}},
                                                                       {1, "Btn_Party", {30, 230, 40, 240}},
                                                                       {1, "Btn_Whisper", {40, 230, 50, 240}},
                                                                       {1, "Btn_Add", {50, 230, 60, 240}},
                                                                       {1, "Btn_Delete", {60, 230, 70, 240}}})));
    }
    std::string Names(int n, int first = 0)
    {
        std::string text;
        // Two digits keep name order equal to number order for up to 100 names, and each line is 9
        // bytes with its end, well inside the accepted length.
        for (int i = first; i < first + n; ++i)
            text += fmt::format("friend{:02}\n", i);
        return text;
    }
    // Hands the press straight to the page, bypassing mouse position and hit testing. The result
    // tells whether the page handled it.
    bool Press(const char* id) { return page.ReceiveMessage(page.FindChildButton(id), UIMSG_PRESSED); }
    std::string PageText() { return page.FindChildString("String_Page")->GetString(); }

    TempDir folder;
    std::string savedBase;
    FixedFont::Install fonts;
    // Each id in this range reads as "text N", so an expected string shows which id the page
    // looked up.
    NumberedTextsTable texts{3411, 3412};
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CPlayerMySelf own;
    CPlayerOtherMgr others;
    // Declared last and so destroyed first, while the fonts, texts, hosts and players it may use
    // are still alive.
    CUIFriends page;
};

TEST_F(FriendsPage, TheFileFillsTheListOncePerNameInNameOrderTenAPage)
{
    // The thirteen lines hold twelve different names. Sorted, they are abe, friend00 to friend08,
    // friend10 and zed, so the first page ends at friend08 and two names remain for the second.
    Load("zed\r\nzed\nabe\nfriend10\n" + Names(9));
    EXPECT_EQ(page.Friends().size(), 12u) << "a name listed twice is listed once";
    EXPECT_EQ(ListTexts(page.List()).front(), "abe");
    EXPECT_EQ(page.List()->ItemCount(), 10);
    EXPECT_EQ(PageText(), "1");
    // No status reply has arrived yet, so each row starts in the offline colour.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(page.List()->Item(i)->Color(), CUIFriends::kOffline);

    Press("Btn_Page_Down");
    EXPECT_EQ(page.Page(), 1);
    EXPECT_EQ(ListTexts(page.List()), (std::vector<std::string>{"friend10", "zed"}));
    EXPECT_EQ(PageText(), "2");
    Press("Btn_Page_Down");
    EXPECT_EQ(page.Page(), 1) << "the last page";
    // The second press finds page 0 already shown and changes nothing. That leaves two real page
    // changes out of four presses, which is the count of requests checked below.
    Press("Btn_Page_Up");
    Press("Btn_Page_Up");
    EXPECT_EQ(page.Page(), 0);
    EXPECT_EQ(players.sent.size(), 2u) << "each page change asks, without the refresh wait";
}

TEST_F(FriendsPage, ExactlyTenFriendsAllowAnEmptySecondPage)
{
    // The last page index is the number of friends divided by ten, rounded down: 12 friends give
    // 1, and 10 friends also give 1, although that page has no rows.
    Load(Names(10));
    Press("Btn_Page_Down");
    EXPECT_EQ(page.Page(), 1);
    EXPECT_EQ(page.List()->ItemCount(), 0);
    EXPECT_EQ(PageText(), "1") << "the page number stays";
    EXPECT_EQ(players.sent.size(), 0u) << "nothing listed, nothing asked";
    // The empty page stopped before the selection was restored: back on page 1 the first friend is
    // selected again, so Whisper and Party act on it.
    Press("Btn_Page_Up");
    EXPECT_EQ(page.List()->Selection(), 0);
}

TEST_F(FriendsPage, TheRefreshButtonAsksForTheShownNamesAtMostEveryThreeSeconds)
{
    Load(Names(3));
    // This request goes out at 100.0 s and starts the wait. The presses at 100.0 and 102.9 are
    // dropped without restarting it, and the one at 103.1 is more than three seconds after the
    // first request, so two packets are sent in all.
    page.MsgSend_FriendStatusRequest(false); // the character window shows the page
    Press("Btn_Refresh");
    g_seconds += 2.9f;
    Press("Btn_Refresh");
    g_seconds += 0.2f;
    Press("Btn_Refresh");
    ASSERT_EQ(players.sent.size(), 2u);
    // After the opcode comes the number of names as a little-endian 16-bit value, then each name
    // behind its own 16-bit length, here 8 for "friend00".
    const Bytes expected = {0x49, 3, 0, 8, 0, 'f', 'r', 'i', 'e', 'n', 'd', '0', '0', 8, 0, 'f', 'r', 'i',
                            'e',  'n', 'd', '0', '1', 8, 0, 'f', 'r', 'i', 'e', 'n', 'd', '0', '2'};
    EXPECT_EQ(players.sent[0], expected);
    EXPECT_EQ(players.sent[1], expected);
}

TEST_F(FriendsPage, TheStatusReplyColoursKnownNamesAndStopsAtTheEndOfThePacket)
{
    Load(Names(4));
    // Each entry is a name, an id and flags. Bit 0 means online and bit 1 in a party, so 3 shows
    // the party colour while 2 alone stays offline. The stranger is skipped but still read
    // through, otherwise friend03 after it would not get its id 5.
    Packet reply = Received(FriendStatus({{"friend00", 7, 1}, {"friend01", -2, 3}, {"stranger", 9, 1}, {"friend03", 5, 2}}));
    page.MsgRecv_FriendStatus(reply);
    EXPECT_EQ(page.Friends().at("friend00").id, 7);
    EXPECT_EQ(page.Friends().at("friend01").id, -2) << "sign-extended";
    EXPECT_EQ(page.List()->Item(0)->Color(), CUIFriends::kOnline);
    EXPECT_EQ(page.List()->Item(1)->Color(), CUIFriends::kInParty);
    EXPECT_EQ(page.List()->Item(3)->Color(), CUIFriends::kOffline) << "in a party but not online";
    EXPECT_EQ(page.Friends().count("stranger"), 0u);

    // Hostile replies: a count past the entries, a negative name length, a name past the end.
    const Bytes hostile[] = {FriendStatus({{"friend02", 3, 1}}, 30000),
                             FriendStatus({{"friend02", 4, 1, -1}, {"friend03", 6, 1}}),
                             FriendStatus({{"friend02", 5, 1, 200}, {"friend03", 6, 1}}),
                             FriendStatus({}, -5)};
    // The replies run against the same page, so their effects add up. The first gives friend02 the
    // id 3 before its data ends, and the later ones must leave that 3 and friend03's 5 as they
    // are.
    for (const Bytes& h : hostile) {
        Packet p = Received(h);
        page.MsgRecv_FriendStatus(p);
        EXPECT_LE(p.ReadPosition(), h.size());
    }
    EXPECT_EQ(page.Friends().at("friend02").id, 3);
    EXPECT_EQ(page.Friends().at("friend03").id, 5) << "nothing after a bad name is taken";
    Bytes shortReply = FriendStatus({{"friend03", 6, 1}});
    // Dropping one byte leaves the name and id whole, so the entry is still taken with id 6 and
    // flags of 0.
    shortReply.resize(shortReply.size() - 1); // without its flags
    Packet p = Received(shortReply);
    page.MsgRecv_FriendStatus(p);
    EXPECT_EQ(page.Friends().at("friend03").id, 6) << "fields past the end read as 0";
    EXPECT_EQ(page.Friends().at("friend03").online, 0);
}

TEST_F(FriendsPage, ButtonsAddTheTargetRemoveWhisperAndInvite)
{
    Load(Names(2));
    auto user = std::make_unique<CPlayerOther>();
    user->m_iID = 42;
    user->m_szName = "Newcomer";
    // The manager takes over the player, so the pointer is empty from here on. The page finds the
    // player by the id 42 that is set as the own target.
    others.AddUser(std::move(user));
    own.m_iIDTarget = 42;
    own.m_szName = "hero";
    Press("Btn_Add");
    ASSERT_EQ(players.sent.size(), 1u);
    EXPECT_EQ(players.sent[0], (Bytes{0x49, 1, 0, 8, 0, 'N', 'e', 'w', 'c', 'o', 'm', 'e', 'r'}));
    // The new friend is entered at once with the target's id and as online, without waiting for a
    // status reply.
    EXPECT_EQ(page.Friends().at("Newcomer").online, 1);
    EXPECT_EQ(page.Friends().at("Newcomer").id, 42);
    Press("Btn_Add");
    EXPECT_EQ(players.sent.size(), 1u) << "already a friend: nothing sent";
    // With -1 there is no target player to be found, so Add sends nothing.
    own.m_iIDTarget = -1;
    Press("Btn_Add");
    EXPECT_EQ(players.sent.size(), 1u);

    // Adding put Newcomer among the friends, and the rows are rebuilt here to show it. Names
    // compare by byte, so the capital N sorts before the small f, and row 1 is friend00.
    page.RefreshList();
    page.List()->SetSelection(1);
    Press("Btn_Whisper");
    Press("Btn_Party");
    // The host now turns the invitation down. The page still calls it, but reports text 3412
    // instead of 3411.
    host.inviteAnswer = false;
    Press("Btn_Party");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"whisper friend00", "invite friend00", "invite friend00"}));
    ASSERT_EQ(players.messages.size(), 2u);
    EXPECT_EQ(players.messages[0], (std::pair<std::string, std::uint32_t>{"friend00text 3411", 0xFFFFFF00}));
    EXPECT_EQ(players.messages[1].first, "friend00text 3412");

    // Delete drops friend00 from the friends in memory and redraws the rows. A second press with
    // no new selection goes unhandled.
    Press("Btn_Delete");
    EXPECT_EQ(page.Friends().count("friend00"), 0u);
    EXPECT_EQ(ListTexts(page.List()), (std::vector<std::string>{"Newcomer", "friend01"}));
    EXPECT_EQ(folder.ReadFile("hero_Test Server.txt"), Names(2)) << "the file is never written";
    EXPECT_FALSE(page.ReceiveMessage(page.FindChildButton("Btn_Delete"), UIMSG_PRESSED));
}

TEST_F(FriendsPage, AServerNameThatLeavesTheFolderReadsNothing)
{
    folder.WriteFile("sub/x_y.txt", "abcd\n");
    // The slash in the account makes the file name empty, so no file is opened. Load still writes
    // its usual file, which this account does not lead to.
    host.account = "../sub/x";
    host.server = "y";
    Load("abcd\n");
    EXPECT_TRUE(page.Friends().empty());
}

// --- clan page ---

struct ClanPage : ::testing::Test {
    void SetUp() override
    {
        std::vector<widgets::Widget> controls = {{6, "Text_ClansName", {0, 0, 100, 12}, 0, "f"},
                                                 {6, "Text_clan_Duty", {0, 12, 100, 24}, 0, "f"},
                                                 {6, "Text_clan_Page", {0, 24, 100, 36}, 0, "f"},
                                                 {6, "Text_clan_MemberCount", {0, 36, 100, 48}, 0, "f"},
                                                 {14, "List_clan_Grade", {0, 50, 50, 250}, 0, "f"},
                                                 {14, "List_clan_ChrID", {50, 50, 100, 250}, 0, "f"},
                                                 {14, "List_clan_Level", {100, 50, 150, 250}, 0, "f"},
                                                 {14, "List_clan_Job", {150, 50, 200, 250}, 0, "f"}};
        // The buttons can share one rectangle because tests press them by id, never by position.
        for (const char* id : {"btn_clan_admit", "btn_clan_Appoint", "btn_clan_Remove", "btn_clan_refresh", "btn_Clan_party",
                               "btn_clan_up", "btn_clan_down", "btn_clan_whisper"})
            controls.push_back({1, id, {0, 260, 10, 270}});
        for (int i = 0; i < 5; ++i)
            controls.push_back({4, fmt::format("IMAGE_GRADE{:02}", i), {0, 280, 10, 290}});
        fixtures::UifElement root = fixtures::UifBase("clan", {0, 0, 200, 300});
        // WidgetTree returns a whole tree, so each control is built in a throwaway one and its
        // single child is moved under the real root.
        for (const auto& w : controls)
            root.children.push_back(widgets::WidgetTree("x", {}, {w}).children.front());
        ASSERT_TRUE(widgets::LoadWidgetTree(page, root));
        // The page starts hidden so that a later SetVisible(true) is a real change, which is what
        // triggers the reset and the request.
        page.SetVisible(false);
        // Whatever was recorded during setup is dropped, so tests count requests from zero.
        players.sent.clear();
        own.m_szName = "Hero";
        own.m_szClanName = "Wolves";
        // Duty 1 is the chief, who sees the admit, appoint and remove buttons. Grade 3 belongs to
        // the image with index 2, as the images count from 00.
        own.m_byClanBar = 1;
        own.m_iClanGrade = 3;
        OwnPlayer = &own;
    }
    void TearDown() override { OwnPlayer = nullptr; }
    CR4UIBase* Child(const char* id) const
    {
        // Searches the direct children and gives null for an unknown id. Text and List cast the
        // result without a check, so their id must name a control of the right type.
        for (CR4UIBase* c : page.Children())
            if (c->ID() == id)
                return c;
        return nullptr;
    }
    bool Press(const char* id) { return page.ReceiveMessage(Child(id), UIMSG_PRESSED); }
    std::string Text(const char* id) const { return static_cast<CR4UIString*>(Child(id))->GetString(); }
    CR4UIList* List(const char* id) const { return static_cast<CR4UIList*>(Child(id)); }
    void Reply(const std::vector<ClanMemberFields>& members, std::int16_t first = 3, std::int16_t second = 9)
    {
        // The two leading numbers become the member count text, by default "3 / 9". They are
        // independent of how many members the list holds.
        Packet p = Received(ClanMemberList(first, second, members), 3);
        EXPECT_TRUE(page.MsgRecv_MemberList(p));
    }
    std::vector<ClanMemberFields> Members(int n)
    {
        std::vector<ClanMemberFields> m;
        // Members with an even number are offline and those with an odd number online. The level
        // is 10 plus the index, so m01 is online at level 11.
        for (int i = 0; i < n; ++i)
            m.push_back({fmt::format("m{:02}", i), 3, std::uint8_t(10 + i), 102, std::uint8_t(i % 2)});
        return m;
    }

    FixedFont::Install fonts;
    NumberedTextsTable texts{1300, 3420};
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CPlayerMySelf own;
    CUIClanPage page;
};

TEST_F(ClanPage, ShowingThePageOnceResetsItAndAsksForTheList)
{
    // The second call changes nothing, as the page is already visible, so a single list request is
    // sent.
    page.SetVisible(true);
    page.SetVisible(true);
    ASSERT_EQ(players.sent.size(), 1u);
    EXPECT_EQ(players.sent[0], (Bytes{0x3C, 0x0D}));
    EXPECT_EQ(Text("Text_clan_Page"), "1");
    EXPECT_EQ(Text("Text_clan_MemberCount"), "0");
    EXPECT_EQ(Text("Text_ClansName"), "Wolves");
    EXPECT_EQ(Text("Text_clan_Duty"), "text 2714");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Child(fmt::format("IMAGE_GRADE{:02}", i).c_str())->IsVisible(), i == 2) << i;
    EXPECT_TRUE(Child("btn_clan_Remove")->IsVisible());
    // The name list is the one that takes the selection for the buttons, so it stays enabled while
    // the job list is display only.
    EXPECT_EQ(List("List_clan_Job")->State(), UI_STATE_LIST_DISABLE);
    EXPECT_NE(List("List_clan_ChrID")->State(), UI_STATE_LIST_DISABLE);
}

TEST_F(ClanPage, TheChiefAndViceChiefsGoFirstAndNobodyIsLost)
{
    std::vector<ClanMemberFields> m = {{"a", 2}, {"x", 0}, {"chief", 1}, {"b", 2}, {"c", 2}, {"d", 2}, {"second", 1}, {"y", 5}};
    Reply(m);
    std::vector<std::string> order;
    for (const auto& member : page.Members())
        order.push_back(member.name);
    // The first chief goes to the front. The first three vice chiefs a, b and c follow right
    // after, each placed before the one that came earlier. The fourth, d, and the second chief
    // stay in order of arrival among the others.
    EXPECT_EQ(order, (std::vector<std::string>{"chief", "c", "b", "a", "x", "d", "second", "y"}));
    EXPECT_EQ(Text("Text_clan_MemberCount"), "3 / 9");
}

TEST_F(ClanPage, RowsShowOnlineMembersInFullAndPagesGoOneEmptyPageFurther)
{
    // 25 members fill two pages and half of a third. Row 0 is m00, offline and shown with dots,
    // while row 1 is m01, online and shown with duty, level and job.
    Reply(Members(25));
    EXPECT_EQ(ListTexts(List("List_clan_ChrID")).size(), 10u);
    EXPECT_EQ(ListTexts(List("List_clan_Grade"))[0], "....") << "offline";
    EXPECT_EQ(List("List_clan_Grade")->Item(0)->Color(), CUIClanPage::kOffline);
    EXPECT_EQ(ListTexts(List("List_clan_Grade"))[1], "text 2717");
    EXPECT_EQ(ListTexts(List("List_clan_Level"))[1], "11");
    EXPECT_EQ(ListTexts(List("List_clan_Job"))[1], "text 1418");
    EXPECT_EQ(List("List_clan_Job")->Item(1)->Color(), CUIClanPage::kOnline);
    EXPECT_EQ(List("List_clan_Level")->Selection(), -1);

    // Pages count from 1 here, unlike the friends page, so Up on the first page has no effect.
    Press("btn_clan_up");
    EXPECT_EQ(page.Page(), 1);
    // The last page is the member count divided by ten, rounded down, plus one: 25 members stop at
    // page 3, and 30 members at the empty page 4. The extra presses show that the limit holds.
    for (int i = 0; i < 5; ++i)
        Press("btn_clan_down");
    EXPECT_EQ(page.Page(), 3);
    EXPECT_EQ(Text("Text_clan_Page"), "3");
    EXPECT_EQ(ListTexts(List("List_clan_ChrID")).front(), "m20");

    Reply(Members(30));
    EXPECT_EQ(page.Page(), 1) << "every reply starts at page 1";
    EXPECT_EQ(page.Members().size(), 55u) << "a reply appends; the list is emptied before each request";
    // Cuts the 55 entries back to 30, an exact multiple of ten. Which members remain does not
    // matter for the paging.
    page.Members().resize(30);
    for (int i = 0; i < 5; ++i)
        Press("btn_clan_down");
    EXPECT_EQ(page.Page(), 4);
    EXPECT_TRUE(ListTexts(List("List_clan_ChrID")).empty());

    // The member is online, since an offline row would show dots and hide the texts. An unknown
    // duty gets a fixed text, an unknown class an empty one.
    std::vector<ClanMemberFields> odd = {{"u", 9, 1, 255, 1}};
    page.Members().clear();
    Reply(odd);
    EXPECT_EQ(ListTexts(List("List_clan_Grade"))[0], "Unknown Duty");
    EXPECT_EQ(ListTexts(List("List_clan_Job"))[0], "");
}

TEST_F(ClanPage, ShortAndHostileMemberListsStopAtTheEnd)
{
    // An 11-byte head, then members of 10 bytes: [u16 3]["mNN"][duty][level][u16 class][online].
    Bytes whole = ClanMemberList(4, 4, Members(3));
    ASSERT_EQ(whole.size(), 41u);
    // The first member takes bytes 11 to 20. The second has its name length in 21 and 22 and its
    // letters in 23 to 25, so 25 bytes lose the last letter and drop the member, while 26 keep the
    // name and the member.
    const struct {
        std::size_t cut, members;
    } cuts[] = {{3, 0},  // no head
                {9, 0},  // no count
                {15, 0}, // the first name cut
                {21, 1}, // one whole member
                {25, 1}, // the second name cut
                {26, 2}, // the second name whole: the fields after it read as 0
                {40, 3}}; // the last flag missing
    for (const auto& c : cuts) {
        // Replies append, so the list is emptied first to make each count stand for its own cut.
        page.Members().clear();
        Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(c.cut));
        Packet p = Received(part, 3);
        page.MsgRecv_MemberList(p);
        EXPECT_EQ(page.Members().size(), c.members) << c.cut;
    }
    page.Members().clear();
    Bytes lying = ClanMemberList(1, 1, Members(2));
    lying[9] = 0x30; // n = 0x7530
    Packet p = Received(lying, 3);
    page.MsgRecv_MemberList(p);
    EXPECT_EQ(page.Members().size(), 2u);
    Bytes longName = ClanMemberList(1, 1, Members(1));
    longName[10] = 0xFF; // a name length past the end
    page.Members().clear();
    Packet q = Received(longName, 3);
    page.MsgRecv_MemberList(q);
    EXPECT_TRUE(page.Members().empty());
    EXPECT_EQ(Text("Text_clan_MemberCount"), "1 / 1");
}

TEST_F(ClanPage, ButtonsWaitTheirTimeAndWorkOnTheSelectedName)
{
    // Showing the page sends the first list request and starts the waits, so the count of 1 below
    // is this request.
    page.SetVisible(true);
    Reply(Members(3));
    own.m_iIDTarget = -1;
    Press("btn_clan_admit");
    Press("btn_clan_refresh");
    Press("btn_clan_Remove");
    EXPECT_EQ(players.sent.size(), 1u) << "too early: ignored";
    // Four seconds are enough for admit but not for refresh, which still returns true: the press
    // is handled, just not acted on.
    page.AdvanceTimers(4.0f);
    EXPECT_TRUE(Press("btn_clan_refresh"));
    EXPECT_EQ(players.sent.size(), 1u) << "the refresh waits 5 s";
    Press("btn_clan_admit");
    // The target id follows as a 16-bit value, so no target, -1, goes out as FF FF.
    EXPECT_EQ(players.sent.back(), (Bytes{0x3C, 0x02, 0xFF, 0xFF}));
    // This brings the total to five seconds, and the refresh goes out.
    page.AdvanceTimers(1.0f);
    Press("btn_clan_refresh");
    EXPECT_EQ(players.sent.back(), (Bytes{0x3C, 0x0D}));
    Reply(Members(3));

    List("List_clan_ChrID")->SetSelection(-1);
    Press("btn_clan_Appoint");
    Press("btn_clan_whisper");
    Press("btn_Clan_party");
    EXPECT_TRUE(host.calls.empty()) << "no selection";
    page.AdvanceTimers(3.0f);
    List("List_clan_ChrID")->SetSelection(2);
    // Appoint and Remove wait separately, so both work back to back. The second Remove falls into
    // the wait begun by the first, which is why the host sees one removal.
    Press("btn_clan_Appoint");
    Press("btn_clan_Remove");
    Press("btn_clan_Remove");
    Press("btn_clan_whisper");
    Press("btn_Clan_party");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clan appoint m02", "clan remove m02", "whisper m02", "invite m02"}));
    EXPECT_EQ(players.messages.back(), (std::pair<std::string, std::uint32_t>{"m02text 3411", 0xFFFFFF00}));

    // The own name differs from the selected m02 in case alone and still counts as the same, so
    // the host is not called again and text 3412 is shown.
    own.m_szName = "M02";
    Press("btn_Clan_party");
    EXPECT_EQ(host.Count("invite m02"), 1) << "the own name is not invited";
    EXPECT_EQ(players.messages.back().first, "m02text 3412");
    EXPECT_FALSE(page.ReceiveMessage(Child("Text_clan_Page"), UIMSG_PRESSED));
    EXPECT_FALSE(page.ReceiveMessage(Child("btn_clan_up"), UIMSG_SCROLL_MOVED));
}

TEST_F(ClanPage, TheOwnDutyChoosesTheChiefsButtons)
{
    // The chief gets all three buttons, a vice chief just admit, and other duties none. An unknown
    // own duty such as 9 shows an empty text, not the "Unknown Duty" used in the member rows.
    const struct {
        std::uint8_t duty;
        bool admit, appoint;
        std::string text;
    } cases[] = {{1, true, true, "text 2714"}, {2, true, false, "text 2720"}, {5, false, false, "text 2715"}, {9, false, false, ""}};
    for (const auto& c : cases) {
        own.m_byClanBar = c.duty;
        page.UpdateClanInfo();
        EXPECT_EQ(Child("btn_clan_admit")->IsVisible(), c.admit) << int(c.duty);
        EXPECT_EQ(Child("btn_clan_Appoint")->IsVisible(), c.appoint) << int(c.duty);
        EXPECT_EQ(Child("btn_clan_Remove")->IsVisible(), c.appoint) << int(c.duty);
        EXPECT_EQ(Text("Text_clan_Duty"), c.text) << int(c.duty);
    }
    // There are images for grades 1 to 5, so grade 6 hides them all instead of reaching past the
    // last one.
    own.m_iClanGrade = 6;
    page.UpdateClanInfo();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Child(fmt::format("IMAGE_GRADE{:02}", i).c_str())->IsVisible());
}

} // namespace
