// The whole-character records of play read from the test server's payloads: every field lands where the
// protocol puts it, a record ends where the next begins, and cut or lying records read as the packet
// readers promise (zeros past the end, a string that does not fit as NUL characters before which the
// reading stays).
#include "client/procmain/WorldRecords.h"

#include "client/net/Packet.h"
#include "tools/testserver/WorldPackets.h"

#include <gtest/gtest.h>

namespace world = testserver::world;

namespace {

Packet PacketOf(const testserver::Bytes& b) { return Packet(b.data(), b.size()); }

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
    ASSERT_EQ(record.size(), 99u + u.name.size() + u.clanName.size());
    testserver::Bytes two = record;
    two.insert(two.end(), record.begin(), record.end());
    Packet p = PacketOf(two);
    for (int i = 0; i < 2; ++i) {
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
    n.objectState = 0xA0B0C0D0;
    n.kind = 3;
    const testserver::Bytes record = world::NPCRecord(n);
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
    m.expNeeded = 0xFFFFFFF0u;
    m.exp = 123456;
    m.realmPoints = -7;
    m.realmPoints2 = 8;
    m.stats = {1, 2, 3, 4, 5};
    m.statBonuses = {6, 7, 8, 9, 10};
    m.resistances = {11, 12, 13, 14, 15, 16};
    m.gold = 4000000000u;
    m.skillPoints = {9, 1, 2, 3, 4, 5, 6, 7, 8};
    m.equipment[0] = {110000, 30, 1};
    m.equipment[13] = {120000, 31, 2};
    m.bag[0] = {130000, 32, 3};
    m.bag[27] = {140000, -1, -2};
    const testserver::Bytes payload = world::MyInfoAll(m);
    ASSERT_EQ(payload.size(), 1u + 568u + m.name.size() + m.clanName.size());
    Packet p = PacketOf(payload);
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

TEST(WorldRecords, CutAndLyingRecordsReadAsThePacketReadersPromise)
{
    // A record cut inside the equipment: the missing fields read as 0.
    world::UserRecordDesc u = AUser();
    const testserver::Bytes full = world::UserRecord(u);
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
    EXPECT_EQ(r.nation, std::uint8_t(u.name[0]));

    // An NPC record with nothing after the id.
    Packet empty = PacketOf({0x11, 0x27});
    NPCRecord n;
    n.name = "old";
    ReadNPCRecord(empty, n);
    EXPECT_EQ(n.id, 0x2711);
    EXPECT_EQ(n.name, "");
    EXPECT_EQ(n.kind, 0);
    EXPECT_FLOAT_EQ(n.position.x, 0.0f);
}
