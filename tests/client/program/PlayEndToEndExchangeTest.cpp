// Play end to end, exchanging items: the loot of a monster the own character fells is opened from its
// corpse and its item picked up into the bag; at the merchant a sword is bought and sold back.
#include "tests/client/program/PlayFixture.h"
#include "tools/fixtures/BinaryWriter.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/PlayLoot.h"
#include "tools/testserver/PlayShop.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kOpenLoot = 0x24, kTakeLoot = 0x26;

std::uint32_t U32At(const Bytes& p, std::size_t at)
{
    return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 | std::uint32_t(p[at + 3]) << 24;
}

// The demo inventory's bag slot on the screen, once the window has slid in at the top right.
Area BagSlot(int slot)
{
    const int left = 770 + slot % 7 * 36, top = 10 + 40 + 6 * 36 + 8 + slot / 7 * 36;
    return {left, top, left + 32, top + 32};
}

} // namespace

TEST_F(PlayEndToEnd, AFelledMonstersLootIsOpenedFromItsCorpseAndItsItemPickedUpIntoTheBag)
{
    // The zone standing still; the server's answer to opening a bundle is held back, so that the test
    // sends it with the pointer where it wants the loot window.
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    driver.Server().SetReply(Role::Game, kOpenLoot, {});
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();
    // The bag as it starts: three items in its first slots.
    const fixtures::ScreenshotImage closed = Screenshot();
    ASSERT_TRUE(driver.Key("i"));
    ASSERT_TRUE(WaitForArrival(closed, BagSlot(0))) << "the inventory slides in";
    const fixtures::ScreenshotImage bagBefore = Screenshot();
    ASSERT_TRUE(driver.Key("i"));

    // Z selects the nearest foe and R fells it; the server leaves a bundle on the corpse.
    const std::int16_t target =
        TargetNearestFoe([](std::int16_t npc) { return IsFoe(npc) && npc != testserver::PlayZone::kWolf; });
    ASSERT_GE(target, 0) << driver.Log();
    ASSERT_TRUE(driver.Key("r"));
    ASSERT_TRUE(WaitFor([&] { return driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({target})).empty(); },
                        60000))
        << driver.Log();
    HandledAllSent();

    // A right click on the corpse asks to open its bundle. Where it lies on the screen depends on the
    // camera, so the clicks sweep the middle of the screen until the request reaches the server.
    ASSERT_TRUE(WaitFor([&] { return RightClickSweep([&] { return !driver.PacketsOf(kOpenLoot).empty(); }); }, 120000))
        << driver.Log();
    const Bytes open = driver.PacketsOf(kOpenLoot).front();
    ASSERT_EQ(open.size(), 5u);
    const std::uint32_t bundle = U32At(open, 1);
    const std::vector<Bytes> slots = driver.Server().ZoneAnswer(open);
    ASSERT_EQ(slots.size(), 1u) << "the server knows the bundle";
    const std::uint32_t item = U32At(slots[0], 1 + 6);
    ASSERT_NE(item, 0u);
    ASSERT_NE(item, testserver::PlayLoot::kGold);

    // The pointer at the window's place (the loot window opens 150 pixels above it), then the bundle.
    const int px = 300, py = 420;
    MouseTo(px, py);
    Send(slots[0]);
    HandledAllSent();

    // A press and a release on the item (the loot window's second slot), frames apart, ask for it; the
    // server puts it into the bag.
    ASSERT_TRUE(WaitFor(
        [&] {
            FrameClick(px + 8 + 36 + 16, py - 150 + 40 + 16);
            return driver.WaitForPacket(kTakeLoot, 1, 500);
        },
        20000))
        << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kTakeLoot).front(), testserver::PlayLoot::TakeRequest(bundle, item));
    HandledAllSent();
    const std::vector<Bytes> left = driver.Server().ZoneAnswer(testserver::play::OpenLootFromClient(bundle));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(U32At(left[0], 1 + 6), 0u) << "the item left the bundle";

    // The inventory shows it in the first free bag slot; the next slot stays empty.
    const fixtures::ScreenshotImage closedAgain = Screenshot();
    ASSERT_TRUE(driver.Key("i"));
    ASSERT_TRUE(WaitForArrival(closedAgain, BagSlot(0)));
    const fixtures::ScreenshotImage bagAfter = Screenshot();
    EXPECT_GT(ShareDiffering(bagAfter, &bagBefore, BagSlot(3), 40), 0.2) << "the item's icon in bag slot 4";
    EXPECT_LT(ShareDiffering(bagAfter, &bagBefore, BagSlot(4), 40), 0.05);
    EXPECT_TRUE(driver.Running());
}

namespace {

constexpr std::uint8_t kShopRequest = 0x21;

// Where the demo layouts put the shop's slots (play sets the shop at the right edge, 10 pixels down): a stock
// page of 6 x 4 above a bag pane of 7 x 4; and the sale confirmation's OK (its box is centred over the
// shop, 80 up).
struct Point {
    int x, y;
};
constexpr int kCell = 36, kShopW = 7 * kCell + 16, kShopX = 1024 - kShopW, kShopY = 10, kShopH = 8 * kCell + 150;
constexpr int kBoxW = 300, kBoxH = 130;
constexpr Point kSaleOk{kShopX + kShopW / 2 - kBoxW / 2 + 40 + 50, kShopY + kShopH / 2 - kBoxH / 2 - 80 + kBoxH - 42 + 15};
Point StockSlot(int i) { return {kShopX + 8 + kCell / 2 + i % 6 * kCell + 16, kShopY + 40 + i / 6 * kCell + 16}; }
Point PaneSlot(int i)
{
    return {kShopX + 8 + i % 7 * kCell + 16, kShopY + 40 + 4 * kCell + 4 + 30 + i / 7 * kCell + 16};
}
Area Around(Point p) { return {p.x - 16, p.y - 16, p.x + 16, p.y + 16}; }

} // namespace

TEST_F(PlayEndToEnd, AtTheMerchantTheOwnCharacterBuysASwordAndSellsItBack)
{
    EnterStillZone();
    // A warp sets the own character a metre before the merchant, whose talk is answered with the NPC menu of its
    // shop.
    using testserver::PlayShop;
    WarpBefore(PlayShop::kMerchantDX10, PlayShop::kMerchantDZ10);
    ASSERT_NO_FATAL_FAILURE(TalkToNearestNpc(PlayShop::kMerchant));
    HandledAllSent();

    // The NPC menu (centred on the screen) offers Trade, which opens the shop with the demo stock and
    // the bag in its pane.
    const fixtures::ScreenshotImage menu = Screenshot();
    ASSERT_TRUE(driver.Click(512, (768 - 170) / 2 + 44 + 15));
    HandledAllSent();
    ASSERT_TRUE(WaitForArrival(menu, Around(PaneSlot(0)))) << "the shop slides in";
    const fixtures::ScreenshotImage opened = Screenshot();
    ASSERT_GT(ShareDiffering(opened, &menu, Around(StockSlot(0)), 40), 0.2) << "the sword stands first in the stock";
    ASSERT_GT(ShareDiffering(opened, &menu, Around(PaneSlot(0)), 40), 0.2) << "the bow in the pane's first slot";

    // The sword dragged from the stock onto the free pane slot 5 buys it.
    const auto drag = [&](Point from, Point to) { Drag(from.x, from.y, to.x, to.y); };
    const std::uint32_t sword = std::uint32_t(demo::kDemoSword);
    drag(StockSlot(0), PaneSlot(5));
    ASSERT_TRUE(driver.WaitForPacket(kShopRequest)) << driver.Log();
    fixtures::BinaryWriter buy;
    buy.U8(kShopRequest).U8(1).U32(PlayShop::kShopList).U16(std::uint16_t(PlayShop::kMerchant)).U32(sword).U8(5).I16(1);
    EXPECT_EQ(driver.PacketsOf(kShopRequest).back(), Bytes(buy.Data().begin(), buy.Data().end()));
    HandledAllSent();
    std::uint32_t gold = 0;
    testserver::world::SlotDesc bought;
    driver.Server().InZone([&](const testserver::PlayZone& zone) {
        gold = zone.Gold();
        bought = zone.Bag()[5];
    });
    EXPECT_EQ(bought.itemId, sword);
    EXPECT_EQ(gold, 5000u - std::uint32_t(demo::DemoItemPrice(sword)));
    const fixtures::ScreenshotImage afterBuy = Screenshot();
    EXPECT_GT(ShareDiffering(afterBuy, &opened, Around(PaneSlot(5)), 40), 0.2) << "the sword in pane slot 5";

    // Dragged back onto the stock it is sold after the confirmation's OK.
    drag(PaneSlot(5), StockSlot(10));
    ASSERT_TRUE(WaitFor([&] {
        driver.Click(kSaleOk.x, kSaleOk.y);
        return driver.WaitForPacket(kShopRequest, 2, 500);
    }, 20000)) << driver.Log();
    fixtures::BinaryWriter sell;
    sell.U8(kShopRequest).U8(2).U32(sword).U8(5).I16(1);
    EXPECT_EQ(driver.PacketsOf(kShopRequest).back(), Bytes(sell.Data().begin(), sell.Data().end()));
    HandledAllSent();
    driver.Server().InZone([&](const testserver::PlayZone& zone) {
        gold = zone.Gold();
        bought = zone.Bag()[5];
    });
    EXPECT_EQ(bought.itemId, 0u);
    EXPECT_EQ(gold, 5000u - std::uint32_t(demo::DemoItemPrice(sword)) + PlayShop::SalePrice(sword));
    EXPECT_LT(ShareDiffering(Screenshot(), &opened, Around(PaneSlot(5)), 40), 0.05) << "pane slot 5 empty again";
    EXPECT_TRUE(driver.Running());
}
