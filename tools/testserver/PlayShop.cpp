/*
 * Answers shop and warehouse requests against the caller's bag and gold and its own stored slots
 * and gold. Answer reads the opcode and sub, then hands the rest of the packet to the matching
 * step, which reads its fields in wire order. Items bought, sold, stored or taken out pass through
 * MoveCount, which changes nothing when it fails; gold is moved only after the checks have passed.
 * Rearranging slots is a plain swap, so the target may be occupied.
 */
#include "tools/testserver/PlayShop.h"

#include "client/net/Packet.h"

namespace testserver {

namespace {

constexpr std::int16_t kFreshDurability = 100;
constexpr std::uint8_t kRefused = 0, kDone = 1;
constexpr int kPages = 8, kPageSlots = 24, kBagSlots = 28;

bool In(int value, int count) { return value >= 0 && value < count; }

} // namespace

PlayShop::PlayShop()
{
    m_ware[std::size_t(kStoredPotionSlot)] = {std::uint32_t(demo::kDemoPotion), kFreshDurability, kStoredPotions};
}

// Both slots are checked completely before either is written, which lets callers treat false as a
// refusal with nothing to undo.
bool MoveCount(world::SlotDesc& from, world::SlotDesc& to, std::uint32_t itemId, std::int64_t count)
{
    if (from.itemId == 0 || from.itemId != itemId || count <= 0)
        return false;
    const bool countable = demo::DemoItemCountable(itemId);
    // An item that isn't countable counts as one piece whatever its slot's count says, and it can
    // only move as one.
    const std::int64_t held = countable ? from.count : 1;
    if (count > held || (!countable && count != 1))
        return false;
    // An occupied target must hold the same countable item, and the sum may not pass 9999: 9990
    // plus 9 fits, 9990 plus 10 is refused.
    if (to.itemId != 0 && (to.itemId != itemId || !countable || std::int64_t(to.count) + count > 9999))
        return false;
    // Only an empty target takes over the source's durability; a stack that already lies there
    // keeps its own.
    if (to.itemId == 0)
        to = {itemId, from.durability, 0};
    to.count = std::int16_t(countable ? to.count + count : 1);
    from.count = std::int16_t(held - count);
    // A used-up slot is reset as a whole, since an item id of 0 is what marks a slot as empty.
    if (!countable || from.count == 0)
        from = {};
    return true;
}

std::vector<Bytes> PlayShop::Answer(const Bytes& payload, Bag& bag, std::uint32_t& gold)
{
    Packet p(payload.data(), payload.size());
    const std::uint8_t opcode = p.ReadUInt8();
    const std::uint8_t sub = p.ReadUInt8();
    if (opcode == kTrade) {
        switch (sub) {
        case 1: return {Buy(p, bag, gold)};
        case 2: return {Sell(p, bag, gold)};
        case 3: return {Move(p, bag)};
        default: return {};
        }
    }
    if (opcode != kWareHouse)
        return {};
    if (sub == 1) {
        std::vector<world::WareSlot> slots;
        for (const world::SlotDesc& s : m_ware)
            slots.push_back({s.itemId, s.durability, s.count});
        return {world::WareHouseOpen(m_storedGold, slots)};
    }
    // The item and three place bytes make 7 bytes; put in and take out add a 4-byte count, so they
    // need 11. Anything shorter gets no answer at all, not even a refusal.
    if (sub < 2 || sub > 5 || p.Remaining() < (sub <= 3 ? 11u : 7u))
        return {};
    const std::uint32_t item = p.ReadUInt32();
    const int page = p.ReadUInt8(), a = p.ReadUInt8(), b = p.ReadUInt8();
    bool done = false;
    switch (sub) {
    // The two slot bytes swap roles by direction: a is the bag slot here, but the warehouse slot
    // when taking out.
    case 2: done = PutIn(item, page, a, b, p.ReadUInt32(), bag, gold); break;
    case 3: done = TakeOut(item, page, a, b, p.ReadUInt32(), bag, gold); break;
    case 4:
        // Both slots are on the one page sent, so a move can't cross pages. Page 2 with slot 5 is
        // index 53.
        if (In(page, kPages) && In(a, kPageSlots) && In(b, kPageSlots) && m_ware[std::size_t(page * kPageSlots + a)].itemId == item) {
            std::swap(m_ware[std::size_t(page * kPageSlots + a)], m_ware[std::size_t(page * kPageSlots + b)]);
            done = true;
        }
        break;
    default:
        if (In(a, kBagSlots) && In(b, kBagSlots) && bag[std::size_t(a)].itemId == item) {
            std::swap(bag[std::size_t(a)], bag[std::size_t(b)]);
            done = true;
        }
        break;
    }
    return {world::WareHouseResult(sub, done ? kDone : kRefused)};
}

Bytes PlayShop::Buy(Packet& p, Bag& bag, std::uint32_t& gold)
{
    const std::uint32_t tradeId = p.ReadUInt32();
    // Read only to step over it; the item id follows.
    p.ReadUInt16(); // the NPC
    const std::uint32_t item = p.ReadUInt32();
    const int slot = p.ReadUInt8();
    const std::int64_t count = p.ReadInt16();
    const std::int64_t price = demo::DemoItemPrice(item);
    // The shop sells the priced items whose last three digits match those of its list number, gold
    // excepted.
    const bool inStock = tradeId == kShopList && item % 1000 == kShopList % 1000 && item != kGold && price > 0;
    // The total is worked out in 64 bits, so a high price times a large count can't wrap and pass
    // as affordable.
    if (!inStock || !In(slot, kBagSlots) || count <= 0 || price * count > std::int64_t(gold))
        return world::ShopRefused(kRefused);
    // The bought items come from a fresh slot of the merchant's.
    world::SlotDesc stock{item, kFreshDurability, std::int16_t(count)};
    // This also refuses an occupied slot with another item, or several pieces of an item that
    // doesn't stack. Gold is taken only after it succeeds.
    if (!MoveCount(stock, bag[std::size_t(slot)], item, count))
        return world::ShopRefused(kRefused);
    gold -= std::uint32_t(price * count);
    return world::ShopDone(gold);
}

Bytes PlayShop::Sell(Packet& p, Bag& bag, std::uint32_t& gold)
{
    const std::uint32_t item = p.ReadUInt32();
    const int slot = p.ReadUInt8();
    const std::int64_t count = p.ReadInt16();
    // A throwaway slot: moving the goods into it checks and removes them in one step.
    world::SlotDesc sold{};
    if (!In(slot, kBagSlots) || item == kGold || !MoveCount(bag[std::size_t(slot)], sold, item, count))
        return world::ShopRefused(kRefused);
    gold += std::uint32_t(SalePrice(item) * count);
    return world::ShopDone(gold);
}

Bytes PlayShop::Move(Packet& p, Bag& bag)
{
    const std::uint32_t item = p.ReadUInt32();
    const int from = p.ReadUInt8(), to = p.ReadUInt8();
    // The empty slot is tested by itself because item 0 in the request would otherwise match it.
    if (!In(from, kBagSlots) || !In(to, kBagSlots) || bag[std::size_t(from)].itemId == 0 || bag[std::size_t(from)].itemId != item)
        return world::ShopPaneMove(false);
    std::swap(bag[std::size_t(from)], bag[std::size_t(to)]);
    return world::ShopPaneMove(true);
}

bool PlayShop::PutIn(std::uint32_t item, int page, int bagSlot, int slot, std::int64_t count, Bag& bag, std::uint32_t& gold)
{
    if (item == kGold) {
        // Gold has no slot, so the page must be kGoldPlace and the slot bytes are not looked at.
        // The upper bound keeps the unsigned subtraction from wrapping.
        if (page != kGoldPlace || count <= 0 || count > std::int64_t(gold))
            return false;
        gold -= std::uint32_t(count);
        m_storedGold += std::uint32_t(count);
        return true;
    }
    if (!In(page, kPages) || !In(slot, kPageSlots) || !In(bagSlot, kBagSlots))
        return false;
    return MoveCount(bag[std::size_t(bagSlot)], m_ware[std::size_t(page * kPageSlots + slot)], item, count);
}

// The mirror of PutIn: the warehouse slot is the source and the bag slot the target, under the
// same rules.
bool PlayShop::TakeOut(std::uint32_t item, int page, int slot, int bagSlot, std::int64_t count, Bag& bag, std::uint32_t& gold)
{
    if (item == kGold) {
        if (page != kGoldPlace || count <= 0 || count > std::int64_t(m_storedGold))
            return false;
        m_storedGold -= std::uint32_t(count);
        gold += std::uint32_t(count);
        return true;
    }
    if (!In(page, kPages) || !In(slot, kPageSlots) || !In(bagSlot, kBagSlots))
        return false;
    return MoveCount(m_ware[std::size_t(page * kPageSlots + slot)], bag[std::size_t(bagSlot)], item, count);
}

} // namespace testserver
