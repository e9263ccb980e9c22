/*
 * Turns a +8 item into the +9 of its kind and builds the payloads for it. Takes tells whether a
 * payload belongs here; Answer opens the choice after an NPC talk, or reads a request and checks
 * the NPC, the item and the materials in that order. The checks all come before the first change
 * to the bag. Requests and replies share the tail that WithRecords writes.
 */
#include "tools/testserver/PlayUpgrade.h"

#include "client/net/Packet.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/fixtures/BinaryWriter.h"

namespace testserver {

namespace {
constexpr std::uint8_t kNpcTalk = 0x20, kUpgrade = 0x5B, kSubUpgrade = 2;

bool IsMaterial(std::uint32_t itemId)
{
    return itemId == std::uint32_t(demo::kDemoBlessingStone) || itemId == std::uint32_t(demo::kDemoSpiritShard);
}

// The item, its slot and the nine material records, as both the request and the reply end.
Bytes WithRecords(fixtures::BinaryWriter& w, std::uint32_t item, std::uint8_t slot, const PlayUpgrade::Materials& materials)
{
    w.U32(item).U8(slot);
    for (const PlayUpgrade::Material& m : materials)
        w.U32(m.itemId).U8(m.slot);
    return Bytes(w.Data().begin(), w.Data().end());
}
} // namespace

void PlayUpgrade::Stock(Bag& bag)
{
    bag[kTargetSlot] = {std::uint32_t(demo::kDemoSword + demo::kDemoPlus8), 90, 1};
    bag[kStoneSlot] = {std::uint32_t(demo::kDemoBlessingStone), 1, kStartStones};
    bag[kShardSlot] = {std::uint32_t(demo::kDemoSpiritShard), 1, 1};
}

bool PlayUpgrade::Takes(const Bytes& payload)
{
    // The id is little-endian: the bytes B0 27 give 0x27B0, which is 10160.
    if (payload.size() >= 3 && payload[0] == kNpcTalk)
        return std::int16_t(payload[1] | payload[2] << 8) == kNpc;
    return payload.size() >= 2 && payload[0] == kUpgrade && payload[1] == kSubUpgrade;
}

std::vector<Bytes> PlayUpgrade::Answer(const Bytes& payload, Bag& bag)
{
    if (!Takes(payload))
        return {};
    if (payload[0] == kNpcTalk)
        return {world::UpgradeSelect(kNpc)};
    Packet in(payload.data(), payload.size());
    in.ReadUInt16();
    const std::int16_t npc = in.ReadInt16();
    const std::uint32_t item = in.ReadUInt32();
    const std::uint8_t slot = in.ReadUInt8();
    Materials materials;
    for (Material& m : materials) {
        m.itemId = in.ReadUInt32();
        m.slot = in.ReadUInt8();
    }
    // A refusal sends item, slot and materials back as they were read.
    const auto refuse = [&](std::uint8_t result) { return std::vector<Bytes>{Result(result, item, slot, materials)}; };
    if (npc != kNpc)
        return refuse(kNotHere);
    if (slot >= bag.size() || bag[slot].itemId != item || item % 1000 != std::uint32_t(demo::kDemoPlus8))
        return refuse(kNotUpgradable);
    int named = 0;
    // Records with item 0 are unused places. A named one must lie outside the item's own slot,
    // match what the bag holds there and be a stone or a shard.
    for (const Material& m : materials) {
        if (m.itemId == 0)
            continue;
        ++named;
        if (m.slot >= bag.size() || m.slot == slot || bag[m.slot].itemId != m.itemId || !IsMaterial(m.itemId))
            return refuse(kBadMaterials);
    }
    if (named == 0)
        return refuse(kBadMaterials);

    // The integer division clears the last three digits, as 1234567 / 1000 * 1000 gives 1234000,
    // and the +9 part takes their place.
    const std::uint32_t upgraded = item / 1000 * 1000 + std::uint32_t(demo::kDemoPlus9);
    bag[slot].itemId = upgraded;
    // A stack of 3 stones goes down to 2; a single shard reaches 0 and its slot is emptied, so no
    // id stays behind without a count.
    for (const Material& m : materials)
        if (m.itemId != 0 && --bag[m.slot].count <= 0)
            bag[m.slot] = {};
    ++m_upgrades;
    return {Result(kDone, upgraded, slot, materials)};
}

Bytes PlayUpgrade::Request(std::uint16_t npc, std::uint32_t item, std::uint8_t slot, const Materials& materials)
{
    fixtures::BinaryWriter w;
    w.U8(kUpgrade).U8(kSubUpgrade).U16(npc);
    return WithRecords(w, item, slot, materials);
}

Bytes PlayUpgrade::Result(std::uint8_t result, std::uint32_t item, std::uint8_t slot, const Materials& materials)
{
    fixtures::BinaryWriter w;
    w.U8(kUpgrade).U8(kSubUpgrade).U8(result);
    return WithRecords(w, item, slot, materials);
}

} // namespace testserver
