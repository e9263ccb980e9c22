#pragma once
// The test server's item upgrade in play: its NPC opens the upgrade choice; the own bag holds a +8 sword,
// blessing stones and a spirit shard for it. An upgrade request of a +8 item with materials that lie where
// it says always succeeds: the item becomes the +9 of its kind and one unit of each material goes. A request
// that names another NPC is refused with 4, one whose item is not there or cannot be upgraded with 2, one
// with no material or a material that is not there with 3; a refusal changes nothing. It only makes payloads
// (the server sends them); not thread-safe: the server calls it under its lock.
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>

namespace testserver {

class PlayUpgrade {
public:
    static constexpr std::int16_t kNpc = 10160;
    static constexpr std::int16_t kNpcDX10 = -15, kNpcDZ10 = 55; // from the start point, in tenths of a metre
    static constexpr std::uint8_t kTargetSlot = 8, kStoneSlot = 9, kShardSlot = 10; // clear of the other stocks
    static constexpr std::int16_t kStartStones = 3;
    static constexpr std::uint8_t kFailed = 0, kDone = 1, kNotUpgradable = 2, kBadMaterials = 3, kNotHere = 4;

    using Bag = std::array<world::SlotDesc, 28>;
    // A material record of the request and of the reply: item id, bag slot (0 and 255: none).
    struct Material {
        std::uint32_t itemId = 0;
        std::uint8_t slot = 255;
        bool operator==(const Material&) const = default;
    };
    using Materials = std::array<Material, 9>;

    // Puts what an upgrade takes into the own bag at the start of play.
    static void Stock(Bag& bag);
    // Talking to the upgrade NPC (0x20) and the upgrade request (0x5B sub 2).
    static bool Takes(const Bytes& payload);
    // The answers to one payload it takes: the choice window [0x5B][1][i16 NPC], or the result; a success
    // changes the bag.
    std::vector<Bytes> Answer(const Bytes& payload, Bag& bag);
    int Upgrades() const { return m_upgrades; }

    // The client's request: [0x5B][2][u16 NPC][u32 item][u8 slot] 9 x ([u32 item][u8 slot]), 54 bytes.
    static Bytes Request(std::uint16_t npc, std::uint32_t item, std::uint8_t slot, const Materials& materials);
    // The reply: [0x5B][2][u8 result][u32 item][u8 slot] 9 x ([u32 item][u8 slot]).
    static Bytes Result(std::uint8_t result, std::uint32_t item, std::uint8_t slot, const Materials& materials);

private:
    int m_upgrades = 0;
};

} // namespace testserver
