// The NPC shop and the count entry: the stock built from the item table, buying, selling, moving in the
// pane, the count limits and the replies that keep or undo a buy or a sale.
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/ui/CUIMsgBoxOkCancel.h"
#include "tests/client/windows/ExchangeWindows.h"
#include "tests/support/LogCapture.h"

using namespace exchange;
using namespace item_rows;

namespace {

// The trade identifier joins the group and a three-digit extension, so group 7 with extension 0
// gives 7000.
constexpr std::int32_t kGroup = 7, kTradeId = kGroup * 1000; // extension 0

class NpcShop : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // These four items form the whole stock of the fixture. The changes are made to the source
        // rows and reach the tables only through Reload, so every edit has to come before it.
        for (std::uint32_t id : {EquipKindItem(0), EquipKindItem(1), kArrows, kPotions})
            TableCol::ItemTradeGroup(rows.Basic(id)) = kGroup;
        TableCol::ItemWeight(rows.Basic(kArrows)) = 1;
        rows.Reload();
        ASSERT_TRUE(widgets::LoadWidgetTree(shop, StoreLayout()));
        shop.InitIconWnd(WndKindNpcShop);
        // The two bytes differ so that a request written with the wrong byte order would not
        // match.
        shop.NpcId = 0x0102;
        host.windows.transaction = &shop;
    }
    void Open() { shop.EnterTransactionState(kTradeId); }
    // The stock slot of an item on page 0.
    int StockSlotOf(std::uint32_t basicId)
    {
        // Only page 0 is searched and -1 means not found. Buy uses the result as an index without
        // checking it, so the item it is given must be on that page.
        for (int i = 0; i < CUITransactionDlg::kSlotsPerPage; ++i)
            if (shop.stock[0][std::size_t(i)] && shop.stock[0][std::size_t(i)]->basic->dwID == basicId)
                return i;
        return -1;
    }
    // Drags a stock item (or a pane entry) and drops it on a pane or stock slot.
    bool Buy(std::uint32_t basicId, int onPane)
    {
        const int s = StockSlotOf(basicId);
        // The drop reads its source from this global, which a grab would normally fill, so the
        // window kind, area, slot and entry must all agree with the entry passed on.
        SelectedIconInfo = {{WndKindNpcShop, IconAreaStore, s}, shop.stock[0][std::size_t(s)]};
        // The result says whether the dragged entry itself moved. A buy gives false, because the
        // stock entry stays where it is and the pane receives an entry of its own.
        return shop.ReceiveIconDrop(SelectedIconInfo.entry, Cell(onPane, kPaneX, kPaneY));
    }
    bool FromPane(int slot, UIPoint at)
    {
        SelectedIconInfo = {{WndKindNpcShop, IconAreaStorePane, slot}, shop.pane[std::size_t(slot)]};
        return shop.ReceiveIconDrop(SelectedIconInfo.entry, at);
    }

    CUITransactionDlg shop;
};

TEST_F(NpcShop, TheStockIsTheTradeGroupsItemsInKeyOrderOnTwelvePagesAtMost)
{
    LogCapture log;
    // 300 more items of the group: 288 fit on 12 pages; one row lacks its extension row and is logged.
    for (std::uint32_t i = 0; i < 300; ++i)
        TableCol::ItemTradeGroup(rows.Basic(500000000 + i * 1000)) = kGroup;
    // This row names an extension for which no row exists. It is logged and skipped without
    // leaving a gap, as the check for null entries below requires.
    rows.Basic(400000000).byExtIndex = 3;
    TableCol::ItemTradeGroup(rows.Basic(400000000)) = kGroup;
    rows.Reload();
    Open();
    EXPECT_TRUE(log.Has("CUITransactionDlg::EnterTransactionState - Invalid Item ID : 7, 0"));
    std::uint32_t last = 0;
    int filled = 0;
    // The 300 new items and the fixture's four exceed the 288 places, which are 12 pages of 24.
    // Strictly rising keys from page to page prove the order and also rule out duplicates.
    for (const auto& page : shop.stock)
        for (const ItemSlot* e : page) {
            ASSERT_NE(e, nullptr);
            EXPECT_GT(e->basic->dwID, last);
            last = e->basic->dwID;
            EXPECT_EQ(e->count, 1);
            ++filled;
        }
    EXPECT_EQ(filled, 288);
    // Only the icons of the current page are visible, although all the pages have been filled.
    EXPECT_TRUE(shop.stock[0][0]->icon->IsVisible());
    EXPECT_FALSE(shop.stock[1][0]->icon->IsVisible());
    // The pages stop at 1 and 12.
    Press(shop, "btn_page_up");
    EXPECT_EQ(shop.FindChildString("string_page")->GetString(), "1");
    // Fifteen turns from page 1 would pass the end, so the number can only be 12 if the last page
    // holds.
    for (int i = 0; i < 15; ++i)
        shop.HandleMouseWheel(-1);
    EXPECT_EQ(shop.FindChildString("string_page")->GetString(), "12");
    EXPECT_TRUE(shop.stock[11][0]->icon->IsVisible());
    EXPECT_FALSE(shop.stock[0][0]->icon->IsVisible());
}

TEST_F(NpcShop, BuyingASingleItemOntoATakenSlotUsesTheFirstEmptyOneAndARefusalTakesItBack)
{
    ItemSlot* held = Bag(0, EquipKindItem(5));
    Open();
    // Opening moves the bag's entries into the pane slot by slot, and it is the same object, not a
    // copy.
    EXPECT_EQ(shop.pane[0], held);
    EXPECT_FALSE(Buy(EquipKindItem(1), 0));
    // Pane slot 0 is taken, so the item goes to slot 1. That slot is the byte before the final
    // count of 1.
    EXPECT_EQ(Last(), Le().U8(0x21).U8(0x01).U32(kTradeId).U16(0x0102).U32(EquipKindItem(1)).U8(1).U16(1).b);
    ASSERT_NE(shop.pane[1], nullptr);
    EXPECT_EQ(shop.pane[1]->ItemID(), EquipKindItem(1));
    EXPECT_EQ(shop.pane[1]->durability, 100);
    EXPECT_TRUE(g_WaitingForServer);
    // The arguments are the result, the reason and the gold. The new entry was placed before the
    // answer, so a refusal has to remove it again, and reason 4 picks the line shown.
    shop.ReceiveResultFromServer(0, 4, 0);
    EXPECT_EQ(shop.pane[1], nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1708"});
    EXPECT_FALSE(g_WaitingForServer);

    // Accepted: the entry stays and the gold is the server's.
    Buy(EquipKindItem(1), 3);
    shop.ReceiveResultFromServer(1, 0, 90000);
    EXPECT_NE(shop.pane[3], nullptr);
    EXPECT_EQ(me.m_iGold, 90000);
    // The gold is displayed in the control called string_item_name.
    EXPECT_EQ(shop.FindChildString("string_item_name")->GetString(), "90,000");
}

TEST_F(NpcShop, ABuyThePlayerCannotPayOrCarryIsRefusedWithoutARequest)
{
    Open();
    me.m_iGold = 9999; // the price is 10000
    Buy(EquipKindItem(1), 0);
    // The gold is put back so that the second purchase can fail on weight alone.
    me.m_iGold = 100000;
    // The row is changed through the stock's own pointer because editing the source rows now would
    // have no effect without a Reload. The item weighs 10 and the player has room for 5.
    TableCol::ItemWeight(*const_cast<__TABLE_ITEM_BASIC*>(shop.stock[0][std::size_t(StockSlotOf(EquipKindItem(0)))]->basic)) = 10;
    me.m_iWeight = me.m_iWeightMax - 5;
    Buy(EquipKindItem(0), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1702", "T2601"}));
    EXPECT_TRUE(player.sent.empty());
    EXPECT_FALSE(g_WaitingForServer);
    // A refused buy must leave no prepared move behind, or a later reply could act on it.
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    EXPECT_EQ(shop.pane[0], nullptr);
}

struct CountCase {
    std::uint32_t item;
    std::string typed;
    std::vector<std::string> lines; // empty: bought
};

class CountLimits : public NpcShop, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountLimits, TheStockEntrysOwnCountTakesPartAndNothingElse)
{
    // A price of 1 keeps gold from being the reason for a refusal, so only the count limits
    // decide.
    TableCol::ItemPrice(rows.Basic(kArrows)) = 1;
    TableCol::ItemPrice(rows.Basic(kPotions)) = 1;
    rows.Reload();
    Bag(2, GetParam().item, 400); // what the pane holds plays no part
    Open();
    EXPECT_FALSE(Buy(GetParam().item, 5));
    ASSERT_TRUE(count.IsOpen());
    EXPECT_EQ(PendingIconMove.movedTo.slot, 2) << "a stack joins the pane's equal stack";
    Type(GetParam().typed);
    Press(count, "btn_ok");
    EXPECT_EQ(Lines(), GetParam().lines);
    if (GetParam().lines.empty()) {
        EXPECT_FALSE(count.IsOpen());
        // The bought amount is added to the pane's stack at once, without waiting for the server's
        // reply.
        EXPECT_EQ(shop.pane[2]->count, 400 + std::stoi(GetParam().typed));
        EXPECT_EQ(Last(), Le().U8(0x21).U8(0x01).U32(kTradeId).U16(0x0102).U32(GetParam().item).U8(2)
                              .U16(std::uint16_t(std::stoi(GetParam().typed))).b);
    } else {
        // After a refusal the entry stays open so that another number can be typed.
        EXPECT_TRUE(count.IsOpen());
        EXPECT_TRUE(player.sent.empty());
    }
}

// The typed number is first held against the limit of 9999 for arrows or 500 for potions, which
// gives T1701 or T1705. Then the stock entry's own count of 1 is added: 9999 + 1 and 500 + 1 are
// over and give T1703 or T1706, while 9998 + 1 and 499 + 1 fit.
INSTANTIATE_TEST_SUITE_P(Shop, CountLimits,
                         ::testing::Values(CountCase{kArrows, "9998", {}}, CountCase{kArrows, "9999", {"T1703"}},
                                           CountCase{kArrows, "10000", {"T1701"}}, CountCase{kPotions, "499", {}},
                                           CountCase{kPotions, "500", {"T1706"}}, CountCase{kPotions, "501", {"T1705"}}));

TEST_F(NpcShop, APriceTimesACountIsCheckedWithoutWrapping)
{
    // The product is 2700000000, more than the 2000000000 gold set below. Wrapped into 32 signed
    // bits it would become -1594967296, and the purchase would look affordable.
    TableCol::ItemPrice(rows.Basic(kArrows)) = 300000; // 9000 x 300000 passes 2^31
    rows.Reload();
    me.m_iGold = 2000000000;
    Open();
    Buy(kArrows, 0);
    for (const char* typed : {"0", "abc"}) {
        Type(typed);
        Press(count, "btn_ok");
    }
    EXPECT_TRUE(Lines().empty()) << "no count: nothing at all";
    Type("9000");
    Press(count, "btn_ok");
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1702"});
    // Cancel undoes the preparation.
    count.HandleKeyDown(1);
    EXPECT_FALSE(count.IsOpen());
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    EXPECT_TRUE(player.sent.empty());
}

TEST_F(NpcShop, ASingleItemIsSoldAfterConfirmationAndShownAgainWhenRefused)
{
    ItemSlot* ring = Bag(4, EquipKindItem(6) + kPlus8);
    Open();
    EXPECT_FALSE(FromPane(4, Cell(0, kStoreX, kStoreY)));
    CUIMsgBoxOkCancel& box = *shop.SaleConfirmation();
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(box.Owner(), &shop);
    // Asking for confirmation does not yet wait for the server; the request goes out only with OK.
    EXPECT_FALSE(g_WaitingForServer);
    shop.OnChildDialogResult(1, 2); // Cancel
    EXPECT_TRUE(player.sent.empty());
    EXPECT_EQ(shop.pane[4], ring);

    FromPane(4, Cell(0, kStoreX, kStoreY));
    shop.OnChildDialogResult(1, 1); // OK
    // The byte 4 is the pane slot and the last value the count.
    EXPECT_EQ(Last(), Le().U8(0x21).U8(0x02).U32(EquipKindItem(6) + kPlus8).U8(4).U16(1).b);
    // The sold entry is only hidden and keeps its slot, so a refusal can bring it back by showing
    // the icon. The slot is emptied when the sale is accepted.
    EXPECT_FALSE(ring->icon->IsVisible());
    shop.ReceiveResultFromServer(0, 0, 0);
    EXPECT_TRUE(ring->icon->IsVisible());
    EXPECT_EQ(shop.pane[4], ring);

    FromPane(4, Cell(0, kStoreX, kStoreY));
    shop.OnChildDialogResult(1, 1);
    shop.ReceiveResultFromServer(1, 0, 123456);
    EXPECT_EQ(shop.pane[4], nullptr);
    EXPECT_EQ(me.m_iGold, 123456);
}

TEST_F(NpcShop, TheSaleNameShowsTheUpgradeLevelOrTheUniqueName)
{
    std::unique_ptr<ItemSlot> plus10(rows.Entry(EquipKindItem(0) + kPlus10)), plus7(rows.Entry(EquipKindItem(0) + kPlus7)),
        unique(rows.Entry(EquipKindItem(0) + kUnique)), plain(rows.Entry(EquipKindItem(0)));
    // An upgraded item gets its level added to the base name, a unique one goes by its own name in
    // place of the base name, and an ordinary one has the base name alone.
    EXPECT_EQ(CUITransactionDlg::SaleName(*plus10), "equip0(+10)");
    EXPECT_EQ(CUITransactionDlg::SaleName(*plus7), "equip0(+7)");
    EXPECT_EQ(CUITransactionDlg::SaleName(*unique), "the unique one");
    EXPECT_EQ(CUITransactionDlg::SaleName(*plain), "equip0");
}

TEST_F(NpcShop, SellingAWholeStackHidesItUntilTheReply)
{
    ItemSlot* arrows = Bag(6, kArrows, 30);
    Open();
    FromPane(6, Cell(3, kStoreX, kStoreY));
    ASSERT_TRUE(count.IsOpen());
    // One more than the 30 held is turned down without a request, and the count entry stays open
    // for the next number.
    Type("31");
    Press(count, "btn_ok");
    EXPECT_TRUE(player.sent.empty()) << "more than the stack";
    Type("30");
    Press(count, "btn_ok");
    EXPECT_EQ(Last(), Le().U8(0x21).U8(0x02).U32(kArrows).U8(6).U16(30).b);
    EXPECT_FALSE(arrows->icon->IsVisible());
    // For a whole stack the count is left at 30 and only the icon is hidden, so a refusal has
    // nothing to add back.
    EXPECT_EQ(arrows->count, 30);
    shop.ReceiveResultFromServer(0, 0, 0);
    EXPECT_TRUE(arrows->icon->IsVisible());
    EXPECT_EQ(arrows->count, 30);

    FromPane(6, Cell(3, kStoreX, kStoreY));
    Type("10");
    Press(count, "btn_ok");
    // Selling part works differently: the count drops from 30 to 20 at once and the entry stays
    // visible.
    EXPECT_EQ(arrows->count, 20);
    shop.ReceiveResultFromServer(1, 0, 5);
    EXPECT_EQ(shop.pane[6], arrows) << "part of the stack was sold";
    FromPane(6, Cell(3, kStoreX, kStoreY));
    // The 20 left are now the whole stack, so this time acceptance empties the slot.
    Type("20");
    Press(count, "btn_ok");
    shop.ReceiveResultFromServer(1, 0, 5);
    EXPECT_EQ(shop.pane[6], nullptr);
}

TEST_F(NpcShop, AMoveInThePaneLeavesTheIconWhereItsEntryIsAndLeavingReturnsEveryEntry)
{
    ItemSlot* a = Bag(0, EquipKindItem(0));
    ItemSlot* b = Bag(1, EquipKindItem(1));
    Open();
    EXPECT_TRUE(FromPane(0, Cell(1, kPaneX, kPaneY)));
    // The two final bytes are the slot the item leaves and the slot it goes to.
    EXPECT_EQ(Last(), Le().U8(0x21).U8(0x03).U32(EquipKindItem(0)).U8(0).U8(1).b);
    EXPECT_EQ(shop.pane[1], a);
    EXPECT_EQ(shop.pane[0], b);
    EXPECT_EQ(PendingIconMove.swapped, b);
    shop.IconRestore(); // what the drop's caller does on false: nothing once the entry moved
    EXPECT_EQ(a->icon->Region(), shop.GetChildAreaByIndex(AreaTypeStorePane, 1)->Region());
    EXPECT_EQ(b->icon->Region(), shop.GetChildAreaByIndex(AreaTypeStorePane, 0)->Region());
    // No reply arrives in this test, so the waiting flag and the prepared move are cleared by hand
    // to let the next drop through.
    g_WaitingForServer = false;
    PendingIconMove = {};

    Buy(EquipKindItem(1), 5);
    g_WaitingForServer = false;
    PendingIconMove = {};
    shop.LeaveTransactionState();
    EXPECT_FALSE(shop.IsVisible());
    EXPECT_EQ(inventory.bag[1], a);
    EXPECT_EQ(inventory.bag[0], b);
    // The bought entry goes into the bag with the others, and its icon must become a child of the
    // inventory because the shop no longer holds the entry.
    ASSERT_NE(inventory.bag[5], nullptr);
    EXPECT_EQ(inventory.bag[5]->icon->Parent(), &inventory);
    for (const ItemSlot* e : shop.pane)
        EXPECT_EQ(e, nullptr);
}

TEST_F(NpcShop, AStockItemDroppedOnTheStockOnlyGoesBack)
{
    Open();
    const int s = StockSlotOf(EquipKindItem(0));
    SelectedIconInfo = {{WndKindNpcShop, IconAreaStore, s}, shop.stock[0][std::size_t(s)]};
    // Nothing is bought or rearranged, and false tells the caller to put the icon back in its
    // place.
    EXPECT_FALSE(shop.ReceiveIconDrop(SelectedIconInfo.entry, Cell(10, kStoreX, kStoreY)));
    EXPECT_TRUE(player.sent.empty());
    EXPECT_FALSE(g_WaitingForServer);
}

} // namespace

namespace {

TEST_F(NpcShop, AGrabOfAPageOrPaneIconSelectsItAndEscapeCloses)
{
    ItemSlot* ring = Bag(9, EquipKindItem(6));
    Open();
    // The message carries only the icon, so the shop has to search its pane and the current page
    // for it and work out the area and slot itself.
    EXPECT_TRUE(shop.ReceiveMessage(ring->icon, UIMSG_ICON_GRAB));
    EXPECT_EQ(SelectedIconInfo.pos.wndKind, WndKindNpcShop);
    EXPECT_EQ(SelectedIconInfo.pos.area, IconAreaStorePane);
    EXPECT_EQ(SelectedIconInfo.pos.slot, 9);
    EXPECT_EQ(SelectedIconInfo.entry, ring);
    ItemSlot* sold = shop.stock[0][3];
    EXPECT_TRUE(shop.ReceiveMessage(sold->icon, UIMSG_ICON_GRAB));
    EXPECT_EQ(SelectedIconInfo.pos.area, IconAreaStore);
    EXPECT_EQ(SelectedIconInfo.pos.slot, 3);
    // This icon belongs to no entry of the shop, so the grab is not taken.
    CR4UIIcon foreign;
    EXPECT_FALSE(shop.ReceiveMessage(&foreign, UIMSG_ICON_GRAB));
    EXPECT_TRUE(shop.HandleKeyDown(1));
    EXPECT_FALSE(shop.IsVisible());
    // Closing with the key returns the pane's entries to the bag just as leaving the shop does.
    EXPECT_EQ(inventory.bag[9], ring);
}

TEST_F(NpcShop, TheTooltipNamesTheBuyPriceOverTheStockAndTheSalePriceOverThePane)
{
    Open();
    Buy(EquipKindItem(1), 0);
    // The accepted reply ends the wait and leaves the bought item in pane slot 0, next to its
    // counterpart in the stock.
    shop.ReceiveResultFromServer(1, 0, 90000);
    ItemSlot* stocked = shop.stock[0][std::size_t(StockSlotOf(EquipKindItem(1)))];
    ItemSlot* bought = shop.pane[0];
    ASSERT_NE(bought, nullptr);
    ASSERT_EQ(bought->count, stocked->count);
    ASSERT_EQ(bought->durability, stocked->durability) << "the two look alike";
    const CUIImageTooltipDlg& tip = *shop.TooltipDlg();
    // Both highlights are cleared before one is set, so Render finds just one icon to describe.
    // The price is the tooltip's last line, and its first five characters tell which text was
    // used.
    const auto hover = [&](ItemSlot* e) {
        for (ItemSlot* other : {stocked, bought})
            other->icon->SetStyle(other->icon->Style() & ~UISTYLE_ICON_HIGHLIGHT);
        e->icon->SetStyle(e->icon->Style() | UISTYLE_ICON_HIGHLIGHT);
        shop.Render();
        return tip.LineText(tip.LineCount() - 1).substr(0, 5);
    };
    EXPECT_EQ(hover(stocked), "T4523");
    EXPECT_EQ(hover(bought), "T4552");
    // Going back to the stock shows that the tooltip is renewed even though the two entries have
    // the same item, count and durability. Comparing those alone would leave the sale price
    // standing.
    EXPECT_EQ(hover(stocked), "T4523");
}

} // namespace
