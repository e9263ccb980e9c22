// The death dialog: revival in town at once, on the spot after the revival-item check and a Yes; one
// request per death, again after the server's revival.
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIInventory.h"
#include "client/npc/CUIDead.h"
#include "tests/client/windows/NpcTestKit.h"

namespace {

// The dialog's two texts act as its buttons: a click on the town text sends a request at once,
// while the other text first opens the dialog's own message box with a refusal or a question. The
// outcome depends on the own character's level and regeneration state and on the inventory reached
// through host.windows, so the tests set these and then read Sent() and the box. The box is a
// separate window inside the dialog and needs a widget tree of its own.
struct DeathDialog : npc_test::Kit {
    void SetUp() override
    {
        Kit::SetUp();
        dead.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(dead, npc_test::Tree("dead", {0, 0, 200, 100},
                                                                      {{6, "Text_Alive", {10, 10, 190, 30}, 0, "face"},
                                                                       {6, "Text_Town", {10, 40, 190, 60}, 0, "face"}})));
        ASSERT_TRUE(widgets::LoadWidgetTree(dead.MessageBox(),
                                            npc_test::Tree("box", {0, 0, 100, 60},
                                                                {{6, "Text_Message", {0, 0, 100, 20}, 0, "face"},
                                                                 {1, "Btn_OK", {0, 30, 30, 50}},
                                                                 {1, "Btn_Yes", {40, 30, 60, 50}},
                                                                 {1, "Btn_No", {70, 30, 90, 50}}})));
        host.windows.inventory = &inventory;
    }
    CR4UIString* Alive() { return dead.FindChildString("Text_Alive"); }
    CR4UIString* Town() { return dead.FindChildString("Text_Town"); }
    std::string BoxText() { return dead.MessageBox().TextMessage()->GetString(); }
    // Puts a new stack of revival items into a slot by overwriting its pointer, so the slot has to
    // be empty. The inventory holds the stack from then on; the test never deletes it.
    void Carry(bool equipment, int slot, int count)
    {
        auto* entry = new ItemSlot;
        entry->basic = &revivalRow;
        entry->count = count;
        (equipment ? inventory.equipment[slot] : inventory.bag[slot]) = entry;
    }

    CUIDead dead;
    CUIInventory inventory;
    // Only the id is set, which is enough for a stack to count as revival items.
    __TABLE_ITEM_BASIC revivalRow = [] {
        __TABLE_ITEM_BASIC row;
        row.dwID = CUIDead::kRevivalItem;
        return row;
    }();
};

TEST_F(DeathDialog, ShowsItsTwoChoicesAndSendsTheTownChoiceOncePerDeath)
{
    EXPECT_EQ(Alive()->GetString(), "T6601");
    EXPECT_EQ(Town()->GetString(), "T6600");
    dead.ReceiveMessage(Town(), UIMSG_STRING_CLICK);
    // The first click set the own state to 2, so the second sends nothing.
    dead.ReceiveMessage(Town(), UIMSG_STRING_CLICK);
    EXPECT_EQ(Sent(), (std::vector<npc_test::Bytes>{{0x12, 0x01}}));
    EXPECT_EQ(own.m_iRegenerationState, 2);

    // The revival arrives (the procedure clears the own state and tells the dialog); a second death
    // revives again.
    own.m_iRegenerationState = 0;
    dead.OnRegenerated();
    dead.ReceiveMessage(Town(), UIMSG_STRING_CLICK);
    EXPECT_EQ(Sent().size(), 2u);

    // A request the own player already has out blocks the dialog too.
    dead.OnRegenerated();
    // OnRegenerated has just cleared the dialog's own memory of a request, which leaves the
    // character's state as the only thing that can block this one.
    own.m_iRegenerationState = 2;
    dead.MsgSend_Regeneration(1);
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(DeathDialog, OnTheSpotChecksLevelAndCarriedRevivalItems)
{
    struct Case {
        int level;
        std::vector<int> bagStacks, equipmentStacks;
        int code, style;
        std::string text;
    };
    // At level 6 the price is 18 items, three per level, and the refusal at level 5 names 15 by
    // the same rule. 10 + 7 = 17 falls one short, 10 + 5 + 3 = 18 is just enough, and with 10 + 10
    // = 20 the question still names the price of 18, not the amount carried.
    const Case cases[] = {
        {5, {100}, {}, 3, CUIMessageBox::STYLE_OK, "T6604 15"},       // too low whatever it carries
        {6, {10}, {7}, 2, CUIMessageBox::STYLE_OK, "T6602"},          // 17 of 18
        {6, {10, 5}, {3}, 1, CUIMessageBox::STYLE_YESNO, "T6603 18"}, // stacks in bag and equipment add up
        {6, {10, 10}, {}, 1, CUIMessageBox::STYLE_YESNO, "T6603 18"},
    };
    for (const Case& c : cases) {
        // Without this the stacks of earlier cases would add to the next count.
        inventory.ReleaseItem();
        own.m_iLevel = c.level;
        // Steps of 3 put the second stack in slot 3, so the count has to carry on past empty
        // slots.
        for (std::size_t i = 0; i < c.bagStacks.size(); ++i)
            Carry(false, int(i) * 3, c.bagStacks[i]);
        for (std::size_t i = 0; i < c.equipmentStacks.size(); ++i)
            Carry(true, int(i), c.equipmentStacks[i]);
        dead.ReceiveMessage(Alive(), UIMSG_STRING_CLICK);
        EXPECT_EQ(dead.MessageBox().ChildDialogCode(), c.code) << c.level;
        EXPECT_EQ(dead.MessageBox().ButtonStyle(), c.style) << c.level;
        EXPECT_EQ(BoxText(), c.text);
        EXPECT_TRUE(dead.MessageBox().IsVisible());
        EXPECT_TRUE(Sent().empty());
    }
    // Yes of the Yes/No box sends the on-the-spot choice; the OK of the refusals sends nothing.
    dead.OnChildDialogResult(2, 1);
    dead.OnChildDialogResult(1, 2);
    EXPECT_TRUE(Sent().empty());
    // The box is still as the last case left it, with code 1 and Yes/No, so a case that ends in
    // the question has to stay last in the table.
    dead.MessageBox().ReceiveMessage(dead.MessageBox().BtnYes(), UIMSG_PRESSED);
    EXPECT_EQ(Sent(), (std::vector<npc_test::Bytes>{{0x12, 0x02}}));
}

TEST_F(DeathDialog, WithoutInventoryNothingIsCarriedAndOtherWindowsDoNotHideIt)
{
    host.windows.inventory = nullptr;
    // Level 10 is high enough, so the refusal must be the one about missing items (T6602) and not
    // the one about the level (T6604).
    own.m_iLevel = 10;
    EXPECT_EQ(CUIDead::CountRevivalItems(), 0);
    dead.ReceiveMessage(Alive(), UIMSG_STRING_CLICK);
    EXPECT_EQ(BoxText(), "T6602");

    dead.SetVisible(true);
    dead.SetVisibleQuiet(false, true, true); // as the show rules hide other windows
    EXPECT_TRUE(dead.IsVisible());
    // Without the two extra flags the same call does hide the dialog.
    dead.SetVisibleQuiet(false);
    EXPECT_FALSE(dead.IsVisible());
}

TEST_F(DeathDialog, TakesTheMouseOverItsTextsOnlyWhileShown)
{
    const UIPoint p{50, 50}; // inside Text_Town
    dead.SetVisible(false);
    EXPECT_EQ(dead.HandleMouse(MOUSE_LBDBLCLK, p, p), 0u) << "hidden, it takes nothing";
    dead.SetVisible(true);
    // The result is a set of flags, so only the bit that matters is tested.
    EXPECT_TRUE(dead.HandleMouse(MOUSE_LBDBLCLK, p, p) & UI_MOUSEPROC_CHILDDONESOMETHING);
}

} // namespace
