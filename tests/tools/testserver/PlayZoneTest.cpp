// The test server's populated zone: what entering it sends, the records it answers, a fight to the death
// on both sides with the revival, experience and levels, stat points, the warp keeper and the class
// master, and the zone's own life as time passes.
#include "tools/testserver/PlayZone.h"

#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/ChatPackets.h"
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
    const std::int16_t hare = PlayZone::kFirstMonster + 2;
    std::vector<Bytes> blows;
    for (int i = 0; i < 3; ++i) {
        const std::vector<Bytes> b = zone.Answer(testserver::play::MeleeRequest(std::uint16_t(hare), 120, 5));
        blows.insert(blows.end(), b.begin(), b.end());
        zone.Pass(1.1f); // the sword's swing
    }
    ASSERT_EQ(Opcodes(blows), (std::vector<std::uint8_t>{0x08, 0x22, 0x08, 0x22, 0x08, 0x22, 0x08, 0x11, 0x23, 0x1A}));
    EXPECT_EQ(blows[0], world::Attack(1, 1, PlayZone::kOwnId, hare)) << "a blow that landed";
    EXPECT_EQ(blows[1], world::TargetHP(hare, 0, PlayZone::kMonsterHP, PlayZone::kMonsterHP - PlayZone::kStrike,
                                        -PlayZone::kStrike));
    EXPECT_EQ(blows[6], world::Attack(1, 2, PlayZone::kOwnId, hare));
    EXPECT_EQ(blows[7], world::Dead(hare));
    EXPECT_TRUE(zone.Strike(hare).empty()) << "the dead take no blows";

    // Enough kills make a level, whose blows hit harder.
    for (std::int16_t id : {std::int16_t(hare + 1), PlayZone::kFirstMonster})
        for (int i = 0; i < 3; ++i)
            zone.Strike(id);
    EXPECT_EQ(zone.OwnLevel(), 2);
    EXPECT_EQ(zone.Strike(PlayZone::kFirstMonster + 1)[1],
              world::TargetHP(PlayZone::kFirstMonster + 1, 0, PlayZone::kMonsterHP,
                              PlayZone::kMonsterHP - PlayZone::kStrike - PlayZone::kStrikePerLevel,
                              -PlayZone::kStrike - PlayZone::kStrikePerLevel));

    // The dead come back at home after a while, under new ids (their bodies lie on); the living wander.
    const std::size_t before = zone.Npcs().size();
    const std::vector<Bytes> later = zone.Advance(PlayZone::kRespawnSeconds + 1.0f);
    EXPECT_FALSE(zone.Npcs().at(hare).alive);
    EXPECT_EQ(zone.Npcs().size(), before + 3) << "the three felled came back";
    const std::vector<std::uint8_t> ops = Opcodes(later);
    EXPECT_GE(std::count(ops.begin(), ops.end(), 0x0B), 3) << "the living wander";
}

TEST(PlayZone, TheOwnBlowsComeNoFasterThanTheWeaponSwingsAndOnlyWithinItsReach)
{
    // The sword swings in 1.1 s and reaches 1 m beyond the bodies; bare hands swing once a second and reach no
    // further than the bodies. The requests' distance is in tenths.
    const std::uint32_t sword = std::uint32_t(demo::kDemoSword + demo::kDemoPlus8);
    const struct Case {
        const char* what;
        bool armed;
        float after;
        std::int16_t distance10;
        bool taken;
    } cases[] = {
        {"armed, at the swing", true, 1.1f, 10, true},
        {"armed, a little early", true, 0.9f, 10, true},
        {"armed, half a swing", true, 0.55f, 10, false},
        {"armed, at the edge of the reach", true, 1.1f, 15, true},
        {"armed, beyond the reach", true, 1.1f, 16, false},
        {"bare hands, a second", false, 1.0f, 0, true},
        {"bare hands, too soon", false, 0.7f, 0, false},
        {"bare hands, at the edge", false, 1.0f, 5, true},
        {"bare hands, a sword's length away", false, 1.0f, 10, false},
    };
    for (const Case& c : cases) {
        PlayZone zone;
        zone.Enter(Own());
        const std::int16_t hare = PlayZone::kFirstMonster + 2;
        if (!c.armed) {
            ASSERT_EQ(zone.Answer({0x1F, 2, std::uint8_t(sword), std::uint8_t(sword >> 8), std::uint8_t(sword >> 16), 0, 6, 9})[0][1], 1)
                << "the sword goes into the bag";
        }
        ASSERT_EQ(zone.Answer(testserver::play::MeleeRequest(std::uint16_t(hare), 120, 0)).size(), 2u) << c.what;
        zone.Pass(c.after);
        const std::vector<Bytes> second = zone.Answer(testserver::play::MeleeRequest(std::uint16_t(hare), 120, c.distance10));
        EXPECT_EQ(!second.empty(), c.taken) << c.what;
        // Bare hands do a third of the sword's harm.
        const int blow = c.armed ? PlayZone::kStrike : PlayZone::kStrike / PlayZone::kBareHandShare;
        EXPECT_EQ(zone.Npcs().at(hare).hp, PlayZone::kMonsterHP - (c.taken ? 2 : 1) * blow) << c.what;
    }
}

namespace {

// Advances the zone in steps of a tenth of a second for the seconds, striking the NPC at the sword's pace when
// strike is set; the packets it sent with the zone's clock of each.
std::vector<std::pair<float, Bytes>> Fight(PlayZone& zone, float seconds, std::int16_t strike = 0)
{
    std::vector<std::pair<float, Bytes>> out;
    float blow = 0.0f;
    for (float t = 0.0f; t < seconds && zone.OwnHP() > 0; t += 0.1f) {
        for (Bytes& p : zone.Advance(0.1f))
            out.emplace_back(t, std::move(p));
        blow += 0.1f;
        if (strike != 0 && blow >= 1.1f && zone.Npcs().at(strike).alive) {
            blow = 0.0f;
            for (Bytes& p : zone.Answer(testserver::play::MeleeRequest(std::uint16_t(strike), 120, 5)))
                out.emplace_back(t, std::move(p));
        }
    }
    return out;
}

std::vector<float> BitesOf(const std::vector<std::pair<float, Bytes>>& fight, std::int16_t monster)
{
    std::vector<float> at;
    for (const auto& [t, p] : fight)
        if (p == world::Attack(1, 1, monster, PlayZone::kOwnId) || p == world::Attack(1, 2, monster, PlayZone::kOwnId))
            at.push_back(t);
    return at;
}

} // namespace

TEST(PlayZone, TheWolfRunsUpToWhoeverComesNearBitesAtItsPaceAndFellsALevelOneCharacter)
{
    PlayZone zone;
    zone.Enter(Own());
    AskForEveryNpc(zone); // the client knows them all
    EXPECT_TRUE(zone.Answer(world::RevivalRequest()).empty()) << "only the dead are revived";
    const PlayZone::Npc& wolf = zone.Npcs().at(PlayZone::kWolf);
    EXPECT_EQ(wolf.hp, PlayZone::kWolfHP);
    EXPECT_TRUE(BitesOf(Fight(zone, 5.0f), PlayZone::kWolf).empty()) << "far from the wolf, nothing happens";

    // The own character comes within a few metres of it: the wolf runs up (each step it is sent no longer than
    // it runs before the next one), then bites, no faster than its pace.
    zone.Walked(std::uint16_t(wolf.homeX10 - 50), wolf.homeZ10);
    const std::vector<std::pair<float, Bytes>> fight = Fight(zone, 30.0f, PlayZone::kWolf);
    ASSERT_FALSE(fight.empty());
    EXPECT_EQ(fight.front().second[0], 0x0B) << "a run first";
    const std::vector<float> bites = BitesOf(fight, PlayZone::kWolf);
    ASSERT_GE(bites.size(), 7u) << "200 HP, 30 a bite";
    EXPECT_GT(bites.front(), 1.5f) << "it bites once it is there";
    for (std::size_t i = 1; i < bites.size(); ++i)
        EXPECT_GE(bites[i] - bites[i - 1], 1.55f);
    // Fighting back at level 1 is not enough: the character falls first.
    EXPECT_EQ(zone.OwnHP(), 0);
    EXPECT_EQ(fight.back().second, world::Dead(PlayZone::kOwnId));
    EXPECT_TRUE(zone.Npcs().at(PlayZone::kWolf).alive);
    EXPECT_LT(zone.Npcs().at(PlayZone::kWolf).hp, PlayZone::kWolfHP);
    EXPECT_TRUE(zone.Strike(PlayZone::kFirstMonster).empty()) << "the dead strike nothing";

    // The wolf goes home, whole again; the fallen revive in town.
    const std::vector<Bytes> after = zone.Advance(0.1f);
    EXPECT_NE(std::find(after.begin(), after.end(), world::NPCMove(PlayZone::kWolf, wolf.homeX10, wolf.homeZ10, 45)), after.end());
    EXPECT_EQ(zone.Npcs().at(PlayZone::kWolf).hp, PlayZone::kWolfHP);
    const std::vector<Bytes> revival = zone.Answer(world::RevivalRequest());
    ASSERT_EQ(Opcodes(revival), (std::vector<std::uint8_t>{0x12, 0x17}));
    EXPECT_EQ(revival[0], world::Regeneration(8150, 4320, 120));
    EXPECT_GT(zone.OwnHP(), 0);
}

TEST(PlayZone, AThirdLevelCharacterFellsTheWolfAndOneThatRunsFarEnoughLeavesItBehind)
{
    PlayZone::Own own = Own();
    own.level = 3;
    {
        PlayZone zone;
        zone.Enter(own);
        AskForEveryNpc(zone);
        const PlayZone::Npc& wolf = zone.Npcs().at(PlayZone::kWolf);
        zone.Walked(std::uint16_t(wolf.homeX10 - 50), wolf.homeZ10);
        Fight(zone, 15.0f, PlayZone::kWolf);
        EXPECT_FALSE(zone.Npcs().at(PlayZone::kWolf).alive);
        EXPECT_GT(zone.OwnHP(), 0);
    }
    PlayZone zone;
    zone.Enter(own);
    AskForEveryNpc(zone);
    const PlayZone::Npc& wolf = zone.Npcs().at(PlayZone::kWolf);
    zone.Walked(std::uint16_t(wolf.homeX10 - 50), wolf.homeZ10);
    Fight(zone, 1.0f);
    ASSERT_TRUE(wolf.fighting);
    zone.Walked(std::uint16_t(wolf.homeX10 - 300), wolf.homeZ10);
    Fight(zone, 1.0f);
    EXPECT_FALSE(wolf.fighting);
    EXPECT_EQ(std::tuple(wolf.record.x10, wolf.record.z10), std::tuple(wolf.homeX10, wolf.homeZ10));
}

TEST(PlayZone, BoarsBiteBackWhenStruckAndHaresDoNot)
{
    PlayZone zone;
    zone.Enter(Own());
    AskForEveryNpc(zone); // the client knows them all
    const std::int16_t boar = PlayZone::kFirstMonster, hare = PlayZone::kFirstMonster + 2;
    const PlayZone::Npc& b = zone.Npcs().at(boar);
    zone.Walked(std::uint16_t(b.record.x10 - 15), b.record.z10);
    EXPECT_TRUE(BitesOf(Fight(zone, 5.0f), boar).empty()) << "a boar leaves the passer-by alone";
    zone.Strike(boar);
    const std::vector<float> bites = BitesOf(Fight(zone, 5.0f), boar);
    ASSERT_GE(bites.size(), 2u);
    EXPECT_GE(bites[1] - bites[0], 1.95f);
    EXPECT_LT(zone.OwnHP(), 200);
    const std::int16_t hp = zone.OwnHP();
    zone.Strike(hare);
    zone.Strike(boar);
    zone.Strike(boar);
    EXPECT_FALSE(zone.Npcs().at(boar).alive);
    EXPECT_TRUE(BitesOf(Fight(zone, 5.0f), hare).empty());
    EXPECT_EQ(zone.OwnHP(), hp);
}

TEST(PlayZone, TheTargetBarsRequestIsAnsweredWithTheHPOfTheLiving)
{
    PlayZone zone;
    zone.Enter(Own());
    const std::int16_t hare = PlayZone::kFirstMonster + 2;
    zone.Strike(hare);
    const auto ask = [&](std::int16_t id, std::uint8_t mode) {
        return zone.Answer({0x22, std::uint8_t(id), std::uint8_t(std::uint16_t(id) >> 8), mode});
    };
    EXPECT_EQ(ask(hare, 1), std::vector<Bytes>{world::TargetHP(hare, 1, PlayZone::kMonsterHP, PlayZone::kMonsterHP - PlayZone::kStrike, 0)});
    EXPECT_EQ(ask(PlayZone::kWolf, 0), std::vector<Bytes>{world::TargetHP(PlayZone::kWolf, 0, PlayZone::kWolfHP, PlayZone::kWolfHP, 0)});
    EXPECT_EQ(ask(PlayZone::kDemoUserId, 1).size(), 1u);
    zone.Strike(hare);
    zone.Strike(hare);
    EXPECT_TRUE(ask(hare, 0).empty()) << "the dead have no bar";
    EXPECT_TRUE(ask(777, 0).empty());

    // Without a weapon in hand, choosing a foe (the bar's first request) brings the advice, once a minute.
    const std::uint32_t sword = std::uint32_t(demo::kDemoSword + demo::kDemoPlus8);
    zone.Answer({0x1F, 2, std::uint8_t(sword), std::uint8_t(sword >> 8), std::uint8_t(sword >> 16), 0, 6, 9});
    const Bytes advice = testserver::play::Chat({testserver::play::kChatAnnouncement, 1, 0, "", PlayZone::kBareHandsAdvice});
    EXPECT_EQ(ask(PlayZone::kDemoUserId, 1).size(), 1u) << "not for a person";
    EXPECT_EQ(ask(PlayZone::kWolf, 0).size(), 1u) << "not for the periodic request";
    const std::vector<Bytes> chosen = ask(PlayZone::kWolf, 1);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1], advice);
    EXPECT_EQ(ask(PlayZone::kFirstMonster, 1).size(), 1u) << "not again at once";
    zone.Pass(61.0f);
    EXPECT_EQ(ask(PlayZone::kFirstMonster, 1).back(), advice);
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
    // Level 6: 200 HP and 20 more for each level.
    EXPECT_EQ(zone.FellOwn(PlayZone::kWolf),
              (std::vector<Bytes>{world::Attack(1, 2, PlayZone::kWolf, PlayZone::kOwnId), play::MyInfoHP(300, 0),
                                  world::Dead(PlayZone::kOwnId)}));
    EXPECT_TRUE(zone.FellOwn(PlayZone::kWolf).empty()) << "the dead fall no further";
    // It lies away from where it entered; the 18 stones of level 6 go from both stacks and it stands there.
    zone.Walked(8200, 4400);
    EXPECT_EQ(zone.Answer(onTheSpot),
              (std::vector<Bytes>{world::ItemCountChange({{1, 11, std::uint32_t(demo::kDemoRevivalStone), 0, 0, 1},
                                                          {1, 12, std::uint32_t(demo::kDemoRevivalStone), 2, 0, 1}}),
                                  world::Regeneration(8200, 4400, 120), play::MyInfoHP(300, 300)}));
    EXPECT_EQ(zone.Bag()[11].itemId, 0u);
    EXPECT_EQ(PlayRevival::Stones(zone.Bag()), 2);

    // Two stones are too few: the spot is refused and the town taken instead, where it entered play.
    zone.FellOwn(PlayZone::kWolf);
    EXPECT_TRUE(zone.Answer(onTheSpot).empty());
    EXPECT_EQ(zone.Answer(world::RevivalRequest()),
              (std::vector<Bytes>{world::Regeneration(8150, 4320, 120), play::MyInfoHP(300, 300)}));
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
    AskForEveryNpc(zone);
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
    ASSERT_EQ(a.at(0).at(1), 1) << "the worn bow is repaired";
    EXPECT_LT(zone.Gold(), gold) << "for gold";
    EXPECT_EQ(zone.Equipment()[8].durability, demo::DemoItemMaxDurability(bow));
    EXPECT_EQ(zone.Answer(request({0x3F, 2, 0}, bow, {})).at(0), world::ItemDestroy(0));
    EXPECT_EQ(zone.Answer(request({0x3F, 2, 0}, shield, {})).at(0), world::ItemDestroy(1));
    EXPECT_EQ(zone.Bag()[0].itemId, 0u);

    // The smith opens the NPC menu with repair.
    a = zone.Answer({0x20, std::uint8_t(PlayZone::kSmith & 0xFF), std::uint8_t(PlayZone::kSmith >> 8)});
    EXPECT_EQ(a.at(0), world::RepairNpcEvent(PlayZone::kSmithShopList));
}

// Status shows from the record at entry what a later item move or stat point only confirms: both carry the
// same attack and defence, for the start stats and for stats chosen at creation.
TEST(PlayZone, TheOwnRecordAtEntryCarriesTheAttackAndDefenceThatAnItemMoveSends)
{
    // Attack and defence lie at a fixed distance from the record's end: only the names before them vary.
    world::MyInfoDesc probe;
    const Bytes plain = world::MyInfoAll(probe);
    ++probe.attack;
    const Bytes changed = world::MyInfoAll(probe);
    const auto differs = std::mismatch(plain.begin(), plain.end(), changed.begin());
    ASSERT_NE(differs.first, plain.end());
    const std::size_t fromEnd = std::size_t(plain.end() - differs.first);
    const auto i16 = [](const Bytes& b, std::size_t at) { return std::int16_t(b.at(at) | b.at(at + 1) << 8); };

    const std::array<std::uint8_t, 5> chosen{70, 70, 60, 50, 50};
    for (const auto* stats : {static_cast<const std::array<std::uint8_t, 5>*>(nullptr), &chosen}) {
        SCOPED_TRACE(stats ? "chosen stats" : "start stats");
        PlayZone zone;
        PlayZone::Own own = Own();
        own.progress = testserver::CharacterProgress::Created(stats);
        const Bytes record = zone.Enter(own).at(0);
        ASSERT_EQ(record.at(0), 0x0E);
        const std::size_t at = record.size() - fromEnd;
        const std::uint32_t bow = zone.Bag()[0].itemId;
        const Bytes move = zone.Answer({0x1F, 3, std::uint8_t(bow), std::uint8_t(bow >> 8), std::uint8_t(bow >> 16),
                                        std::uint8_t(bow >> 24), 0, 5})
                               .at(0);
        ASSERT_EQ(move.at(0), 0x1F);
        ASSERT_EQ(move.at(1), 1) << "the move is taken";
        EXPECT_EQ(i16(record, at), i16(move, 2)) << "attack";
        EXPECT_EQ(i16(record, at + 2), i16(move, 4)) << "defence";
    }
}

// A repair costs what the repair tooltip says: the share of the item's worth (price times its extension's
// factor) by the durability it lost, as 0.75th power; it brings the item to its maximum with the extension's
// bonus. Too little gold leaves both gold and item as they were.
TEST(PlayZone, ARepairCostsWhatTheRepairTooltipSaysAndBringsTheItemToItsMaximum)
{
    const std::uint32_t sword = std::uint32_t(demo::kDemoSword), trousers = std::uint32_t(demo::kDemoTrousers);
    const struct {
        const char* what;
        std::uint32_t item;
        std::int16_t durability;
        std::uint32_t gold;
        bool taken;
        std::uint32_t costs;
        std::int16_t repaired;
    } repairs[] = {
        {"a sword worn down to 16 of 100", sword, 16, 1000, true, 171, 100},
        {"a +8 sword at half of its 120", sword + demo::kDemoPlus8, 60, 1000, true, 232, 120},
        {"trousers worn out", trousers, 0, 1000, true, 89, 150},
        {"trousers that lost nothing", trousers, 150, 1000, true, 0, 150},
        {"a sword worn down, with too little gold", sword, 16, 170, false, 0, 16},
    };
    for (const auto& c : repairs) {
        PlayZone zone;
        PlayZone::Own own = Own();
        own.progress = testserver::CharacterProgress::Created();
        own.progress->played = true;
        own.progress->gold = c.gold;
        own.progress->bag[3] = {c.item, c.durability, 1};
        zone.Enter(own);
        const Bytes request = {0x3B, 2, 3, std::uint8_t(c.item), std::uint8_t(c.item >> 8), std::uint8_t(c.item >> 16),
                               std::uint8_t(c.item >> 24)};
        EXPECT_EQ(zone.Answer(request), std::vector<Bytes>{world::ItemRepair(c.taken ? 1 : 0, c.gold - c.costs)}) << c.what;
        EXPECT_EQ(zone.Gold(), c.gold - c.costs) << c.what;
        EXPECT_EQ(zone.Bag()[3].durability, c.repaired) << c.what;
    }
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
    ASSERT_EQ(zone.Npcs().size(), 1u + std::size_t(std::count_if(zone.Npcs().begin(), zone.Npcs().end(),
                                                                   [](const auto& n) { return n.second.alive; })));
    const std::int16_t reborn = zone.Npcs().at(boar).backAs;
    ASSERT_TRUE(zone.Npcs().count(reborn)) << "the boar came back under a new id";
    EXPECT_EQ(announced(back, reborn), 0) << "not unasked";
    EXPECT_EQ(moves(zone), 0u) << "back outdoors, before the records were asked for again";
    // The client asks for the region list's ids, the body's among them (not the new one's): the answer brings
    // every one alive, the boar under its new id once.
    std::vector<std::int16_t> listed;
    for (const auto& [id, npc] : zone.Npcs())
        if (id != reborn)
            listed.push_back(id);
    const std::vector<Bytes> records = zone.Answer(world::RegionNPCInfoRequest(listed));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][1], zone.Npcs().size() - 1) << "every one of them alive, the boar among them";
    EXPECT_GT(moves(zone), 0u);
    EXPECT_TRUE(zone.Answer(world::RegionNPCInfoRequest({reborn})).size() == 1u) << "asked for again, it answers";

    // One the client asked for while it lay dead is told of when it comes back.
    while (zone.Npcs().at(reborn).alive)
        zone.Strike(reborn);
    AskForEveryNpc(zone);
    const std::vector<Bytes> again = zone.Advance(PlayZone::kRespawnSeconds + 1.0f);
    EXPECT_EQ(announced(again, zone.Npcs().at(reborn).backAs), 1);
}
