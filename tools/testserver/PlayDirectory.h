#pragma once
// What the test server looks up for the windows of play: who of a friends list is online and in a party
// (0x49), the rankings of both nations (0x3C 0x47) and the drop finder's monsters, items and drop lists
// (0x7D). The monsters are the demo zone's (by their names), the items the demo item table's; the rankings
// are a fixed roster of each nation with the own character, the demo user and their clans placed in it.
// It only makes payloads (the server sends them); not thread-safe: the server calls it under its lock.
#include "tools/testserver/PlayPackets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

class PlayZone;

class PlayDirectory {
public:
    // A monster of the drop finder: what a search gives and what a drops request names.
    struct Monster {
        std::uint8_t kind = 1;
        std::int16_t id = 0;
        std::int16_t level = 0;
        std::string name;
        std::int32_t moneyMin = 0, moneyMax = 0;
    };
    struct Drop {
        std::int16_t monster = 0; // Monster::id
        std::int32_t item = 0;    // 0 with a name: a placeholder entry
        std::string placeholderName;
        std::uint32_t rate = 0, originalRate = 0;
    };
    struct Item {
        std::int32_t id = 0;
        std::string name;
    };
    static const std::vector<Monster>& Monsters();
    static const std::vector<Item>& Items();
    static const std::vector<Drop>& Drops();

    // Whether the payload (opcode first) is one of these look-ups.
    static bool Takes(const Bytes& payload);
    // The answers to one look-up: the zone gives the characters (the own one, the demo user, the NPCs a
    // target drops request names), party the members of the own party (leader first), ownClan the own
    // clan's number (0: none) and its name.
    std::vector<Bytes> Answer(const Bytes& payload, const PlayZone& zone, const std::vector<std::int16_t>& party,
                              std::int16_t ownClan, const std::string& ownClanName) const;

private:
    Bytes MonsterDrops(std::uint8_t kind, std::int16_t id) const;
    Bytes Rankings(std::uint8_t wireKind, std::uint8_t nation, const PlayZone& zone, std::int16_t ownClan,
                   const std::string& ownClanName) const;
};

} // namespace testserver
