#pragma once
// The test server's merchant and warehouse: a merchant NPC whose talk opens the NPC menu with the demo
// shop's trade id, the shop's buy, sell and bag-pane move answers, and the own warehouse (eight pages of
// 24 slots and stored gold; a stack of potions waits on the third page) with its open, put-in, take-out and
// move answers. Prices are the demo
// table's; the shop pays a sixth of an item's worth back. Both act on the zone's own bag and gold. Not thread-safe: the
// zone calls it.
//
//   client -> server
//     21 01 | i32 trade id | u16 NPC | i32 item | u8 bag slot | i16 count       buy
//     21 02 | i32 item | u8 bag slot | i16 count                                 sell
//     21 03 | i32 item | u8 from | u8 to                                         move in the bag
//     45 01                                                                      open the warehouse
//     45 02 | i32 item | u8 page | u8 bag slot | u8 slot | i32 count             put in (gold: 255s)
//     45 03 | i32 item | u8 page | u8 slot | u8 bag slot | i32 count             take out (gold: 255s)
//     45 04 | i32 item | u8 page | u8 from | u8 to                               move within a page
//     45 05 | i32 item | u8 page | u8 from | u8 to                               move within the bag
//   server -> client
//     21 01 | u32 gold (done)   21 00 | u8 reason (refused)   21 03 / 21 04 (move taken / refused)
//     45 01 | u8 0 | u32 stored gold | 192 x (u32 item | i16 durability | i16 count)
//     45 02..05 | u8 result (1 done, 0 refused)
#include "R4Base/tables/ItemValue.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>

class Packet;

namespace testserver {

class PlayShop {
public:
    static constexpr std::int16_t kMerchant = 10110;
    static constexpr std::int16_t kMerchantDX10 = -40, kMerchantDZ10 = 40;
    static constexpr std::uint8_t kTrade = 0x21, kWareHouse = 0x45;
    static constexpr std::uint32_t kShopList = std::uint32_t(demo::kDemoShopList);
    static constexpr std::uint32_t kGold = std::uint32_t(demo::kDemoGold);
    static constexpr int kWareSlots = 8 * 24;
    static constexpr std::uint8_t kGoldPlace = 255; // page and slots of a gold move
    // What the warehouse holds from the start: potions in the first slot of the third page.
    static constexpr int kStoredPotionSlot = 2 * 24;
    static constexpr std::int16_t kStoredPotions = 30;
    using Bag = std::array<world::SlotDesc, 28>;
    using Ware = std::array<world::SlotDesc, kWareSlots>;

    PlayShop();

    static bool Takes(std::uint8_t opcode) { return opcode == kTrade || opcode == kWareHouse; }
    // What a sale of one of the item brings: what the item's tooltip says (its worth with its extension's
    // factor, by the demo items' sale rule).
    static std::uint32_t SalePrice(std::uint32_t itemId)
    {
        const std::int64_t worth = ItemWorth(demo::DemoExtPriceFactor(itemId), demo::DemoItemPrice(itemId));
        return std::uint32_t(ItemSalePrice(worth, demo::kDemoSaleRule));
    }

    // The answers to a shop or warehouse request, acting on the own bag and gold.
    std::vector<Bytes> Answer(const Bytes& payload, Bag& bag, std::uint32_t& gold);

    const Ware& Stored() const { return m_ware; }
    // The warehouse as a character left it.
    void Restore(const Ware& ware, std::uint32_t storedGold)
    {
        m_ware = ware;
        m_storedGold = storedGold;
    }
    std::uint32_t StoredGold() const { return m_storedGold; }

private:
    Bytes Buy(Packet& p, Bag& bag, std::uint32_t& gold);
    Bytes Sell(Packet& p, Bag& bag, std::uint32_t& gold);
    Bytes Move(Packet& p, Bag& bag);
    bool PutIn(std::uint32_t item, int page, int bagSlot, int slot, std::int64_t count, Bag& bag, std::uint32_t& gold);
    bool TakeOut(std::uint32_t item, int page, int slot, int bagSlot, std::int64_t count, Bag& bag, std::uint32_t& gold);

    Ware m_ware{};
    std::uint32_t m_storedGold = 0;
};

// Moves count of the item from one slot into another: all of it into an empty slot, or onto a stack of
// the same countable item. False (nothing changed) when the source does not hold that much of it or the
// target holds something else.
bool MoveCount(world::SlotDesc& from, world::SlotDesc& to, std::uint32_t itemId, std::int64_t count);

} // namespace testserver
