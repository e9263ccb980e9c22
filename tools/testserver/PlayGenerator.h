#pragma once
// The test server's chaotic generator in play: its NPC opens the generator window taking the demo's
// chaos gem; the gem's results (the demo's shield, bow and boots, by chance) are answered on request; a
// break takes gems out of the own character's bag and gives the results in a fixed turn: sold (marked by
// the client, paid in gold), into the warehouse, or into the first empty bag slot, which the client
// learns through item count changes. It only makes payloads (the server sends them); not thread-safe:
// the server calls it under its lock.
#include "tools/testserver/GeneratorPackets.h"
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>
#include <vector>

namespace testserver {

class PlayGenerator {
public:
    static constexpr std::int16_t kNpc = 10150;
    static constexpr std::int16_t kNpcDX10 = 15, kNpcDZ10 = 55; // from the start point, in tenths of a metre
    static constexpr std::int16_t kStartGems = 5;
    static constexpr std::uint8_t kGemSlot = 3;

    using Bag = std::array<world::SlotDesc, 28>;

    // The gem item and what a gem gives.
    static std::uint32_t Gem();
    static const std::vector<play::GeneratorResultFields>& Results();
    // Talking to the generator's NPC (0x20) and the generator's requests (0x5B subs 5 and 6).
    static bool Takes(const Bytes& payload);
    // The answers to one payload it takes; a break changes the bag and the gold.
    std::vector<Bytes> Answer(const Bytes& payload, Bag& bag, std::uint32_t& gold);
    // Pieces broken since the start.
    int Broken() const { return m_broken; }

private:
    std::vector<Bytes> Break(const Bytes& payload, Bag& bag, std::uint32_t& gold);

    int m_broken = 0;
    std::size_t m_next = 0; // the next result in turn
};

} // namespace testserver
