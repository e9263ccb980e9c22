#pragma once
// The loot bundles of the test server's populated zone: a monster the own character kills leaves a bundle
// of gold, an item and potions, announced by the bundle drop (0x23) with the dead monster's id; the client's open
// request (0x24) is answered with the bundle's six slots, and its pick-up (0x26) moves the item into the
// own bag (a countable item onto the bag slot that holds it, else the first free one) or the gold into
// the own gold.
// A bundle is gone once emptied, or when the body it lies on is gone (the client keeps a body 90 s): it is
// kept kLastsSeconds after its drop, whether its monster has come back by then or not. Not thread-safe: the
// zone calls it.
//
//   client -> server  [0x24][u32 bundle]                       open
//                     [0x26][u32 bundle][u32 item]             pick up
//   server -> client  [0x23][i16 npc][u32 bundle]              dropped
//                     [0x24] 6 x ([u32 item][i16 count])       the bundle's slots
//                     [0x26][u8 1][u8 bag slot][u32 item][i16 count][u32 gold]   taken (gold: the new total)
//                     [0x26][u8 0]                             refused (not there, the bag is full)
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>
#include <map>

namespace testserver {

class PlayLoot {
public:
    static constexpr std::uint8_t kOpen = 0x24, kTake = 0x26;
    static constexpr std::uint32_t kGold = std::uint32_t(demo::kDemoGold);
    static constexpr std::int16_t kKillPotions = 3;
    static constexpr std::int16_t kKillGold = 150;
    using Slots = std::array<world::LootDesc, 6>;
    using Bag = std::array<world::SlotDesc, 28>;

    static bool Takes(std::uint8_t opcode) { return opcode == kOpen || opcode == kTake; }
    // [0x26][u32 bundle][u32 item], as the client asks for one item of a bundle.
    static Bytes TakeRequest(std::uint32_t bundle, std::uint32_t itemId);

    static constexpr float kLastsSeconds = 100.0f;

    // A new bundle for the monster just killed at the zone's clock now; its drop announcement.
    Bytes Drop(std::int16_t npc, float now = 0.0f);
    // The bundles dropped kLastsSeconds or more before now are gone.
    void Expire(float now);
    // The answers to an open or pick-up request (none for a bundle that is not there).
    std::vector<Bytes> Answer(const Bytes& payload, Bag& bag, std::uint32_t& gold);

    // The slots of a bundle still there, or nullptr.
    const Slots* Find(std::uint32_t bundle) const;
    // The bundle the last drop made (0: none yet).
    std::uint32_t LastBundle() const { return m_next - 1; }

private:
    struct Bundle {
        std::int16_t npc = 0;
        float dropped = 0.0f;
        Slots slots{};
    };
    Bytes Take(std::uint32_t bundle, std::uint32_t itemId, Bag& bag, std::uint32_t& gold);

    std::map<std::uint32_t, Bundle> m_bundles;
    std::uint32_t m_next = 1;
};

} // namespace testserver
