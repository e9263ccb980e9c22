/*
 * Keeps the loot bundles by id and answers the requests to open them and to take from them. Drop
 * fills a bundle and announces it, Answer reads a request and either shows the slots or passes to
 * Take, and Take moves one item into the caller's bag or gold. A bundle leaves the map when Take
 * empties it or when Expire finds it too old, and its id is not given out again by the running
 * counter.
 */
#include "tools/testserver/PlayLoot.h"

#include "tools/testserver/PlayShop.h"

#include "client/net/Packet.h"
#include "tools/fixtures/BinaryWriter.h"

namespace testserver {

namespace {

// What the kills leave besides the gold, in turn.
constexpr std::uint32_t kKillItems[] = {std::uint32_t(demo::kDemoTrousers), std::uint32_t(demo::kDemoBoots),
                                        std::uint32_t(demo::kDemoShield)};
constexpr std::int16_t kFreshDurability = 100;

} // namespace

Bytes PlayLoot::TakeRequest(std::uint32_t bundle, std::uint32_t itemId)
{
    fixtures::BinaryWriter w;
    w.U8(kTake).U32(bundle).U32(itemId);
    return Bytes(w.Data().begin(), w.Data().end());
}

Bytes PlayLoot::Drop(std::int16_t npc, float now)
{
    // Ids start at 1, which leaves 0 free to mean no bundle in LastBundle.
    const std::uint32_t id = m_next++;
    Bundle& b = m_bundles[id];
    b.npc = npc;
    b.dropped = now;
    b.slots[0] = {kGold, kKillGold};
    // Bundle 1 leaves the trousers, 2 the boots, 3 the shield, and 4 the trousers again. Slots 3
    // to 5 stay zeroed, which counts as empty.
    b.slots[1] = {kKillItems[(id - 1) % std::size(kKillItems)], 1};
    b.slots[2] = {std::uint32_t(demo::kDemoPotion), kKillPotions};
    return world::ItemBundleDrop(npc, id);
}

void PlayLoot::Expire(float now)
{
    // The limit itself counts as expired: a bundle dropped at 20 s is gone at 120 s.
    std::erase_if(m_bundles, [now](const auto& entry) { return now - entry.second.dropped >= kLastsSeconds; });
}

// The pointer leads into the map, so it must not be kept past an Expire or a Take that may erase
// the bundle.
const PlayLoot::Slots* PlayLoot::Find(std::uint32_t bundle) const
{
    const auto it = m_bundles.find(bundle);
    return it == m_bundles.end() ? nullptr : &it->second.slots;
}

std::vector<Bytes> PlayLoot::Answer(const Bytes& payload, Bag& bag, std::uint32_t& gold)
{
    Packet p(payload.data(), payload.size());
    const std::uint8_t opcode = p.ReadUInt8();
    const std::uint32_t bundle = p.ReadUInt32();
    if (opcode == kOpen) {
        // Opening changes nothing, so it can be repeated.
        if (const Slots* slots = Find(bundle))
            return {world::ItemBundleOpen(*slots)};
        return {};
    }
    if (opcode == kTake && p.Remaining() >= 4)
        return {Take(bundle, p.ReadUInt32(), bag, gold)};
    return {};
}

Bytes PlayLoot::Take(std::uint32_t bundle, std::uint32_t itemId, Bag& bag, std::uint32_t& gold)
{
    const auto it = m_bundles.find(bundle);
    // Emptied slots hold item id 0, so a request for 0 would match one of them and has to be
    // refused here.
    if (it == m_bundles.end() || itemId == 0)
        return world::ItemBundleTake(0);
    Slots& slots = it->second.slots;
    world::LootDesc* slot = nullptr;
    for (world::LootDesc& s : slots)
        if (s.itemId == itemId)
            slot = &s;
    if (!slot)
        return world::ItemBundleTake(0);
    const world::LootDesc taken = *slot;
    Bytes reply;
    if (taken.itemId == kGold) {
        // Gold needs no bag slot, so a full bag does not stop it.
        gold += std::uint32_t(taken.count);
        reply = world::ItemBundleTake(1, 0, kGold, taken.count, gold);
    } else {
        // A countable item goes onto the bag slot that holds it, else into the first free slot.
        world::SlotDesc* target = nullptr;
        // This search runs first so that a countable item joins its stack; the free-slot search
        // below acts only if it found nothing.
        for (world::SlotDesc& s : bag)
            if (!target && s.itemId == taken.itemId && demo::DemoItemCountable(taken.itemId))
                target = &s;
        for (world::SlotDesc& s : bag)
            if (!target && s.itemId == 0)
                target = &s;
        world::SlotDesc source{taken.itemId, kFreshDurability, taken.count};
        // A refusal returns before the bundle slot is cleared, so the item stays there for another
        // try.
        if (!target || !MoveCount(source, *target, taken.itemId, taken.count))
            return world::ItemBundleTake(0);
        // The reply gives the slot's count after the move, not the amount taken.
        reply = world::ItemBundleTake(1, std::uint8_t(target - bag.data()), taken.itemId, target->count, gold);
    }
    *slot = {};
    bool empty = true;
    for (const world::LootDesc& s : slots)
        empty = empty && s.itemId == 0;
    // The erase ends the life of slots and slot, so it comes after their last use.
    if (empty)
        m_bundles.erase(it);
    return reply;
}

} // namespace testserver
