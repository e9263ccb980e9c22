// The test server's merchant and warehouse: the merchant's talk opens the shop's trade id; buys, sales
// and bag moves change the own bag and gold only when they are sound (stock, price, a free or stackable
// slot, what the bag holds); the warehouse stores and gives back items and gold by page and slot.
#include "tools/testserver/PlayShop.h"
#include "tools/testserver/PlayZone.h"

#include "tools/fixtures/BinaryWriter.h"
#include "tools/testserver/CommandPackets.h"

#include <gtest/gtest.h>

namespace world = testserver::world;
using testserver::Bytes;
using testserver::PlayShop;
using testserver::PlayZone;

namespace {

constexpr std::uint32_t kSword = std::uint32_t(demo::kDemoSword), kPotion = std::uint32_t(demo::kDemoPotion),
                        kBow = std::uint32_t(demo::kDemoBow);

Bytes Of(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

Bytes Buy(std::uint32_t item, std::uint8_t slot, std::int16_t count, std::uint32_t tradeId = PlayShop::kShopList)
{
    fixtures::BinaryWriter w;
    w.U8(0x21).U8(1).U32(tradeId).U16(std::uint16_t(PlayShop::kMerchant)).U32(item).U8(slot).I16(count);
    return Of(w);
}
Bytes Sell(std::uint32_t item, std::uint8_t slot, std::int16_t count)
{
    fixtures::BinaryWriter w;
    w.U8(0x21).U8(2).U32(item).U8(slot).I16(count);
    return Of(w);
}
Bytes PaneMove(std::uint32_t item, std::uint8_t from, std::uint8_t to)
{
    fixtures::BinaryWriter w;
    w.U8(0x21).U8(3).U32(item).U8(from).U8(to);
    return Of(w);
}
// 45 02 / 45 03: item, page, then the source and target slots as the request orders them, count.
Bytes Ware(std::uint8_t sub, std::uint32_t item, std::uint8_t page, std::uint8_t a, std::uint8_t b, std::uint32_t count = 0)
{
    fixtures::BinaryWriter w;
    w.U8(0x45).U8(sub).U32(item).U8(page).U8(a).U8(b);
    if (sub == 2 || sub == 3)
        w.U32(count);
    return Of(w);
}

struct Zone {
    PlayZone zone;
    Zone()
    {
        PlayZone::Own own;
        own.x10 = 8000;
        own.z10 = 4000;
        zone.Enter(own);
    }
    std::vector<Bytes> operator()(const Bytes& request) { return zone.Answer(request); }
    const world::SlotDesc& Bag(int slot) const { return zone.Bag()[std::size_t(slot)]; }
};

} // namespace

TEST(PlayShop, TheMerchantStandsNearAndOpensTheShop)
{
    Zone z;
    const auto& npcs = z.zone.Npcs();
    ASSERT_TRUE(npcs.count(PlayShop::kMerchant));
    EXPECT_EQ(npcs.at(PlayShop::kMerchant).record.nation, z.zone.OwnCharacter().nation) << "a friend, not a foe";
    EXPECT_EQ(z(testserver::play::NpcTalkFromClient(PlayShop::kMerchant)),
              std::vector<Bytes>{world::NpcEvent(PlayShop::kShopList)});
}

TEST(PlayShop, BuysAndSalesChangeTheBagAndGoldOnlyWhenSound)
{
    Zone z;
    std::uint32_t gold = z.zone.Gold();
    const std::uint32_t sword = std::uint32_t(demo::DemoItemPrice(kSword)), potion = std::uint32_t(demo::DemoItemPrice(kPotion));

    // Sound: a sword into a free slot, potions onto their own stack.
    EXPECT_EQ(z(Buy(kSword, 5, 1)), std::vector<Bytes>{world::ShopDone(gold -= sword)});
    EXPECT_EQ(z.Bag(5).itemId, kSword);
    EXPECT_EQ(z(Buy(kPotion, 6, 5)), std::vector<Bytes>{world::ShopDone(gold -= 5 * potion)});
    EXPECT_EQ(z(Buy(kPotion, 6, 3)), std::vector<Bytes>{world::ShopDone(gold -= 3 * potion)});
    EXPECT_EQ(z.Bag(6).count, 8);
    EXPECT_EQ(z.zone.Gold(), gold);

    // Refused buys change nothing.
    const struct {
        const char* what;
        Bytes request;
    } refused[] = {
        {"onto another item", Buy(kSword, 0, 1)},
        {"another shop's trade id", Buy(kSword, 7, 1, PlayShop::kShopList + 1000)},
        {"an extension the shop does not sell", Buy(kSword + 8, 7, 1)},
        {"the gold", Buy(PlayShop::kGold, 7, 1)},
        {"no count", Buy(kPotion, 7, 0)},
        {"beyond the gold", Buy(kPotion, 7, std::int16_t(gold / potion + 1))},
        {"a slot beyond the bag", Buy(kSword, 28, 1)},
        {"a second sword onto a sword", Buy(kSword, 5, 1)},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(z(c.request), std::vector<Bytes>{world::ShopRefused(0)}) << c.what;
        EXPECT_EQ(z.zone.Gold(), gold) << c.what;
        EXPECT_EQ(z.Bag(7).itemId, 0u) << c.what;
    }

    // Sales pay a sixth back; part of a stack leaves the rest.
    EXPECT_EQ(z(Sell(kSword, 5, 1)), std::vector<Bytes>{world::ShopDone(gold += PlayShop::SalePrice(kSword))});
    EXPECT_EQ(z.Bag(5).itemId, 0u);
    EXPECT_EQ(z(Sell(kPotion, 6, 2)), std::vector<Bytes>{world::ShopDone(gold += 2 * PlayShop::SalePrice(kPotion))});
    EXPECT_EQ(z.Bag(6).count, 6);
    for (const Bytes& request : {Sell(kSword, 5, 1), Sell(kPotion, 6, 7), Sell(kBow, 1, 1), Sell(kBow, 40, 1)})
        EXPECT_EQ(z(request), std::vector<Bytes>{world::ShopRefused(0)});
    EXPECT_EQ(z.zone.Gold(), gold);
    EXPECT_EQ(z.Bag(6).count, 6);

    // Moves within the bag pane.
    EXPECT_EQ(z(PaneMove(kBow, 0, 10)), std::vector<Bytes>{world::ShopPaneMove(true)});
    EXPECT_EQ(z.Bag(10).itemId, kBow);
    EXPECT_EQ(z.Bag(0).itemId, 0u);
    EXPECT_EQ(z(PaneMove(kBow, 0, 11)), std::vector<Bytes>{world::ShopPaneMove(false)}) << "slot 0 is empty now";
    EXPECT_EQ(z(PaneMove(kBow, 10, 28)), std::vector<Bytes>{world::ShopPaneMove(false)});
}

// A sale brings what the item's tooltip says it sells for: a sixth of its price times its extension's price
// factor (a +8 sword of 1,200 gold: factor 3, "Sells for 600 gold"), at least 1 gold.
TEST(PlayShop, ASaleBringsWhatTheTooltipSaysTheItemAndItsExtensionSellFor)
{
    const struct {
        const char* what;
        std::uint32_t item;
        std::int16_t count;
        std::uint32_t brings;
    } sales[] = {
        {"a plain sword", kSword, 1, 200},
        {"a +8 sword", kSword + demo::kDemoPlus8, 1, 600},
        {"a +9 long coat", std::uint32_t(demo::kDemoLongCoat + demo::kDemoPlus9), 1, 533},
        {"a sword of fire", kSword + demo::kDemoFire, 1, 400},
        {"three potions", kPotion, 3, 9},
        {"a gem that has no price", std::uint32_t(demo::kDemoGem), 1, 1},
    };
    for (const auto& c : sales) {
        PlayZone zone;
        PlayZone::Own own;
        own.progress = testserver::CharacterProgress::Created();
        own.progress->played = true;
        own.progress->gold = 1000;
        own.progress->bag[4] = {c.item, 50, c.count};
        zone.Enter(own);
        EXPECT_EQ(zone.Answer(Sell(c.item, 4, c.count)), std::vector<Bytes>{world::ShopDone(1000 + c.brings)}) << c.what;
        EXPECT_EQ(zone.Bag()[4].itemId, 0u) << c.what;
    }
}

TEST(PlayShop, TheWareHouseStoresAndGivesBackItemsAndGold)
{
    Zone z;
    const std::uint32_t gold = z.zone.Gold();
    // The warehouse shows the potions it keeps from the start.
    std::vector<world::WareSlot> shown(PlayShop::kStoredPotionSlot + 1);
    shown.back() = {kPotion, 100, PlayShop::kStoredPotions};
    EXPECT_EQ(z({0x45, 1}), std::vector<Bytes>{world::WareHouseOpen(0, shown)});

    // The bow (bag 0) onto page 2, slot 3; gold in and part of it out again.
    EXPECT_EQ(z(Ware(2, kBow, 2, 0, 3, 1)), std::vector<Bytes>{world::WareHouseResult(2, 1)});
    EXPECT_EQ(z.Bag(0).itemId, 0u);
    EXPECT_EQ(z.zone.Shop().Stored()[2 * 24 + 3].itemId, kBow);
    EXPECT_EQ(z(Ware(2, PlayShop::kGold, 255, 255, 255, 1000)), std::vector<Bytes>{world::WareHouseResult(2, 1)});
    EXPECT_EQ(z(Ware(3, PlayShop::kGold, 255, 255, 255, 400)), std::vector<Bytes>{world::WareHouseResult(3, 1)});
    EXPECT_EQ(z.zone.Gold(), gold - 600);
    EXPECT_EQ(z.zone.Shop().StoredGold(), 600u);
    shown.resize(2 * 24 + 4);
    shown.back() = {kBow, 50, 1};
    EXPECT_EQ(z({0x45, 1}), std::vector<Bytes>{world::WareHouseOpen(600, shown)});

    // Refusals change nothing.
    const struct {
        const char* what;
        Bytes request;
    } refused[] = {
        {"from an empty bag slot", Ware(2, kBow, 0, 0, 0, 1)},
        {"a page beyond the eighth", Ware(2, kSword + demo::kDemoFire, 8, 2, 0, 1)},
        {"onto a stored item", Ware(2, kSword + demo::kDemoFire, 2, 2, 3, 1)},
        {"more gold than carried", Ware(2, PlayShop::kGold, 255, 255, 255, gold)},
        {"more gold than stored", Ware(3, PlayShop::kGold, 255, 255, 255, 601)},
        {"onto a carried item", Ware(3, kBow, 2, 3, 1, 1)},
        {"an item not stored there", Ware(3, kSword, 2, 3, 5, 1)},
    };
    for (const auto& c : refused) {
        const std::uint8_t sub = c.request[1];
        EXPECT_EQ(z(c.request), std::vector<Bytes>{world::WareHouseResult(sub, 0)}) << c.what;
        EXPECT_EQ(z.zone.Gold(), gold - 600) << c.what;
        EXPECT_EQ(z.zone.Shop().Stored()[2 * 24 + 3].itemId, kBow) << c.what;
        EXPECT_EQ(z.Bag(2).itemId, std::uint32_t(kSword + demo::kDemoFire)) << c.what;
    }

    // Moves within a page and within the bag; then the bow back into the bag.
    EXPECT_EQ(z(Ware(4, kBow, 2, 3, 7)), std::vector<Bytes>{world::WareHouseResult(4, 1)});
    EXPECT_EQ(z(Ware(5, kSword + demo::kDemoFire, 0, 2, 9)), std::vector<Bytes>{world::WareHouseResult(5, 1)});
    EXPECT_EQ(z(Ware(4, kBow, 2, 3, 8)), std::vector<Bytes>{world::WareHouseResult(4, 0)}) << "slot 3 is empty now";
    EXPECT_EQ(z(Ware(3, kBow, 2, 7, 4, 1)), std::vector<Bytes>{world::WareHouseResult(3, 1)});
    EXPECT_EQ(z.Bag(4).itemId, kBow);
    EXPECT_EQ(z.Bag(9).itemId, std::uint32_t(kSword + demo::kDemoFire));
    EXPECT_EQ(z.zone.Shop().Stored()[2 * 24 + 7].itemId, 0u);

    // Part of the stored potions out, and some of them back onto their stack.
    EXPECT_EQ(z(Ware(3, kPotion, 2, 0, 5, 10)), std::vector<Bytes>{world::WareHouseResult(3, 1)});
    EXPECT_EQ(z(Ware(2, kPotion, 2, 5, 0, 4)), std::vector<Bytes>{world::WareHouseResult(2, 1)});
    EXPECT_EQ(z.Bag(5).count, 6);
    EXPECT_EQ(z.zone.Shop().Stored()[PlayShop::kStoredPotionSlot].count, PlayShop::kStoredPotions - 6);
}
