// The player trade window and its gold entry, driven through the real trade: offers dragged from the
// pane, countable offers through the count entry, the gold offer, confirming and cancelling.
#include "client/net/Packet.h"
#include "tests/client/windows/ExchangeWindows.h"
#include "tests/support/LogCapture.h"

using namespace exchange;
using namespace item_rows;

namespace {

class TradeWindow : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        host.trade = &trade;
        trade.InitUI();
        ASSERT_NE(host.tradeDlg, nullptr);
        w = host.tradeDlg;
    }
    void StartTrading() { trade.EnterTrading(); }
    // A pane entry dragged and dropped on own offer slot `slot`'s area.
    bool Drop(int paneSlot, int onOffer = 0)
    {
        SelectedIconInfo = {{WndKindPerTrade, IconAreaTradePane, paneSlot}, w->pane[std::size_t(paneSlot)]};
        return w->ReceiveIconDrop(w->pane[std::size_t(paneSlot)], Cell(onOffer, kOfferX, kOfferY));
    }
    void Receive(Bytes payload)
    {
        Packet p(payload.data(), payload.size());
        p.ReadUInt8();
        trade.MsgRecv_PerTrade(p);
    }

    CSubProcPerTrade trade;
    CUIPerTradeDlg* w = nullptr;
};

TEST_F(TradeWindow, EnteringTakesTheBagAndLeavingGivesItBack)
{
    ItemSlot* sword = Bag(5, EquipKindItem(0));
    StartTrading();
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(w->pane[5], sword);
    EXPECT_EQ(inventory.bag[5], nullptr);
    EXPECT_EQ(sword->icon->Parent(), w);
    EXPECT_EQ(w->FindChildString("string_money_inv")->GetString(), "100000");
    trade.CancelTrade(2);
    EXPECT_EQ(inventory.bag[5], sword);
    EXPECT_EQ(sword->icon->Parent(), &inventory);
}

TEST_F(TradeWindow, ASingleItemIsOfferedAtOnceIntoTheFirstEmptySlot)
{
    ItemSlot* sword = Bag(5, EquipKindItem(0) + kPlus7);
    StartTrading();
    EXPECT_TRUE(Drop(5, 3));
    EXPECT_EQ(Last(), Le().U8(0x30).U8(0x03).U8(5).U32(EquipKindItem(0) + kPlus7).U32(1).b);
    EXPECT_EQ(w->myOffers[0], sword);
    EXPECT_EQ(w->paneOrigin[0], 5);
    EXPECT_EQ(w->pane[5], nullptr);
    EXPECT_EQ(sword->icon->Region(), w->GetChildAreaByIndex(AreaTypeTradeOffer, 0)->Region());
    EXPECT_TRUE(g_WaitingForServer);
    // The server refuses: the sword is back on its pane slot.
    Receive({0x30, 0x03, 0x00});
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_EQ(w->pane[5], sword);
    EXPECT_EQ(w->myOffers[0], nullptr);
}

TEST_F(TradeWindow, AThirteenthOfferIsRefusedWithoutARequest)
{
    StartTrading();
    for (int i = 0; i < 12; ++i) {
        w->myOffers[std::size_t(i)] = rows.Entry(EquipKindItem(1));
    }
    Bag(0, EquipKindItem(0));
    w->pane[0] = inventory.bag[0];
    inventory.bag[0] = nullptr;
    w->pane[0]->icon->SetParent(w);
    EXPECT_FALSE(Drop(0));
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_TRUE(player.sent.empty());
    EXPECT_NE(w->pane[0], nullptr);
}

TEST_F(TradeWindow, ADropOutsideTheOfferSideOrFromElsewhereIsRefused)
{
    Bag(2, EquipKindItem(0));
    StartTrading();
    SelectedIconInfo = {{WndKindPerTrade, IconAreaTradePane, 2}, w->pane[2]};
    EXPECT_FALSE(w->ReceiveIconDrop(w->pane[2], Cell(0, kPaneX, kPaneY)));
    SelectedIconInfo = {{WndKindInventory, IconAreaBag, 2}, w->pane[2]};
    EXPECT_FALSE(w->ReceiveIconDrop(w->pane[2], Cell(0, kOfferX, kOfferY)));
    EXPECT_TRUE(player.sent.empty());
    EXPECT_FALSE(g_WaitingForServer);
}

TEST_F(TradeWindow, StacksJoinTheirOfferThroughTheCountEntry)
{
    Bag(1, kArrows, 50);
    Bag(4, kArrows, 30);
    StartTrading();
    w->myOffers[0] = rows.Entry(EquipKindItem(1));
    w->myOffers[1] = rows.Entry(EquipKindItem(2));

    EXPECT_FALSE(Drop(1));
    ASSERT_NE(w->myOffers[2], nullptr);
    EXPECT_EQ(w->myOffers[2]->count, 0);
    EXPECT_EQ(w->paneOrigin[2], 1);
    EXPECT_TRUE(count.IsOpen());
    EXPECT_EQ(count.Context(), CCountableItemEditDlg::kContextTradeOffer);
    EXPECT_FALSE(g_WaitingForServer);

    for (const char* refused : {"0", "abc", "51"}) {
        Type(refused);
        Press(count, "btn_ok");
        EXPECT_TRUE(count.IsOpen()) << refused;
    }
    EXPECT_TRUE(player.sent.empty());
    Type("20");
    Press(count, "btn_ok");
    EXPECT_FALSE(count.IsOpen());
    EXPECT_EQ(Last(), Le().U8(0x30).U8(0x03).U8(1).U32(kArrows).U32(20).b);
    EXPECT_EQ(w->pane[1]->count, 30);
    EXPECT_EQ(w->myOffers[2]->count, 20);
    EXPECT_EQ(w->movingCount, 20);
    Receive({0x30, 0x03, 0x01});

    // The second stack goes to the same offer slot, wholly; only that slot's source changes.
    EXPECT_FALSE(Drop(4));
    EXPECT_EQ(w->paneOrigin[2], 4);
    EXPECT_EQ(w->paneOrigin[0], -1);
    Type("30");
    Press(count, "btn_ok");
    EXPECT_EQ(w->pane[4], nullptr);
    EXPECT_EQ(w->myOffers[2]->count, 50);
    // Refused: the 30 come back to their pane slot, the pending move never names the freed stack.
    Receive({0x30, 0x03, 0x00});
    ASSERT_NE(w->pane[4], nullptr);
    EXPECT_EQ(w->pane[4]->count, 30);
    EXPECT_EQ(w->myOffers[2]->count, 20);
}

TEST_F(TradeWindow, CancellingTheCountDeletesTheEmptyOffer)
{
    Bag(1, kPotions, 10);
    StartTrading();
    Drop(1);
    ASSERT_NE(w->myOffers[0], nullptr);
    count.HandleKeyDown(1); // Escape
    EXPECT_FALSE(count.IsOpen());
    EXPECT_EQ(w->myOffers[0], nullptr);
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    EXPECT_EQ(w->pane[1]->count, 10);
}

TEST_F(TradeWindow, GoldIsOfferedOnlyForAnAmountWithinTheOwnGold)
{
    StartTrading();
    Press(*w, "btn_gold");
    EXPECT_EQ(trade.State(), PERTRADE_GOLD_ENTRY);
    CUITradeEditDlg& gold = *host.goldDlg;
    EXPECT_TRUE(gold.IsVisible());
    EXPECT_EQ(gold.FindChildEdit("edit_trade")->GetString(), "0");
    for (const char* refused : {"0", "abc", "100001", "-5"}) {
        gold.FindChildEdit("edit_trade")->SetString(refused);
        Press(gold, "btn_ok");
        EXPECT_TRUE(gold.IsVisible()) << refused;
    }
    // Closing the trade window does nothing while the gold entry is open.
    Press(*w, "btn_close");
    EXPECT_EQ(trade.State(), PERTRADE_GOLD_ENTRY);
    EXPECT_TRUE(player.sent.empty());

    gold.FindChildEdit("edit_trade")->SetString("2500");
    Press(gold, "btn_ok");
    EXPECT_FALSE(gold.IsVisible());
    EXPECT_EQ(Last(), Le().U8(0x30).U8(0x03).U8(0xFF).U32(900000000).U32(2500).b);
    EXPECT_EQ(me.m_iGold, 97500);
    EXPECT_EQ(w->FindChildString("string_money_my")->GetString(), "2500");
    EXPECT_EQ(w->FindChildString("string_money_inv")->GetString(), "97500");
    EXPECT_EQ(gold.FindChildEdit("edit_trade")->GetString(), "0");
    EXPECT_EQ(trade.State(), PERTRADE_TRADING);
}

TEST_F(TradeWindow, ConfirmingLocksThePaneAndASecondPressDoesNothing)
{
    ItemSlot* sword = Bag(3, EquipKindItem(0));
    StartTrading();
    Press(*w, "btn_trade_my");
    EXPECT_EQ(Last(), (Bytes{0x30, 0x05}));
    EXPECT_EQ(trade.State(), PERTRADE_CONFIRMED);
    EXPECT_EQ(w->TradeButtonState(PerTradeWindow::Mine), PerTradeWindow::ButtonDisabled);
    EXPECT_EQ(sword->icon->MoveRect(), UIRect{});
    Press(*w, "btn_trade_my");
    EXPECT_EQ(player.sent.size(), 1u);
    // Cancel works after confirming, and the bag gets its entry back usable.
    Press(*w, "btn_close");
    EXPECT_EQ(Last(), (Bytes{0x30, 0x08}));
    EXPECT_EQ(inventory.bag[3], sword);
    EXPECT_NE(sword->icon->MoveRect(), UIRect{});
}

// A repeated or late "accepted" while the trade runs: the pane holds the bag on loan and the shield's
// offer waits for its reply; none of it may be freed or borrowed again.
TEST_F(TradeWindow, AnAcceptanceCountsOnlyWhileTheRequestWaits)
{
    ItemSlot* sword = Bag(5, EquipKindItem(0));
    ItemSlot* shield = Bag(6, EquipKindItem(1));
    trade.EnterRequestSent(9, "bob");
    Receive({0x30, 0x02, 0x01});
    ASSERT_EQ(trade.State(), PERTRADE_TRADING);
    ASSERT_TRUE(Drop(6));
    LogCapture log;
    Receive({0x30, 0x02, 0x01});
    EXPECT_TRUE(log.Contains("acceptance in state 3 ignored"));
    EXPECT_EQ(trade.State(), PERTRADE_TRADING);
    EXPECT_EQ(w->pane[5], sword);
    EXPECT_EQ(w->myOffers[0], shield);
    Receive({0x30, 0x03, 0x00}); // the shield refused: back on its pane slot
    EXPECT_EQ(w->pane[6], shield);
    EXPECT_EQ(w->myOffers[0], nullptr);
    trade.CancelTrade(2);
    EXPECT_EQ(inventory.bag[5], sword);
    EXPECT_EQ(inventory.bag[6], shield);
}

// However the trade ends, a count entry opened for it closes as Cancel would: the empty offer goes, and an
// OK typed into the next trade finds nothing to move.
TEST_F(TradeWindow, TheCountEntryEndsWithItsTrade)
{
    const struct {
        const char* name;
        Bytes end;
    } cases[] = {{"partner cancels", {0x30, 0x08}},
                 {"refused", {0x30, 0x07, 0x00}},
                 {"completed", {0x30, 0x07, 0x01, 0xE8, 0x03, 0, 0, 0, 0}},
                 {"own close", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bag(1, kArrows, 30);
        StartTrading();
        EXPECT_FALSE(Drop(1));
        ASSERT_TRUE(count.IsOpen());
        if (c.end.empty())
            Press(*w, "btn_close");
        else
            Receive(c.end);
        EXPECT_FALSE(count.IsOpen());
        EXPECT_EQ(PendingIconMove.moved, nullptr);
        EXPECT_FALSE(g_WaitingForServer);
        ASSERT_NE(inventory.bag[1], nullptr);
        EXPECT_EQ(inventory.bag[1]->count, 30);
        for (ItemSlot* e : w->myOffers)
            EXPECT_EQ(e, nullptr);

        player.sent.clear();
        StartTrading();
        Type("30");
        Press(count, "btn_ok");
        ASSERT_NE(w->pane[1], nullptr);
        EXPECT_EQ(w->pane[1]->count, 30);
        EXPECT_TRUE(player.sent.empty());
        trade.CancelTrade(2);
        FreeEntry(inventory.bag[1]);
        player.sent.clear();
    }
}

// While the count entry asks, no other offer starts: no item, no second stack, no gold.
TEST_F(TradeWindow, WhileTheCountEntryAsksNoOtherOfferStarts)
{
    Bag(1, kArrows, 30);
    ItemSlot* sword = Bag(2, EquipKindItem(0));
    Bag(3, kPotions, 5);
    StartTrading();
    EXPECT_FALSE(Drop(1));
    ASSERT_TRUE(count.IsOpen());
    EXPECT_FALSE(Drop(2)) << "a single item";
    EXPECT_FALSE(Drop(3)) << "another stack";
    Press(*w, "btn_gold");
    EXPECT_EQ(trade.State(), PERTRADE_TRADING) << "the money entry stays shut";
    EXPECT_TRUE(player.sent.empty());
    EXPECT_EQ(w->myOffers[1], nullptr) << "no second empty offer";
    count.HandleKeyDown(1); // Escape
    Receive({0x30, 0x03, 0x00});
    EXPECT_EQ(w->pane[2], sword);
    EXPECT_EQ(me.m_iGold, 100000);
    for (ItemSlot* e : w->myOffers)
        EXPECT_EQ(e, nullptr);
}

// One offer waits at a time: while the sword's reply is outstanding the money entry does not open, so
// its refusal undoes the sword and no gold.
TEST_F(TradeWindow, TheMoneyEntryWaitsForAnItemOfferToBeAnswered)
{
    ItemSlot* sword = Bag(5, EquipKindItem(0));
    StartTrading();
    ASSERT_TRUE(Drop(5));
    Press(*w, "btn_gold");
    CUITradeEditDlg& gold = *host.goldDlg;
    gold.FindChildEdit("edit_trade")->SetString("500");
    Press(gold, "btn_ok");
    EXPECT_EQ(player.sent.size(), 1u) << "only the sword's offer";
    Receive({0x30, 0x03, 0x00});
    EXPECT_EQ(w->pane[5], sword);
    EXPECT_EQ(w->myOffers[0], nullptr);
    EXPECT_EQ(me.m_iGold, 100000);
    EXPECT_EQ(w->ShownGold(), 100000);
    EXPECT_EQ(w->MoneyText(PerTradeWindow::Mine), "0");
}

// A refused gold offer gives back what was offered: a bad amount typed while it waits changes nothing,
// and a refusal with no offer waiting gives nothing.
TEST_F(TradeWindow, ARefusedGoldOfferGivesBackWhatItOffered)
{
    StartTrading();
    CUITradeEditDlg& gold = *host.goldDlg;
    Press(*w, "btn_gold");
    gold.FindChildEdit("edit_trade")->SetString("300");
    Press(gold, "btn_ok");
    ASSERT_EQ(me.m_iGold, 99700);
    Press(*w, "btn_gold");
    for (const char* refused : {"abc", "0"}) {
        gold.FindChildEdit("edit_trade")->SetString(refused);
        Press(gold, "btn_ok");
    }
    Receive({0x30, 0x03, 0x00});
    EXPECT_EQ(me.m_iGold, 100000);
    EXPECT_EQ(w->MoneyText(PerTradeWindow::Mine), "0");
    Receive({0x30, 0x03, 0x00});
    EXPECT_EQ(me.m_iGold, 100000);
}

} // namespace
