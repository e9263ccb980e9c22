#pragma once
// The test server's NPCs with menus, near the start point: an inn keeper (its menu opens the warehouse,
// founding a clan and the sale side of the trade board), a re-point master (stat or skill points back for
// gold), an elder with a quest menu, the pages of its tale and a journey by its warp list, and a tailor
// who opens the clan mantle window and sells cloaks to the chief of a full clan; with them the party
// board (the players who seek a party, the own character among them while it seeks) and the trade board
// (demo entries on both sides, the player's own entries added and deleted). It only makes payloads (the
// server sends them); not thread-safe: the server calls it under its lock.
//
//   client -> server                          server -> client
//     20 | i16 NPC                              45 10 (inn) / 34 01 (re-point) / 55 ... (quest) / 3C 1B
//     34 05 | u8 kind (1 stats, 2 skills)       34 05 | u32 price
//     34 03 / 34 04                             34 03 .. / 34 04 .. (the reset, or the refusal with the gold)
//     55 | u8 slot                              56 .. (the tale) / 4B 01 .. (the journey's destinations)
//     4B | i16 destination (the journey's)      1E | u16 x10 | u16 z10
//     3C 41 | i16 cloak                         3C 41 | u8 result | i16 cloak | u32 gold, then 3C 24 on a sale
//     4F 01 / 4F 02 / 4F 03 | u16 page          4F | sub | 1 | 23 lines | i16 page | i16 total
//     50 01..05 ..                              50 | sub | kind | 1 | page block, or 50 | sub | kind | 0 | code
#include "tools/testserver/PlayPackets.h"

#include <cstdint>
#include <string>
#include <vector>

class Packet;

namespace testserver {

class PlayZone;

class PlayNpcMenus {
public:
    static constexpr std::int16_t kInnKeeper = 10104;
    static constexpr std::int16_t kRePointer = 10105;
    static constexpr std::int16_t kElder = 10106;
    static constexpr std::int16_t kTailor = 10107;
    // Where each stands, in tenths of a metre from the start point.
    struct Place {
        std::int16_t id;
        const char* name;
        std::int16_t dx10, dz10;
    };
    static const std::vector<Place>& Places();
    static const Place& PlaceOf(std::int16_t id);

    // What a re-point costs.
    static constexpr std::uint32_t kStatRepointPrice = 1000, kSkillRepointPrice = 2000;
    // The elder's journey: its one destination (id, and where it lies from the start point).
    static constexpr std::int16_t kJourney = 11;
    static constexpr std::int16_t kJourneyDX10 = 120, kJourneyDZ10 = -60;
    static constexpr const char* kJourneyName = "Old well";

    // An entry of the trade board.
    struct TradeEntry {
        std::uint8_t kind = 2; // 1 buy, 2 sell
        std::int16_t posterId = 0;
        std::string poster, title, memo;
        std::int32_t price = 0;
        std::int16_t number = 0;
    };
    // The number the server gives the player's first entry (the demo entries have the ones below it).
    static constexpr std::int16_t kFirstOwnEntry = 5;

    // Everything back to the demo entries, for an own character who stands at (x10, z10) at first.
    void Enter(std::uint16_t startX10, std::uint16_t startZ10, std::int16_t ownId, const std::string& ownName,
               std::uint8_t ownLevel, std::uint16_t ownClass);
    // Whether the payload (opcode first) is one of these NPCs' or boards' requests.
    bool Takes(const Bytes& payload) const;
    // The answers to one of them. The zone gives and takes the gold and the points; ownClan is the own
    // clan (0: none) and chief whether the own character leads it.
    std::vector<Bytes> Answer(const Bytes& payload, PlayZone& zone, std::int16_t ownClan, bool chief);

    const std::vector<TradeEntry>& TradeEntries() const { return m_trade; }
    bool Seeking() const { return m_seeking; }
    std::int16_t Cloak() const { return m_cloak; }

private:
    Bytes PartyPage(std::uint8_t sub, int page) const;
    Bytes TradePage(std::uint8_t sub, std::uint8_t kind, int page) const;
    void AnswerTradeBoard(Packet& in, std::vector<Bytes>& out);
    void AnswerMantle(std::int16_t code, PlayZone& zone, std::int16_t ownClan, bool chief, std::vector<Bytes>& out);

    std::uint16_t m_startX10 = 0, m_startZ10 = 0;
    std::int16_t m_ownId = 0;
    std::string m_ownName;
    std::uint8_t m_ownLevel = 1;
    std::uint16_t m_ownClass = 101;
    std::uint8_t m_repointKind = 0; // the last priced re-point: 1 stats, 2 skills
    bool m_seeking = false;
    std::vector<TradeEntry> m_trade;
    std::int16_t m_nextEntry = 1;
    std::int16_t m_cloak = -1;
};

} // namespace testserver
