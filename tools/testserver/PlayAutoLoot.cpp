/*
 * Turns the client's automatic picks into ordinary loot requests and bundle drops into item
 * notices. TakeRequests sets m_on, which Notices reads; picks are passed on whether it is on or
 * off. The bundle must still be in the PlayLoot when Notices runs, or it is skipped.
 */
#include "tools/testserver/PlayAutoLoot.h"

#include "client/net/Packet.h"

namespace testserver {

std::vector<Bytes> PlayAutoLoot::TakeRequests(const Bytes& payload)
{
    Packet in(payload.data(), payload.size());
    if (in.ReadUInt8() != kOpcode)
        return {};
    const std::uint8_t sub = in.ReadUInt8();
    if (sub == 1 && in.Remaining() >= 1) {
        m_on = in.ReadUInt8() != 0;
        return {};
    }
    if (sub != 3 || in.Remaining() < 8)
        return {};
    // Read on its own line because the order in which call arguments are evaluated is not fixed.
    const std::uint32_t bundle = in.ReadUInt32();
    return {PlayLoot::TakeRequest(bundle, in.ReadUInt32())};
}

std::vector<Bytes> PlayAutoLoot::Notices(const std::vector<Bytes>& answers, const PlayLoot& loot) const
{
    std::vector<Bytes> out;
    if (!m_on)
        return out;
    for (const Bytes& a : answers) {
        // [0x23][i16 npc][u32 bundle]
        if (a.size() < 7 || a[0] != kBundleDrop)
            continue;
        // Little-endian; the top byte is widened to unsigned before its shift to keep clear of the
        // sign bit.
        const std::uint32_t bundle = std::uint32_t(a[3] | a[4] << 8 | a[5] << 16 | std::uint32_t(a[6]) << 24);
        const PlayLoot::Slots* slots = loot.Find(bundle);
        if (!slots)
            continue;
        std::vector<play::AutoLootRecord> records;
        for (const world::LootDesc& s : *slots)
            if (s.itemId != 0)
                records.push_back({std::int32_t(s.itemId), s.count});
        out.push_back(play::AutoLootBundle(std::int32_t(bundle), records));
    }
    return out;
}

} // namespace testserver
