// The quest menu (rows built from the layout's templates per menu, each sending its own choice slot) and
// the quest dialogue (pages walked through and closed after the last).
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/net/Packet.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/players/CPlayerNPC.h"
#include "tests/client/windows/NpcTestKit.h"

#include <array>
#include <functional>

namespace {

// The tests build both windows from widget trees made in memory, fill the text tables with a few
// rows and hand packets straight to the handlers. Both packets have ten fixed id places, but the
// menu marks an empty one with -1 while the dialogue ends its pages with 0. Results are read from
// the child widgets, the windows' regions and the bytes sent. The fixture needs the tables, the
// NPC and the loaded layouts in place before a packet arrives, since the handlers look up their
// texts and widgets there.
fixtures::UifElement ScrollBar(const std::string& id, fixtures::UifRect rect)
{
    fixtures::UifElement scroll = fixtures::UifBase(id, rect);
    // Type 5 is the scroll bar and type 7 its track, which here covers the whole bar.
    scroll.type = 5;
    fixtures::UifElement track = fixtures::UifBase("track", rect);
    track.type = 7;
    scroll.children.push_back(track);
    return scroll;
}

// Writes the body without an opcode: 2 bytes of NPC id, 4 of title id and ten signed menu ids, 46
// bytes in all. A place's position is the slot that is later sent back, so empty places must be
// written too.
Packet MenuPacket(std::uint16_t npc, std::uint32_t title, const std::array<std::int32_t, 10>& ids)
{
    Packet p;
    p.Append(&npc, 2);
    p.Append(&title, 4);
    for (std::int32_t id : ids)
        p.Append(&id, 4);
    return p;
}

// Writes 8 bytes that the dialogue does not use, then ten page ids, 48 bytes in all.
Packet TalkPacket(const std::array<std::uint32_t, 10>& ids)
{
    Packet p;
    // The bytes are not zero, so a handler that failed to skip them would take them for page ids.
    const std::uint64_t unused = 0x1122334455667788ull;
    p.Append(&unused, 8);
    for (std::uint32_t id : ids)
        p.Append(&id, 4);
    return p;
}

struct QuestWindows : npc_test::Kit {
    void SetUp() override
    {
        // The override hides the kit's own set-up, which has to run first because the lines below
        // use what it prepares.
        Kit::SetUp();
        // A | in a table text marks a line break: "A|B" is shown as two lines.
        npc_test::LoadRows(tables.QuestTalks, {{100, "A|B"}, {101, "one"}, {102, "two"}, {103, "three"}, {104, "four"}});
        npc_test::LoadRows(tables.QuestMenus, {{5, "five"}, {7, "seven"}, {8, "eight"}});
        auto npc = std::make_unique<CPlayerNPC>();
        npc->SetIDAndName(900, "Keeper", 0xFFFFFFFF);
        // The menu takes its NPC name from this list; 900 is the only id the tests add to it.
        others.AddNPC(std::move(npc));

        // The title and name take the top 40 pixels, and the row templates start at 40 and are 20
        // high. The bottom image sits at 300 on purpose, far from where a short menu needs it.
        fixtures::UifElement menuTree =
            widgets::WidgetTree("menu", {0, 0, 200, 40},
                                {{6, "Text_Title", {0, 0, 180, 30}, 0, "face"},
                                 {6, "Text_Npcname", {0, 30, 100, 40}, 0, "face"},
                                 {1, "btn_close", {180, 0, 200, 20}},
                                 {6, "Text_Menu", {20, 40, 180, 60}, 0, "face"},
                                 {1, "btn_menu", {0, 40, 20, 60}},
                                 {4, "img_button_menu", {0, 40, 20, 60}},
                                 {4, "img_menu", {0, 40, 200, 60}},
                                 {4, "img_Bottom", {0, 300, 200, 310}}});
        menuTree.children.push_back(ScrollBar("scroll", {190, 0, 200, 30}));
        menu.Init(&manager);
        // A fatal failure in the set-up makes GoogleTest skip the test body, so the tests can rely
        // on the layouts being loaded.
        ASSERT_TRUE(widgets::LoadWidgetTree(menu, menuTree));

        fixtures::UifElement talkTree = widgets::WidgetTree("talk", {0, 0, 200, 120},
                                                            {{6, "Text_Talk", {0, 0, 180, 100}, 0, "face"},
                                                             {1, "btn_Ok_center", {80, 100, 120, 120}},
                                                             {1, "btn_close", {180, 0, 200, 20}},
                                                             {1, "btn_Next", {0, 100, 20, 120}}});
        talkTree.children.push_back(ScrollBar("scroll", {190, 20, 200, 100}));
        talk.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(talk, talkTree));
        menu.SetVisible(false); // as the window set-up leaves them
        talk.SetVisible(false);
    }
    CUIQuestMenu menu;
    CUIQuestTalk talk;
};

TEST_F(QuestWindows, EveryMenuSlotWithAnIdKeepsItsOwnTextAndSendsItsOwnSlot)
{
    // The templates are patterns only, never children.
    EXPECT_EQ(menu.FindChildString("Text_Menu"), nullptr);
    EXPECT_EQ(menu.FindChildImage("img_menu"), nullptr);

    // Slots 0, 2 and 9 are filled. The last id has no table row, and it still gets an entry, with
    // an empty text.
    Packet p = MenuPacket(900, 100, {5, -1, 7, -1, -1, -1, -1, -1, -1, 12345});
    menu.MsgRecv_QuestMenu(p);
    ASSERT_TRUE(menu.IsVisible());
    EXPECT_EQ(menu.FindChildString("Text_Npcname")->GetString(), "Keeper");
    EXPECT_EQ(menu.FindChildString("Text_Title")->GetString(), "A\nB");
    const auto& entries = menu.Entries();
    ASSERT_EQ(entries.size(), 3u);
    // Entries are packed without gaps, so an entry's index is not its slot: index 1 holds slot 2.
    const std::pair<int, std::string> expected[] = {{0, "five"}, {2, "seven"}, {9, ""}}; // 12345 has no row
    for (std::size_t j = 0; j < entries.size(); ++j) {
        EXPECT_EQ(entries[j].slot, expected[j].first);
        EXPECT_EQ(entries[j].text->GetString(), expected[j].second);
    }
    menu.ReceiveMessage(entries[1].text, UIMSG_STRING_CLICK);
    // The second byte is the slot, 2. Sending the entry's index would give 1 and choose the empty
    // place.
    EXPECT_EQ(Sent(), (std::vector<npc_test::Bytes>{{0x55, 0x02}}));
    EXPECT_FALSE(menu.IsVisible());
}

TEST_F(QuestWindows, AMenuOfThreeRowsIsThreeRowsHighWithTheBottomUnderTheLastRow)
{
    Packet p = MenuPacket(900, 100, {5, 7, 8, -1, -1, -1, -1, -1, -1, -1});
    menu.MsgRecv_QuestMenu(p);
    const UIRect r = menu.Region();
    const auto& entries = menu.Entries();
    ASSERT_EQ(entries.size(), 3u);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(entries[j].back->Region().top - r.top, 40 + 20 * j);
    const UIRect bottom = menu.FindChildImage("img_Bottom")->Region();
    // The last row ends at 80 + 20 = 100. The bottom image is moved up there from 300, and its own
    // 10 pixels make the window 110 high.
    EXPECT_EQ(bottom.top - r.top, 100);
    EXPECT_EQ(r.bottom - r.top, 110);
    // Centred for that height (the test has no screen: 0 x 0).
    EXPECT_EQ(r.left, -100);
    // (0 - 110) / 2 = -55, so the height has to be settled before the window is centred.
    EXPECT_EQ(r.top, -55);

    // The next menu replaces the rows; the deleted ones have left the children.
    const std::size_t before = menu.Children().size();
    Packet again = MenuPacket(900, 100, {8, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    menu.MsgRecv_QuestMenu(again);
    // A row is made of four children, one for each template. Going from three rows to one removes
    // 2 x 4 = 8; rows left behind from the first menu would make the number grow.
    EXPECT_EQ(menu.Children().size(), before - 8);
    // 40 of heading, one row of 20 and 10 of bottom.
    EXPECT_EQ(menu.Region().bottom - menu.Region().top, 70);
}

TEST_F(QuestWindows, AMenuWithoutRowsOrForAnUnknownNpcStaysHidden)
{
    Packet none = MenuPacket(900, 100, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    menu.MsgRecv_QuestMenu(none);
    EXPECT_FALSE(menu.IsVisible());
    // The title is filled in even though the menu is not shown for want of rows.
    EXPECT_EQ(menu.FindChildString("Text_Title")->GetString(), "A\nB");
    EXPECT_TRUE(menu.Entries().empty());

    // Emptied first, so that a name written for the unknown NPC would be noticed.
    menu.FindChildString("Text_Npcname")->SetString("");
    Packet unknown = MenuPacket(901, 100, {5, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    menu.MsgRecv_QuestMenu(unknown);
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_EQ(menu.FindChildString("Text_Npcname")->GetString(), "");

    // A short packet reads as zeros past its end: title 0 has no row.
    Packet shortPacket;
    const std::uint16_t npc = 900;
    shortPacket.Append(&npc, 2);
    menu.MsgRecv_QuestMenu(shortPacket);
    EXPECT_FALSE(menu.IsVisible());
    // Escape is taken by the menu even while it is hidden; Return is left to others.
    EXPECT_TRUE(menu.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(menu.HandleKeyDown(UIKEY_RETURN));
}

TEST_F(QuestWindows, TheDialogueWalksItsPagesAndClosesAfterTheLast)
{
    // The first 0 ends the pages, so four ids give four pages.
    Packet p = TalkPacket({101, 102, 103, 104, 0, 0, 0, 0, 0, 0});
    talk.MsgRecv_QuestTalk(p);
    EXPECT_TRUE(talk.IsVisible());
    EXPECT_EQ(talk.PageCount(), 4);
    // The next button stays hidden even though three more pages follow; the OK button and Return
    // turn them.
    EXPECT_FALSE(talk.FindChildButton("btn_Next")->IsVisible());
    CR4UIString* text = talk.FindChildString("Text_Talk");
    EXPECT_EQ(text->GetString(), "one");
    CR4UIButton* ok = talk.FindChildButton("btn_Ok_center");
    // Three steps lead from "one" to "four", the middle one by Return, which acts like the button.
    talk.ReceiveMessage(ok, UIMSG_PRESSED);
    EXPECT_TRUE(talk.HandleKeyDown(UIKEY_RETURN));
    talk.ReceiveMessage(ok, UIMSG_PRESSED);
    EXPECT_EQ(text->GetString(), "four");
    EXPECT_TRUE(talk.IsVisible());
    // A press on the last page closes the dialogue and goes back to page 0, so the next dialogue
    // begins at its start.
    talk.ReceiveMessage(ok, UIMSG_PRESSED);
    EXPECT_FALSE(talk.IsVisible());
    EXPECT_EQ(talk.CurrentPage(), 0);

    // Close and Escape hide without turning back.
    Packet again = TalkPacket({101, 102, 0, 0, 0, 0, 0, 0, 0, 0});
    talk.MsgRecv_QuestTalk(again);
    talk.ReceiveMessage(ok, UIMSG_PRESSED);
    EXPECT_TRUE(talk.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(talk.IsVisible());
    // One press had turned to page 1, and Escape leaves it there.
    EXPECT_EQ(talk.CurrentPage(), 1);
    EXPECT_FALSE(talk.HandleKeyDown(0x39));
}

TEST_F(QuestWindows, ALongTextScrollsByItsBar)
{
    npc_test::LoadRows(tables.QuestTalks, {{110, "1|2|3|4|5|6|7|8|9|10|11|12"}});
    Packet p = TalkPacket({110, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    talk.MsgRecv_QuestTalk(p);
    CR4UIString* text = talk.FindChildString("Text_Talk");
    ASSERT_EQ(text->LineCount(), 12);
    CR4UIScrollBar* scroll = talk.FindChildScrollBar("scroll");
    // A range of 0..4 for 12 lines means that 8 are visible at a time.
    talk.ReceiveMessage(scroll, UIMSG_SCROLL_MOVED); // the range becomes 0..4
    scroll->SetCurrentPos(9);
    talk.ReceiveMessage(scroll, UIMSG_SCROLL_MOVED);
    EXPECT_EQ(text->StartLine(), 4);
}

} // namespace
