// Play end to end, the warehouse and the player trade: at the inn keeper the warehouse takes a bow and gold in and
// gives them back, and hands out part of the potions it keeps through the count entry, its pages, the bag pane and
// both gold texts following the server; with the demo user a trade is asked for, a bow and gold offered against the
// user's potions and gold, and confirmed, after which the bag and the gold are what the server says.
#include "tests/client/program/PlayFixture.h"
#include "tools/fixtures/BinaryWriter.h"
#include "tools/demo/DemoNpcWindows.h"
#include "tools/testserver/PlayNpcMenus.h"
#include "tools/testserver/PlayShop.h"
#include "tools/testserver/PlayTrade.h"

#include <algorithm>

using namespace playe2e;

namespace {

using testserver::PlayNpcMenus;
using testserver::PlayShop;
using testserver::PlayTrade;

constexpr std::uint8_t kWareHouse = 0x45, kTrade = 0x30;
constexpr std::uint32_t kBow = std::uint32_t(demo::kDemoBow), kPotion = std::uint32_t(demo::kDemoPotion);
constexpr std::uint32_t kGoldItem = PlayShop::kGold;
constexpr std::uint32_t kStartGold = 5000;

struct Point {
    int x, y;
};
Area Around(Point p, int half = 16) { return {p.x - half, p.y - half, p.x + half, p.y + half}; }

// The warehouse and the trade window stand at the right edge, 10 pixels down, 7 cells of 36 pixels wide.
constexpr int kCell = 36, kWindowW = 7 * kCell + 16, kWindowX = 1024 - kWindowW, kWindowY = 10;
constexpr int kGridX = kWindowX + 8;

// The warehouse: a page of 6 x 4 above its paging row (with the stored gold), the bag pane of 7 x 4, the carried
// gold, and Store and Take at the bottom.
constexpr int kPagingY = kWindowY + 40 + 4 * kCell + 4, kWarePaneY = kPagingY + 30;
Point StoreSlot(int i) { return {kGridX + kCell / 2 + i % 6 * kCell + 16, kWindowY + 40 + i / 6 * kCell + 16}; }
Point WarePaneSlot(int i) { return {kGridX + i % 7 * kCell + 16, kWarePaneY + i / 7 * kCell + 16}; }
constexpr Point kPageDown{kGridX + 180, kPagingY + 11};
constexpr int kGoldButtonsY = kWindowY + 8 * kCell + 150 - 34 + 11;
constexpr Point kStore{kGridX + 175, kGoldButtonsY}, kTake{kGridX + 227, kGoldButtonsY};
constexpr Area kStoredGold{kGridX + 206, kPagingY, kGridX + 260, kPagingY + 22};
constexpr Area kCarriedGold{kGridX, kWarePaneY + 4 * kCell + 6, kGridX + 150, kWarePaneY + 4 * kCell + 26};
constexpr Area kPageNumber{kGridX + 90, kPagingY, kGridX + 150, kPagingY + 22};

// The count entry (260 x 130) centred on the window that opened it; its OK at the bottom left.
constexpr int kEntryW = 260, kEntryH = 130;
Point EntryOk(int ownerHeight)
{
    const int x = kWindowX + kWindowW / 2 - kEntryW / 2, y = kWindowY + ownerHeight / 2 - kEntryH / 2;
    return {x + 24 + 48, y + kEntryH - 42 + 15};
}
constexpr int kWareHouseH = 8 * kCell + 150;

// The trade window: the own offer (6 x 2) with its gold, Gold and Confirm; the partner's offer (6 x 2) with its
// gold; the bag pane (7 x 4) with the carried gold.
constexpr int kMineY = kWindowY + 40, kMyMoneyY = kMineY + 2 * kCell + 4, kTheirsY = kMyMoneyY + 30;
constexpr int kTheirMoneyY = kTheirsY + 2 * kCell + 4, kTradePaneY = kTheirMoneyY + 30;
constexpr int kTradeH = kTradePaneY + 4 * kCell + 6 + 30 - kWindowY;
Point OfferSlot(int i, int top) { return {kGridX + kCell / 2 + i % 6 * kCell + 16, top + i / 6 * kCell + 16}; }
Point TradePaneSlot(int i) { return {kGridX + i % 7 * kCell + 16, kTradePaneY + i / 7 * kCell + 16}; }
constexpr Point kGoldButton{kGridX + 130, kMyMoneyY + 11}, kConfirm{kGridX + 209, kMyMoneyY + 11};
constexpr Area kMyMoney{kGridX, kMyMoneyY, kGridX + 96, kMyMoneyY + 22};
constexpr Area kTheirMoney{kGridX, kTheirMoneyY, kGridX + 96, kTheirMoneyY + 22};
constexpr Area kTradeInv{kGridX, kTradePaneY + 4 * kCell + 6, kGridX + 150, kTradePaneY + 4 * kCell + 26};

// The inventory's bag and gold once it has slid in (the same width, at the right edge).
constexpr int kBagTop = kWindowY + 40 + 6 * kCell + 8;
Area InventoryBagSlot(int i)
{
    const int left = kGridX + i % 7 * kCell, top = kBagTop + i / 7 * kCell;
    return {left, top, left + 32, top + 32};
}
constexpr Area kInventoryGold{kGridX, kBagTop + 4 * kCell + 6, kGridX + 150, kBagTop + 4 * kCell + 26};

Bytes Of(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }
// 45 02 put in and 45 03 take out: item, page, the source and target slots as each orders them, count.
Bytes WareRequest(std::uint8_t sub, std::uint32_t item, std::uint8_t page, std::uint8_t a, std::uint8_t b, std::uint32_t count)
{
    fixtures::BinaryWriter w;
    w.U8(kWareHouse).U8(sub).U32(item).U8(page).U8(a).U8(b).U32(count);
    return Of(w);
}
// 30 03: the bag slot (255 for gold), the item, the count or amount.
Bytes Offer(std::uint8_t slot, std::uint32_t item, std::uint32_t count)
{
    fixtures::BinaryWriter w;
    w.U8(kTrade).U8(0x03).U8(slot).U32(item).U32(count);
    return Of(w);
}

// Packets of the opcode with that sub-opcode, in the order they came.
std::vector<Bytes> Requests(const ProgramDriver& driver, std::uint8_t opcode, std::uint8_t sub)
{
    std::vector<Bytes> out;
    for (const Bytes& p : driver.PacketsOf(opcode))
        if (p.size() >= 2 && p[1] == sub)
            out.push_back(p);
    return out;
}

// What the server holds of the own character: bag, gold, the warehouse and its gold.
struct Held {
    std::array<testserver::world::SlotDesc, 28> bag{};
    std::uint32_t gold = 0, storedGold = 0;
    PlayShop::Ware stored{};
};
Held HeldBy(ProgramDriver& driver)
{
    Held h;
    driver.Server().InZone([&](const testserver::PlayZone& zone) {
        h.bag = zone.Bag();
        h.gold = zone.Gold();
        h.storedGold = zone.Shop().StoredGold();
        h.stored = zone.Shop().Stored();
    });
    return h;
}

// Whether a slot shows an icon (an empty slot is the panel's plain dark fill).
bool Shows(const fixtures::ScreenshotImage& shot, Point slot) { return ShareDiffering(shot, nullptr, Around(slot, 14), 40) > 0.1; }

} // namespace

TEST_F(PlayEndToEnd, TheWarehouseTakesAndGivesBackItemsAndGoldAsTheServerDoes)
{
    EnterStillZone();
    const auto click = [&](Point p) { FrameClick(p.x, p.y); };
    const auto drag = [&](Point from, Point to) { Drag(from.x, from.y, to.x, to.y); };
    // The pointer away from the windows, so that no tooltip covers what a picture looks at.
    const auto pointerAway = [&] { MouseTo(300, 300); };
    const auto requests = [&](std::uint8_t sub) { return Requests(driver, kWareHouse, sub); };
    // The count entry that a button or a drop opened: the number typed and OK, then the count-th request of that
    // sub-opcode. The key that marks frames types a '-' into the focused number, so it is cleared first, and OK
    // is clicked at once (Enter would reach the chat line too once the entry has closed).
    const auto enterCount = [&](std::uint32_t n, std::uint8_t sub, std::size_t count) {
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(driver.Key("BackSpace"));
        ASSERT_TRUE(driver.Type(std::to_string(n)));
        const Point ok = EntryOk(kWareHouseH);
        ASSERT_TRUE(driver.Click(ok.x, ok.y));
        ASSERT_TRUE(WaitFor([&] { return requests(sub).size() >= count; }, 20000)) << driver.Log();
        HandledAllSent();
    };
    // The wheel over the window turns its pages (its page-up button lies over the launchers' strip, which takes
    // the clicks there).
    const auto pageUp = [&] {
        const Point over = StoreSlot(9);
        MouseTo(over.x, over.y);
        ASSERT_TRUE(driver.Click(over.x, over.y, 4));
        NextFrame();
    };

    // A warp sets the own character a metre before the inn keeper, whose talk is answered with the inn menu.
    const PlayNpcMenus::Place& inn = PlayNpcMenus::PlaceOf(PlayNpcMenus::kInnKeeper);
    WarpBefore(inn.dx10, inn.dz10);
    ASSERT_NO_FATAL_FAILURE(TalkToNearestNpc(PlayNpcMenus::kInnKeeper));
    HandledAllSent();

    // The menu (centred) offers the warehouse: [0x45][0x01]; the server's answer opens it on its first page, the
    // bag in its pane.
    const fixtures::ScreenshotImage menu = Screenshot();
    namespace npc = demo::npc_layout;
    const Point warehouse{npc::CentredLeft(npc::kInnW) + npc::kInnWareHouse.MidX(),
                          npc::CentredTop(npc::kInnH) + npc::kInnWareHouse.MidY()};
    ASSERT_TRUE(WaitFor([&] {
        click(warehouse);
        return driver.WaitForPacket(kWareHouse, 1, 500);
    }, 20000)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kWareHouse).front(), (Bytes{kWareHouse, 0x01}));
    HandledAllSent();
    pointerAway();
    ASSERT_TRUE(WaitForArrival(menu, Around(WarePaneSlot(0)))) << "the warehouse opens";
    const fixtures::ScreenshotImage opened = Screenshot();
    EXPECT_TRUE(Shows(opened, WarePaneSlot(0))) << "the bow in the pane";
    EXPECT_FALSE(Shows(opened, StoreSlot(3)));
    EXPECT_FALSE(Shows(opened, StoreSlot(0))) << "the potions lie on the third page";

    // The bow dragged from the pane onto store slot 3 is put in: [45 02 | bow | page 0 | pane 0 | slot 3 | 1].
    drag(WarePaneSlot(0), StoreSlot(3));
    ASSERT_TRUE(WaitFor([&] { return !requests(0x02).empty(); }, 20000)) << driver.Log();
    EXPECT_EQ(requests(0x02).back(), WareRequest(0x02, kBow, 0, 0, 3, 1));
    HandledAllSent();
    Held held = HeldBy(driver);
    EXPECT_EQ(held.stored[3].itemId, kBow);
    EXPECT_EQ(held.bag[0].itemId, 0u);
    pointerAway();
    fixtures::ScreenshotImage shot = Screenshot();
    EXPECT_TRUE(Shows(shot, StoreSlot(3))) << "the bow on the page";
    EXPECT_FALSE(Shows(shot, WarePaneSlot(0))) << "and out of the pane";

    // Store asks how much gold goes in; 1000: [45 02 | gold | 255 255 255 | 1000]. Both gold texts change.
    const fixtures::ScreenshotImage beforeGold = shot;
    click(kStore);
    enterCount(1000, 0x02, 2);
    EXPECT_EQ(requests(0x02).back(), WareRequest(0x02, kGoldItem, 255, 255, 255, 1000));
    held = HeldBy(driver);
    EXPECT_EQ(held.gold, kStartGold - 1000);
    EXPECT_EQ(held.storedGold, 1000u);
    pointerAway();
    shot = Screenshot();
    EXPECT_GT(ShareDiffering(shot, &beforeGold, kStoredGold, 60), 0.02) << "the stored gold shows 1,000";
    EXPECT_GT(ShareDiffering(shot, &beforeGold, kCarriedGold, 60), 0.02) << "the carried gold shows 4,000";

    // Two pages on, the potions the warehouse keeps show with their count.
    const fixtures::ScreenshotImage firstPage = shot;
    click(kPageDown);
    click(kPageDown);
    pointerAway();
    shot = Screenshot();
    EXPECT_TRUE(Shows(shot, StoreSlot(0))) << "the potions on the third page";
    EXPECT_FALSE(Shows(shot, StoreSlot(3))) << "the bow stays on the first";
    EXPECT_GT(ShareDiffering(shot, &firstPage, kPageNumber, 60), 0.02) << "the page number turns";

    // Ten of them dragged into pane slot 5 through the count entry: [45 03 | potion | page 2 | slot 0 | pane 5 | 10].
    const fixtures::ScreenshotImage thirdPage = shot;
    drag(StoreSlot(0), WarePaneSlot(5));
    enterCount(10, 0x03, 1);
    EXPECT_EQ(requests(0x03).back(), WareRequest(0x03, kPotion, 2, 0, 5, 10));
    held = HeldBy(driver);
    EXPECT_EQ(held.bag[5].itemId, kPotion);
    EXPECT_EQ(held.bag[5].count, 10);
    EXPECT_EQ(held.stored[PlayShop::kStoredPotionSlot].count, PlayShop::kStoredPotions - 10);
    pointerAway();
    shot = Screenshot();
    EXPECT_TRUE(Shows(shot, WarePaneSlot(5))) << "ten potions in the pane";
    EXPECT_TRUE(Shows(shot, StoreSlot(0))) << "the rest stays stored";
    EXPECT_GT(ShareDiffering(shot, &thirdPage, Around(StoreSlot(0)), 60), 0.005) << "its count shows 20";

    // Take asks how much gold comes out; 400: [45 03 | gold | 255 255 255 | 400].
    const fixtures::ScreenshotImage beforeTake = shot;
    click(kTake);
    enterCount(400, 0x03, 2);
    EXPECT_EQ(requests(0x03).back(), WareRequest(0x03, kGoldItem, 255, 255, 255, 400));
    held = HeldBy(driver);
    EXPECT_EQ(held.gold, kStartGold - 1000 + 400);
    EXPECT_EQ(held.storedGold, 600u);
    pointerAway();
    shot = Screenshot();
    EXPECT_GT(ShareDiffering(shot, &beforeTake, kStoredGold, 60), 0.02) << "the stored gold shows 600";

    // Back on the first page the bow comes out into its pane slot again: [45 03 | bow | page 0 | slot 3 | pane 0 | 1].
    pageUp();
    pageUp();
    drag(StoreSlot(3), WarePaneSlot(0));
    ASSERT_TRUE(WaitFor([&] { return requests(0x03).size() >= 3; }, 20000)) << driver.Log();
    EXPECT_EQ(requests(0x03).back(), WareRequest(0x03, kBow, 0, 3, 0, 1));
    HandledAllSent();
    held = HeldBy(driver);
    EXPECT_EQ(held.bag[0].itemId, kBow);
    EXPECT_EQ(held.stored[3].itemId, 0u);
    pointerAway();
    shot = Screenshot();
    EXPECT_TRUE(Shows(shot, WarePaneSlot(0))) << "the bow back in the pane";
    EXPECT_FALSE(Shows(shot, StoreSlot(3)));

    // Closed with Escape, the warehouse gives the bag back: the inventory shows the bow and the potions where the
    // server has them.
    ASSERT_TRUE(driver.Key("Escape"));
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &shot, Around(WarePaneSlot(5)), 40) > 0.2; }, 20000))
        << "the warehouse closes";
    const fixtures::ScreenshotImage closed = Screenshot();
    ASSERT_TRUE(driver.Key("i"));
    ASSERT_TRUE(WaitForArrival(closed, InventoryBagSlot(0))) << "the inventory slides in";
    pointerAway();
    shot = Screenshot();
    EXPECT_GT(ShareDiffering(shot, nullptr, InventoryBagSlot(0), 40), 0.1) << "the bow in bag slot 1";
    EXPECT_GT(ShareDiffering(shot, nullptr, InventoryBagSlot(5), 40), 0.1) << "the potions in bag slot 6";
    EXPECT_LT(ShareDiffering(shot, nullptr, InventoryBagSlot(4), 40), 0.1) << "bag slot 5 stays empty";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, ATradeWithTheDemoUserSwapsABowAndGoldForItsPotionsAndGold)
{
    EnterStillZone();
    const auto drag = [&](Point from, Point to) { Drag(from.x, from.y, to.x, to.y); };
    const auto pointerAway = [&] { MouseTo(300, 300); };
    const auto requests = [&](std::uint8_t sub) { return Requests(driver, kTrade, sub); };

    // The bag and the gold as they start, in the inventory.
    const fixtures::ScreenshotImage scene = Screenshot();
    ASSERT_TRUE(driver.Key("i"));
    ASSERT_TRUE(WaitForArrival(scene, InventoryBagSlot(0))) << "the inventory slides in";
    const fixtures::ScreenshotImage bagBefore = Screenshot();
    ASSERT_TRUE(driver.Key("i"));
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &scene, InventoryBagSlot(0), 40) < 0.05; }, 20000))
        << "the inventory slides out";

    // Where the demo user stands on the screen: the pixels that change when the server takes it away and change
    // again when it brings it back. A click there makes it the target ([0x22][its id][1] asks for its HP).
    const fixtures::ScreenshotImage with = Screenshot();
    Send(testserver::world::UserOut(testserver::PlayZone::kDemoUserId));
    HandledAllSent();
    const fixtures::ScreenshotImage without = Screenshot();
    for (const Bytes& record :
         driver.Server().ZoneAnswer(testserver::world::RegionUserInfoRequest({testserver::PlayZone::kDemoUserId})))
        Send(record);
    HandledAllSent();
    const fixtures::ScreenshotImage back = Screenshot();
    // The changed pixels counted in cells of 12 x 12; the fullest cells first (its name above it changes too, so
    // more than one may be tried).
    constexpr int kCellPx = 12;
    std::vector<std::pair<int, Point>> cells;
    for (int top = 80; top + kCellPx <= 480; top += kCellPx)
        for (int left = 0; left + kCellPx <= with.width; left += kCellPx) {
            int changed = 0;
            for (int y = top; y < top + kCellPx; ++y)
                for (int x = left; x < left + kCellPx; ++x) {
                    const int b = Brightness(without, x, y);
                    changed += std::abs(Brightness(with, x, y) - b) > 40 && std::abs(Brightness(back, x, y) - b) > 40;
                }
            if (changed > kCellPx * kCellPx / 3)
                cells.push_back({changed, {left + kCellPx / 2, top + kCellPx / 2}});
        }
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    ASSERT_FALSE(cells.empty()) << "the demo user is in view";
    const auto targeted = [&] {
        for (const Bytes& p : driver.PacketsOf(kTargetHP))
            if (p.size() == 4 && std::int16_t(p[1] | p[2] << 8) == testserver::PlayZone::kDemoUserId)
                return true;
        return false;
    };
    bool picked = false;
    for (std::size_t i = 0; i < cells.size() && i < 8 && !picked; ++i) {
        ASSERT_TRUE(driver.Click(cells[i].second.x, cells[i].second.y));
        picked = WaitFor(targeted, 1000);
    }
    ASSERT_TRUE(picked) << "the demo user is picked\n" << driver.Log();

    // The trade command asks it for a trade: [30 01 | its id | 1]. It takes it and offers five potions and 300
    // gold; the trade window shows them beside the bag.
    const fixtures::ScreenshotImage beforeTrade = Screenshot();
    ASSERT_TRUE(WaitFor([&] {
        Say("/trade");
        return WaitFor([&] { return !requests(0x01).empty(); }, 2000);
    }, 20000)) << driver.Log();
    fixtures::BinaryWriter ask;
    ask.U8(kTrade).U8(0x01).I16(testserver::PlayZone::kDemoUserId).U8(1);
    EXPECT_EQ(requests(0x01).front(), Of(ask));
    HandledAllSent();
    pointerAway();
    ASSERT_TRUE(WaitForArrival(beforeTrade, Around(TradePaneSlot(0)))) << "the trade window opens";
    const fixtures::ScreenshotImage trading = Screenshot();
    EXPECT_TRUE(Shows(trading, TradePaneSlot(0))) << "the bow in the pane";
    EXPECT_TRUE(Shows(trading, OfferSlot(0, kTheirsY))) << "the user's potions";
    EXPECT_FALSE(Shows(trading, OfferSlot(1, kTheirsY)));
    EXPECT_FALSE(Shows(trading, OfferSlot(0, kMineY)));

    // The bow dragged onto the own offer is offered at once: [30 03 | bag slot 0 | bow | 1].
    drag(TradePaneSlot(0), OfferSlot(0, kMineY));
    ASSERT_TRUE(WaitFor([&] { return !requests(0x03).empty(); }, 20000)) << driver.Log();
    EXPECT_EQ(requests(0x03).back(), Offer(0, kBow, 1));
    HandledAllSent();
    pointerAway();
    fixtures::ScreenshotImage shot = Screenshot();
    EXPECT_TRUE(Shows(shot, OfferSlot(0, kMineY))) << "the bow offered";
    EXPECT_FALSE(Shows(shot, TradePaneSlot(0))) << "and out of the pane";

    // Gold opens the gold entry (it starts at 0, and the key that marks frames types a '-': cleared); 500 and
    // OK offer it: [30 03 | 255 | gold | 500]. The own offer's gold and the carried gold change.
    const fixtures::ScreenshotImage beforeGold = shot;
    FrameClick(kGoldButton.x, kGoldButton.y);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(driver.Key("BackSpace"));
    ASSERT_TRUE(driver.Type("500"));
    const Point ok = EntryOk(kTradeH);
    ASSERT_TRUE(driver.Click(ok.x, ok.y));
    ASSERT_TRUE(WaitFor([&] { return requests(0x03).size() >= 2; }, 20000)) << driver.Log();
    EXPECT_EQ(requests(0x03).back(), Offer(255, kGoldItem, 500));
    HandledAllSent();
    pointerAway();
    shot = Screenshot();
    EXPECT_GT(ShareDiffering(shot, &beforeGold, kMyMoney, 60), 0.02) << "the own offer shows 500 gold";
    EXPECT_GT(ShareDiffering(shot, &beforeGold, kTradeInv, 60), 0.02) << "the carried gold shows 4500";
    EXPECT_GT(ShareDiffering(shot, nullptr, kTheirMoney, 60), 0.02) << "the user's 300 gold";

    // Confirm: [30 05]. The user confirms too and the server completes the trade; the window closes.
    FrameClick(kConfirm.x, kConfirm.y);
    ASSERT_TRUE(WaitFor([&] { return !requests(0x05).empty(); }, 20000)) << driver.Log();
    EXPECT_EQ(requests(0x05).front(), (Bytes{kTrade, 0x05}));
    HandledAllSent();
    pointerAway();
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &beforeTrade, Around(TradePaneSlot(0)), 40) < 0.05; }, 20000))
        << "the trade window closes";
    const Held held = HeldBy(driver);
    EXPECT_EQ(held.gold, kStartGold - 500 + PlayTrade::kPartnerGold);
    EXPECT_EQ(held.bag[0].itemId, kPotion) << "the potions took the bow's slot";
    EXPECT_EQ(held.bag[0].count, PlayTrade::kPartnerPotions);
    for (const auto& slot : held.bag)
        EXPECT_NE(slot.itemId, kBow) << "the bow went to the user";

    // The inventory shows the bag and the gold the server has: potions in the first slot, the gold changed.
    const fixtures::ScreenshotImage closed = Screenshot();
    ASSERT_TRUE(driver.Key("i"));
    ASSERT_TRUE(WaitForArrival(closed, InventoryBagSlot(0))) << "the inventory slides in";
    pointerAway();
    shot = Screenshot();
    EXPECT_GT(ShareDiffering(shot, nullptr, InventoryBagSlot(0), 40), 0.1) << "an icon in bag slot 1";
    EXPECT_GT(ShareDiffering(shot, &bagBefore, InventoryBagSlot(0), 40), 0.1) << "the potions', not the bow's";
    EXPECT_LT(ShareDiffering(shot, &bagBefore, InventoryBagSlot(1), 40), 0.05) << "the trousers stay";
    EXPECT_GT(ShareDiffering(shot, &bagBefore, kInventoryGold, 60), 0.02) << "the gold shows 4,800";
    EXPECT_TRUE(driver.Running());
}
