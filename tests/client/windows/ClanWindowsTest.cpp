// The clan name entry (bounded name, price confirmation) and the clan list (directory, paging, join,
// founding, disband and leave).
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/clan/CUIClanList.h"
#include "client/clan/CUICreateClanName.h"
#include "tests/client/windows/NpcTestKit.h"

namespace {

using npc_test::Bytes;

// Two windows are driven here by button messages and real mouse input, and the outcome is read
// from what they leave behind: packets in Sent(), boxes in host.boxes and lines in
// player.messages. Both fixtures run the Kit's SetUp first, then hand the window the manager, then
// load a small widget tree whose ids the tests look up. The windows start hidden, so each test
// decides when showing or opening happens. An expected text such as "T6506 500000" is a text
// number followed by its argument.
struct ClanNameEntry : npc_test::Kit {
    void SetUp() override
    {
        Kit::SetUp();
        entry.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(entry, npc_test::ClanNameTree()));
        entry.SetVisible(false);
    }
    CR4UIEdit* Edit() { return entry.FindChildEdit("Edit_Clan"); }
    // The message goes straight to the window, past hit testing and the button's own state, so a
    // press arrives even when a click could not.
    void Press(const char* id) { entry.ReceiveMessage(entry.FindChildButton(id), UIMSG_PRESSED); }
    CUICreateClanName entry;
};

TEST_F(ClanNameEntry, YesAsksToConfirmThePriceWithTheNameBoundedTo20Bytes)
{
    entry.Open(6507);
    EXPECT_TRUE(Edit()->HasFocus());
    Edit()->SetString("ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 bytes
    Press("btn_yes");
    // Of the 25 bytes A to Y the first 20 remain, which end at T.
    EXPECT_EQ(entry.ClanName, "ABCDEFGHIJKLMNOPQRST");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "T6506 500000");
    EXPECT_EQ(host.boxes[0].style, CUIMessageBox::STYLE_YESNO);
    EXPECT_EQ(host.boxes[0].behaviour, CUIMessageBox::BEHAVIOR_CLAN_CREATE);
    EXPECT_FALSE(entry.IsVisible());
    EXPECT_FALSE(Edit()->HasFocus());

    // A two-byte character across the 20th byte is left out whole.
    const std::string twoByte = std::string(19, 'a') + "\xB0\xA1" + "b";
    // The 19 letters leave room for one byte, but the character needs bytes 20 and 21. Cutting at
    // 20 would leave half a character, so the result is 19 bytes long and the "b" behind it does
    // not move up.
    EXPECT_EQ(CUICreateClanName::BoundedName(twoByte), std::string(19, 'a'));
}

TEST_F(ClanNameEntry, AnEmptyNameKeepsItOpenAndNoCloses)
{
    entry.Open(6508);
    Press("btn_yes");
    EXPECT_TRUE(entry.IsVisible());
    EXPECT_TRUE(host.boxes.empty());
    Press("btn_no");
    EXPECT_FALSE(entry.IsVisible());
    EXPECT_TRUE(Sent().empty());

    // A second opening starts empty with the focus.
    entry.Open(6507);
    Edit()->SetString("Old");
    // Hidden without either button, so the empty edit below cannot come from the handling of
    // btn_yes or btn_no.
    entry.SetVisible(false);
    entry.Open(6507);
    EXPECT_EQ(Edit()->GetString(), "");
    EXPECT_TRUE(Edit()->HasFocus());
    // The number given to Open selects the text shown in the window.
    EXPECT_EQ(entry.FindChildString("Text_Message")->GetString(), "T6507");
}

struct ClanList : npc_test::Kit {
    void SetUp() override
    {
        Kit::SetUp();
        list.Init(&manager);
        // The leading number of each entry is the widget type: the 1s are looked up as buttons, 14
        // as the list and 8 as the edit. The rectangles matter too, since a later test clicks
        // btn_close by its coordinates.
        ASSERT_TRUE(widgets::LoadWidgetTree(list, npc_test::Tree("clans", {0, 0, 200, 200},
                                                                      {{1, "btn_up", {0, 0, 20, 20}},
                                                                       {1, "btn_down", {30, 0, 50, 20}},
                                                                       {1, "btn_close", {60, 0, 80, 20}},
                                                                       {14, "List_Clans", {0, 30, 200, 130}, 0, "face"},
                                                                       {1, "Btn_Join", {0, 140, 20, 160}},
                                                                       {1, "Btn_Create", {30, 140, 50, 160}},
                                                                       {1, "Btn_Destroy", {60, 140, 80, 160}},
                                                                       {1, "Btn_Withdraw", {90, 140, 110, 160}},
                                                                       {8, "Edit_ClanName", {0, 170, 200, 190}, 0, "face"}})));
        list.SetVisible(false);
    }
    CR4UIButton* Button(const char* id) { return list.FindChildButton(id); }
    void Press(const char* id) { list.ReceiveMessage(Button(id), UIMSG_PRESSED); }
    CUIClanList list;
};

// A repeated insert leaves the first name in place, and deleting the unknown id 99 changes
// nothing.
TEST_F(ClanList, TheDirectoryKeepsTheFirstNameOfAnIdAndFillsTheRows)
{
    list.ClanInfoInsert(7, "Seven");
    list.ClanInfoInsert(7, "Other");
    list.ClanInfoInsert(3, "Three");
    list.ClanInfoDelete(99);
    EXPECT_EQ(list.Clans().at(7), "Seven");
    list.SetVisible(true);
    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.FindChildList("List_Clans")->ItemCount(), 2);

    // Join sends the selected row's clan; no line or a line past the rows sends nothing.
    CR4UIList* lines = list.FindChildList("List_Clans");
    for (int line : {-1, 2}) {
        lines->SetSelection(line);
        Press("Btn_Join");
    }
    EXPECT_TRUE(Sent().empty());
    lines->SetSelection(1);
    Press("Btn_Join");
    // The id travels as two bytes, low byte first, so clan 7 is 7, 0.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x3C, 0x02, 7, 0}}));
    list.ClanInfoDelete(7);
    EXPECT_EQ(list.Clans().count(7), 0u);
}

TEST_F(ClanList, APageRequestDisablesTheControlsUntilItsAnswer)
{
    list.SetVisible(true);
    Press("btn_up");
    Press("btn_down"); // no action, and no forward page that could wrap
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(list.Page(), 0);
    EXPECT_EQ(Button("Btn_Join")->State(), UI_STATE_BUTTON_NORMAL);

    // From page 0 there was nothing to go back to; from page 3 btn_up asks for page 2, and Page()
    // already says 2 before the answer arrives.
    list.SetPage(3);
    Press("btn_up");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x3C, 0x0C, 2, 0}}));
    EXPECT_EQ(list.Page(), 2);
    for (const char* id : {"btn_up", "btn_down", "Btn_Join", "Btn_Create", "Btn_Withdraw"})
        EXPECT_EQ(Button(id)->State(), UI_STATE_BUTTON_DISABLE) << id;
    EXPECT_NE(Button("Btn_Destroy")->State(), UI_STATE_BUTTON_DISABLE);
    EXPECT_NE(Button("btn_close")->State(), UI_STATE_BUTTON_DISABLE) << "the window can always be closed";
    EXPECT_EQ(list.FindChildList("List_Clans")->State(), UI_STATE_BUTTON_DISABLE);

    // The answer alone re-enables the buttons and the list; the window is neither hidden nor shown
    // in between.
    list.OnPageAnswer();
    EXPECT_EQ(Button("Btn_Join")->State(), UI_STATE_BUTTON_NORMAL);
    EXPECT_EQ(list.FindChildList("List_Clans")->State(), UI_STATE_COMMON_NONE);

    // An answer that never comes: the player's own press and release of btn_close closes the window, and
    // showing it again brings it back to life.
    Press("btn_up");
    const UIPoint close{70, 10};
    // Press() would skip the button's state, so this goes through HandleMouse to prove that
    // btn_close still reacts while a request is out. The point (70, 10) is the middle of its
    // rectangle, and it takes the press and then the release.
    list.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, close, close);
    list.HandleMouse(MOUSE_LBCLICKED, close, close);
    EXPECT_FALSE(list.IsVisible());
    // No OnPageAnswer was called since the last request, so showing the window is what enables the
    // controls.
    list.SetVisible(true);
    EXPECT_EQ(Button("Btn_Join")->State(), UI_STATE_BUTTON_NORMAL);
}

TEST_F(ClanList, ARefillKeepsThePickedClan)
{
    list.ClanInfoInsert(3, "Three");
    list.ClanInfoInsert(7, "Seven");
    list.SetVisible(true);
    CR4UIList* lines = list.FindChildList("List_Clans");
    lines->SetSelection(1);
    list.ClanInfoInsert(1, "One"); // a grade-list update adds a clan before the picked one
    list.OnPageAnswer();
    EXPECT_EQ(lines->Selection(), 2);
    Press("Btn_Join");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x3C, 0x02, 7, 0}}));

    // The picked clan gone: no line is picked, so Join asks for nobody.
    list.ClanInfoDelete(7);
    list.OnPageAnswer();
    // Drops the join packet sent above, so the check below sees only what the next press sends.
    ClearSent();
    Press("Btn_Join");
    EXPECT_TRUE(Sent().empty());
}

// Unlike the name entry, which empties its edit on opening, this window gives up the focus but
// leaves the text.
TEST_F(ClanList, ClosingKeepsTheTypedName)
{
    list.SetVisible(true);
    CR4UIEdit* name = list.FindChildEdit("Edit_ClanName");
    name->SetFocus();
    name->SetString("Wolves");
    Press("btn_close");
    EXPECT_FALSE(list.IsVisible());
    EXPECT_FALSE(name->HasFocus());
    EXPECT_EQ(name->GetString(), "Wolves");
}

TEST_F(ClanList, CreateDisbandAndLeave)
{
    // With the edit still empty the press gives the player a message and no packet; the exact list
    // of packets after the second press confirms that.
    Press("Btn_Create");
    ASSERT_EQ(player.messages.size(), 1u);
    EXPECT_EQ(player.messages[0], std::make_pair(std::string("T1909"), 0xFFFF00FFu));
    list.FindChildEdit("Edit_ClanName")->SetString("Wolves");
    Press("Btn_Create");
    // The name follows its length, 6 as two bytes with the low one first, and has no terminating
    // zero.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x3C, 0x01, 6, 0, 'W', 'o', 'l', 'v', 'e', 's'}}));
    Press("Btn_Destroy");
    Press("Btn_Withdraw");
    // Disband and leave each ask through a box first, and the boxes are recorded in the order of
    // the presses.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "T2711");
    EXPECT_EQ(host.boxes[0].behaviour, CUIMessageBox::BEHAVIOR_CLAN_DISBAND);
    EXPECT_EQ(host.boxes[1].text, "T2729");
    EXPECT_EQ(host.boxes[1].behaviour, CUIMessageBox::BEHAVIOR_CLAN_LEAVE);
    EXPECT_EQ(host.boxes[1].style, CUIMessageBox::STYLE_YESNO);
}

} // namespace
