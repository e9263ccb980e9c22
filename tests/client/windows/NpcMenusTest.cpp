// The re-point menu with its price confirmation, the warp list and the inn keeper's menu.
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/clan/CUICreateClanName.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIInventory.h"
#include "client/npc/CUIInn.h"
#include "client/npc/CUINPCChangeEvent.h"
#include "client/npc/CUIPointInitDlg.h"
#include "client/npc/CUIWarp.h"
#include "tests/client/windows/NpcTestKit.h"

#include <functional>

namespace {

using npc_test::Bytes;

// A reset takes two steps: the menu asks for the price, and the confirmation sends the reset
// itself once the price is accepted. The fixture loads both windows, and PriceArrives stands
// between them in place of the server's answer.
struct Repoint : npc_test::Kit {
    void SetUp() override
    {
        Kit::SetUp();
        menu.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(menu, npc_test::Tree("repoint", {0, 0, 100, 100},
                                                                      {{1, "Btn_repoint0", {0, 0, 50, 20}},
                                                                       {1, "Btn_repoint1", {0, 30, 50, 50}},
                                                                       {1, "Btn_close", {0, 60, 50, 80}}})));
        // The menu provides its own confirmation, so it must exist before its layout can be loaded
        // into it.
        ASSERT_NE(menu.PointInitDlg(), nullptr);
        ASSERT_TRUE(widgets::LoadWidgetTree(*menu.PointInitDlg(),
                                            npc_test::Tree("confirm", {0, 0, 80, 60},
                                                                {{1, "btn_ok", {0, 0, 20, 20}},
                                                                 {1, "btn_cancel", {30, 0, 50, 20}},
                                                                 {6, "string_gold", {0, 30, 80, 50}, 0, "face"}})));
        // The menu finds the inventory through the host's windows, and a stat reset looks there
        // for worn equipment.
        host.windows.inventory = &inventory;
    }
    void Press(const char* id) { menu.ReceiveMessage(menu.FindChildButton(id), UIMSG_PRESSED); }
    // What the procedure does with the price answer (34 05 price).
    void PriceArrives(const std::string& price)
    {
        CUIPointInitDlg* confirm = menu.PointInitDlg();
        confirm->ShowAsChildDialog(-1, &menu);
        // The confirmation does not know which reset was asked for until this is copied from the
        // menu. It decides whether OK sends 34 03 for stats or 34 04 for skills.
        confirm->StatRepoint = menu.LastRequestStat;
        confirm->SetPriceText(price);
    }
    void TearDown() override
    {
        // The flag is global, so a test that leaves it set would block the requests of the tests
        // after it.
        g_WaitingForServer = false;
        Kit::TearDown();
    }

    CUINPCChangeEvent menu;
    CUIInventory inventory;
};

TEST_F(Repoint, AStatResetIsRefusedWithEquipmentAndConfirmedWithoutIt)
{
    // One worn item in any equipment slot is enough to refuse the stat reset. The refusal prints a
    // line, sends nothing and still closes the menu.
    inventory.equipment[3] = new ItemSlot;
    Press("Btn_repoint0");
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(player.messages.size(), 1u);
    EXPECT_EQ(player.messages[0], std::make_pair(std::string("T6112"), 0xFFFF3B3Bu));
    EXPECT_FALSE(menu.IsVisible());

    // This empties the equipment, so the same button now gets through. The menu has to be shown
    // again because the refusal closed it.
    inventory.ReleaseItem();
    menu.SetVisible(true);
    Press("Btn_repoint0");
    // The last byte tells the resets apart in the price request: 1 for stats here, 2 for skills in
    // the next test.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x34, 0x05, 0x01}}));
    PriceArrives("12000");
    CUIPointInitDlg* confirm = menu.PointInitDlg();
    EXPECT_EQ(confirm->FindChildString("string_gold")->GetString(), "12000");
    // Enter counts as OK, so it closes the confirmation and sends the reset.
    EXPECT_TRUE(confirm->HandleKeyDown(UIKEY_RETURN));
    EXPECT_FALSE(confirm->IsVisible());
    EXPECT_EQ(Sent().back(), (Bytes{0x34, 0x03}));
}

TEST_F(Repoint, ASkillResetIgnoresEquipmentAndEscapeCancelsTheConfirmation)
{
    // An item is worn here too, but only the stat reset looks at the equipment.
    inventory.equipment[0] = new ItemSlot;
    Press("Btn_repoint1");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x34, 0x05, 0x02}}));
    PriceArrives("500");
    CUIPointInitDlg* confirm = menu.PointInitDlg();
    EXPECT_TRUE(confirm->HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(confirm->IsVisible());
    // The one request is still the question for the price, so cancelling sent nothing.
    EXPECT_EQ(Sent().size(), 1u);
    // The dialog is already hidden, but pressing its button directly is enough to show which
    // request it would send for a skill reset.
    confirm->ReceiveMessage(confirm->FindChildButton("btn_ok"), UIMSG_PRESSED);
    EXPECT_EQ(Sent().back(), (Bytes{0x34, 0x04}));
}

TEST_F(Repoint, WhileAnItemRequestWaitsTheResetsDoNothingButCloseStillCloses)
{
    // The flag covers both resets, so neither asks for a price while an item request is still
    // open.
    g_WaitingForServer = true;
    Press("Btn_repoint0");
    Press("Btn_repoint1");
    EXPECT_TRUE(Sent().empty());
    // The confirmation is opened over the menu so that closing the menu can be seen to take its
    // child along.
    PriceArrives("1");
    EXPECT_TRUE(menu.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_FALSE(menu.PointInitDlg()->IsVisible());
    EXPECT_FALSE(menu.HandleKeyDown(UIKEY_RETURN));

    // Without an inventory the stat reset only closes the menu.
    g_WaitingForServer = false;
    host.windows.inventory = nullptr;
    menu.SetVisible(true);
    Press("Btn_repoint0");
    // Without an inventory the equipment cannot be checked, so the request is not sent at all.
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(menu.IsVisible());
}

struct Warp : npc_test::Kit {
    void SetUp() override
    {
        Kit::SetUp();
        warp.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(warp, npc_test::Tree("warp", {0, 0, 200, 200},
                                                                      {{14, "List_Infos", {0, 0, 200, 100}, 0, "face"},
                                                                       {6, "Text_Agreement", {0, 100, 200, 150}, 0, "face"},
                                                                       {1, "Btn_Ok", {0, 160, 50, 190}},
                                                                       {1, "Btn_Cancel", {60, 160, 110, 190}}})));
    }
    void Fill(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        warp.destinations.clear();
        // The identifiers start at 10 so that they can't be mistaken for positions in the list,
        // which start at 0.
        std::int16_t id = 10;
        for (const auto& [name, agreement] : entries) {
            CUIWarp::WarpListEntry e;
            e.id = id++;
            e.name = name;
            e.agreement = agreement;
            warp.destinations.push_back(e);
        }
        // The list is not tied to destinations, so it has to be rebuilt after they change. This
        // also chooses the first line, or -1 when there is none.
        warp.UpdateList();
    }
    CR4UIList* List() { return warp.FindChildList("List_Infos"); }
    std::string Agreement() { return warp.FindChildString("Text_Agreement")->GetString(); }
    CUIWarp warp;
};

TEST_F(Warp, TheListSelectsItsFirstLineAndShowsTheSelectedAgreement)
{
    Fill({{"Town", "to town"}});
    EXPECT_EQ(List()->ItemCount(), 1);
    EXPECT_EQ(warp.Selected, 0);
    EXPECT_EQ(Agreement(), "to town");

    Fill({});
    EXPECT_EQ(warp.Selected, -1);
    // An empty list clears the selection but leaves the last agreement on view, so this text alone
    // does not mean that a destination is chosen.
    EXPECT_EQ(Agreement(), "to town");

    Fill({{"A", "agree a"}, {"B", "agree b"}, {"C", "agree c"}});
    // Moving the selection is the list's business; the window takes it over and shows the matching
    // agreement when the message arrives.
    List()->SetSelection(2);
    warp.ReceiveMessage(List(), UIMSG_LIST_SELECT);
    EXPECT_EQ(Agreement(), "agree c");
    EXPECT_EQ(warp.Selected, 2);
}

TEST_F(Warp, ADoubleClickOkAndEnterChooseCancelAndEscapeOnlyHide)
{
    Fill({{"A", "a"}, {"B", "b"}});
    List()->SetSelection(1);
    warp.ReceiveMessage(List(), UIMSG_LIST_DBLCLICK);
    EXPECT_EQ(host.calls, std::vector<std::string>{"warp"});
    EXPECT_EQ(warp.Selected, 1);
    EXPECT_FALSE(warp.IsVisible());

    // OK and Enter choose the destination, Cancel and Escape do not, and all four hide the window.
    // The number is how many warps the host should have recorded.
    const struct {
        std::function<void()> act;
        int warps;
    } cases[] = {
        {[&] { warp.ReceiveMessage(warp.FindChildButton("Btn_Ok"), UIMSG_PRESSED); }, 1},
        {[&] { warp.HandleKeyDown(UIKEY_RETURN); }, 1},
        {[&] { warp.ReceiveMessage(warp.FindChildButton("Btn_Cancel"), UIMSG_PRESSED); }, 0},
        {[&] { warp.HandleKeyDown(UIKEY_ESCAPE); }, 0},
    };
    for (const auto& c : cases) {
        // The calls are cleared and the window shown again for each case, since the one before has
        // left a count and a hidden window.
        host.calls.clear();
        warp.SetVisible(true);
        c.act();
        EXPECT_EQ(host.Count("warp"), c.warps);
        EXPECT_FALSE(warp.IsVisible());
    }
    EXPECT_FALSE(warp.HandleKeyDown(0x39));
}

struct Inn : npc_test::Kit {
    void SetUp() override
    {
        Kit::SetUp();
        inn.Init(&manager);
        // Two buttons differ only in the case of their identifiers, which lets a test show that
        // just one of them opens the sale.
        ASSERT_TRUE(widgets::LoadWidgetTree(inn, npc_test::Tree("inn", {0, 0, 100, 100},
                                                                    {{1, "btn_warehouse", {0, 0, 50, 20}},
                                                                     {1, "btn_makeclan", {0, 30, 50, 50}},
                                                                     {1, "btn_sale", {0, 60, 50, 80}},
                                                                     {1, "Btn_Sale", {60, 60, 90, 80}}})));
        entry.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(entry, npc_test::ClanNameTree()));
        // The name entry starts hidden so that its appearance can be put down to the clan button.
        entry.SetVisible(false);
        host.windows.createClanName = &entry;
    }
    void Press(const char* id) { inn.ReceiveMessage(inn.FindChildButton(id), UIMSG_PRESSED); }
    CUIInn inn;
    CUICreateClanName entry;
};

TEST_F(Inn, TheWarehouseAndTheSaleSendTheirOpenRequestsAndHideTheMenu)
{
    Press("btn_warehouse");
    EXPECT_FALSE(inn.IsVisible());
    inn.SetVisible(true);
    Press("btn_sale");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x45, 0x01}, {0x50, 0x04, 0x02}}));
    EXPECT_FALSE(inn.IsVisible());
    // Identifiers are told apart by case; Escape hides.
    inn.SetVisible(true);
    // The child is picked by its exact identifier, so the test does not depend on how
    // FindChildButton treats upper and lower case.
    for (CR4UIBase* child : inn.Children())
        if (child->ID() == "Btn_Sale")
            inn.ReceiveMessage(child, UIMSG_PRESSED);
    // The two requests are those from before, and the menu is still open, so the press was ignored
    // entirely.
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_TRUE(inn.IsVisible());
    EXPECT_TRUE(inn.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(inn.IsVisible());
}

TEST_F(Inn, FoundingAClanChecksLevelGoldAndClanInThisOrder)
{
    struct Case {
        int level, gold, clan;
        std::string box; // empty: the name entry opens
    };
    // Each refused case fails a single rule and passes the others. Level 20 and 500000 gold are
    // the lowest values accepted, with 19 and 499999 one below, and the gold text is given the
    // amount needed. Clan 7 is a real clan, while 0 and -1 both leave the player free to found
    // one.
    const Case cases[] = {
        {19, 600000, 0, "T6500"},
        {20, 499999, 0, "T6501 500000"},
        {20, 500000, 7, "T6503"},
        {20, 500000, 0, ""},
        {20, 500000, -1, ""}, // -1 is no clan
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        // The entry is hidden again because the case before may have opened it, and a refusal must
        // be seen to leave it closed.
        entry.SetVisible(false);
        inn.SetVisible(true);
        own.m_iLevel = c.level;
        own.m_iGold = c.gold;
        own.m_iClanID = c.clan;
        Press("btn_makeclan");
        // The menu closes whatever the outcome, so a refused player has to open it again.
        EXPECT_FALSE(inn.IsVisible());
        if (c.box.empty()) {
            EXPECT_TRUE(host.boxes.empty()) << c.clan;
            EXPECT_TRUE(entry.IsVisible());
            EXPECT_EQ(entry.TextNumber(), 6507);
            EXPECT_EQ(entry.FindChildString("Text_Message")->GetString(), "T6507");
        } else {
            ASSERT_EQ(host.boxes.size(), 1u) << c.level;
            EXPECT_EQ(host.boxes[0].text, c.box);
            EXPECT_EQ(host.boxes[0].behaviour, 0);
            EXPECT_FALSE(entry.IsVisible());
        }
    }
    // Nothing goes to the server yet, since a successful check only opens the entry for the name.
    EXPECT_TRUE(Sent().empty());
}

} // namespace
