#pragma once
// What play changes of a character and the test server keeps from one entry into play to the next: the
// values of its record, where it stands, what it wears, carries and stores. The account file holds it
// (AccountBook); the populated zone starts from it and gives it back (PlayZone).
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>

namespace testserver {

struct CharacterProgress {
    static constexpr int kWareSlots = 8 * 24;
    // The stats of a character whose creation chose none (the scripted ones), with points to spend.
    static constexpr std::array<std::uint8_t, 5> kStartStats{12, 11, 10, 9, 8};
    static constexpr std::uint8_t kStartStatPoints = 2;

    // A character that has not played yet, with the stats chosen at its creation, or without them the start
    // stats and their points.
    static CharacterProgress Created(const std::array<std::uint8_t, 5>* chosen = nullptr)
    {
        CharacterProgress p;
        p.stats = p.baseStats = chosen ? *chosen : kStartStats;
        p.statPoints = chosen ? 0 : kStartStatPoints;
        return p;
    }

    // False for a character that has not played yet: the zone gives it the starting kit and places it at
    // the start point; the stats are the ones chosen at creation either way.
    bool played = false;
    std::uint32_t exp = 0;
    std::uint32_t expNeeded = 100; // for the next level
    std::uint32_t gold = 0;
    std::uint16_t x10 = 0, z10 = 0; // where it stands (the zone is the character's own field)
    std::int16_t y10 = 0;
    std::int16_t hp = 0; // 0 once fallen: it enters again in town
    std::uint8_t statPoints = 0;
    std::array<std::uint8_t, 5> stats{};     // strength, stamina, dexterity, intelligence, magic power
    std::array<std::uint8_t, 5> baseStats{}; // as created: a re-point gives back what was spent above them
    std::array<std::uint8_t, 9> skillPoints{}; // [0] free, [1..8] the trees'
    std::array<world::SlotDesc, 14> equipment{};
    std::array<world::SlotDesc, 28> bag{};
    std::array<world::SlotDesc, kWareSlots> ware{};
    std::uint32_t storedGold = 0;

    bool operator==(const CharacterProgress&) const = default;
};

} // namespace testserver
