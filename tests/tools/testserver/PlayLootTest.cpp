// The test server's loot bundles: a kill in the populated zone leaves a bundle announced after the death;
// opening it shows its slots, picking up moves gold into the own gold and items into the first free bag
// slot, and the refusals (no such bundle or item, a full bag) change nothing.
#include "tools/testserver/PlayLoot.h"
#include "tools/testserver/PlayZone.h"

#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/PlayPackets.h"
#include "tools/testserver/CharacterProgress.h"
#include "tools/testserver/ProcMainPackets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace world = testserver::world;
using testserver::Bytes;
using testserver::PlayLoot;
using testserver::PlayZone;

namespace {

// Strikes until the NPC dies, a blow each swing of the sword; the packets of the blow that killed it.
std::vector<Bytes> KillOf(PlayZone& zone, std::int16_t npc)
{
    std::vector<Bytes> last;
    while (zone.Npcs().at(npc).alive) {
        last = zone.Answer(testserver::play::MeleeRequest(std::uint16_t(npc), 0, 0));
        zone.Pass(1.1f);
    }
    return last;
}

void Enter(PlayZone& zone)
{
    PlayZone::Own own;
    own.x10 = 8000;
    own.z10 = 4000;
    zone.Enter(own);
}

} // namespace

TEST(PlayLoot, AKillLeavesABundleWhoseGoldAndItemThePlayerPicksUp)
{
    PlayZone zone;
    Enter(zone);
    const std::vector<Bytes> kill = KillOf(zone, PlayZone::kFirstMonster);
    const auto dead = std::find(kill.begin(), kill.end(), world::Dead(PlayZone::kFirstMonster));
    ASSERT_NE(dead, kill.end());
    const std::uint32_t bundle = zone.Loot().LastBundle();
    ASSERT_NE(bundle, 0u);
    ASSERT_NE(dead + 1, kill.end());
    EXPECT_EQ(*(dead + 1), world::ItemBundleDrop(PlayZone::kFirstMonster, bundle)) << "announced after the death";

    const PlayLoot::Slots slots = *zone.Loot().Find(bundle);
    EXPECT_EQ(zone.Answer(testserver::play::OpenLootFromClient(bundle)), std::vector<Bytes>{world::ItemBundleOpen(slots)});
    EXPECT_EQ(slots[0].itemId, PlayLoot::kGold);
    const std::uint32_t item = slots[1].itemId;
    ASSERT_NE(item, 0u);

    const std::uint32_t goldBefore = zone.Gold();
    EXPECT_EQ(zone.Answer(PlayLoot::TakeRequest(bundle, PlayLoot::kGold)),
              std::vector<Bytes>{world::ItemBundleTake(1, 0, PlayLoot::kGold, PlayLoot::kKillGold,
                                                       goldBefore + PlayLoot::kKillGold)});
    EXPECT_EQ(zone.Gold(), goldBefore + PlayLoot::kKillGold);

    // The bag's first three slots hold the starting items: the item goes into the fourth.
    ASSERT_NE(zone.Bag()[2].itemId, 0u);
    ASSERT_EQ(zone.Bag()[3].itemId, 0u);
    EXPECT_EQ(zone.Answer(PlayLoot::TakeRequest(bundle, item)),
              std::vector<Bytes>{world::ItemBundleTake(1, 3, item, 1, zone.Gold())});
    EXPECT_EQ(zone.Bag()[3].itemId, item);
    EXPECT_EQ(zone.Bag()[3].count, 1);
    // Potions go into the next free slot, and the next kill's onto their stack.
    EXPECT_EQ(zone.Answer(PlayLoot::TakeRequest(bundle, demo::kDemoPotion)),
              std::vector<Bytes>{world::ItemBundleTake(1, 4, demo::kDemoPotion, PlayLoot::kKillPotions, zone.Gold())});

    EXPECT_EQ(zone.Loot().Find(bundle), nullptr) << "an emptied bundle is gone";
    EXPECT_TRUE(zone.Answer(testserver::play::OpenLootFromClient(bundle)).empty());
    EXPECT_EQ(zone.Answer(PlayLoot::TakeRequest(bundle, item)), std::vector<Bytes>{world::ItemBundleTake(0)});

    // The next kill leaves a new bundle. It lies as long as the body does, though its monster comes back sooner.
    KillOf(zone, PlayZone::kFirstMonster + 1);
    const std::uint32_t second = zone.Loot().LastBundle();
    EXPECT_NE(second, bundle);
    ASSERT_NE(zone.Loot().Find(second), nullptr);
    EXPECT_EQ(zone.Answer(PlayLoot::TakeRequest(second, demo::kDemoPotion)),
              std::vector<Bytes>{world::ItemBundleTake(1, 4, demo::kDemoPotion, 2 * PlayLoot::kKillPotions, zone.Gold())});
    zone.Advance(PlayZone::kRespawnSeconds + 1.0f);
    EXPECT_FALSE(zone.Npcs().at(PlayZone::kFirstMonster + 1).alive) << "its body lies on";
    EXPECT_NE(zone.Loot().Find(second), nullptr);
    EXPECT_EQ(zone.Answer(testserver::play::OpenLootFromClient(second)).size(), 1u);
    zone.Advance(PlayLoot::kLastsSeconds - PlayZone::kRespawnSeconds);
    EXPECT_EQ(zone.Loot().Find(second), nullptr) << "the body is gone by now";
}

// A felled monster comes back at its home under a new id, told to a client that knew its body: the body lies on
// under the old id with the loot on it as long as the client keeps a body (a record under the old id would
// take the body from it), and is gone after. The new one fights as its kind does, and comes back again in turn.
TEST(PlayLoot, ABodyLiesOnWithItsLootWhileItsMonsterComesBackUnderANewId)
{
    PlayZone zone;
    Enter(zone);
    std::vector<std::int16_t> ids;
    for (const auto& [id, npc] : zone.Npcs())
        ids.push_back(id);
    zone.Answer(world::RegionNPCInfoRequest(ids)); // the client knows them all
    const auto recordsIn = [](const std::vector<Bytes>& packets) {
        std::vector<std::int16_t> out;
        for (const Bytes& p : packets)
            if (p.size() >= 4 && p[0] == 0x0A && p[1] == 1)
                out.push_back(std::int16_t(p[2] | p[3] << 8));
        return out;
    };

    std::int16_t boar = PlayZone::kFirstMonster;
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        KillOf(zone, boar);
        const std::uint32_t bundle = zone.Loot().LastBundle();
        const PlayZone::Npc body = zone.Npcs().at(boar);
        const std::vector<Bytes> later = zone.Advance(PlayZone::kRespawnSeconds + 1.0f);
        const std::vector<std::int16_t> back = recordsIn(later);
        ASSERT_EQ(back.size(), 1u) << "one record comes";
        const std::int16_t next = back[0];
        EXPECT_NE(next, boar) << "not under the body's id";
        EXPECT_FALSE(zone.Npcs().at(boar).alive) << "the body lies on";
        world::NPCRecordDesc home = body.record;
        home.id = next;
        home.x10 = body.homeX10;
        home.z10 = body.homeZ10;
        EXPECT_NE(std::find(later.begin(), later.end(), world::NPCIn(home)), later.end()) << "the same boar, at home";
        EXPECT_TRUE(zone.Npcs().at(next).alive);
        EXPECT_EQ(zone.Npcs().at(next).hp, body.hpMax);
        EXPECT_EQ(zone.Answer(testserver::play::OpenLootFromClient(bundle)).size(), 1u) << "its loot lies on it";
        EXPECT_TRUE(zone.Answer(world::RegionNPCInfoRequest({boar})).empty()) << "no record under the body's id";

        zone.Advance(PlayLoot::kLastsSeconds - PlayZone::kRespawnSeconds);
        EXPECT_EQ(zone.Npcs().count(boar), 0u) << "the body is gone";
        EXPECT_EQ(zone.Loot().Find(bundle), nullptr);
        // A boar still: it bites back when struck.
        zone.Answer(testserver::play::MeleeRequest(std::uint16_t(next), 0, 0));
        EXPECT_TRUE(zone.Npcs().at(next).fighting);
        boar = next;
    }
}

// The draughts boars leave and the shop sells are drunk by their own item skill (the hot-key bar's use of them):
// each gives back some HP, never more than the most, and leaves one less.
TEST(PlayLoot, TheDraughtsAreDrunkByTheirSkillOneAtATime)
{
    PlayZone zone;
    PlayZone::Own own;
    testserver::CharacterProgress kept = testserver::CharacterProgress::Created();
    kept.played = true;
    kept.x10 = 8000;
    kept.z10 = 4000;
    kept.hp = 1;
    const std::int16_t draughts = 2;
    kept.bag[5] = {std::uint32_t(demo::kDemoPotion), 1, draughts};
    own.progress = kept;
    zone.Enter(own);
    ASSERT_EQ(zone.OwnHP(), 1);
    const std::int16_t max = zone.OwnHPMax();
    ASSERT_GT(max, demo::kDemoPotionHeal + 1);
    ASSERT_LE(max, 1 + 2 * demo::kDemoPotionHeal) << "the second draught reaches the most";

    const auto effect = [](std::int32_t skill) {
        const auto u = std::uint32_t(skill);
        return Bytes{0x31, 3, std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24), 1, 0, 1, 0};
    };
    EXPECT_TRUE(zone.Answer(effect(demo::kDemoHelperPotionSkill)).empty()) << "no red potion in the bag";
    EXPECT_TRUE(zone.Answer(effect(101001)).empty()) << "a skill of no potion";
    for (const auto& [left, hp] : {std::pair{1, 1 + demo::kDemoPotionHeal}, std::pair{0, int(max)}}) {
        EXPECT_EQ(zone.Answer(effect(demo::kDemoPotionSkill)),
                  (std::vector<Bytes>{testserver::play::MyInfoHP(max, std::int16_t(std::min<int>(max, hp))),
                                      world::ItemCountChange({{1, 5, std::uint32_t(demo::kDemoPotion), std::uint32_t(left), 0, 1}})}));
        EXPECT_EQ(zone.OwnHP(), std::min<int>(max, hp));
    }
    EXPECT_EQ(zone.Bag()[5].itemId, 0u) << "the last one leaves the slot empty";
    EXPECT_TRUE(zone.Answer(effect(demo::kDemoPotionSkill)).empty()) << "none left";
}

TEST(PlayLoot, RefusedPickUpsChangeNothing)
{
    PlayLoot loot;
    loot.Drop(10001);
    const std::uint32_t bundle = loot.LastBundle();
    const std::uint32_t item = (*loot.Find(bundle))[1].itemId;
    PlayLoot::Bag full{};
    full.fill({std::uint32_t(demo::kDemoBow), 50, 1});
    PlayLoot::Bag empty{};
    struct Case {
        const char* what;
        Bytes request;
        PlayLoot::Bag* bag;
    } cases[] = {
        {"no such bundle", PlayLoot::TakeRequest(bundle + 7, item), &empty},
        {"not in the bundle", PlayLoot::TakeRequest(bundle, item + 1), &empty},
        {"item id 0", PlayLoot::TakeRequest(bundle, 0), &empty},
        {"a full bag", PlayLoot::TakeRequest(bundle, item), &full},
    };
    for (Case& c : cases) {
        const PlayLoot::Bag before = *c.bag;
        std::uint32_t gold = 10;
        EXPECT_EQ(loot.Answer(c.request, *c.bag, gold), std::vector<Bytes>{world::ItemBundleTake(0)}) << c.what;
        EXPECT_EQ(gold, 10u) << c.what;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), c.bag->begin(), [](const auto& a, const auto& b) {
            return a.itemId == b.itemId && a.count == b.count;
        })) << c.what;
        ASSERT_NE(loot.Find(bundle), nullptr) << c.what;
        EXPECT_EQ((*loot.Find(bundle))[1].itemId, item) << c.what;
    }
    std::uint32_t gold = 0;
    EXPECT_TRUE(loot.Answer({PlayLoot::kTake, 1, 0}, empty, gold).empty()) << "a short request";
}
