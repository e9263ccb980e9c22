#pragma once
// The records of play that describe a whole character, read from a packet into plain values: another
// user (99 + name + clan name bytes), an NPC (38 + name bytes) and the own character (568 + name + clan
// name bytes after the opcode). Each reader takes the packet at the record's first byte and leaves it
// after the record; a field past the packet's end reads as 0 and a string that does not fit stays that
// many NUL characters with the position before it, as the packet readers do. Positions are in units (the
// wire's tenths divided by 10).
#include "R4Base/math/__Vector3.h"

#include <array>
#include <cstdint>
#include <string>

class Packet;

struct UserRecord {
    struct Worn {
        std::uint32_t itemId = 0;
        std::int16_t durability = 0;
    };
    std::int16_t id = 0;
    std::string name;
    std::uint8_t nation = 0;
    std::int16_t clanId = 0;
    std::uint8_t clanDuty = 0;
    std::string clanName;
    std::uint8_t clanGrade = 0;
    std::uint8_t clanRanking = 0;
    std::int16_t clanSymbolVersion = 0;
    std::int16_t cloak = 0;
    std::uint8_t level = 0;
    std::uint8_t race = 0;
    std::uint16_t classCode = 0;
    __Vector3 position{0, 0, 0};
    std::uint8_t face = 0, hair = 0;
    std::uint8_t posture = 0;      // 1 standing, 2 sitting, 3 dead
    std::uint32_t sizeState = 0;   // 1 normal, 2 double, 3 half, 4 translucent
    std::uint8_t partySeeking = 0; // 1 no note, 2 looking for a party
    std::uint8_t authority = 0;
    std::uint8_t rank = 0;         // 1 the king
    std::uint8_t rankPlace1 = 0, rankPlace2 = 0;
    std::array<Worn, 8> equipment{};
};
void ReadUserRecord(Packet& packet, UserRecord& out);

struct NPCRecord {
    std::int16_t id = 0;
    std::int16_t resourceId = 0; // looks row, or the placed object of an object NPC
    std::int16_t scale100 = 0;
    std::uint32_t rightHand = 0, leftHand = 0;
    std::string name;
    std::uint8_t nation = 0;
    std::uint8_t level = 0;
    __Vector3 position{0, 0, 0};
    std::uint32_t objectState = 0;
    std::uint8_t kind = 0; // 0 a character model, others an object NPC
};
void ReadNPCRecord(Packet& packet, NPCRecord& out);

struct MyInfoRecord {
    struct Slot {
        std::uint32_t itemId = 0;
        std::int16_t durability = 0;
        std::int16_t count = 0;
    };
    static constexpr int kEquipmentSlots = 14;
    static constexpr int kBagSlots = 28;

    std::int16_t id = 0;
    std::string name;
    __Vector3 position{0, 0, 0};
    std::uint8_t nation = 0, race = 0;
    std::uint16_t classCode = 0;
    std::uint8_t face = 0, hair = 0;
    std::uint8_t rank = 0, rank2 = 0;
    std::uint8_t level = 0;
    std::uint8_t statPoints = 0;
    std::uint32_t expNeeded = 0, exp = 0;
    std::int32_t realmPoints = 0, realmPoints2 = 0;
    std::uint8_t kept = 0;
    std::int16_t clanId = 0;
    std::uint8_t clanDuty = 0;
    std::uint8_t clanKind = 0;
    std::string clanName;
    std::uint8_t clanGrade = 0, clanRanking = 0;
    std::int16_t clanSymbolVersion = 0;
    std::int16_t cloak = 0;
    std::int16_t hpMax = 0, hp = 0, mpMax = 0, mp = 0;
    std::uint16_t weightMax = 0, weight = 0;
    // Strength, stamina, dexterity, intelligence, magic power: base value and item bonus.
    std::array<std::uint8_t, 5> stats{}, statBonuses{};
    std::int16_t attack = 0, defence = 0;
    // Fire, ice, lightning, magic, curse, poison.
    std::array<std::uint8_t, 6> resistances{};
    std::uint32_t gold = 0;
    std::uint8_t authority = 0;
    std::uint8_t rankPlace1 = 0, rankPlace2 = 0;
    // The free skill points, then the points of the eight skill trees.
    std::array<std::uint8_t, 9> skillPoints{};
    std::array<Slot, kEquipmentSlots> equipment{};
    std::array<Slot, kBagSlots> bag{};
};
// Reads the record and the 9 bytes after it.
void ReadMyInfoRecord(Packet& packet, MyInfoRecord& out);
