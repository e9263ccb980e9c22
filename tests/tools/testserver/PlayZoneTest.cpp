// The test server's populated zone: what entering it sends, the records it answers, a fight to the death
// on both sides with the revival, experience and levels, stat points, the warp keeper and the class
// master, and the zone's own life as time passes.
#include "tools/testserver/PlayZone.h"

#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/EventPackets.h"
#include "tools/testserver/PlayRevival.h"
#include "tools/testserver/ProcMainPackets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace world = testserver::world;
using testserver::Bytes;
using testserver::PlayZone;

namespace {

PlayZone::Own Own()
{
    PlayZone::Own own;
    own.name = "Wren";
    own.x10 = 8150;
    own.z10 = 4320;
    own.y10 = 120;
    return own;
}

// The records of every NPC of the zone, as the client asks for the region's NPCs it does not know.
std::vector<Bytes> AskForEveryNpc(PlayZone& zone)
{
    std::vector<std::int16_t> ids;
    for (const auto& [id, npc] : zone.Npcs())
        ids.push_back(id);
    return zone.Answer(world::RegionNPCInfoRequest(ids));
}

std::vector<std::uint8_t> Opcodes(const std::vector<Bytes>& packets)
{
    std::vector<std::uint8_t> out;
    for (const Bytes& p : packets)
        out.push_back(p.empty() ? 0 : p[0]);
    return out;
}

} // namespace

TEST(PlayZone, EnteringSendsTheOwnRecordAndTheRegionsLists)
{
    PlayZone zone;
    EXPECT_TRUE(zone.Answer(world::RegionUserInfoRequest({2})).empty()) << "nothing before entering";
    const std::vector<Bytes> enter = zone.Enter(Own());
    ASSERT_EQ(Opcodes(enter), (std::vector<std::uint8_t>{0x0E, 0x15, 0x1C}));
    EXPECT_EQ(enter[0][3], 4) << "the name's length";
    EXPECT_EQ(enter[1], world::RegionUserList({PlayZone::kOwnId, PlayZone::kDemoUserId}));
    std::vector<std::int16_t> npcs;
    for (const auto& [id, npc] : zone.Npcs())
        npcs.push_back(id);
    EXPECT_EQ(enter[2], world::RegionNPCList(npcs));

    const std::vector<Bytes> users = zone.Answer(world::RegionUserInfoRequest({PlayZone::kDemoUserId, 55}));
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0][1], 1) << "one record: the demo user";
    const std::vector<Bytes> records = zone.Answer(world::RegionNPCInfoRequest({PlayZone::kFirstMonster, 999}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], world::RegionNPCInfo({zone.Npcs().at(PlayZone::kFirstMonster).record}));
}

TEST(PlayZone, MonstersDieUnderTheOwnBlowsAndComeBack)
{
    PlayZone zone;
    zone.Enter(Own());
    AskForEveryNpc(zone);
    const std::int16_t boar = PlayZone::kFirstMonster;
    std::vector<Bytes> blows;
    for (int i = 0; i < 3; ++i) {
        const std::vector<Bytes> b = zone.Answer(testserver::play::MeleeRequest(std::uint16_t(boar), 0, 0));
        blows.insert(blows.end(), b.begin(), b.end());
    }
    ASSERT_EQ(Opcodes(blows), (std::vector<std::uint8_t>{0x08, 0x22, 0x08, 0x22, 0x08, 0x22, 0x08, 0x11, 0x23, 0x1A}));
    EXPECT_EQ(blows[1], world::TargetHP(boar, 0, PlayZone::kMonsterHP, PlayZone::kMonsterHP - PlayZone::kStrike,
                                        -PlayZone::kStrike));
    EXPECT_EQ(blows[6], world::Attack(1, 2, PlayZone::kOwnId, boar));
    EXPECT_EQ(blows[7], world::Dead(boar));
    EXPECT_TRUE(zone.Strike(boar).empty()) << "the dead take no blows";

    // Enough kills make a level.
    for (std::int16_t id : {std::int16_t(boar + 1), std::int16_t(boar + 2)})
        for (int i = 0; i < 3; ++i)
            zone.Strike(id);
    EXPECT_EQ(zone.OwnLevel(), 2);

    // The dead come back at home after a while; the living wander.
    world::NPCRecordDesc home = zone.Npcs().at(boar).record;
    home.x10 = zone.Npcs().at(boar).homeX10;
    home.z10 = zone.Npcs().at(boar).homeZ10;
    const std::vector<Bytes> later = zone.Advance(PlayZone::kRespawnSeconds + 1.0f);
    EXPECT_NE(std::find(later.begin(), later.end(), world::NPCIn(home)), later.end());
    EXPECT_TRUE(zone.Npcs().at(boar).alive);
    const std::vector<std::uint8_t> ops = Opcodes(later);
    EXPECT_GE(std::count(ops.begin(), ops.end(), 0x0B), 4) << "the living wander";
}

TEST(PlayZone, AnAngryWolfKillsTheOwnCharacterWhichRevivesOnRequest)
{
    PlayZone zone;
    zone.Enter(Own());
    EXPECT_TRUE(zone.Answer(world::RevivalRequest()).empty()) << "only the dead are revived";
    zone.Strike(PlayZone::kWolf);
    std::vector<Bytes> fight;
    for (int i = 0; i < 40 && zone.OwnHP() > 0; ++i) {
        const std::vector<Bytes> p = zone.Advance(0.5f);
        fight.insert(fight.end(), p.begin(), p.end());
    }
    ASSERT_EQ(zone.OwnHP(), 0);
    EXPECT_NE(std::find(fight.begin(), fight.end(), world::Attack(1, 2, PlayZone::kWolf, PlayZone::kOwnId)), fight.end());
    EXPECT_EQ(fight.back(), world::Dead(PlayZone::kOwnId));
    EXPECT_TRUE(zone.Strike(PlayZone::kFirstMonster).empty()) << "the dead strike nothing";

    const std::vector<Bytes> revival = zone.Answer(world::RevivalRequest());
    ASSERT_EQ(Opcodes(revival), (std::vector<std::uint8_t>{0x12, 0x17}));
    EXPECT_EQ(revival[0], world::Regeneration(8150, 4320, 120));
    EXPECT_GT(zone.OwnHP(), 0);
}

TEST(PlayZone, TheFallenOwnCharacterRevivesOnTheSpotForItsStonesOrInTown)
{
    using testserver::PlayRevival;
    namespace play = testserver::play;
    PlayZone zone;
    PlayZone::Own own = Own();
    own.level = 6;
    own.revivalStones = 20;
    zone.Enter(own);
    EXPECT_EQ(zone.Bag()[11].count, 10);
    EXPECT_EQ(zone.Bag()[12].count, 10);
    const Bytes onTheSpot{0x12, PlayRevival::kOnTheSpot};

    EXPECT_TRUE(zone.Answer(onTheSpot).empty()) << "only the dead are revived";
    EXPECT_EQ(zone.FellOwn(PlayZone::kWolf),
              (std::vector<Bytes>{world::Attack(1, 2, PlayZone::kWolf, PlayZone::kOwnId), play::MyInfoHP(200, 0),
                                  world::Dead(PlayZone::kOwnId)}));
    EXPECT_TRUE(zone.FellOwn(PlayZone::kWolf).empty()) << "the dead fall no further";
    // It lies away from where it entered; the 18 stones of level 6 go from both stacks and it stands there.
    zone.Walked(8200, 4400);
    EXPECT_EQ(zone.Answer(onTheSpot),
              (std::vector<Bytes>{world::ItemCountChange({{1, 11, std::uint32_t(demo::kDemoRevivalStone), 0, 0, 1},
                                                          {1, 12, std::uint32_t(demo::kDemoRevivalStone), 2, 0, 1}}),
                                  world::Regeneration(8200, 4400, 120), play::MyInfoHP(200, 200)}));
    EXPECT_EQ(zone.Bag()[11].itemId, 0u);
    EXPECT_EQ(PlayRevival::Stones(zone.Bag()), 2);

    // Two stones are too few: the spot is refused and the town taken instead, where it entered play.
    zone.FellOwn(PlayZone::kWolf);
    EXPECT_TRUE(zone.Answer(onTheSpot).empty());
    EXPECT_EQ(zone.Answer(world::RevivalRequest()),
              (std::vector<Bytes>{world::Regeneration(8150, 4320, 120), play::MyInfoHP(200, 200)}));
    EXPECT_EQ(zone.OwnCharacter().x10, 8150);

    // Below level 6 no stones serve.
    own.level = 5;
    zone.Enter(own);
    zone.FellOwn(PlayZone::kWolf);
    EXPECT_TRUE(zone.Answer(onTheSpot).empty());
    EXPECT_EQ(PlayRevival::Stones(zone.Bag()), 20);
}

TEST(PlayZone, TheHelpersRedPotionsHealTheOwnCharacterOneAtATime)
{
    PlayZone zone;
    PlayZone::Own own = Own();
    own.helperPotions = 2;
    zone.Enter(own);
    ASSERT_EQ(zone.Bag()[4].itemId, std::uint32_t(demo::kDemoHelperPotion));
    zone.Strike(PlayZone::kWolf);
    while (zone.OwnHP() == 200)
        zone.Advance(0.5f);
    // [0x31][sub][i32 skill][i16 caster][i16 target]: only the potion skill's effect heals.
    const auto magic = [](std::uint8_t sub, std::int32_t skill) {
        const auto u = std::uint32_t(skill);
        return Bytes{0x31, sub, std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24), 1, 0, 1, 0};
    };
    EXPECT_TRUE(zone.Answer(magic(1, demo::kDemoHelperPotionSkill)).empty()) << "a cast is no effect";
    EXPECT_TRUE(zone.Answer(magic(3, 101001)).empty()) << "another skill";
    EXPECT_LT(zone.OwnHP(), 200);
    for (const std::int16_t left : {1, 0}) {
        const std::vector<Bytes> drunk = zone.Answer(magic(3, demo::kDemoHelperPotionSkill));
        ASSERT_EQ(drunk.size(), 2u);
        EXPECT_EQ(drunk[0], testserver::play::MyInfoHP(200, 200));
        EXPECT_EQ(drunk[1], world::ItemCountChange({{1, 4, std::uint32_t(demo::kDemoHelperPotion), std::uint32_t(left), 0, 1}}));
        EXPECT_EQ(zone.OwnHP(), 200);
    }
    EXPECT_EQ(zone.Bag()[4].itemId, 0u) << "the last one leaves the slot empty";
    EXPECT_TRUE(zone.Answer(magic(3, demo::kDemoHelperPotionSkill)).empty()) << "none left";
}

TEST(PlayZone, StatPointsWarpsAndTheClassChange)
{
    PlayZone zone;
    zone.Enter(Own());
    const Bytes stat = {0x28, 2};
    EXPECT_EQ(Opcodes(zone.Answer(stat)), std::vector<std::uint8_t>{0x28});
    EXPECT_EQ(Opcodes(zone.Answer(stat)), std::vector<std::uint8_t>{0x28});
    EXPECT_TRUE(zone.Answer(stat).empty()) << "two points to spend";

    const Bytes talkWarp = {0x20, std::uint8_t(PlayZone::kWarpKeeper & 0xFF), std::uint8_t(PlayZone::kWarpKeeper >> 8)};
    ASSERT_EQ(Opcodes(zone.Answer(talkWarp)), std::vector<std::uint8_t>{0x4B});
    EXPECT_EQ(zone.Answer(world::WarpSelect(1)), std::vector<Bytes>{testserver::play::Warp(8150 + 400, 4320)});
    EXPECT_TRUE(zone.Answer(world::WarpSelect(2)).empty()) << "too dear";

    const Bytes talkClass = {0x20, std::uint8_t(PlayZone::kClassMaster & 0xFF), std::uint8_t(PlayZone::kClassMaster >> 8)};
    EXPECT_EQ(zone.Answer(talkClass), std::vector<Bytes>{world::ClassPromotion(1)});
    // The promotion is refused below its level, and for any class but the novice's master class.
    const std::vector<Bytes> refused{world::ClassPromotion(0)};
    EXPECT_EQ(zone.Answer({0x34, 0x02, 105, 0}), refused) << "level 1";
    PlayZone::Own master = Own();
    master.level = PlayZone::kPromotionLevel;
    master.classCode = 204;
    zone.Enter(master);
    EXPECT_EQ(zone.Answer({0x34, 0x02, 205, 0}), refused) << "not the master class of 204";
    EXPECT_EQ(zone.Answer({0x34, 0x02, 211, 0}), std::vector<Bytes>{world::ClassChanged(211, PlayZone::kOwnId)});
    EXPECT_EQ(zone.OwnCharacter().classCode, 211);
    EXPECT_EQ(zone.Answer({0x34, 0x02, 211, 0}), refused) << "a master class is not promoted again";
}

TEST(PlayZone, SkillPointsGoWhereTheClassAndLevelAllowAndARefusalCarriesTheTreesCount)
{
    using testserver::play::SkillChange;
    const auto spend = [](std::uint8_t tree) { return Bytes{0x32, tree}; };
    {
        PlayZone base; // class 101: no tree takes a point yet
        base.Enter(Own());
        EXPECT_EQ(base.Answer(spend(5)), std::vector<Bytes>{SkillChange(5, 0)});
        EXPECT_EQ(base.Answer(spend(1)), std::vector<Bytes>{SkillChange(1, 0)});
        EXPECT_TRUE(base.Answer(spend(9)).empty()) << "no ninth tree";
        EXPECT_TRUE(base.Answer(spend(0)).empty());
        EXPECT_EQ(base.SkillPoints()[0], 2) << "refusals spend nothing";
    }
    PlayZone::Own own = Own();
    own.classCode = 105; // a first job: trees 5..7
    PlayZone zone;
    zone.Enter(own);
    EXPECT_TRUE(zone.Answer(spend(5)).empty()) << "taken without an answer";
    EXPECT_EQ(zone.SkillPoints()[0], 1);
    EXPECT_EQ(zone.SkillPoints()[5], 1);
    EXPECT_EQ(zone.Answer(spend(5)), std::vector<Bytes>{SkillChange(5, 1)}) << "a tree stays within the level";
    EXPECT_EQ(zone.Answer(spend(8)), std::vector<Bytes>{SkillChange(8, 0)}) << "the master tree";
    EXPECT_TRUE(zone.Answer(spend(6)).empty());
    EXPECT_EQ(zone.Answer(spend(7)), std::vector<Bytes>{SkillChange(7, 0)}) << "no free point left";

    // A level brings a free point, which the level's packet carries.
    std::vector<Bytes> kills;
    for (std::int16_t id = PlayZone::kFirstMonster; zone.OwnLevel() == 1 && id < PlayZone::kWolf; ++id)
        for (int blow = 0; blow < 3; ++blow)
            for (Bytes& p : zone.Strike(id))
                kills.push_back(std::move(p));
    ASSERT_EQ(zone.OwnLevel(), 2);
    const auto level = std::find_if(kills.begin(), kills.end(), [](const Bytes& p) { return p[0] == 0x1B; });
    ASSERT_NE(level, kills.end());
    EXPECT_EQ((*level)[5], 1) << "[0x1B][i16 id][level][stat points][skill points]";
    EXPECT_EQ(zone.SkillPoints()[0], 1);
    EXPECT_TRUE(zone.Answer(spend(7)).empty());
    EXPECT_EQ(zone.SkillPoints(), (std::array<std::uint8_t, 9>{0, 0, 0, 0, 0, 1, 1, 1, 0}));
}

TEST(PlayZone, TheDemoUserWalksSitsAndChangesItsHand)
{
    PlayZone zone;
    zone.Enter(Own());
    AskForEveryNpc(zone);
    std::vector<std::uint8_t> seen;
    for (int i = 0; i < 40; ++i)
        for (std::uint8_t op : Opcodes(zone.Advance(0.5f)))
            seen.push_back(op);
    for (std::uint8_t op : {0x06, 0x29, 0x2D, 0x0B})
        EXPECT_NE(std::find(seen.begin(), seen.end(), op), seen.end()) << int(op);
}

TEST(PlayZone, ItemMovesRepairsAndDestroysChangeWhatTheOwnCharacterHolds)
{
    PlayZone zone;
    zone.Enter(Own());
    const auto request = [](std::initializer_list<std::uint8_t> head, std::uint32_t id, std::initializer_list<std::uint8_t> tail) {
        Bytes b(head);
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(id >> (8 * i)));
        b.insert(b.end(), tail);
        return b;
    };
    const std::uint32_t bow = zone.Bag()[0].itemId, shield = zone.Equipment()[8].itemId;
    ASSERT_NE(bow, 0u);

    // Bag slot 0 onto the left hand: the shield goes where the bow was.
    std::vector<Bytes> a = zone.Answer(request({0x1F, 1}, bow, {0, 8}));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0][0], 0x1F);
    EXPECT_EQ(a[0][1], 1);
    EXPECT_EQ(zone.Equipment()[8].itemId, bow);
    EXPECT_EQ(zone.Bag()[0].itemId, shield);
    // A move naming an item the slot does not hold is refused and changes nothing.
    a = zone.Answer(request({0x1F, 3}, bow, {5, 6}));
    EXPECT_EQ(a.at(0), world::AbilityChange(0));
    EXPECT_EQ(zone.Bag()[5].itemId, 0u);

    const std::uint32_t gold = zone.Gold();
    a = zone.Answer(request({0x3B, 1, 8}, bow, {}));
    EXPECT_EQ(a.at(0), world::ItemRepair(1, gold - PlayZone::kRepairPrice));
    EXPECT_EQ(zone.Equipment()[8].durability, 100);
    EXPECT_EQ(zone.Answer(request({0x3F, 2, 0}, bow, {})).at(0), world::ItemDestroy(0));
    EXPECT_EQ(zone.Answer(request({0x3F, 2, 0}, shield, {})).at(0), world::ItemDestroy(1));
    EXPECT_EQ(zone.Bag()[0].itemId, 0u);

    // The smith opens the NPC menu with repair.
    a = zone.Answer({0x20, std::uint8_t(PlayZone::kSmith & 0xFF), std::uint8_t(PlayZone::kSmith >> 8)});
    EXPECT_EQ(a.at(0), world::RepairNpcEvent(PlayZone::kSmithShopList));
}

TEST(PlayZone, TheGatesLeadIntoTheIndoorZoneAndBackWithoutBouncing)
{
    PlayZone zone;
    zone.Enter(Own());
    namespace play = testserver::play;
    // Walking about the meadow changes nothing; within reach of the gate the zone changes to the indoor
    // one, at its start.
    EXPECT_TRUE(zone.Walked(8200, 4400).empty());
    EXPECT_TRUE(zone.Walked(8350, 4400).empty()) << "8 m before the gate";
    EXPECT_EQ(zone.Walked(8370, 4710), (std::vector<Bytes>{play::ZoneChange(51, 100, 100, 0)}));
    EXPECT_EQ(zone.Zone(), PlayZone::kIndoorZone);
    // Indoors the same place is no gate; the indoor gate is the way out, to 8 m before the outdoor gate,
    // with the region lists again.
    EXPECT_TRUE(zone.Walked(8370, 4710).empty());
    EXPECT_TRUE(zone.Walked(300, 100).empty());
    const std::vector<Bytes> out = zone.Walked(390, 110);
    ASSERT_EQ(Opcodes(out), (std::vector<std::uint8_t>{0x27, 0x15, 0x1C}));
    EXPECT_EQ(out[0], play::ZoneChange(21, 8350, 4640, 120));
    EXPECT_EQ(zone.Zone(), PlayZone::kOutdoorZone);
    EXPECT_TRUE(zone.Walked(8350, 4640).empty()) << "where it is put down is out of the gate's reach";
}

// A monster's moves and its coming back reach the client only once it has asked for the monster's record,
// after entering and after every return from the indoor zone: a move of one it does not know would make it
// ask for the record while the answer to its first request is on its way, and a record sent unasked would
// come again with that answer, a duplicate either way.
TEST(PlayZone, MonstersMoveForTheClientOnlyOnceItHasTheirRecords)
{
    // The NPC records among the packets sent unasked ([0x0A][1][i16 id]...) that name the NPC.
    const auto announced = [](const std::vector<Bytes>& packets, std::int16_t id) {
        return std::count_if(packets.begin(), packets.end(), [&](const Bytes& p) {
            return p.size() >= 4 && p[0] == 0x0A && p[1] == 1 && std::int16_t(p[2] | p[3] << 8) == id;
        });
    };
    const auto moves = [](PlayZone& zone) {
        std::size_t n = 0;
        for (int i = 0; i < 3; ++i)
            for (const Bytes& p : zone.Advance(PlayZone::kWanderSeconds))
                n += p[0] == 0x0B;
        return n;
    };
    PlayZone zone;
    zone.Enter(Own());
    EXPECT_EQ(moves(zone), 0u) << "before the records were asked for";
    ASSERT_FALSE(AskForEveryNpc(zone).empty());
    EXPECT_GT(moves(zone), 0u);

    // A boar felled before the zone changes comes back while the client has yet to ask for the region's records
    // after its return: the answer brings it, not a record of its own.
    const std::int16_t boar = PlayZone::kFirstMonster;
    while (zone.Npcs().at(boar).alive)
        zone.Strike(boar);
    zone.Walked(8370, 4710); // into the indoor zone and out again
    ASSERT_EQ(Opcodes(zone.Walked(390, 110)), (std::vector<std::uint8_t>{0x27, 0x15, 0x1C}));
    const std::vector<Bytes> back = zone.Advance(PlayZone::kRespawnSeconds + 1.0f);
    EXPECT_TRUE(zone.Npcs().at(boar).alive);
    EXPECT_EQ(announced(back, boar), 0) << "not unasked";
    EXPECT_EQ(moves(zone), 0u) << "back outdoors, before the records were asked for again";
    const std::vector<Bytes> records = AskForEveryNpc(zone);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][1], zone.Npcs().size()) << "every one of them alive, the boar among them";
    EXPECT_GT(moves(zone), 0u);

    // One the client asked for while it lay dead is told of when it comes back.
    while (zone.Npcs().at(boar).alive)
        zone.Strike(boar);
    AskForEveryNpc(zone);
    const std::vector<Bytes> again = zone.Advance(PlayZone::kRespawnSeconds + 1.0f);
    EXPECT_EQ(announced(again, boar), 1);
}
