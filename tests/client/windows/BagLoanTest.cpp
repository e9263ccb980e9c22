// The bag lent to the NPC shop, the warehouse and the player trade: what the server says about the bag
// while a window holds it (a count record, a loot pick-up) changes that window's pane, so that closing
// gives back exactly what the server said; and a window closed while its request waits keeps its pane
// until the reply, which then comes out as if the window had stayed open.
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/net/Packet.h"
#include "client/players/CSubProcPerTrade.h"
#include "tests/client/windows/ExchangeWindows.h"

#include <algorithm>

using namespace exchange;
using namespace item_rows;

namespace {

// The group is written into the item table for EquipKindItem(1), and the id 7 * 1000 = 7000 opens
// the shop. The two have to agree, or the buy test finds no such item in the stock.
constexpr std::int32_t kGroup = 7, kTradeId = kGroup * 1000;

enum Window { Shop, Ware, Trade };

// Holds the three windows that can borrow the bag and gives them one pair of steps, Enter and
// Leave, so a test can run the same story against whichever window it is given. The windows are
// members, so the pointers handed to host stay good for the whole test.
class BagLoanTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The trade group has to be in the table before Reload, and both come before the windows
        // are set up.
        TableCol::ItemTradeGroup(rows.Basic(EquipKindItem(1))) = kGroup;
        rows.Reload();
        ASSERT_TRUE(widgets::LoadWidgetTree(shop, StoreLayout()));
        shop.InitIconWnd(WndKindNpcShop);
        host.windows.transaction = &shop;
        ASSERT_TRUE(widgets::LoadWidgetTree(ware, StoreLayout()));
        ware.InitIconWnd(WndKindWareHouse);
        host.windows.wareHouse = &ware;
        host.trade = &trade;
        trade.InitUI();
        // InitUI is what fills host.tradeDlg. Pane(Trade) dereferences it without a check, so the
        // set-up stops here if it is missing.
        ASSERT_NE(host.tradeDlg, nullptr);
    }

    // Opens a window so that it takes over the bag's entries. The stored list, as (slot, item id),
    // is used for the warehouse alone; the other two windows ignore it.
    void Enter(Window w, std::vector<std::pair<int, std::uint32_t>> stored = {})
    {
        switch (w) {
        case Shop: shop.EnterTransactionState(kTradeId); break;
        case Ware:
            // Reset comes before the adds, so the stored items are put into a fresh warehouse and
            // are there when the state is entered.
            ware.ResetItems(5000);
            for (const auto& [slot, item] : stored)
                ware.AddItemInWare(std::int32_t(item), 100, 1, slot);
            ware.SetVisible(true);
            ware.EnterWareHouseState();
            break;
        case Trade: trade.EnterTrading(); break;
        }
    }
    // Ends the loan by calling the windows' own leave methods, not by the close key or button,
    // which the waiting tests use instead.
    void Leave(Window w)
    {
        switch (w) {
        case Shop: shop.LeaveTransactionState(); break;
        case Ware: ware.LeaveWareHouseState(); break;
        case Trade: trade.CancelTrade(2); break;
        }
    }
    // Returns a reference, so what is read is the window's live pane. Slot i of a pane matches
    // slot i of the bag: potions from bag slot 3 are looked up at Pane(w)[3].
    BagLoan::Slots& Pane(Window w) { return w == Shop ? shop.pane : w == Ware ? ware.pane : host.tradeDlg->pane; }
    // The bag's entries of an item, as (slot, count).
    std::vector<std::pair<int, int>> InBag(std::uint32_t itemId) const
    {
        std::vector<std::pair<int, int>> found;
        // The slots are walked in rising order, so a test can compare the whole result: an item in
        // the wrong slot, or a second entry of it, makes the comparison fail.
        for (int i = 0; i < 28; ++i)
            if (const ItemSlot* e = inventory.bag[std::size_t(i)]; e && e->ItemID() == itemId)
                found.emplace_back(i, e->count);
        return found;
    }

    CUITransactionDlg shop;
    CUIWareHouseDlg ware;
    CSubProcPerTrade trade;
};

// --- records while a window holds the bag ---

enum class Record { Count9, Count0, PickUp12 };
struct RecordCase {
    const char* name;
    Window window;
    Record record;
};

class BagRecordTable : public BagLoanTest, public ::testing::WithParamInterface<RecordCase> {};

// The story of one table row: potions in slot 3, the window takes the bag, the server speaks about
// slot 3, and the window closes. The pane is checked before closing and the bag after it.
TEST_P(BagRecordTable, ChangesTheHoldingWindowsPaneAndClosingGivesBackOneEntry)
{
    const RecordCase& c = GetParam();
    const Window w = c.window;
    CUIDroppedItemDlg loot;
    SetUpLoot(loot);
    // The id is kept rather than the pointer, because a record with count 0 takes the entry away.
    const std::uint32_t potions = Bag(3, kPotions, 10)->ItemID();
    Enter(w);
    ASSERT_EQ(InBag(potions), (std::vector<std::pair<int, int>>{})) << "the window holds the bag";

    // Zero stands for no entry at all, not for an entry with count 0.
    int expected = 0;
    switch (c.record) {
    case Record::Count9:
        // The record goes to the inventory as usual although its slot 3 is empty at this moment;
        // the change has to reach the window's pane.
        inventory.SetSlotItem(CUIInventory::kAreaBag, 3, 9, potions, 0);
        expected = 9;
        break;
    case Record::Count0: inventory.SetSlotItem(CUIInventory::kAreaBag, 3, 0, potions, 0); break;
    case Record::PickUp12:
        // The 12 is the new count of the slot, not an addition: with 10 potions there before, 12
        // is expected and not 22.
        loot.GetItemByIDToInventory(1, std::int32_t(potions), 0, 3, 12, "");
        expected = 12;
        break;
    }
    // What the window shows is what the server said.
    ItemSlot* shown = Pane(w)[3];
    if (expected) {
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->count, expected);
        ASSERT_NE(shown->icon, nullptr);
        // The casts give the three branches one common pointer type; the dialogs are different
        // classes, so the conditional would not compile without them.
        EXPECT_EQ(shown->icon->Parent(), c.window == Trade ? static_cast<CR4UIBase*>(host.tradeDlg)
                                        : c.window == Ware ? static_cast<CR4UIBase*>(&ware)
                                                           : static_cast<CR4UIBase*>(&shop));
    } else {
        EXPECT_EQ(shown, nullptr);
    }

    Leave(w);
    using Found = std::vector<std::pair<int, int>>;
    // For count 9 this is {{3, 9}}. A leftover of the old 10 potions beside the new entry would
    // show up as a second pair.
    EXPECT_EQ(InBag(potions), (expected ? Found{{3, expected}} : Found{}));
    // An icon still parented to the closed window would be drawn and clicked there, so the
    // remaining entries must have theirs back under the inventory.
    for (const ItemSlot* e : inventory.bag) {
        if (e) {
            EXPECT_EQ(e->icon->Parent(), &inventory);
        }
    }
}

// Three windows times three records. The names become part of the test names, so they have to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BagRecordTable,
    ::testing::Values(RecordCase{"shop_count_9", Shop, Record::Count9},
                      RecordCase{"shop_count_0", Shop, Record::Count0},
                      RecordCase{"shop_pick_up", Shop, Record::PickUp12},
                      RecordCase{"warehouse_count_9", Ware, Record::Count9},
                      RecordCase{"warehouse_count_0", Ware, Record::Count0},
                      RecordCase{"warehouse_pick_up", Ware, Record::PickUp12},
                      RecordCase{"trade_count_9", Trade, Record::Count9},
                      RecordCase{"trade_count_0", Trade, Record::Count0},
                      RecordCase{"trade_pick_up", Trade, Record::PickUp12}),
    [](const auto& info) { return std::string(info.param.name); });

// --- closing while a request waits ---

TEST_F(BagLoanTest, AShopClosedWhileABuyWaitsTakesTheRefusalIntoThePaneItGivesBack)
{
    Enter(Shop);
    // Looks for the item's slot in the first stock page. The -1 for not found has to be stopped by
    // the assertion below before it is used as an index.
    const int s = [&] {
        for (int i = 0; i < 24; ++i)
            if (shop.stock[0][std::size_t(i)] && shop.stock[0][std::size_t(i)]->basic->dwID == EquipKindItem(1))
                return i;
        return -1;
    }();
    ASSERT_GE(s, 0);
    // The drop handler reads where the drag began from SelectedIconInfo, so it is set before the
    // drop.
    SelectedIconInfo = {{WndKindNpcShop, IconAreaStore, s}, shop.stock[0][std::size_t(s)]};
    shop.ReceiveIconDrop(SelectedIconInfo.entry, Cell(0, kPaneX, kPaneY));
    // The bought item is in the pane before the server has answered, which is why a refusal has
    // something to take out.
    ASSERT_NE(shop.pane[0], nullptr);
    ASSERT_TRUE(g_WaitingForServer);
    EXPECT_TRUE(shop.HandleKeyDown(1));
    EXPECT_FALSE(shop.IsVisible());
    // Hidden but still holding: the loan ends with the reply, not with the closing.
    EXPECT_TRUE(shop.HoldsBag());
    EXPECT_EQ(inventory.bag[0], nullptr);

    shop.ReceiveResultFromServer(0, 0, 0);
    EXPECT_FALSE(shop.HoldsBag());
    EXPECT_EQ(inventory.bag[0], nullptr) << "the refused item is not left in the bag unpaid";
    EXPECT_EQ(me.m_iGold, 100000);
    EXPECT_TRUE(std::all_of(shop.pane.begin(), shop.pane.end(), [](const ItemSlot* e) { return !e; }));
}

TEST_F(BagLoanTest, AShopClosedWhileASaleWaitsTakesTheAcceptanceAndTheGold)
{
    ItemSlot* ring = Bag(4, EquipKindItem(6));
    // The sword is not sold. It shows that the rest of the bag comes back when the sale is
    // accepted.
    ItemSlot* sword = Bag(5, EquipKindItem(0));
    Enter(Shop);
    SelectedIconInfo = {{WndKindNpcShop, IconAreaStorePane, 4}, ring};
    shop.ReceiveIconDrop(ring, Cell(0, kStoreX, kStoreY));
    // Stands for the player's answer in the child dialog; after it the sale request is waiting.
    shop.OnChildDialogResult(1, 1);
    ASSERT_TRUE(g_WaitingForServer);
    Press(shop, "btn_close");
    EXPECT_FALSE(shop.IsVisible());

    shop.ReceiveResultFromServer(1, 0, 150000);
    // The reply carries the new total, so the gold becomes 150000 and is not added to the 100000
    // held before.
    EXPECT_EQ(me.m_iGold, 150000);
    EXPECT_EQ(inventory.bag[4], nullptr) << "the sold item is gone, not hidden in its bag slot";
    EXPECT_EQ(inventory.bag[5], sword);
    EXPECT_EQ(sword->icon->Parent(), &inventory);
}

TEST_F(BagLoanTest, AWarehouseClosedWhileAPutInWaitsTakesTheRefusalBackIntoTheBag)
{
    ItemSlot* sword = Bag(2, EquipKindItem(0));
    Enter(Ware);
    SelectedIconInfo = {{WndKindWareHouse, IconAreaStorePane, 2}, sword};
    ASSERT_TRUE(ware.ReceiveIconDrop(sword, Cell(5, kStoreX, kStoreY)));
    EXPECT_TRUE(ware.HandleKeyDown(1));
    EXPECT_FALSE(ware.IsVisible());
    EXPECT_EQ(inventory.bag[2], nullptr);

    ware.ReceiveResultToWare(0);
    // The refused sword returns to the slot it came from, 2, as the same object, and store slot 5
    // is empty again.
    EXPECT_EQ(inventory.bag[2], sword);
    EXPECT_EQ(sword->icon->Parent(), &inventory);
    EXPECT_EQ(ware.stored[5], nullptr);
    EXPECT_FALSE(ware.HoldsBag());
}

// The mirror of the put-in: the item moves to pane slot 3 at once, and the refusal arrives through
// ReceiveResultFromWare instead of ReceiveResultToWare.
TEST_F(BagLoanTest, AWarehouseClosedWhileATakeOutWaitsKeepsTheRefusedItemStored)
{
    Enter(Ware, {{0, EquipKindItem(1)}});
    ItemSlot* stored = ware.stored[0];
    SelectedIconInfo = {{WndKindWareHouse, IconAreaStore, 0}, stored};
    ASSERT_TRUE(ware.ReceiveIconDrop(stored, Cell(3, kPaneX, kPaneY)));
    ware.HandleKeyDown(1);
    ware.ReceiveResultFromWare(0);
    EXPECT_EQ(inventory.bag[3], nullptr) << "the refused item does not stay in the bag";
    EXPECT_EQ(ware.stored[0], stored);
    EXPECT_FALSE(ware.HoldsBag());
}

TEST_F(BagLoanTest, AWarehouseClosedWhileAGoldMoveWaitsTakesTheRefusal)
{
    Bag(1, EquipKindItem(0));
    Enter(Ware);
    Press(ware, "btn_gold");
    Type("2000");
    Press(count, "btn_ok");
    // The 2000 leaves the purse when the request is made, 100000 - 2000 = 98000, so the refusal
    // has to put it back. It comes through the same method as a refused item.
    ASSERT_EQ(me.m_iGold, 98000);
    ware.HandleKeyDown(1);
    EXPECT_TRUE(ware.HoldsBag());
    ware.ReceiveResultToWare(0);
    EXPECT_EQ(me.m_iGold, 100000);
    EXPECT_NE(inventory.bag[1], nullptr);
    EXPECT_FALSE(ware.HoldsBag());
}

// Two loans overlap here. The closed warehouse keeps its pane while it waits, so the trade starts
// without those items and receives them once the reply ends the first loan.
TEST_F(BagLoanTest, AWindowOpenedWhileAnotherWaitsForItsReplyGetsThatPaneBackWhenTheReplyCame)
{
    ItemSlot* sword = Bag(2, EquipKindItem(0));
    ItemSlot* ring = Bag(6, EquipKindItem(6));
    Enter(Ware);
    SelectedIconInfo = {{WndKindWareHouse, IconAreaStorePane, 2}, sword};
    ASSERT_TRUE(ware.ReceiveIconDrop(sword, Cell(5, kStoreX, kStoreY)));
    ware.HandleKeyDown(1);
    Enter(Trade); // takes what the bag still holds
    EXPECT_EQ(host.tradeDlg->pane[6], nullptr) << "the warehouse still holds the bag";
    ware.ReceiveResultToWare(0);
    EXPECT_EQ(host.tradeDlg->pane[2], sword) << "the refused put-in joins the bag where it is now";
    // The ring was not part of the request, yet it was held back with the rest of the pane and
    // arrives together with the sword.
    EXPECT_EQ(host.tradeDlg->pane[6], ring);
    EXPECT_EQ(sword->icon->Parent(), host.tradeDlg);
    Leave(Trade);
    EXPECT_EQ(inventory.bag[2], sword);
    EXPECT_EQ(inventory.bag[6], ring);
}

} // namespace
