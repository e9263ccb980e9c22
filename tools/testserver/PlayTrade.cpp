/*
 * Answers the packets of a trade with a partner who accepts at once and always puts up the same
 * goods. Asking opens the trade, each offer is checked against the bag and gold and only noted in
 * m_offers, and the confirmation moves everything in one go. Without an open trade, offers and
 * confirmations are refused. Bag and gold stay untouched until Complete has passed its last check.
 */
#include "tools/testserver/PlayTrade.h"

#include "client/net/Packet.h"
#include "tools/testserver/PlayPackets.h"
#include "tools/testserver/PlayShop.h"

#include <algorithm>

namespace testserver {

namespace {

constexpr std::uint8_t kAsk = 0x01, kOffer = 0x03, kConfirm = 0x05, kCancel = 0x08;
constexpr std::int16_t kFresh = 100;

} // namespace

std::vector<Bytes> PlayTrade::Answer(const Bytes& payload, std::int16_t partner, Bag& bag, std::uint32_t& gold)
{
    Packet p(payload.data(), payload.size());
    p.ReadUInt8();
    switch (p.ReadUInt8()) {
    case kAsk: {
        if (p.Remaining() < 2 || p.ReadInt16() != partner)
            return {play::TradeAnswer(0)};
        m_open = true;
        m_offers.clear();
        return {play::TradeAnswer(1),
                play::TradePartnerOffer(std::uint32_t(demo::kDemoPotion), std::uint32_t(kPartnerPotions), kFresh),
                play::TradePartnerOffer(PlayShop::kGold, kPartnerGold, 0)};
    }
    case kOffer: {
        if (p.Remaining() < 9)
            return {};
        // Each field is read in a statement of its own, because C++ leaves the order in which
        // arguments are evaluated open.
        const std::uint8_t slot = p.ReadUInt8();
        const std::uint32_t item = p.ReadUInt32();
        return {TakeOffer(slot, item, p.ReadUInt32(), bag, gold)};
    }
    case kConfirm: return m_open ? Complete(bag, gold) : std::vector<Bytes>{play::TradeFailed(0)};
    case kCancel:
        m_open = false;
        m_offers.clear();
        return {};
    default: return {};
    }
}

Bytes PlayTrade::TakeOffer(std::uint8_t slot, std::uint32_t itemId, std::uint32_t count, const Bag& bag, std::uint32_t gold)
{
    if (!m_open || count == 0)
        return play::TradeOfferResult(0);
    std::uint64_t offered = count;
    // Earlier offers from the same stack count too: of 5 in a slot, 3 and then 3 more make 6, and
    // the second is refused. Gold is one sum whatever slot is named.
    for (const Offer& o : m_offers)
        if (o.itemId == itemId && (itemId == PlayShop::kGold || o.slot == slot))
            offered += o.count;
    const bool held = itemId == PlayShop::kGold
                    ? offered <= gold
                    : slot < bag.size() && bag[slot].itemId == itemId && itemId != 0 &&
                          offered <= (demo::DemoItemCountable(itemId) ? std::uint64_t(std::max<std::int16_t>(bag[slot].count, 0)) : 1);
    if (!held)
        return play::TradeOfferResult(0);
    m_offers.push_back({slot, itemId, count});
    return play::TradeOfferResult(1);
}

std::vector<Bytes> PlayTrade::Complete(Bag& bag, std::uint32_t& gold)
{
    // All moves go to a copy, so a failure halfway leaves the bag, the gold and the noted offers
    // as they were.
    Bag after = bag;
    std::uint64_t goldOffered = 0;
    for (const Offer& o : m_offers) {
        // Gold comes first because its slot was not checked against the bag's size and must not
        // become an index.
        if (o.itemId == PlayShop::kGold) {
            goldOffered += o.count;
            continue;
        }
        world::SlotDesc gone{};
        if (!MoveCount(after[o.slot], gone, o.itemId, o.count))
            return {play::TradeFailed(0)};
    }
    // The user's potions onto the stack that holds potions, else into the first free slot.
    world::SlotDesc* target = nullptr;
    for (world::SlotDesc& s : after)
        if (!target && s.itemId == std::uint32_t(demo::kDemoPotion))
            target = &s;
    for (world::SlotDesc& s : after)
        if (!target && s.itemId == 0)
            target = &s;
    world::SlotDesc potions{std::uint32_t(demo::kDemoPotion), kFresh, kPartnerPotions};
    if (!target || !MoveCount(potions, *target, potions.itemId, kPartnerPotions))
        return {play::TradeFailed(0)};
    if (goldOffered > gold)
        return {play::TradeFailed(0)};
    // With 1000 gold and 200 offered, 1100 remain. target points into after, so its slot number is
    // counted from there.
    bag = after;
    gold = std::uint32_t(gold - goldOffered + kPartnerGold);
    m_open = false;
    m_offers.clear();
    const play::TradeItem received{std::uint8_t(target - after.data()), target->itemId, target->count, target->durability};
    return {play::TradePartnerConfirmed(), play::TradeDone(gold, {received})};
}

} // namespace testserver
