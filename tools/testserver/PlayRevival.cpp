/*
 * Decides how a dead character comes back and what it costs. Stock fills the stone slots, Stones
 * counts over the whole bag, and Answer uses that count before it takes stones and returns the
 * payloads to send. The bag belongs to the caller and is changed in place.
 */
#include "tools/testserver/PlayRevival.h"

#include "tools/demo/DemoPlayers.h"

#include <algorithm>

namespace testserver {

namespace {

bool IsStone(const world::SlotDesc& s) { return s.itemId == std::uint32_t(demo::kDemoRevivalStone) && s.count > 0; }

} // namespace

void PlayRevival::Stock(Bag& bag, std::int16_t stones)
{
    for (std::uint8_t i = 0; i < kSlots && stones > 0; ++i) {
        // The last slot takes whatever is left, even above kStack: 25 stones become 10 and 15.
        const std::int16_t n = i + 1 < kSlots ? std::min(stones, kStack) : stones;
        bag[kFirstSlot + i] = {std::uint32_t(demo::kDemoRevivalStone), 1, n};
        stones = std::int16_t(stones - n);
    }
}

int PlayRevival::Stones(const Bag& bag)
{
    int n = 0;
    for (const world::SlotDesc& s : bag)
        if (IsStone(s))
            n += s.count;
    return n;
}

std::vector<Bytes> PlayRevival::Answer(std::uint8_t choice, int level, Bag& bag, const Place& here, const Place& town)
{
    if (choice == kInTown)
        return {world::Regeneration(town.x10, town.z10, town.y10)};
    int need = level * kStonesPerLevel;
    // Checked before anything is taken, so a refusal leaves the bag untouched. Level 6 needs 18
    // stones.
    if (choice != kOnTheSpot || level < kLowestLevelOnTheSpot || Stones(bag) < need)
        return {};
    std::vector<world::CountDesc> taken;
    for (std::size_t i = 0; i < bag.size() && need > 0; ++i) {
        world::SlotDesc& s = bag[i];
        if (!IsStone(s))
            continue;
        const std::int16_t n = std::int16_t(std::min<int>(s.count, need));
        need -= n;
        s.count = std::int16_t(s.count - n);
        // Recorded before an emptied slot is cleared, so the change still names the item with
        // count 0.
        taken.push_back({1, std::uint8_t(i), s.itemId, std::uint32_t(s.count), 0, std::uint16_t(s.durability)});
        if (s.count == 0)
            s = {};
    }
    return {world::ItemCountChange(taken), world::Regeneration(here.x10, here.z10, here.y10)};
}

} // namespace testserver
