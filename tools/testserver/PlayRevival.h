#pragma once
// The test server's revival of the dead own character: [0x12][1] revives it in town (where it entered
// play), [0x12][2] on the spot for revival stones carried in the bag, the level x 3 of them from level 6
// on (refused below, or with too few: nothing is answered). The stones lie in bag slots 11 and 12, ten a
// stack; those taken are told with the item-count change before the revival. It only makes payloads
// (the server sends them).
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>
#include <vector>

namespace testserver {

class PlayRevival {
public:
    static constexpr std::uint8_t kFirstSlot = 11, kSlots = 2;
    static constexpr std::int16_t kStack = 10;
    static constexpr int kStonesPerLevel = 3, kLowestLevelOnTheSpot = 6;
    static constexpr std::uint8_t kInTown = 1, kOnTheSpot = 2;

    using Bag = std::array<world::SlotDesc, 28>;
    struct Place {
        std::uint16_t x10 = 0, z10 = 0;
        std::int16_t y10 = 0;
    };

    // Puts the stones into the bag at the start of play.
    static void Stock(Bag& bag, std::int16_t stones);
    // The stones the bag holds.
    static int Stones(const Bag& bag);
    // The answers to the request's choice: the stones taken and the revival, or none when refused.
    static std::vector<Bytes> Answer(std::uint8_t choice, int level, Bag& bag, const Place& here, const Place& town);
};

} // namespace testserver
