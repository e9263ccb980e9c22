// Other users in the world: the record that brings one in and what it dresses, leaving and corpses, the
// region's user list and records, and the movement, turning, looks and states of users already there.
#include "R4Base/chr/CR4CPart.h"
#include "platform/base/CodePage.h"
#include "tools/testserver/ProcMainPackets.h"
#include "client/world/CR4WorldManager.h"
#include "tests/support/EmptyWorld.h"
#include "tools/fixtures/ZoneTableWriter.h"
#include "tests/client/procmain/WorldKit.h"

#include <cmath>

namespace world = testserver::world;
using namespace worldkit;

namespace {

constexpr float kPi = 3.14159265f;

// A plain living user in tenths of a unit: it stands at x 10, y 1.5, z 20. Tests change only the
// fields they are about, and the name follows from the id, so id 100 is called u100.
world::UserRecordDesc User(std::int16_t id)
{
    world::UserRecordDesc u;
    u.id = id;
    u.name = "u" + std::to_string(id);
    u.race = PlayerKit::kRace;
    u.x10 = 100;
    u.z10 = 200;
    u.y10 = 15;
    return u;
}

// Builds the request expected from the client, so that a test can compare it with what was sent.
// Opcode 0x16 gives the request for users, any other value the one for NPCs.
testserver::Bytes Request(std::uint8_t opcode, std::vector<std::int16_t> ids)
{
    return opcode == 0x16 ? world::RegionUserInfoRequest(ids) : world::RegionNPCInfoRequest(ids);
}

} // namespace

TEST(Users, ARecordBringsInTheUserItDescribes)
{
    WorldKit kit;
    world::UserRecordDesc u = User(100);
    u.nation = 2;
    // Only the low byte of the class code ends up in the user's class: 0x0165 is read as 0x65.
    u.classCode = 0x0165;
    u.level = 30;
    u.authority = 250;
    u.face = 2;
    u.hair = 3;
    // Record coordinates are tenths and come as x, z and y, while the vector is ordered x, y, z.
    // So 1234, 567 and -15 become {123.4, -1.5, 56.7}; the negative height checks that the sign
    // survives.
    u.x10 = 1234;
    u.z10 = 567;
    u.y10 = -15;
    u.clanId = 0;
    u.cloak = 12; // no clan: no cloak whatever the record says
    u.rank = 1;
    u.clanDuty = 1;
    u.rankPlace1 = 3;
    u.rankPlace2 = 40;
    // The place in this list is not the part number. Entry 2, the helmet, goes to part 5, and
    // entries 6 and 7 go to the two hands as plugs 0 and 1, while coat, trousers, gloves and boots
    // keep the numbers 0, 1, 3 and 4.
    u.equipment = {{{kCoat, 50}, {kTrousers, 60}, {kHelmet, 70}, {kGloves, 80}, {kBoots, 90}, {kRing, 5},
                    {kSword, 30}, {kShield, 20}}};
    ASSERT_TRUE(kit.Feed(world::UserIn(u)));

    CPlayerOther* user = kit.others.UserGetByID(100, false);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_szName, "u100");
    EXPECT_EQ(user->m_crName, 0xFFFF6060u) << "another nation";
    EXPECT_EQ(user->m_eKind, CHR_KIND_USER);
    EXPECT_EQ(user->m_eClass, 0x65);
    EXPECT_EQ(user->m_iLevel, 30);
    EXPECT_EQ(user->m_iAuthority, 250);
    EXPECT_EQ(user->m_iFace, 2);
    EXPECT_EQ(user->m_iHair, 3);
    EXPECT_EQ(user->Position(), (__Vector3{123.4f, -1.5f, 56.7f}));
    // The destination starts equal to the position; otherwise a user just brought in would set off
    // walking towards a stale point.
    EXPECT_EQ(user->m_vPosDest, user->Position());
    EXPECT_FLOAT_EQ(user->m_fGroundHeight, -1.5f);
    EXPECT_EQ(user->m_fYaw, user->m_fYawNext) << "shown facing its way at once";
    EXPECT_LE(std::fabs(user->m_fYaw), kPi);
    EXPECT_EQ(user->m_iCloakCode, -1);
    EXPECT_EQ(user->m_iSpecialCloak, 1) << "the king";
    EXPECT_EQ(user->m_iClanBar, 1);
    EXPECT_EQ(user->m_iRank1, 3);
    EXPECT_EQ(user->m_iRank2, 40);
    const GameTables& t = kit.tables;
    EXPECT_EQ(user->PartBasic(0), t.ItemBasic.Find(kCoat));
    EXPECT_EQ(user->PartBasic(1), t.ItemBasic.Find(kTrousers));
    EXPECT_EQ(user->PartBasic(5), t.ItemBasic.Find(kHelmet)) << "the head item in place of the hair";
    EXPECT_EQ(user->PartBasic(3), t.ItemBasic.Find(kGloves));
    EXPECT_EQ(user->PartBasic(4), t.ItemBasic.Find(kBoots));
    EXPECT_EQ(user->PlugBasic(0), t.ItemBasic.Find(kSword));
    EXPECT_EQ(user->PlugBasic(1), t.ItemBasic.Find(kShield));
    // Both checks are needed: the first shows that the body part has a file at all, the second
    // that this file is the coat's and not the default part of the race.
    EXPECT_NE(user->Model().PartFile(0), "");
    EXPECT_NE(user->Model().PartFile(0), PlayerKit::Lower(kit.files.parts[0])) << "the coat, not the default";
}

TEST(Users, EmptyAndUnknownEquipmentEntries)
{
    WorldKit kit;
    world::UserRecordDesc u = User(101);
    u.equipment[0] = {kUnknown, 1};  // skipped, without the default part either
    // With entry 0 skipped, the coat on part 0 can only have come from this hand entry. The item
    // decides where it is worn, so hand plug 0 stays empty.
    u.equipment[6] = {kCoat, 1};     // a part item in a hand entry is worn on its part
    u.clanId = 5;
    u.clanName = "Oaks";
    u.cloak = 12;
    ASSERT_TRUE(kit.Feed(world::UserIn(u)));
    CPlayerOther* user = kit.others.UserGetByID(101, false);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->PartBasic(0), kit.tables.ItemBasic.Find(kCoat));
    EXPECT_EQ(user->PlugBasic(0), nullptr);
    EXPECT_EQ(user->Model().PartFile(1), PlayerKit::Lower(kit.files.parts[1])) << "the default legs";
    EXPECT_EQ(user->Model().PartFile(3), PlayerKit::Lower(kit.files.parts[3]));
    EXPECT_EQ(user->m_iCloakCode, 12);
    EXPECT_EQ(user->m_szClanName, "Oaks");

    // An unknown race: the user comes without a model, logged, and everything else still works.
    world::UserRecordDesc stranger = User(102);
    // The kit's race has model files and 77 does not. The user must still be registered and take
    // its posture from the record, so the missing model may not end the reading early.
    stranger.race = 77;
    stranger.posture = 2;
    kit.Feed(world::UserIn(stranger));
    EXPECT_TRUE(kit.log.Has("CPlayerOther::Init() Basic Resource Pointer is NULL Race(77)"));
    ASSERT_NE(kit.others.UserGetByID(102, false), nullptr);
    EXPECT_EQ(kit.others.UserGetByID(102, false)->m_eState, PSA_SIT);
}

TEST(Users, TheOwnIdAndADuplicateBringInNobody)
{
    WorldKit kit;
    // Id 1 is the own character of the kit, and a record with that id is dropped without a log
    // line.
    kit.Feed(world::UserIn(User(1)));
    EXPECT_TRUE(kit.others.Users().empty());
    // The message looks at the first log line only when there is one, because the list is empty
    // when the test passes.
    EXPECT_EQ(kit.log.Count(), 0u) << "the own id silently: " << (kit.log.Count() ? kit.log.Lines()[0] : "");

    kit.Feed(world::UserIn(User(100)));
    CPlayerOther* first = kit.others.UserGetByID(100, false);
    // The second record keeps the id but changes the name and x, so any overwriting would show.
    // The log line gives the refused record's data, x 55 as 5.50, while the first object and its
    // name stay.
    world::UserRecordDesc again = User(100);
    again.name = "other";
    again.x10 = 55;
    kit.Feed(world::UserIn(again));
    EXPECT_TRUE(kit.log.Has("User In - Duplicated ID (100, other) Pos(5.50,1.50,20.00)"));
    EXPECT_EQ(kit.others.UserGetByID(100, false), first);
    EXPECT_EQ(first->m_szName, "u100");
}

TEST(Users, PostureSizeAndPartyNoteOfARecord)
{
    struct Case {
        const char* what;
        std::uint8_t posture;
        std::uint32_t size;
        std::uint8_t party;
        std::uint8_t state;
        float scaleTarget, alpha;
        bool note;
    };
    // The size value also covers translucency: 1, 2 and 3 set the scale to 1, 2 and 0.5, while 4
    // leaves the scale at 1 and sets alpha to 0.7. A party value of 2 shows the note. The 9s check
    // that unknown values fall back to a standing user of normal size.
    const Case cases[] = {
        {"standing, normal", 1, 1, 1, PSA_STAND, 1.0f, 1.0f, false},
        {"sitting, double", 2, 2, 2, PSA_SIT, 2.0f, 1.0f, true},
        {"dead, half", 3, 3, 1, PSA_DEAD, 0.5f, 1.0f, false},
        {"unknown values change nothing", 9, 9, 9, PSA_STAND, 1.0f, 1.0f, false},
        {"translucent", 1, 4, 1, PSA_STAND, 1.0f, 0.7f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own kit, since a second record with id 100 in the same world would be
        // refused as a duplicate.
        WorldKit kit;
        kit.PutTexts({{6123, 2}});
        world::UserRecordDesc u = User(100);
        u.posture = c.posture;
        u.sizeState = c.size;
        u.partySeeking = c.party;
        kit.Feed(world::UserIn(u));
        CPlayerOther* user = kit.others.UserGetByID(100, false);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->m_eState, c.state);
        EXPECT_FLOAT_EQ(user->m_fScaleTarget, c.scaleTarget);
        EXPECT_FLOAT_EQ(user->m_fAlpha, c.alpha);
        EXPECT_EQ(user->InfoFont() != nullptr, c.note);
        if (c.state == PSA_DEAD) {
            // A user that arrives dead starts with a death time of 0.1 and stays in the user list,
            // unlike the corpses further down, which hold 80.
            EXPECT_FLOAT_EQ(user->m_fTimeDead, 0.1f) << "lying dead, and still a user";
        }
    }
}

TEST(Users, ARevivedUserShowsItsNationsRevivalUnlessAGameMaster)
{
    struct Case {
        std::uint8_t nation, authority;
        int fx;
    };
    // An fx of 0 means that no effect is expected. Nations 1 and 2 have an effect each, nation 3
    // has none, and authority 0, the game master, suppresses it for nation 2.
    for (const Case c : {Case{1, 1, 10020}, Case{2, 1, 10019}, Case{2, 0, 0}, Case{3, 1, 0}}) {
        WorldKit kit;
        world::UserRecordDesc u = User(100);
        u.nation = c.nation;
        u.authority = c.authority;
        // The second argument, 3, marks the record as a revival; the same record without it brings
        // the user in with no such mark.
        kit.Feed(world::UserIn(u, 3));
        ASSERT_NE(kit.others.UserGetByID(100, false), nullptr);
        if (c.fx == 0) {
            EXPECT_TRUE(kit.host.aimed.empty());
            continue;
        }
        ASSERT_EQ(kit.host.aimed.size(), 1u);
        EXPECT_EQ(kit.host.aimed[0], (RecordingPlayerHost::Aimed{100, -1, c.fx, 100, -1, 0, -1}));
    }
}

TEST(Users, LeavingDeletesOrLeavesACorpse)
{
    WorldKit kit;
    kit.FeedAll(world::UserIn(User(100)), world::UserIn(User(101)));
    kit.others.UserGetByID(101, false)->Action(PSA_DYING, false, nullptr, true);
    // Four ways to leave at once: a living user, a dying one, an id nobody has, and a packet with
    // nothing after its opcode. The last two must pass without harm to the others.
    kit.FeedAll(world::UserOut(100), world::UserOut(101), world::UserOut(555), testserver::Bytes{0x07});
    EXPECT_TRUE(kit.others.Users().empty());
    EXPECT_EQ(kit.others.Corpses().count(100), 0u);
    ASSERT_EQ(kit.others.Corpses().count(101), 1u) << "the dying one lies as a corpse";
    EXPECT_FLOAT_EQ(kit.others.Corpses().at(101)->m_fTimeDead, 80.0f);

    kit.Feed(world::UserIn(User(102)));
    kit.own.m_iIDTarget = 102;
    // The own id 1 must not become a corpse. User 102 is alive and moves to the corpses by this
    // packet alone, and the own target that pointed at it is cleared to -1.
    kit.FeedAll(world::Corpse(1), world::Corpse(102));
    EXPECT_EQ(kit.others.Corpses().count(102), 1u);
    EXPECT_EQ(kit.own.m_iIDTarget, -1) << "the own target is gone";
    EXPECT_EQ(kit.others.Corpses().count(1), 0u);
}

TEST(Users, TheRegionListKeepsTheListedAndAsksForTheUnknownOnce)
{
    WorldKit kit;
    kit.FeedAll(world::UserIn(User(2)), world::UserIn(User(3)), world::UserIn(User(4)));
    kit.others.UserGetByID(4, false)->Action(PSA_DEAD, false, nullptr, true);
    // The list mixes the cases: 2 is known and stays, 3 is missing from it and goes, 4 is missing
    // too but dead, 1 is the own id, and 5 is unknown and listed twice. The answer asks for 5 a
    // single time and leaves out the own id.
    kit.Feed(world::RegionUserList({5, 2, 1, 5}));
    EXPECT_EQ(kit.others.UserGetByID(3, false), nullptr);
    EXPECT_NE(kit.others.UserGetByID(2, false), nullptr);
    EXPECT_NE(kit.others.UserGetByID(4, false), nullptr) << "the dead stay";
    EXPECT_EQ(kit.SentOf(0x16), std::vector<testserver::Bytes>{Request(0x16, {5})});

    // A list of the own id alone empties the map, the dead too; an empty list removes nobody.
    kit.Feed(world::RegionUserList({}));
    // A packet that ends after its opcode acts like an empty list. Users 2 and 4 are still there
    // afterwards.
    kit.Feed(testserver::Bytes{0x15});
    EXPECT_EQ(kit.others.Users().size(), 2u);
    kit.Feed(world::RegionUserList({1}));
    EXPECT_TRUE(kit.others.Users().empty());
    // Still the one request from the first list: neither the empty lists nor the own id make the
    // client ask again.
    EXPECT_EQ(kit.SentOf(0x16).size(), 1u);
}

TEST(Users, CountsOutOfRangeAreReportedToTheServer)
{
    struct Case {
        testserver::Bytes packet;
        std::string report;
    };
    const Case cases[] = {
        {world::RegionUserList({}, 1000), "영역 요청 오류 - 플레이어 갯수 1000"},
        {world::RegionUserList({}, -1), "영역 요청 오류 - 플레이어 갯수 -1"},
        {world::RegionUserInfo({}, 1000), "영역정보 받기 오류 - 플레이어 갯수 1000"},
        {world::RegionNPCList({}, -5), "영역정보 요청 오류 - NPC 갯수 -5"},
        {world::RegionNPCInfo({}, 1000), "영역정보 받기오류 - NPC 갯수 1000"},
    };
    for (const Case& c : cases) {
        WorldKit kit;
        // One user is present beforehand. If a bad count were treated as a normal list, user 2
        // could be removed as unlisted, so the size check at the end would notice.
        kit.Feed(world::UserIn(User(2)));
        kit.Feed(c.packet);
        // The texts are UTF-8 in this source, but the client works with code page bytes. The
        // report is converted first, and the same bytes are then expected both in the log and in
        // the 0xFE packet to the server.
        const std::string wire = platform::Utf8ToCodePage(c.report);
        ASSERT_FALSE(wire.empty());
        EXPECT_TRUE(kit.log.Has(wire)) << c.report;
        EXPECT_EQ(kit.SentOf(0xFE), std::vector<testserver::Bytes>{testserver::play::DebugText(wire)}) << c.report;
        EXPECT_EQ(kit.others.Users().size(), 1u) << "nothing else changes";
    }
}

TEST(Users, RegionRecordsComeInBatchesAndACutOneReadsAsZeros)
{
    WorldKit kit;
    world::UserRecordDesc second = User(201);
    const testserver::Bytes whole = world::RegionUserInfo({User(200), second});
    // The 40 bytes are taken from the end of the second record, after its id. User 200 is
    // complete, and user 201 is still brought in, with the missing fields such as the last rank
    // read as 0.
    kit.Feed(world::Cut(whole, whole.size() - 40));
    ASSERT_NE(kit.others.UserGetByID(200, false), nullptr);
    ASSERT_NE(kit.others.UserGetByID(201, false), nullptr);
    EXPECT_EQ(kit.others.UserGetByID(201, false)->PartBasic(0), nullptr);
    EXPECT_EQ(kit.others.UserGetByID(201, false)->m_iRank2, 0);
}

TEST(Users, MovesWalkTeleportAndAskForTheUnknown)
{
    WorldKit kit;
    kit.Feed(world::UserIn(User(100)));
    kit.Feed(world::UserIn(User(101)));
    CPlayerNPC* npc = kit.AddNPC(10001, {0, 0, 0});
    CPlayerNPC* dyingNpc = kit.AddNPC(10002, {1, 0, 1});
    // A dying NPC and, in the next line, a dead user are prepared to show that neither can be
    // moved by the packets below.
    dyingNpc->Action(PSA_DYING, false, nullptr, true);
    kit.others.UserGetByID(101, false)->Action(PSA_DEAD, false, nullptr, true);
    CPlayerOther* user = kit.others.UserGetByID(100, false);

    // The arguments are x, z and y in tenths, so 300, 400, 20 gives {30, 2, 40}. A walk sets only
    // the destination; the position would follow in later frames, which is why the two still
    // differ here.
    kit.Feed(world::UserMove(100, 300, 400, 20, 30, 1));
    EXPECT_EQ(user->m_vPosDest, (__Vector3{30, 2, 40})) << "walks there";
    EXPECT_NE(user->Position(), user->m_vPosDest);
    // The packet for user movement also reaches NPCs by their id. The last value, 255, places the
    // target at once, so position and destination both become {5, 0.7, 6}.
    kit.Feed(world::UserMove(10001, 50, 60, 7, 0, 255));
    EXPECT_EQ(npc->Position(), (__Vector3{5, 0.7f, 6})) << "an NPC placed at once";
    EXPECT_EQ(npc->m_vPosDest, npc->Position());
    kit.Feed(world::UserMove(10002, 50, 60, 7, 0, 255));
    EXPECT_EQ(dyingNpc->Position(), (__Vector3{1, 0, 1}));
    const __Vector3 dead = kit.others.UserGetByID(101, false)->m_vPosDest;
    kit.Feed(world::UserMove(101, 900, 900, 0, 10, 1));
    EXPECT_EQ(kit.others.UserGetByID(101, false)->m_vPosDest, dead);

    // For the own id the destination field takes what the server says, but the character itself is
    // not moved, even though the packet looks like any other walk.
    kit.Feed(world::UserMove(1, 70, 80, 9, 10, 3));
    EXPECT_EQ(kit.own.m_vPosDest, (__Vector3{7, 0.9f, 8})) << "the own server position only";
    EXPECT_EQ(kit.own.Position(), (__Vector3{0, 0, 0}));

    kit.Feed(world::UserMove(555, 1, 1, 1, 1, 0));
    EXPECT_TRUE(kit.host.sent.empty()) << "a walk of an unknown user asks nothing";
    // With 255 the client asks for the user it cannot place, in a separate request for each
    // packet. Id 101 is known but dead, and it is asked for just like the unknown 555 and the
    // negative -3.
    kit.FeedAll(world::UserMove(555, 1, 1, 1, 1, 255), world::UserMove(-3, 1, 1, 1, 1, 255),
                world::UserMove(101, 1, 1, 1, 1, 255));
    EXPECT_EQ(kit.SentOf(0x16), (std::vector<testserver::Bytes>{Request(0x16, {555}), Request(0x16, {-3}),
                                                               Request(0x16, {101})}));
}

TEST(Users, TurningWrapsTheServersYaw)
{
    WorldKit kit;
    kit.Feed(world::UserIn(User(100)));
    CPlayerNPC* npc = kit.AddNPC(10001, {0, 0, 0});
    CPlayerOther* user = kit.others.UserGetByID(100, false);
    // The yaw comes in hundredths of a radian and is wrapped into -pi..pi: 700 is 7.0, less
    // 6.2831853 gives 0.7168147, and -400 is -4.0, plus 6.2831853 gives 2.2831853.
    kit.Feed(world::Rotation(100, 700));
    EXPECT_NEAR(user->m_fYawNext, 0.7168147f, 1e-5f);
    kit.Feed(world::Rotation(10001, -400));
    EXPECT_NEAR(npc->m_fYawNext, 2.2831853f, 1e-5f);
    const float own = kit.own.m_fYawNext;
    kit.Feed(world::Rotation(1, 100));
    EXPECT_EQ(kit.own.m_fYawNext, own);
    user->Action(PSA_DEAD, false, nullptr, true);
    // The dead user keeps the 0.7168147 from the first packet instead of turning to 1.0. The own
    // character ignores such a packet too.
    kit.Feed(world::Rotation(100, 100));
    EXPECT_NEAR(user->m_fYawNext, 0.7168147f, 1e-5f) << "the dead do not turn";
}

TEST(Users, LookChangesDressPartsAndHands)
{
    WorldKit kit;
    world::UserRecordDesc u = User(100);
    u.equipment[2] = {kHelmet, 10};
    u.equipment[6] = {kSword, 10};
    kit.Feed(world::UserIn(u));
    CPlayerOther* user = kit.others.UserGetByID(100, false);
    const GameTables& t = kit.tables;

    // The slot numbers of this packet differ from the entries of a record: here 4 is the body,
    // part 0, 1 is the head, part 5, and 6 and 8 are the hands, plugs 0 and 1. Item 0 takes off
    // what is worn there, and a body part then gets its default file back.
    kit.Feed(world::UserLookChange(100, 4, kCoat, 70));
    EXPECT_EQ(user->PartBasic(0), t.ItemBasic.Find(kCoat));
    kit.Feed(world::UserLookChange(100, 4, 0, 0));
    EXPECT_EQ(user->PartBasic(0), nullptr);
    EXPECT_EQ(user->Model().PartFile(0), PlayerKit::Lower(kit.files.parts[0])) << "the default part";

    kit.Feed(world::UserLookChange(100, 1, 0, 0));
    EXPECT_EQ(user->PartBasic(5), nullptr) << "the hair comes back in place of the helmet";

    kit.Feed(world::UserLookChange(100, 6, 0, 0));
    EXPECT_EQ(user->PlugBasic(0), nullptr);
    EXPECT_EQ(user->Model().PlugFile(0), "");
    kit.Feed(world::UserLookChange(100, 8, kShield, 5));
    EXPECT_EQ(user->PlugBasic(1), t.ItemBasic.Find(kShield));

    // Part 0 is bare at this point, so the check shows that an item the tables do not know is not
    // entered as worn.
    kit.Feed(world::UserLookChange(100, 4, kUnknown, 5));
    EXPECT_EQ(user->PartBasic(0), nullptr) << "an item without its rows changes nothing";
    // Slot 7 is not one this packet handles. It is logged with the item number, and the coat is
    // not put on its own part either, unlike a coat in a hand entry of a record.
    kit.Feed(world::UserLookChange(100, 7, kCoat, 5));
    EXPECT_TRUE(kit.log.Has("CGameProcMain::MsgRecv_UserLookChange() - Unknown Slot(7) Item(140000)"));
    EXPECT_EQ(user->PartBasic(0), nullptr);
}

TEST(Users, StateChanges)
{
    WorldKit kit;
    kit.PutTexts({{6123, 2}});
    world::UserRecordDesc gm = User(100);
    gm.authority = 0;
    kit.FeedAll(world::UserIn(gm), world::UserIn(User(101)));
    CPlayerOther* master = kit.others.UserGetByID(100, false);
    CPlayerOther* plain = kit.others.UserGetByID(101, false);

    // The second argument picks what changes and the third is the new value: 1 is the posture, 2
    // the party note, 3 the size, 4 an animation and 5 the hiding. A value of 2 therefore sits,
    // shows the note or doubles the size, depending on the second argument.
    kit.Feed(world::UserStateChange(101, 1, 2));
    EXPECT_EQ(plain->m_eState, PSA_SIT);
    kit.Feed(world::UserStateChange(101, 1, 1));
    EXPECT_EQ(plain->m_eState, PSA_STAND);
    kit.Feed(world::UserStateChange(1, 1, 2));
    EXPECT_EQ(kit.own.m_eState, PSA_STAND) << "the own posture is not the server's to change here";
    // Unlike the posture, the size of the own character is taken from the server.
    kit.Feed(world::UserStateChange(1, 3, 2));
    EXPECT_FLOAT_EQ(kit.own.m_fScaleTarget, 2.0f);
    kit.Feed(world::UserStateChange(101, 2, 2));
    EXPECT_NE(plain->InfoFont(), nullptr);
    kit.Feed(world::UserStateChange(101, 2, 1));
    EXPECT_EQ(plain->InfoFont(), nullptr);

    kit.Feed(world::UserStateChange(101, 4, 11));
    EXPECT_EQ(plain->Model().Animation(), 108);
    // The user already plays 108 from value 11, so an unchanged 108 shows that value 4 neither
    // starts another animation nor stops this one.
    kit.Feed(world::UserStateChange(101, 4, 4));
    EXPECT_EQ(plain->Model().Animation(), 108) << "value 4 plays nothing";

    kit.Feed(world::UserStateChange(101, 5, 255));
    EXPECT_EQ(plain->m_bVisible, 1) << "only a game master hides";
    kit.Feed(world::UserStateChange(100, 5, 255));
    EXPECT_EQ(master->m_bVisible, 0);
    // Whether a hidden game master is drawn depends on the one who looks. With the own authority
    // at 0 the same packet makes it visible again; the authority then goes back to 1, and value 0
    // ends the hiding.
    kit.own.m_iAuthority = 0;
    kit.Feed(world::UserStateChange(100, 5, 255));
    EXPECT_EQ(master->m_bVisible, 1) << "a game master sees a hidden one";
    kit.own.m_iAuthority = 1;
    kit.Feed(world::UserStateChange(100, 5, 255));
    kit.Feed(world::UserStateChange(100, 5, 0));
    EXPECT_EQ(master->m_bVisible, 1);

    // Here posture 3 starts the dying, while the same value in a record brings in a user that is
    // already dead.
    kit.Feed(world::UserStateChange(101, 1, 3));
    EXPECT_EQ(plain->m_eState, PSA_DYING);
}

TEST(Users, AWorldWithoutGroundLeavesTheServersHeights)
{
    WorldKit kit;
    const std::string zones = fixtures::MakeZoneTable({fixtures::ZoneRowDesc{.zone = 210, .terrain = "t.gtd"}}).Stored();
    ASSERT_TRUE(kit.tables.Zones.LoadFromStoredBytes(zones.data(), zones.size(), "zones"));
    // InitWorld below creates its world through this factory, so it must be set before, and the
    // zone table must hold zone 210 by then.
    CR4WorldManager::SetWorldFactory([](int, bool) { return new EmptyWorld(); });
    CR4WorldManager holder;
    WorldManager = &holder;
    ASSERT_TRUE(holder.InitWorld(210));

    kit.Feed(world::UserIn(User(100)));
    kit.Feed(world::NPCIn(world::NPCRecordDesc{.id = 10001, .resourceId = kNPCLooks, .x10 = 50, .z10 = 60, .y10 = 25}));
    // The teleport brings a height of 33, read as 3.3. The NPC's move has no height of its own,
    // and with no ground to ask it keeps the 2.5 from its record.
    kit.FeedAll(world::UserMove(100, 70, 80, 33, 0, 255), world::NPCMove(10001, 90, 90, 10));
    const CPlayerOther* user = kit.others.UserGetByID(100, false);
    const CPlayerNPC* npc = kit.others.NPCGetByID(10001, false);
    ASSERT_NE(user, nullptr);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(user->Position(), (__Vector3{7, 3.3f, 8})) << "the teleport keeps the server's height";
    EXPECT_FLOAT_EQ(user->m_fGroundHeight, 3.3f);
    EXPECT_FLOAT_EQ(npc->Position().y, 2.5f);
    EXPECT_FLOAT_EQ(npc->m_vPosDest.y, 2.5f) << "a move keeps the NPC's height";

    // The holder is a local object that ends with this test, so the global pointer to it is
    // cleared first. The factory is static and would otherwise go on making empty worlds for later
    // tests.
    WorldManager = nullptr;
    CR4WorldManager::SetWorldFactory(nullptr);
}
