/*
 * Decodes three character records field by field, each in one fixed order. The width and place of
 * every read is the wire format itself, so swapping two reads or changing a width shifts all the
 * fields after it. The readers share small helpers for positions, length-prefixed strings and
 * bytes that are stepped over. Nothing is kept between calls except the packet's own read
 * position.
 */
#include "client/procmain/WorldRecords.h"

#include "client/net/Packet.h"

namespace {

// Bytes that no field keeps still count toward the record's length, so they must be stepped over
// for the next read to line up.
void Skip(Packet& p, std::uint64_t n) { p.SetReadPosition(p.ReadPosition() + n); }

// The wire's tenths of a unit: x and z unsigned, the height signed.
__Vector3 ReadPosition(Packet& p)
{
    // The wire order is x, z, height, so the values go through locals before they are put in x, y,
    // z order: 1234, 567, -25 become (123.4, -2.5, 56.7).
    const float x = float(p.ReadUInt16()) / 10.0f;
    const float z = float(p.ReadUInt16()) / 10.0f;
    const float y = float(p.ReadInt16()) / 10.0f;
    return {x, y, z};
}

// The length is a single byte, so a string holds at most 255 bytes.
void ReadShortString(Packet& p, std::string& out) { p.ReadString(out, p.ReadUInt8()); }

} // namespace

void ReadUserRecord(Packet& p, UserRecord& r)
{
    r.id = p.ReadInt16();
    ReadShortString(p, r.name);
    r.nation = p.ReadUInt8();
    r.clanId = p.ReadInt16();
    r.clanDuty = p.ReadUInt8();
    Skip(p, 2);
    ReadShortString(p, r.clanName);
    r.clanGrade = p.ReadUInt8();
    r.clanRanking = p.ReadUInt8();
    r.clanSymbolVersion = p.ReadInt16();
    r.cloak = p.ReadInt16();
    r.level = p.ReadUInt8();
    r.race = p.ReadUInt8();
    r.classCode = p.ReadUInt16();
    r.position = ReadPosition(p);
    r.face = p.ReadUInt8();
    r.hair = p.ReadUInt8();
    r.posture = p.ReadUInt8();
    r.sizeState = p.ReadUInt32();
    r.partySeeking = p.ReadUInt8();
    r.authority = p.ReadUInt8();
    Skip(p, 5);
    r.rank = p.ReadUInt8();
    r.rankPlace1 = p.ReadUInt8();
    r.rankPlace2 = p.ReadUInt8();
    // Each worn item takes 7 bytes (4 + 2 + 1 skipped), so the eight take 56.
    for (UserRecord::Worn& w : r.equipment) {
        w.itemId = p.ReadUInt32();
        w.durability = p.ReadInt16();
        Skip(p, 1);
    }
}

void ReadNPCRecord(Packet& p, NPCRecord& r)
{
    r.id = p.ReadInt16();
    r.resourceId = p.ReadInt16();
    Skip(p, 5);
    r.scale100 = p.ReadInt16();
    r.rightHand = p.ReadUInt32();
    r.leftHand = p.ReadUInt32();
    ReadShortString(p, r.name);
    r.nation = p.ReadUInt8();
    r.level = p.ReadUInt8();
    r.position = ReadPosition(p);
    r.objectState = p.ReadUInt32();
    r.kind = p.ReadUInt8();
    Skip(p, 5);
}

void ReadMyInfoRecord(Packet& p, MyInfoRecord& r)
{
    r.id = p.ReadInt16();
    ReadShortString(p, r.name);
    r.position = ReadPosition(p);
    r.nation = p.ReadUInt8();
    r.race = p.ReadUInt8();
    r.classCode = p.ReadUInt16();
    r.face = p.ReadUInt8();
    r.hair = p.ReadUInt8();
    r.rank = p.ReadUInt8();
    r.rank2 = p.ReadUInt8();
    r.level = p.ReadUInt8();
    r.statPoints = p.ReadUInt8();
    r.expNeeded = p.ReadUInt32();
    r.exp = p.ReadUInt32();
    r.realmPoints = p.ReadInt32();
    r.realmPoints2 = p.ReadInt32();
    r.kept = p.ReadUInt8();
    r.clanId = p.ReadInt16();
    r.clanDuty = p.ReadUInt8();
    Skip(p, 2);
    r.clanKind = p.ReadUInt8();
    ReadShortString(p, r.clanName);
    r.clanGrade = p.ReadUInt8();
    r.clanRanking = p.ReadUInt8();
    r.clanSymbolVersion = p.ReadInt16();
    r.cloak = p.ReadInt16();
    r.hpMax = p.ReadInt16();
    r.hp = p.ReadInt16();
    r.mpMax = p.ReadInt16();
    r.mp = p.ReadInt16();
    r.weightMax = p.ReadUInt16();
    r.weight = p.ReadUInt16();
    // Base value and bonus alternate on the wire, so both arrays are filled in one loop, not one
    // after the other.
    for (std::size_t i = 0; i < r.stats.size(); ++i) {
        r.stats[i] = p.ReadUInt8();
        r.statBonuses[i] = p.ReadUInt8();
    }
    r.attack = p.ReadInt16();
    r.defence = p.ReadInt16();
    for (std::uint8_t& v : r.resistances)
        v = p.ReadUInt8();
    r.gold = p.ReadUInt32();
    r.authority = p.ReadUInt8();
    r.rankPlace1 = p.ReadUInt8();
    r.rankPlace2 = p.ReadUInt8();
    for (std::uint8_t& v : r.skillPoints)
        v = p.ReadUInt8();
    // Generic because the two slot arrays differ in length and so in type. A slot takes 11 bytes
    // (4 + 2 + 2 + 3 skipped).
    const auto slots = [&p](auto& array) {
        for (MyInfoRecord::Slot& s : array) {
            s.itemId = p.ReadUInt32();
            s.durability = p.ReadInt16();
            s.count = p.ReadInt16();
            Skip(p, 3);
        }
    };
    slots(r.equipment);
    slots(r.bag);
    // The 14 + 28 slots take 462 bytes; these 9 complete the 568 fixed bytes.
    Skip(p, 9);
}
