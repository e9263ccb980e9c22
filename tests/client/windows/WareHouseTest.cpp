// The warehouse: items and gold put in and taken out on its pages, stacks merged, moves within a page and
// the pane, and the replies that keep or undo them on the page the request named.
#include "client/items/CUIWareHouseDlg.h"
#include "tests/client/windows/ExchangeWindows.h"
#include "tests/support/LogCapture.h"

using namespace exchange;
using namespace item_rows;

namespace {

// Each test fills the bag and the store, drops an entry through ReceiveIconDrop, compares the
// bytes sent and then calls the reply handler by hand. That lets it check both the state shown
// while the request waits and the state after the answer.
class WareHouse : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A failed ASSERT ends SetUp and gtest then skips the test body, so no test runs on a
        // window that has no layout.
        ASSERT_TRUE(widgets::LoadWidgetTree(ware, StoreLayout()));
        ware.InitIconWnd(WndKindWareHouse);
        host.windows.wareHouse = &ware;
    }
    // The store as the open reply fills it, then opened.
    void Open(std::vector<std::pair<int, std::pair<std::uint32_t, int>>> stored, std::int32_t gold = 5000)
    {
        ware.ResetItems(gold);
        // The slot counts over the whole store, 24 to a page: 30 means page 1, slot 6.
        for (const auto& [slot, item] : stored)
            ware.AddItemInWare(std::int32_t(item.first), 100, item.second, slot);
        ware.SetVisible(true);
        ware.EnterWareHouseState();
    }
    bool FromPane(int slot, UIPoint at)
    {
        // Takes the entry straight from the pane by its index, so the pane must have been filled
        // by Open before.
        SelectedIconInfo = {{WndKindWareHouse, IconAreaStorePane, slot}, ware.pane[std::size_t(slot)]};
        return ware.ReceiveIconDrop(SelectedIconInfo.entry, at);
    }
    bool FromStore(int slot, UIPoint at)
    {
        // Here the slot counts within the page shown, unlike in Open. With page 1 shown, slot 4
        // reads stored[28].
        SelectedIconInfo = {{WndKindWareHouse, IconAreaStore, slot}, ware.stored[std::size_t(ware.Page() * 24 + slot)]};
        return ware.ReceiveIconDrop(SelectedIconInfo.entry, at);
    }
    // Clears the wait and the remembered move without running a reply, so that a test can make a
    // second request after one it leaves unanswered.
    void Settle()
    {
        g_WaitingForServer = false;
        PendingIconMove = {};
    }

    CUIWareHouseDlg ware;
};

TEST_F(WareHouse, OpeningShowsPageOneTheGoldAndTakesTheBag)
{
    LogCapture log;
    // The bag is filled before Open, because entering the warehouse state is what moves the bag's
    // entries into the pane.
    ItemSlot* bagged = Bag(3, EquipKindItem(0));
    Open({{0, {EquipKindItem(1), 1}}, {30, {kArrows, 40}}, {31, {123456789, 1}}}, 1234567);
    EXPECT_TRUE(log.Has("WareHouse - Ware - Unknown Item 123456789, IDNumber"));
    // An id without a table row is logged and leaves its slot empty, while the entries before it
    // are kept.
    EXPECT_EQ(ware.stored[31], nullptr);
    EXPECT_EQ(ware.FindChildString("string_wareitem_name")->GetString(), "1,234,567");
    EXPECT_EQ(ware.FindChildString("string_item_name")->GetString(), "100,000");
    // The label counts pages from 1, while Page() and the page in a request count from 0.
    EXPECT_EQ(ware.FindChildString("string_page")->GetString(), "1");
    EXPECT_TRUE(ware.stored[0]->icon->IsVisible());
    // Slot 30 lies on page 1, so its entry exists from the start but its icon stays hidden until
    // that page is shown.
    EXPECT_FALSE(ware.stored[30]->icon->IsVisible());
    // The pointers are compared: the entry itself moves to the pane and back, and no copy is made.
    EXPECT_EQ(ware.pane[3], bagged);
    ware.LeaveWareHouseState();
    EXPECT_EQ(inventory.bag[3], bagged);
}

TEST_F(WareHouse, ASingleItemOnATakenSlotGoesToTheFirstFreeSlotAndARefusalReturnsExactlyIt)
{
    std::vector<std::pair<int, std::pair<std::uint32_t, int>>> full;
    // 26 entries take the 24 slots of page 0 and slots 0 and 1 of page 1, so the first free index
    // is 26.
    for (int n = 0; n < 26; ++n)
        full.push_back({n, {EquipKindItem(1), 1}});
    ItemSlot* sword = Bag(2, EquipKindItem(0));
    Open(full);
    EXPECT_TRUE(FromPane(2, Cell(5, kStoreX, kStoreY)));
    // Page 0 is full: slot 2 of page 1, stored hidden.
    EXPECT_EQ(Last(), Le().U8(0x45).U8(0x02).U32(EquipKindItem(0)).U8(1).U8(2).U8(2).U32(1).b);
    // Index 26 is page 1 * 24 + slot 2. The entry changes place when the request goes out, before
    // any reply.
    EXPECT_EQ(ware.stored[26], sword);
    EXPECT_FALSE(sword->icon->IsVisible());
    EXPECT_EQ(ware.pane[2], nullptr);
    // The player turns to page 2 before the refusal comes.
    Press(ware, "btn_page_down");
    Press(ware, "btn_page_down");
    // Another entry is put in slot 2 of the page now shown. Undoing the move on the shown page
    // would clear index 50 instead of 26, and the check on this entry would catch it.
    ItemSlot* other = ware.stored[2 * 24 + 2] = rows.Entry(EquipKindItem(3));
    // 0 is the refusal and 1 the acceptance. The handler finds the entry through the remembered
    // move, not through the page on view.
    ware.ReceiveResultToWare(0);
    EXPECT_EQ(ware.pane[2], sword);
    EXPECT_EQ(ware.stored[26], nullptr);
    EXPECT_EQ(ware.stored[2 * 24 + 2], other) << "another page's entry stays";
    EXPECT_TRUE(sword->icon->IsVisible());
    EXPECT_FALSE(g_WaitingForServer);
}

TEST_F(WareHouse, AStackMergesIntoTheFirstEqualStackOnAnyPage)
{
    ItemSlot* arrows = Bag(0, kArrows, 1000);
    Open({{40, {kArrows, 9000}}});
    // A stack's drop returns false even when it is accepted: it only opens the count entry, and
    // the request follows when the count is confirmed. Stored index 40 is page 1 * 24 + slot 16.
    EXPECT_FALSE(FromPane(0, Cell(7, kStoreX, kStoreY)));
    EXPECT_EQ(PendingIconMove.wareHousePage, 1);
    EXPECT_EQ(PendingIconMove.movedTo.slot, 16);
    ASSERT_TRUE(count.IsOpen());
    Type("1000");
    Press(count, "btn_ok");
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1703"}) << "9000 + 1000 passes 9999";
    Type("1001");
    Press(count, "btn_ok");
    EXPECT_EQ(Lines().size(), 1u) << "more than the stack: nothing";
    Type("999");
    Press(count, "btn_ok");
    EXPECT_EQ(Last(), Le().U8(0x45).U8(0x02).U32(kArrows).U8(1).U8(0).U8(16).U32(999).b);
    // Both counts change before the reply: 9000 + 999 = 9999 in the store and 1000 - 999 = 1 in
    // the pane.
    EXPECT_EQ(ware.stored[40]->count, 9999);
    EXPECT_EQ(arrows->count, 1);
    // Refused: the counts go back.
    ware.ReceiveResultToWare(0);
    EXPECT_EQ(ware.stored[40]->count, 9000);
    EXPECT_EQ(arrows->count, 1000);
    // The whole stack, accepted: the emptied pane entry goes.
    ware.stored[40]->count = 100;
    FromPane(0, Cell(7, kStoreX, kStoreY));
    Type("1000");
    Press(count, "btn_ok");
    // Putting in all 1000 leaves the pane entry with nothing, but it is only hidden until the
    // reply, since a refusal would need it again. Acceptance then removes it.
    EXPECT_FALSE(arrows->icon->IsVisible());
    ware.ReceiveResultToWare(1);
    EXPECT_EQ(ware.pane[0], nullptr);
    EXPECT_EQ(ware.stored[40]->count, 1100);
}

TEST_F(WareHouse, AStackWithoutAnEqualStackOrAFreeSlotShownOrOnPageOneStaysInThePane)
{
    std::vector<std::pair<int, std::pair<std::uint32_t, int>>> stored;
    for (int n = 0; n < 24; ++n)
        stored.push_back({n, {EquipKindItem(1), 1}});
    stored.push_back({24 + 3, {EquipKindItem(2), 1}}); // page 2's slot 3; the rest of page 2 is free
    ItemSlot* arrows = Bag(0, kArrows, 10);
    Open(stored);
    Press(ware, "btn_page_down");
    // Slot 3 of the shown page is taken and page 0 is full, so the drop fails although page 1 has
    // free slots. A single item differs: it searches on into the next page.
    EXPECT_FALSE(FromPane(0, Cell(3, kStoreX, kStoreY)));
    EXPECT_FALSE(count.IsOpen());
    // The failed drop must leave no remembered move and no wait behind, or the next drop below
    // could not start cleanly.
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_TRUE(player.sent.empty());
    EXPECT_EQ(ware.pane[0], arrows);
    // A free slot of the page shown takes it.
    EXPECT_FALSE(FromPane(0, Cell(4, kStoreX, kStoreY)));
    ASSERT_TRUE(count.IsOpen());
    EXPECT_EQ(PendingIconMove.wareHousePage, 1);
    EXPECT_EQ(PendingIconMove.movedTo.slot, 4);
}

TEST_F(WareHouse, TakingOutWhatIsTooHeavyIsRefusedWithoutARequest)
{
    TableCol::ItemWeight(rows.Basic(EquipKindItem(1))) = 50;
    TableCol::ItemWeight(rows.Basic(kArrows)) = 1000000;
    rows.Reload();
    Open({{0, {EquipKindItem(1), 1}}, {1, {kArrows, 9000}}});
    // This leaves room for 49 and the item weighs 50, so it is too heavy by one.
    me.m_iWeight = me.m_iWeightMax - 49;
    EXPECT_FALSE(FromStore(0, Cell(0, kPaneX, kPaneY)));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2601"});
    EXPECT_NE(ware.stored[0], nullptr);
    // A count of a heavy stack: 9000 x 1000000 passes 2^31 and is still too heavy.
    me.m_iWeight = 0;
    // The weight of a stack is checked when the count is confirmed. 9,000,000,000 would wrap to
    // 410,065,408 in 32 bits, so the product has to be formed in a wider type.
    FromStore(1, Cell(0, kPaneX, kPaneY));
    Type("9000");
    Press(count, "btn_ok");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T2601", "T2601"}));
    EXPECT_TRUE(player.sent.empty());
}

TEST_F(WareHouse, ATakeOutMovesAtOnceAndARefusalPutsItBack)
{
    Open({{3, {EquipKindItem(1), 1}}});
    ItemSlot* item = ware.stored[3];
    EXPECT_TRUE(FromStore(3, Cell(4, kPaneX, kPaneY)));
    // After the sub-code 3 and the item id come the store page 0, the store slot 3, the pane slot
    // 4 and the count 1.
    EXPECT_EQ(Last(), Le().U8(0x45).U8(0x03).U32(EquipKindItem(1)).U8(0).U8(3).U8(4).U32(1).b);
    EXPECT_EQ(ware.pane[4], item);
    ware.ReceiveResultFromWare(0);
    EXPECT_EQ(ware.stored[3], item);
    EXPECT_EQ(ware.pane[4], nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1708"});
}

TEST_F(WareHouse, GoldMovesOnlyForAnAmountThatIsThereAndARefusalShowsPlainNumbers)
{
    Open({}, 5000);
    Press(ware, "btn_gold");
    ASSERT_TRUE(count.IsOpen());
    EXPECT_TRUE(count.IsGold());
    // Zero, a negative amount and one more than the 100000 held: each is turned down without a
    // request, and the next amount is typed without opening the entry again.
    for (const char* refused : {"0", "-5", "100001"}) {
        Type(refused);
        Press(count, "btn_ok");
    }
    EXPECT_TRUE(player.sent.empty());
    Type("2000");
    Press(count, "btn_ok");
    // Gold travels as an item id of its own, with 255 for the page and for both slots because it
    // lies in none.
    EXPECT_EQ(Last(), Le().U8(0x45).U8(0x02).U32(900000000).U8(255).U8(255).U8(255).U32(2000).b);
    EXPECT_EQ(ware.FindChildString("string_wareitem_name")->GetString(), "7,000");
    EXPECT_EQ(me.m_iGold, 98000);
    ware.ReceiveResultToWare(0);
    EXPECT_EQ(me.m_iGold, 100000);
    // The sums are taken back, 7000 - 2000 and 98000 + 2000, and the refusal writes both labels
    // without the thousands separators that the move itself used.
    EXPECT_EQ(ware.FindChildString("string_wareitem_name")->GetString(), "5000");
    EXPECT_EQ(ware.FindChildString("string_item_name")->GetString(), "100000");

    Press(ware, "btn_gold_warehouse");
    Type("5001");
    Press(count, "btn_ok");
    // The one request counted is the earlier put-in; 5001 exceeds the 5000 stored and adds none.
    EXPECT_EQ(player.sent.size(), 1u) << "more than is stored";
    Type("5000");
    Press(count, "btn_ok");
    EXPECT_EQ(Last(), Le().U8(0x45).U8(0x03).U32(900000000).U8(255).U8(255).U8(255).U32(5000).b);
    ware.ReceiveResultFromWare(1);
    EXPECT_EQ(me.m_iGold, 105000);
    EXPECT_EQ(ware.StoredGold(), 0);
    EXPECT_FALSE(ware.GoldMoveWaiting());
}

TEST_F(WareHouse, CancellingTheGoldEntryLeavesAnItemRequestThatWaitsToItsReply)
{
    ItemSlot* sword = Bag(2, EquipKindItem(0));
    Open({});
    EXPECT_TRUE(FromPane(2, Cell(5, kStoreX, kStoreY)));
    ASSERT_TRUE(g_WaitingForServer);
    Press(ware, "btn_gold");
    ASSERT_TRUE(count.IsOpen());
    // Cancel may close only the gold entry. If it also cleared the wait or the remembered move,
    // the refusal below would have nothing to put back.
    Press(count, "btn_cancel");
    EXPECT_FALSE(count.IsOpen());
    EXPECT_TRUE(g_WaitingForServer) << "the put-in still waits";
    EXPECT_EQ(PendingIconMove.moved, sword);
    ware.ReceiveResultToWare(0);
    EXPECT_EQ(ware.pane[2], sword);
    EXPECT_EQ(ware.stored[5], nullptr);
    EXPECT_FALSE(g_WaitingForServer);
}

TEST_F(WareHouse, MovesWithinAPageAndThePane)
{
    ItemSlot* a = Bag(0, EquipKindItem(0));
    Open({{5, {EquipKindItem(1), 1}}, {6, {EquipKindItem(2), 1}}});
    // A taken slot does not swap the two entries; the drop is refused and nothing is sent.
    EXPECT_FALSE(FromStore(5, Cell(6, kStoreX, kStoreY))) << "a taken slot";
    EXPECT_TRUE(player.sent.empty());
    EXPECT_TRUE(FromStore(5, Cell(9, kStoreX, kStoreY)));
    // A move within the store has sub-code 4 and names the page, the slot left and the slot
    // reached, with no count.
    EXPECT_EQ(Last(), Le().U8(0x45).U8(0x04).U32(EquipKindItem(1)).U8(0).U8(5).U8(9).b);
    EXPECT_NE(ware.stored[9], nullptr);
    EXPECT_EQ(ware.stored[5], nullptr);
    EXPECT_EQ(PendingIconMove.wareHousePage, 0) << "the page the refusal is undone on";
    Settle();
    EXPECT_TRUE(FromPane(0, Cell(7, kPaneX, kPaneY)));
    EXPECT_EQ(Last(), Le().U8(0x45).U8(0x05).U32(EquipKindItem(0)).U8(0).U8(0).U8(7).b);
    EXPECT_EQ(ware.pane[7], a);
}

TEST_F(WareHouse, AStoredEntryDraggedAcrossAPageTurnIsRefusedAndGoesBackOnItsSlot)
{
    Open({{0, {EquipKindItem(1), 1}}});
    ItemSlot* stored = ware.stored[0];
    // The region is kept to show later that the refused drop returned the icon exactly to its
    // slot.
    const UIRect home = ware.GetChildAreaByIndex(AreaTypeStore, 0)->Region();
    const UIPoint over5 = Cell(5, kStoreX, kStoreY), over7 = Cell(7, kStoreX, kStoreY);
    ware.HandleMouse(0, over5, over5);
    ware.SetState(UI_STATE_ICON_MOVING); // as the icon's press does
    ASSERT_TRUE(ware.ReceiveMessage(stored->icon, UIMSG_ICON_GRAB));
    ware.HandleMouse(MOUSE_LBDOWN, over5, over5);
    EXPECT_NE(stored->icon->Region(), home);
    // The page turns while the icon is held: the entry belongs to page 0, but the store now shows
    // page 1.
    Press(ware, "btn_page_down");
    ware.HandleMouse(MOUSE_LBDOWN, over7, over5);
    ware.SetState(UI_STATE_COMMON_NONE);
    ware.ReceiveMessage(stored->icon, UIMSG_ICON_UP);
    EXPECT_TRUE(player.sent.empty()) << "the move would name the page shown, not the entry's";
    EXPECT_EQ(ware.stored[0], stored);
    Press(ware, "btn_page_up");
    EXPECT_TRUE(stored->icon->IsVisible());
    EXPECT_EQ(stored->icon->Region(), home);
}

} // namespace

TEST_F(WareHouse, ClosingGivesEveryPaneEntryBackEvenWhenItsBagSlotWasFilledMeanwhile)
{
    LogCapture log;
    // Slots 0 and 2 are filled and slot 1 stays empty, so there is a place for the entry that
    // finds its own slot taken.
    ItemSlot* sword = Bag(0, EquipKindItem(0));
    ItemSlot* ring = Bag(2, EquipKindItem(1));
    Open({});
    ASSERT_EQ(ware.pane[2], ring);
    // While the pane holds the bag, an item comes into the inventory's bag slot 2 (a loot pick-up puts it there).
    ItemSlot* arrows = Bag(2, kArrows, 5);
    ware.LeaveWareHouseState();
    EXPECT_EQ(inventory.bag[0], sword);
    EXPECT_EQ(inventory.bag[2], arrows);
    EXPECT_EQ(inventory.bag[1], ring) << "the pane's entry moves to the first empty slot";
    // The icon has to change its parent along with the entry, or it would still hang on the
    // warehouse window.
    EXPECT_EQ(ring->icon->Parent(), &inventory);
    for (const ItemSlot* e : ware.pane)
        EXPECT_EQ(e, nullptr);

    // With a full bag the entry the bag cannot take is freed (not left in the pane) and logged.
    Open({});
    ItemSlot* held = ware.pane[0];
    ASSERT_NE(held, nullptr);
    // The pane has taken the bag by now, so these 28 entries fill every bag slot and nothing in
    // the pane can go back.
    for (int i = 0; i < 28; ++i)
        Bag(i, kArrows, 1);
    ware.LeaveWareHouseState();
    for (const ItemSlot* e : ware.pane)
        EXPECT_EQ(e, nullptr);
    // The held entry has been freed, so only its address is compared and it is never read.
    for (const ItemSlot* e : inventory.bag)
        EXPECT_NE(e, held);
    EXPECT_TRUE(log.Contains("GiveBagBack - bag full, entry of pane slot 0"));
}
