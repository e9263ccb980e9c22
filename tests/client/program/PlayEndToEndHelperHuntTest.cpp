// Play end to end, the hunting helper at work: started from its panel, it drinks a potion when the own HP
// runs low, goes after the demo zone's monsters on its own, strikes one until it falls, opens the bundle
// the kill leaves and picks its items up, and stops with its reason: when told, and when the own character
// dies.
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/PlayLoot.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kOpenLoot = 0x24, kTakeLoot = 0x26, kMagic = 0x31;

std::uint32_t U32(const Bytes& p, std::size_t at)
{
    return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 | std::uint32_t(p[at + 3]) << 24;
}

} // namespace

TEST_F(PlayEndToEnd, TheHelperDrinksAPotionHuntsAMonsterLootsItsBundleAndStopsWithItsReason)
{
    // The zone standing still: the monsters neither wander nor fight back, so the helper's first kill
    // decides the case. The bag holds red potions of the helper's table.
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
        s.helperPotions = true;
    });
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();
    EXPECT_TRUE(driver.PacketsOf(kAttack).empty());

    // START in the panel's foot; the click has been handled once a later frame's screenshot is taken.
    const int left = OpenHelperPanel();
    ASSERT_GE(left, 0);
    const std::string started = "[Wf Helper] Started. Attack range 25 m, range of activities 40 m.";
    const auto clickStartStop = [&](const std::string& untilLogged, std::size_t times) {
        ASSERT_TRUE(WaitFor([&] {
            if (Count(untilLogged) >= times)
                return true;
            driver.Click(left + 278 + 70, 110 + 450 + 19);
            Screenshot();
            return Count(untilLogged) >= times;
        }, 30000)) << driver.Log();
    };
    clickStartStop(started, 1);

    // The own HP falls to 30 %, below the potion threshold of 50 %: the potion's skill goes to the server
    // on the own character ([0x31][3][i32 skill][i16 caster][i16 target]), which heals it for one potion.
    Send(play::MyInfoHP(200, 60));
    const auto drunk = [&] {
        for (const Bytes& p : driver.PacketsOf(kMagic))
            if (p.size() >= 10 && p[1] == 3 && std::int32_t(U32(p, 2)) == demo::kDemoHelperPotionSkill &&
                Id(p, 6) == testserver::PlayZone::kOwnId && Id(p, 8) == testserver::PlayZone::kOwnId)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor(drunk, 30000)) << driver.Log();
    const auto potionsLeft = [&] {
        std::int16_t n = -1;
        driver.Server().InZone([&](const testserver::PlayZone& zone) { n = zone.Bag()[4].count; });
        return n;
    };
    EXPECT_TRUE(WaitFor([&] { return potionsLeft() == testserver::PlayZone::kHelperPotions - 1; }, 10000))
        << potionsLeft() << " potions left";

    // It walks to the nearest monster and strikes it: melee requests [0x08][1][1][i16 id] for a foe,
    // until the server's third blow fells it.
    std::int16_t target = -1;
    const auto blows = [&] {
        std::size_t n = 0;
        for (const Bytes& p : driver.PacketsOf(kAttack))
            if (p.size() == 9 && p[1] == 1 && p[2] == 1 && IsFoe(Id(p, 3))) {
                target = Id(p, 3);
                ++n;
            }
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return blows() >= 3; }, 90000)) << driver.Log();
    ASSERT_TRUE(WaitFor([&] { return driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({target})).empty(); },
                        30000))
        << "the foe is dead\n" << driver.Log();

    // It opens the bundle of the corpse ([0x24][u32 bundle]) and picks up its items one by one
    // ([0x26][u32 bundle][u32 item]); the server moves them into the bag.
    ASSERT_TRUE(WaitFor([&] { return !driver.PacketsOf(kOpenLoot).empty(); }, 60000)) << driver.Log();
    const Bytes open = driver.PacketsOf(kOpenLoot).front();
    ASSERT_EQ(open.size(), 5u);
    const std::uint32_t bundle = U32(open, 1);
    ASSERT_TRUE(WaitFor([&] { return driver.PacketsOf(kTakeLoot).size() >= 2; }, 60000)) << driver.Log();
    for (const Bytes& p : driver.PacketsOf(kTakeLoot)) {
        ASSERT_EQ(p.size(), 9u);
        EXPECT_EQ(U32(p, 1), bundle);
    }
    EXPECT_EQ(U32(driver.PacketsOf(kTakeLoot).front(), 5), testserver::PlayLoot::kGold) << "the first slot first";
    const auto goldTaken = [&] {
        bool taken = false;
        driver.Server().InZone([&](const testserver::PlayZone& zone) {
            const testserver::PlayLoot::Slots* slots = zone.Loot().Find(bundle);
            taken = !slots || (*slots)[0].itemId == 0;
        });
        return taken;
    };
    EXPECT_TRUE(WaitFor(goldTaken, 10000)) << "the server gave the gold";
    for (const Bytes& p : driver.PacketsOf(kAttack))
        EXPECT_TRUE(p.size() != 9 || IsFoe(Id(p, 3))) << "only foes are struck";

    // STOP: the helper says why it stopped. Started again, it stops by itself when the own character dies.
    HandledAllSent();
    clickStartStop("[Wf Helper] Stopped: stopped by you.", 1);
    clickStartStop(started, 2);
    Send(testserver::world::Dead(testserver::PlayZone::kOwnId));
    EXPECT_TRUE(driver.WaitForLog("[Wf Helper] Stopped: your character died.", 20000)) << driver.Log();
    EXPECT_TRUE(driver.Running());
}
