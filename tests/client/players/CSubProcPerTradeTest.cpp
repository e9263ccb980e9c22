// The player trade against recording windows and a recording connection: requests and answers, gold and
// item offers and their refusal, the partner's offers, the result with its items, and every way of
// breaking off. Server packets come from the test server's builders; the client's bytes are compared
// with the protocol's layouts.
#include "client/players/CSubProcPerTrade.h"

#include "R4Base/ui/UITypes.h"
#include "client/entries/ItemSlot.h"
#include "client/entries/UIIconCodes.h"
#include "client/net/Packet.h"
#include "client/ui/CUIMessageBox.h"
#include "tests/client/players/SkillTestKit.h"
#include "tools/testserver/PlayPackets.h"

#include <gtest/gtest.h>

#include <limits>

namespace play = testserver::play;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::uint32_t kArrows = 100000, kPotions = 200000, kSword = 300000;
constexpr std::uint32_t kRed = 0xFFFF3B3B;

class Trade : public ::testing::Test {
protected:
    void SetUp() override
    {
        __TABLE_ITEM_BASIC arrows, potions, sword;
        TableCol::ItemCountKind(arrows) = 1;
        TableCol::ItemCountKind(potions) = 3;
        __TABLE_ITEM_EXT plain, sharp;
        sharp.dwID = 5;
        s.PutItem(kArrows, arrows, plain);
        s.PutItem(kPotions, potions, plain);
        s.PutItem(kSword, sword, sharp);
        s.kit.own.m_iGold = 1000;
        partner = s.kit.AddUser(77, {3, 0, 0});
        partner->m_szName = "bob";
        trade.InitUI();
        w = s.proc.tradeWindow;
        gold = s.proc.goldWindow;
        ASSERT_NE(w, nullptr);
        ASSERT_NE(gold, nullptr);
        g_WaitingForServer = false;
        PendingIconMove = {};
    }
    void TearDown() override { g_WaitingForServer = false; }

    void Receive(const Bytes& payload)
    {
        Packet p(payload.data(), payload.size());
        p.ReadUInt8();
        trade.MsgRecv_PerTrade(p);
    }
    // A bag entry of a basic row (extension table 0, row 0 unless given).
    ItemSlot* Entry(std::uint32_t basicId, int count, int durability = 10, std::uint32_t ext = 0)
    {
        auto* e = new ItemSlot;
        e->basic = s.kit.tables.ItemBasic.Find(basicId);
        e->ext = s.kit.tables.ItemExt[0].Find(ext);
        e->count = count;
        e->durability = durability;
        return e;
    }
    // Into the trade window with the partner, the bag as given.
    void Trading()
    {
        Receive(play::TradeRequest(77));
        trade.AcceptTrade(0);
        ASSERT_EQ(trade.State(), PERTRADE_TRADING);
        s.kit.host.sent.clear();
    }
    // What the trade window does when an entry of pane slot p is dropped on own slot o: the whole entry
    // moves (count c of a countable entry moves into a new offer entry).
    void Offer(int p, int o, int c = 0)
    {
        ItemSlot*& home = w->pane[std::size_t(p)];
        ItemSlot* moved = home;
        if (c > 0) {
            auto* offer = Entry(home->basic->dwID, c);
            home->count -= c;
            if (home->count == 0) {
                delete home;
                home = nullptr;
            }
            w->myOffers[std::size_t(o)] = offer;
            moved = offer;
            w->movingCount = c;
        } else {
            w->myOffers[std::size_t(o)] = home;
            home = nullptr;
        }
        w->paneOrigin[std::size_t(o)] = p;
        PendingIconMove.moved = moved;
        PendingIconMove.movedFrom = {WndKindPerTrade, IconAreaTradePane, p};
        PendingIconMove.movedTo = {WndKindPerTrade, IconAreaTradeOffer, o};
        trade.MsgSend_Offer(std::uint8_t(p), moved->ItemID(), std::uint32_t(c > 0 ? c : 1), CSubProcPerTrade::OFFER_ITEM);
    }

    SkillKit s;
    CPlayerOther* partner = nullptr;
    CSubProcPerTrade trade;
    RecordingPerTradeWindow* w = nullptr;
    RecordingTradeGoldWindow* gold = nullptr;
};

TEST_F(Trade, ARequestIsAskedAboutAcceptedAndAnsweredOnTheWire)
{
    s.kit.own.m_bMoveContinous = 1;
    s.kit.own.m_eStateMove = PSM_RUN;
    s.proc.inventoryVisible = true;
    s.proc.skillTreeVisible = true;
    Receive(play::TradeRequest(77));
    EXPECT_EQ(trade.State(), PERTRADE_REQUEST_RECEIVED);
    EXPECT_EQ(trade.PartnerID(), 77);
    ASSERT_EQ(s.proc.boxes.size(), 1u);
    EXPECT_EQ(s.proc.boxes[0].text, "T3502 me bob");
    EXPECT_EQ(s.proc.boxes[0].style, CUIMessageBox::STYLE_YESNO);
    EXPECT_EQ(s.proc.boxes[0].behaviour, CUIMessageBox::BEHAVIOR_PERSONAL_TRADE_PERMIT);
    EXPECT_EQ(trade.MessageKey(), "T3502 me bob");
    // The window starts afresh and the auto-run stops.
    EXPECT_EQ(w->money[0], "0");
    EXPECT_EQ(w->money[1], "0");
    EXPECT_EQ(w->buttons[0], PerTradeWindow::ButtonNormal);
    EXPECT_EQ(w->buttons[1], PerTradeWindow::ButtonNormal);
    EXPECT_EQ(s.kit.own.m_bMoveContinous, 0);
    EXPECT_GE(s.proc.Count("close inventory"), 1);
    EXPECT_EQ(s.proc.Count("close loot"), 1);
    EXPECT_EQ(s.proc.Count("hide npc menus"), 1);

    trade.AcceptTrade(0);
    EXPECT_EQ(s.kit.host.sent, (std::vector<Bytes>{play::TradeAnswerFromClient(1)}));
    EXPECT_EQ(s.proc.closedBoxes, (std::vector<std::string>{"T3502 me bob"}));
    EXPECT_TRUE(trade.MessageKey().empty());
    EXPECT_EQ(trade.State(), PERTRADE_TRADING);
    EXPECT_TRUE(w->visible);
    EXPECT_EQ(w->entered, 1);
    EXPECT_EQ(s.proc.Count("close skill tree"), 1);

    // "btn_trade_my" confirms; the partner's confirmation greys its button.
    trade.ConfirmTrade();
    EXPECT_EQ(s.kit.host.sent.back(), play::TradeConfirmFromClient());
    EXPECT_EQ(w->buttons[0], PerTradeWindow::ButtonDisabled);
    EXPECT_EQ(trade.State(), PERTRADE_CONFIRMED);
    Receive(play::TradePartnerConfirmed());
    EXPECT_EQ(w->buttons[1], PerTradeWindow::ButtonDisabled);
}

TEST_F(Trade, RequestsThatCannotBeAskedAreDeclinedIgnoredOrRefusedAtOnce)
{
    struct Case {
        const char* name;
        bool shop, wareHouse, busy;
        std::int16_t requester;
        std::vector<Bytes> sent;
        std::vector<std::string> messages;
        PerTradeState state;
    } cases[] = {
        {"shop open", true, false, false, 77, {play::TradeAnswerFromClient(0)}, {}, PERTRADE_IDLE},
        {"warehouse open", false, true, false, 77, {play::TradeAnswerFromClient(0)}, {}, PERTRADE_IDLE},
        {"second request", false, false, true, 77, {}, {"T3504"}, PERTRADE_REQUEST_SENT},
        {"unknown user", false, false, false, 78, {}, {}, PERTRADE_IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSubProcPerTrade t;
        t.InitUI();
        s.proc.shopOpen = c.shop;
        s.proc.wareHouseOpen = c.wareHouse;
        s.proc.boxes.clear();
        s.kit.host.sent.clear();
        s.kit.host.messages.clear();
        if (c.busy)
            t.EnterRequestSent(5, "eve");
        const std::size_t boxes = s.proc.boxes.size();
        const Bytes request = play::TradeRequest(c.requester);
        Packet p(request.data(), request.size());
        p.ReadUInt8();
        t.MsgRecv_PerTrade(p);
        EXPECT_EQ(s.kit.host.sent, c.sent);
        EXPECT_EQ(s.Messages(), c.messages);
        EXPECT_EQ(t.State(), c.state);
        EXPECT_EQ(s.proc.boxes.size(), boxes); // nobody is asked
        EXPECT_FALSE(s.proc.shopOpen || s.proc.wareHouseOpen);
    }
}

TEST_F(Trade, TheOwnRequestWaitsForTheAnswer)
{
    CSubProcPerTrade::MsgSend_PerTradeReq(0x0102, 2);
    EXPECT_EQ(s.kit.host.sent, (std::vector<Bytes>{play::TradeRequestFromClient(0x0102, 2)}));
    trade.EnterRequestSent(77, "bob");
    EXPECT_EQ(trade.State(), PERTRADE_REQUEST_SENT);
    ASSERT_EQ(s.proc.boxes.size(), 1u);
    EXPECT_EQ(s.proc.boxes[0].text, "T3501 me bob");
    EXPECT_EQ(s.proc.boxes[0].style, CUIMessageBox::STYLE_CANCEL);
    EXPECT_EQ(s.proc.boxes[0].behaviour, CUIMessageBox::BEHAVIOR_PERSONAL_TRADE_FMT_WAIT);

    Receive(play::TradeAnswer(7)); // neither accepted nor declined: nothing
    EXPECT_EQ(trade.State(), PERTRADE_REQUEST_SENT);
    Receive(play::TradeAnswer(0));
    EXPECT_EQ(trade.State(), PERTRADE_IDLE);
    EXPECT_EQ(s.kit.host.messages.back(), std::make_pair(std::string("T6311"), kRed));
    EXPECT_EQ(s.proc.closedBoxes, (std::vector<std::string>{"T3501 me bob"}));

    trade.EnterRequestSent(77, "bob");
    Receive(play::TradeAnswer(1));
    EXPECT_EQ(trade.State(), PERTRADE_TRADING);
    EXPECT_TRUE(w->visible);
    EXPECT_EQ(s.kit.host.sent.size(), 1u); // the partner's acceptance needs no answer
}

TEST_F(Trade, GoldOffersAreCheckedSentAndGivenBackWhenRefused)
{
    Trading();
    trade.GoldEntryOk(100); // the entry window is not open
    EXPECT_TRUE(s.kit.host.sent.empty());

    trade.BeginGoldEntry();
    EXPECT_EQ(trade.State(), PERTRADE_GOLD_ENTRY);
    EXPECT_TRUE(gold->visible);
    EXPECT_EQ(w->goldSounds, 1);
    for (int amount : {0, -5, 1001}) {
        trade.GoldEntryOk(amount);
        EXPECT_TRUE(gold->visible) << amount;
    }
    EXPECT_TRUE(s.kit.host.sent.empty());
    EXPECT_EQ(s.kit.own.m_iGold, 1000);

    trade.GoldEntryOk(300);
    EXPECT_EQ(s.kit.host.sent, (std::vector<Bytes>{play::TradeOfferFromClient(255, play::kGoldItem, 300)}));
    EXPECT_EQ(s.kit.own.m_iGold, 700);
    EXPECT_EQ(w->shownGold, 700);
    EXPECT_EQ(w->money[0], "300");
    EXPECT_TRUE(g_WaitingForServer);
    EXPECT_FALSE(gold->visible);
    EXPECT_EQ(trade.State(), PERTRADE_TRADING);
    EXPECT_EQ(trade.PendingOfferKind(), CSubProcPerTrade::OFFER_GOLD);

    Receive(play::TradeOfferResult(0));
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_EQ(s.kit.own.m_iGold, 1000);
    EXPECT_EQ(w->shownGold, 1000);
    EXPECT_EQ(w->money[0], "0");

    trade.BeginGoldEntry();
    trade.GoldEntryCancel();
    EXPECT_EQ(trade.State(), PERTRADE_TRADING);
    EXPECT_FALSE(gold->visible);
    EXPECT_GE(gold->resets, 1);
}

TEST_F(Trade, ARefusedItemOfferComesBackToItsPaneSlot)
{
    w->bag[2] = Entry(kArrows, 40);
    w->bag[5] = Entry(kSword, 1, 30, 5);
    w->bag[9] = Entry(kPotions, 12);
    Trading();

    // The whole stack of arrows offered and refused: exactly that stack again in its slot.
    Offer(2, 0, 40);
    EXPECT_EQ(s.kit.host.sent, (std::vector<Bytes>{play::TradeOfferFromClient(2, kArrows, 40)}));
    EXPECT_TRUE(g_WaitingForServer);
    ASSERT_EQ(w->pane[2], nullptr);
    Receive(play::TradeOfferResult(0));
    EXPECT_FALSE(g_WaitingForServer);
    ASSERT_NE(w->pane[2], nullptr);
    EXPECT_EQ(w->pane[2]->count, 40);
    EXPECT_EQ(w->pane[2]->ItemID(), kArrows);
    EXPECT_EQ(w->icons[w->pane[2]].where, "pane");
    EXPECT_EQ(w->icons[w->pane[2]].slot, 2);
    EXPECT_EQ(w->myOffers[0], nullptr);

    // Part of a stack: the count goes back onto what is left.
    Offer(9, 1, 5);
    Receive(play::TradeOfferResult(0));
    EXPECT_EQ(w->pane[9]->count, 12);
    EXPECT_EQ(w->myOffers[1], nullptr);

    // A single item moves back itself.
    Offer(5, 3);
    EXPECT_EQ(s.kit.host.sent.back(), play::TradeOfferFromClient(5, kSword + 5, 1));
    ItemSlot* sword = w->myOffers[3];
    Receive(play::TradeOfferResult(0));
    EXPECT_EQ(w->pane[5], sword);
    EXPECT_EQ(w->myOffers[3], nullptr);
    EXPECT_EQ(w->icons[sword].slot, 5);

    // A refusal with no move waiting changes nothing; an accepted offer stays and its record is done.
    Receive(play::TradeOfferResult(0));
    Offer(5, 3);
    Receive(play::TradeOfferResult(1));
    EXPECT_EQ(w->myOffers[3], sword);
    EXPECT_EQ(w->pane[5], nullptr);
    EXPECT_EQ(PendingIconMove.moved, nullptr);

    // A move another window recorded is not the trade's: a refusal leaves it and the offers alone.
    ItemSlot other;
    PendingIconMove.moved = &other;
    PendingIconMove.movedFrom = {WndKindInventory, IconAreaBag, 5};
    PendingIconMove.movedTo = {WndKindInventory, IconAreaEquipment, 3};
    Receive(play::TradeOfferResult(0));
    EXPECT_EQ(PendingIconMove.moved, &other);
    EXPECT_EQ(w->myOffers[3], sword);
    EXPECT_EQ(w->pane[5], nullptr);
    PendingIconMove = {};
}

TEST_F(Trade, PartnerOffersFillTheFirstFreeSlotAndStackCountables)
{
    Trading();
    Receive(play::TradePartnerOffer(play::kGoldItem, 250, 0));
    Receive(play::TradePartnerOffer(play::kGoldItem, 50, 0));
    EXPECT_EQ(w->money[1], "300");

    Receive(play::TradePartnerOffer(kArrows, 20, 0));
    Receive(play::TradePartnerOffer(kArrows, 15, 0));
    ASSERT_NE(w->partnerOffers[0], nullptr);
    EXPECT_EQ(w->partnerOffers[0]->count, 35);
    EXPECT_EQ(w->partnerOffers[1], nullptr);
    EXPECT_EQ(w->icons[w->partnerOffers[0]].where, "partner");

    Receive(play::TradePartnerOffer(kSword + 5, 1, 0)); // durability 0: the broken overlay
    ASSERT_NE(w->partnerOffers[1], nullptr);
    EXPECT_EQ(w->partnerOffers[1]->count, 1);
    EXPECT_TRUE(w->icons[w->partnerOffers[1]].broken);
    EXPECT_FALSE(w->icons[w->partnerOffers[0]].broken); // it is stacked, never broken

    Receive(play::TradePartnerOffer(kSword + 7, 1, 10)); // no such extension row
    Receive(play::TradePartnerOffer(999000, 1, 10));    // no such item
    EXPECT_EQ(w->partnerOffers[2], nullptr);

    for (int i = 2; i < 12; ++i)
        Receive(play::TradePartnerOffer(kSword + 5, 1, 10));
    Receive(play::TradePartnerOffer(kSword + 5, 1, 10)); // a thirteenth item has no slot
    Receive(play::TradePartnerOffer(kPotions, 3, 10));
    int shown = 0;
    for (ItemSlot* e : w->partnerOffers)
        shown += e != nullptr;
    EXPECT_EQ(shown, 12);
    EXPECT_EQ(w->icons.size(), 12u);
}

TEST_F(Trade, ACompletedTradePutsTheReceivedItemsInTheBag)
{
    w->bag[0] = Entry(kArrows, 9990);
    w->bag[1] = Entry(kPotions, 490);
    w->bag[2] = Entry(kArrows, std::numeric_limits<std::int32_t>::max()); // summed past 32 bits: still the cap
    w->bag[3] = Entry(kSword, 1, 30, 5);
    Trading();
    Offer(3, 0);
    Receive(play::TradePartnerOffer(kPotions, 2, 0));
    s.proc.calls.clear();

    Receive(play::TradeDone(4321, {{0, kArrows, 50, 0},
                                   {1, kPotions, 50, 0},
                                   {2, kArrows, 1, 0},
                                   {3, kSword + 5, 1, 0},
                                   {28, kArrows, 1, 0}, // no such pane slot
                                   {200, kArrows, 1, 0}}));
    EXPECT_EQ(s.kit.own.m_iGold, 4321);
    ASSERT_NE(w->bag[0], nullptr);
    EXPECT_EQ(w->bag[0]->count, 9999); // a kind-1 stack stops at 9999
    EXPECT_EQ(w->bag[1]->count, 500);  // kind 3 at 500
    EXPECT_EQ(w->bag[2]->count, 9999);
    ASSERT_NE(w->bag[3], nullptr);
    EXPECT_EQ(w->bag[3]->ItemID(), kSword + 5);
    EXPECT_TRUE(w->icons[w->bag[3]].broken);
    for (ItemSlot* e : w->myOffers)
        EXPECT_EQ(e, nullptr);
    for (ItemSlot* e : w->partnerOffers)
        EXPECT_EQ(e, nullptr);
    EXPECT_EQ(trade.State(), PERTRADE_IDLE);
    EXPECT_FALSE(w->visible);
    EXPECT_FALSE(w->trading);
    EXPECT_EQ(s.proc.Count("inventory gold"), 1);
    EXPECT_EQ(s.proc.Count("skill checks"), 1);
}

// Each item of a completed trade's list is {u8 pane slot, u32 item, i16 count, i16 durability}: count
// first, as the test server sends it.
TEST_F(Trade, TheResultListsTheCountBeforeTheDurability)
{
    Trading();
    const Bytes done{0x30, 0x07, 0x01, 0x10, 0x27, 0, 0, 0x01, 0x00, // gold 10000, one item
                     4, 0xE0, 0x93, 0x04, 0x00, 0x01, 0x00, 0x88, 0x13}; // slot 4, 300000, count 1, durability 5000
    EXPECT_EQ(done, play::TradeDone(10000, {{4, kSword, 1, 5000}})) << "the test server's order";
    Receive(done);
    ASSERT_NE(w->bag[4], nullptr);
    EXPECT_EQ(w->bag[4]->ItemID(), kSword);
    EXPECT_EQ(w->bag[4]->count, 1);
    EXPECT_EQ(w->bag[4]->durability, 5000);
}

// With the shop and the warehouse both open (they shut each other out, but a request finds them so), the
// shop is left and the request declined; the warehouse stays.
TEST_F(Trade, ARequestWhileTheShopIsOpenLeavesOnlyTheShop)
{
    s.proc.shopOpen = s.proc.wareHouseOpen = true;
    Receive(play::TradeRequest(77));
    EXPECT_EQ(s.kit.host.sent, (std::vector<Bytes>{play::TradeAnswerFromClient(0)}));
    EXPECT_FALSE(s.proc.shopOpen);
    EXPECT_TRUE(s.proc.wareHouseOpen);
    EXPECT_EQ(trade.State(), PERTRADE_IDLE);
}

TEST_F(Trade, ResultsThatPromiseMoreItemsThanTheyHoldStopAtTheirEnd)
{
    Trading();
    // 30000 items promised, two written, the second cut short.
    Bytes packet = play::TradeDone(10, {{4, kArrows, 7, 0}, {5, kArrows, 8, 0}}, 30000);
    packet.resize(packet.size() - 3);
    Receive(packet);
    ASSERT_NE(w->bag[4], nullptr);
    EXPECT_EQ(w->bag[4]->count, 7);
    EXPECT_EQ(w->bag[5], nullptr);
    EXPECT_EQ(trade.State(), PERTRADE_IDLE);

    // A result with nothing after its byte is a completed trade with gold 0 and no items.
    Trading();
    Receive(Bytes{0x30, 0x07, 1});
    EXPECT_EQ(s.kit.own.m_iGold, 0);
    EXPECT_EQ(trade.State(), PERTRADE_IDLE);
}

TEST_F(Trade, EveryBreakOffReturnsTheOwnOffers)
{
    struct Case {
        const char* name;
        Bytes packet; // empty: the user cancels
        std::vector<std::pair<std::string, std::uint32_t>> messages;
        std::vector<Bytes> sent;
    } cases[] = {
        {"failed", play::TradeFailed(0), {{"T6071", 0xFFFFFFFF}, {"T1708", kRed}}, {}},
        {"partner cancelled", play::TradePartnerCancelled(), {{"T6072 bob", kRed}}, {}},
        {"user cancelled", {}, {}, {play::TradeCancelFromClient()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->bag[1] = Entry(kArrows, 30);
        w->bag[6] = Entry(kSword, 1, 30, 5);
        Trading();
        Offer(1, 0, 10);
        Receive(play::TradeOfferResult(1));
        Offer(6, 1);
        Receive(play::TradeOfferResult(1));
        Receive(play::TradePartnerOffer(kArrows, 3, 0));
        trade.BeginGoldEntry();
        trade.GoldEntryOk(200);
        Receive(play::TradeOfferResult(1));
        trade.BeginGoldEntry(); // the gold window is open when it breaks off
        s.kit.host.messages.clear();
        s.kit.host.sent.clear();

        if (c.packet.empty())
            trade.CancelTrade(2);
        else
            Receive(c.packet);
        EXPECT_EQ(s.kit.host.messages, c.messages);
        EXPECT_EQ(s.kit.host.sent, c.sent);
        EXPECT_EQ(s.kit.own.m_iGold, 1000);
        ASSERT_NE(w->bag[1], nullptr);
        EXPECT_EQ(w->bag[1]->count, 30);
        ASSERT_NE(w->bag[6], nullptr);
        EXPECT_EQ(w->bag[6]->ItemID(), kSword + 5);
        for (ItemSlot* e : w->myOffers)
            EXPECT_EQ(e, nullptr);
        for (ItemSlot* e : w->partnerOffers)
            EXPECT_EQ(e, nullptr);
        EXPECT_EQ(trade.State(), PERTRADE_IDLE);
        EXPECT_FALSE(w->visible);
        EXPECT_FALSE(gold->visible);
        for (ItemSlot*& e : w->bag)
            FreeEntry(e);
    }
}

} // namespace
