// The whole-character records of play read from the test server's payloads and from records laid out by hand:
// every field lands where the protocol puts it, a record ends where the next begins, and cut or lying records
// read as the packet readers promise (zeros past the end, a string that does not fit as NUL characters before
// which the reading stays).
#include "client/procmain/WorldRecords.h"

#include "client/net/Packet.h"
#include "tools/testserver/WorldPackets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace world = testserver::world;

namespace {

// Starts reading at the first byte given, so a payload that begins with an opcode must have it
// read off before a record reader is called.
Packet PacketOf(const testserver::Bytes& b) { return Packet(b.data(), b.size()); }

// The values probe signs and byte order as well as places: id, symbol version, y and the
// durabilities are negative, x10 is above the signed 16-bit range, and classCode and sizeState
// have different bytes throughout. Several small fields share a value, so a swap among those is
// left to the hand-laid record.
world::UserRecordDesc AUser()
{
    world::UserRecordDesc u;
    u.id = -1234;
    u.name = "Rowan";
    u.nation = 2;
    u.clanId = 77;
    u.clanDuty = 1;
    u.clanName = "Oaks";
    u.clanGrade = 3;
    u.clanRanking = 4;
    u.clanSymbolVersion = -5;
    u.cloak = 12;
    u.level = 33;
    u.race = 11;
    u.classCode = 0x1234;
    u.x10 = 65535;
    u.z10 = 4321;
    u.y10 = -15;
    u.face = 2;
    u.hair = 3;
    u.posture = 2;
    u.sizeState = 0x01020304;
    u.partySeeking = 2;
    u.authority = 250;
    u.rank = 1;
    u.rankPlace1 = 7;
    u.rankPlace2 = 99;
    for (std::size_t i = 0; i < u.equipment.size(); ++i)
        u.equipment[i] = {std::uint32_t(110000 + i), std::int16_t(-100 - int(i))};
    return u;
}

} // namespace

TEST(WorldRecords, AUserRecordReadsEveryFieldAndEndsWhereTheNextBegins)
{
    const world::UserRecordDesc u = AUser();
    const testserver::Bytes record = world::UserRecord(u);
    // 99 bytes are fixed, the two length bytes among them. With "Rowan" and "Oaks" the record is
    // 99 + 5 + 4 = 108 bytes long.
    ASSERT_EQ(record.size(), 99u + u.name.size() + u.clanName.size());
    // The same record twice in a row: a reader that stops one byte early or late reads the second
    // one wrongly. The positions expected are 108 and 216.
    testserver::Bytes two = record;
    two.insert(two.end(), record.begin(), record.end());
    Packet p = PacketOf(two);
    for (int i = 0; i < 2; ++i) {
        // A new record for each pass, so the second cannot pass on values left by the first.
        UserRecord r;
        ReadUserRecord(p, r);
        EXPECT_EQ(p.ReadPosition(), record.size() * std::size_t(i + 1));
        EXPECT_EQ(r.id, u.id);
        EXPECT_EQ(r.name, u.name);
        EXPECT_EQ(r.nation, u.nation);
        EXPECT_EQ(r.clanId, u.clanId);
        EXPECT_EQ(r.clanDuty, u.clanDuty);
        EXPECT_EQ(r.clanName, u.clanName);
        EXPECT_EQ(r.clanGrade, u.clanGrade);
        EXPECT_EQ(r.clanRanking, u.clanRanking);
        EXPECT_EQ(r.clanSymbolVersion, u.clanSymbolVersion);
        EXPECT_EQ(r.cloak, u.cloak);
        EXPECT_EQ(r.level, u.level);
        EXPECT_EQ(r.race, u.race);
        EXPECT_EQ(r.classCode, u.classCode);
        // 65535 tenths give 6553.5, so x is read as unsigned, while y below is signed and gives
        // -1.5.
        EXPECT_FLOAT_EQ(r.position.x, 6553.5f);
        EXPECT_FLOAT_EQ(r.position.z, 432.1f);
        EXPECT_FLOAT_EQ(r.position.y, -1.5f);
        EXPECT_EQ(r.face, u.face);
        EXPECT_EQ(r.hair, u.hair);
        EXPECT_EQ(r.posture, u.posture);
        EXPECT_EQ(r.sizeState, u.sizeState);
        EXPECT_EQ(r.partySeeking, u.partySeeking);
        EXPECT_EQ(r.authority, u.authority);
        EXPECT_EQ(r.rank, u.rank);
        EXPECT_EQ(r.rankPlace1, u.rankPlace1);
        EXPECT_EQ(r.rankPlace2, u.rankPlace2);
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(r.equipment[k].itemId, u.equipment[k].itemId);
            EXPECT_EQ(r.equipment[k].durability, u.equipment[k].durability);
        }
    }
}

TEST(WorldRecords, AnNPCRecordReadsEveryFieldAndEndsWhereTheNextBegins)
{
    world::NPCRecordDesc n;
    n.id = 12001;
    n.resourceId = -2;
    n.scale100 = 150;
    n.rightHand = 110008;
    n.leftHand = 120021;
    n.name = "Guard of the gate";
    n.nation = 1;
    n.level = 60;
    n.x10 = 1000;
    n.z10 = 2000;
    n.y10 = 33;
    // The highest bit is set, so the state has to survive as a full unsigned 32-bit value.
    n.objectState = 0xA0B0C0D0;
    n.kind = 3;
    const testserver::Bytes record = world::NPCRecord(n);
    // 38 fixed bytes and 17 of the name make 55, so the second record ends at 110.
    ASSERT_EQ(record.size(), 38u + n.name.size());
    testserver::Bytes two = record;
    two.insert(two.end(), record.begin(), record.end());
    Packet p = PacketOf(two);
    NPCRecord r;
    ReadNPCRecord(p, r);
    EXPECT_EQ(p.ReadPosition(), record.size());
    EXPECT_EQ(r.id, n.id);
    EXPECT_EQ(r.resourceId, n.resourceId);
    EXPECT_EQ(r.scale100, n.scale100);
    EXPECT_EQ(r.rightHand, n.rightHand);
    EXPECT_EQ(r.leftHand, n.leftHand);
    EXPECT_EQ(r.name, n.name);
    EXPECT_EQ(r.nation, n.nation);
    EXPECT_EQ(r.level, n.level);
    EXPECT_FLOAT_EQ(r.position.x, 100.0f);
    EXPECT_FLOAT_EQ(r.position.z, 200.0f);
    EXPECT_FLOAT_EQ(r.position.y, 3.3f);
    EXPECT_EQ(r.objectState, n.objectState);
    EXPECT_EQ(r.kind, n.kind);
    // Reads into the same record again: the name must be replaced and not appended to.
    ReadNPCRecord(p, r);
    EXPECT_EQ(p.ReadPosition(), 2 * record.size());
    EXPECT_EQ(r.name, n.name);
}

TEST(WorldRecords, TheOwnRecordReadsItsSlotsAndTail)
{
    world::MyInfoDesc m;
    m.id = 42;
    m.name = "Wren";
    m.clanName = "Larks";
    m.clanKind = 2;
    m.kept = 9;
    // Above the signed 32-bit range, like the gold of 4000000000 below, while realmPoints is
    // negative. Reading any of them with the wrong sign changes its value.
    m.expNeeded = 0xFFFFFFF0u;
    m.exp = 123456;
    m.realmPoints = -7;
    m.realmPoints2 = 8;
    m.stats = {1, 2, 3, 4, 5};
    m.statBonuses = {6, 7, 8, 9, 10};
    m.resistances = {11, 12, 13, 14, 15, 16};
    m.gold = 4000000000u;
    m.skillPoints = {9, 1, 2, 3, 4, 5, 6, 7, 8};
    // The first and last of the 14 worn slots and of the 28 bag slots are filled. A wrong count in
    // either array would move the bag's values to other places.
    m.equipment[0] = {110000, 30, 1};
    m.equipment[13] = {120000, 31, 2};
    m.bag[0] = {130000, 32, 3};
    m.bag[27] = {140000, -1, -2};
    const testserver::Bytes payload = world::MyInfoAll(m);
    // One opcode byte, 568 fixed bytes and the two strings: 1 + 568 + 4 + 5 = 578.
    ASSERT_EQ(payload.size(), 1u + 568u + m.name.size() + m.clanName.size());
    Packet p = PacketOf(payload);
    // The opcode is not part of the record, whose first field is the id.
    p.ReadUInt8();
    MyInfoRecord r;
    ReadMyInfoRecord(p, r);
    EXPECT_EQ(p.ReadPosition(), payload.size());
    EXPECT_EQ(r.id, 42);
    EXPECT_EQ(r.name, "Wren");
    EXPECT_EQ(r.clanName, "Larks");
    EXPECT_EQ(r.clanKind, 2);
    EXPECT_EQ(r.kept, 9);
    EXPECT_EQ(r.expNeeded, 0xFFFFFFF0u);
    EXPECT_EQ(r.exp, 123456u);
    EXPECT_EQ(r.realmPoints, -7);
    EXPECT_EQ(r.realmPoints2, 8);
    EXPECT_EQ(r.stats, m.stats);
    EXPECT_EQ(r.statBonuses, m.statBonuses);
    EXPECT_EQ(r.resistances, m.resistances);
    EXPECT_EQ(r.gold, 4000000000u);
    EXPECT_EQ(r.skillPoints, m.skillPoints);
    EXPECT_EQ(r.equipment[0].itemId, 110000u);
    EXPECT_EQ(r.equipment[13].durability, 31);
    EXPECT_EQ(r.bag[0].count, 3);
    EXPECT_EQ(r.bag[27].itemId, 140000u);
    EXPECT_EQ(r.bag[27].count, -2);
}

// Records laid out by hand, field by field as the protocol lists them, every field with a value of its own:
// a reader that swaps two fields of one width, or skips the wrong count of bytes, reads another value.
struct Laid {
    testserver::Bytes b;
    // Keeps the low byte and returns the object, so that a record can be written as one chain in
    // wire order.
    Laid& U8(unsigned v) { b.push_back(std::uint8_t(v)); return *this; }
    // Low byte first: 0xFB2E is stored as 2E FB.
    Laid& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    // Low half first, so 0x01020304 becomes 04 03 02 01.
    Laid& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // One length byte and then the characters, without a closing NUL. The length byte holds at
    // most 255, so longer strings cannot be laid this way.
    Laid& Str(const std::string& s)
    {
        U8(unsigned(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Stands for bytes the reader has to skip. They are not 0, so reading them as a field gives a
    // visibly wrong value instead of a plausible zero.
    Laid& Fill(int n) { b.insert(b.end(), std::size_t(n), 0xEE); return *this; }
};

TEST(WorldRecords, AHandLaidUserRecord)
{
    Laid l;
    // Negative values are written as their 16-bit patterns: 0xFB2E is -1234, 0xFFFB is -5 and
    // 0xFFF1 is -15. The position lies on the wire as x, z, y, which is why the expected vector
    // has its last two values the other way round: 6553.5, -1.5, 432.1.
    l.U16(0xFB2E).Str("Rowan").U8(2).U16(77).U8(1).Fill(2).Str("Oaks").U8(3).U8(4).U16(0xFFFB).U16(12).U8(33).U8(11)
        .U16(0x1234).U16(65535).U16(4321).U16(0xFFF1).U8(6).U8(7).U8(2).U32(0x01020304).U8(9).U8(250).Fill(5).U8(13)
        .U8(14).U8(15);
    // Seven bytes for an item: id, durability and one that is skipped. The eight items take 56 of
    // the 99 fixed bytes.
    for (unsigned i = 0; i < 8; ++i)
        l.U32(110000 + i).U16(900 + i).Fill(1);
    Packet p = PacketOf(l.b);
    UserRecord r;
    ReadUserRecord(p, r);
    // The last skipped byte belongs to the record too, so the reader has to go past it to reach
    // the end.
    EXPECT_EQ(p.ReadPosition(), l.b.size());
    EXPECT_EQ(r.id, -1234);
    EXPECT_EQ(r.name, "Rowan");
    EXPECT_EQ(r.nation, 2);
    EXPECT_EQ(r.clanId, 77);
    EXPECT_EQ(r.clanDuty, 1);
    EXPECT_EQ(r.clanName, "Oaks");
    EXPECT_EQ(r.clanGrade, 3);
    EXPECT_EQ(r.clanRanking, 4);
    EXPECT_EQ(r.clanSymbolVersion, -5);
    EXPECT_EQ(r.cloak, 12);
    EXPECT_EQ(r.level, 33);
    EXPECT_EQ(r.race, 11);
    EXPECT_EQ(r.classCode, 0x1234);
    EXPECT_EQ(r.position, (__Vector3{6553.5f, -1.5f, 432.1f}));
    EXPECT_EQ(r.face, 6);
    EXPECT_EQ(r.hair, 7);
    EXPECT_EQ(r.posture, 2);
    EXPECT_EQ(r.sizeState, 0x01020304u);
    EXPECT_EQ(r.partySeeking, 9);
    EXPECT_EQ(r.authority, 250);
    EXPECT_EQ(r.rank, 13);
    EXPECT_EQ(r.rankPlace1, 14);
    EXPECT_EQ(r.rankPlace2, 15);
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_EQ(r.equipment[i].itemId, 110000 + i);
        EXPECT_EQ(r.equipment[i].durability, int(900 + i));
    }
}

TEST(WorldRecords, AHandLaidOwnRecord)
{
    Laid l;
    // Signed fields again as bit patterns: 0xFFDF is -33, a height of -3.3, and 0xFFFFFFFD is -3
    // realm points. The values rise along the record, so a wrong one in a failure hints at the
    // field that was read instead.
    l.U16(258).Str("Ab").U16(1234).U16(2345).U16(0xFFDF).U8(2).U8(12).U16(0x0203).U8(4).U8(5).U8(6).U8(7).U8(8).U8(9)
        .U32(1000001).U32(1000002).U32(0xFFFFFFFD).U32(1000004).U8(11).U16(300).U8(12).Fill(2).U8(13).Str("Cd").U8(14)
        .U8(15).U16(301).U16(302).U16(303).U16(304).U16(305).U16(306).U16(307).U16(308);
    // A stat and its bonus alternate on the wire: 16, 17, 18, 19 and so on. The reader has to part
    // them into 16, 18, 20, 22, 24 and 17, 19, 21, 23, 25.
    for (unsigned i = 0; i < 5; ++i)
        l.U8(16 + 2 * i).U8(17 + 2 * i);
    l.U16(309).U16(310);
    for (unsigned i = 0; i < 6; ++i)
        l.U8(26 + i);
    l.U32(1000005).U8(32).U8(33).U8(34);
    for (unsigned i = 0; i < 9; ++i)
        l.U8(35 + i);
    // Worn and bag slots have the same layout of 11 bytes: id, durability, count and three that
    // are skipped. The 42 slots take 462 bytes.
    for (unsigned i = 0; i < 14 + 28; ++i)
        l.U32(200000 + i).U16(400 + i).U16(600 + i).Fill(3);
    // Nine closing bytes that no checked field uses, yet they count as part of the record and the
    // reader must consume them.
    l.Fill(9);
    // Checks the layout itself before the reader is tried: 568 fixed bytes and two for each of
    // "Ab" and "Cd".
    ASSERT_EQ(l.b.size(), 568u + 2 + 2);
    Packet p = PacketOf(l.b);
    MyInfoRecord r;
    ReadMyInfoRecord(p, r);
    EXPECT_EQ(p.ReadPosition(), l.b.size());
    EXPECT_EQ(r.id, 258);
    EXPECT_EQ(r.name, "Ab");
    EXPECT_EQ(r.position, (__Vector3{123.4f, -3.3f, 234.5f}));
    EXPECT_EQ(r.nation, 2);
    EXPECT_EQ(r.race, 12);
    EXPECT_EQ(r.classCode, 0x0203);
    EXPECT_EQ(r.face, 4);
    EXPECT_EQ(r.hair, 5);
    EXPECT_EQ(r.rank, 6);
    EXPECT_EQ(r.rank2, 7);
    EXPECT_EQ(r.level, 8);
    EXPECT_EQ(r.statPoints, 9);
    EXPECT_EQ(r.expNeeded, 1000001u);
    EXPECT_EQ(r.exp, 1000002u);
    EXPECT_EQ(r.realmPoints, -3);
    EXPECT_EQ(r.realmPoints2, 1000004);
    EXPECT_EQ(r.kept, 11);
    EXPECT_EQ(r.clanId, 300);
    EXPECT_EQ(r.clanDuty, 12);
    EXPECT_EQ(r.clanKind, 13);
    EXPECT_EQ(r.clanName, "Cd");
    EXPECT_EQ(r.clanGrade, 14);
    EXPECT_EQ(r.clanRanking, 15);
    EXPECT_EQ(r.clanSymbolVersion, 301);
    EXPECT_EQ(r.cloak, 302);
    EXPECT_EQ(r.hpMax, 303);
    EXPECT_EQ(r.hp, 304);
    EXPECT_EQ(r.mpMax, 305);
    EXPECT_EQ(r.mp, 306);
    EXPECT_EQ(r.weightMax, 307);
    EXPECT_EQ(r.weight, 308);
    EXPECT_EQ(r.stats, (std::array<std::uint8_t, 5>{16, 18, 20, 22, 24}));
    EXPECT_EQ(r.statBonuses, (std::array<std::uint8_t, 5>{17, 19, 21, 23, 25}));
    EXPECT_EQ(r.attack, 309);
    EXPECT_EQ(r.defence, 310);
    EXPECT_EQ(r.resistances, (std::array<std::uint8_t, 6>{26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(r.gold, 1000005u);
    EXPECT_EQ(r.authority, 32);
    EXPECT_EQ(r.rankPlace1, 33);
    EXPECT_EQ(r.rankPlace2, 34);
    EXPECT_EQ(r.skillPoints, (std::array<std::uint8_t, 9>{35, 36, 37, 38, 39, 40, 41, 42, 43}));
    for (unsigned i = 0; i < 14 + 28; ++i) {
        // The numbering runs on from the worn slots into the bag: i = 14 is bag[0] with item
        // 200014, and i = 41 is bag[27].
        const MyInfoRecord::Slot& s = i < 14 ? r.equipment[i] : r.bag[i - 14];
        EXPECT_EQ(s.itemId, 200000 + i) << i;
        EXPECT_EQ(s.durability, int(400 + i)) << i;
        EXPECT_EQ(s.count, int(600 + i)) << i;
    }
}

TEST(WorldRecords, CutAndLyingRecordsReadAsThePacketReadersPromise)
{
    // A record cut inside the equipment: the missing fields read as 0.
    world::UserRecordDesc u = AUser();
    const testserver::Bytes full = world::UserRecord(u);
    // The 20 bytes cut off are the last two items of seven bytes and six bytes of the one before.
    // Item 0 is therefore whole and item 7 is gone completely.
    Packet cut = PacketOf(world::Cut(full, full.size() - 20));
    UserRecord r;
    ReadUserRecord(cut, r);
    EXPECT_EQ(r.name, u.name);
    EXPECT_EQ(r.equipment[0].itemId, u.equipment[0].itemId);
    EXPECT_EQ(r.equipment[7].itemId, 0u);

    // A name longer than the packet: that many NUL characters, and the fields after it read from where
    // the name began.
    u.declaredNameLength = 200;
    Packet lying = PacketOf(world::UserRecord(u));
    ReadUserRecord(lying, r);
    EXPECT_EQ(r.name, std::string(200, '\0'));
    // The reading stayed in front of the name, so the nation takes its first letter, 'R', which is
    // 82.
    EXPECT_EQ(r.nation, std::uint8_t(u.name[0]));

    // An NPC record with nothing after the id.
    Packet empty = PacketOf({0x11, 0x27});
    NPCRecord n;
    // An old value that must not survive: the missing length byte reads as 0, so the name becomes
    // empty, without NUL characters.
    n.name = "old";
    ReadNPCRecord(empty, n);
    EXPECT_EQ(n.id, 0x2711);
    EXPECT_EQ(n.name, "");
    EXPECT_EQ(n.kind, 0);
    EXPECT_FLOAT_EQ(n.position.x, 0.0f);
}
