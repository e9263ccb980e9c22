// Play end to end, automatic loot: with the switch on and the type "Other" filtered out in Option.ini, the
// server learns the switch on entering play, and the bundle of a felled foe is picked without the loot
// window: its gold and its armour piece, never its potions (the demo's potion row names no item kind).
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/GeneratorPackets.h"

#include <fstream>

using namespace playe2e;

namespace {

constexpr std::uint8_t kAutoLoot = 0x7E, kOpenBundle = 0x24;

std::int32_t I32(const Bytes& p, std::size_t at)
{
    return std::int32_t(std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
                        std::uint32_t(p[at + 3]) << 24);
}

} // namespace

TEST_F(PlayEndToEnd, AutomaticLootPicksTheFilteredItemsOfAFelledFoe)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    {
        std::ofstream ini(driver.Game() / "Option.ini", std::ios::app | std::ios::binary);
        ini << "\r\n[AutoLoot]\r\nEnabled=1\r\nType_Other=0\r\n";
    }
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    const auto autoLoot = [&](std::uint8_t sub) {
        std::vector<Bytes> out;
        for (const Bytes& p : driver.PacketsOf(kAutoLoot))
            if (p.size() >= 2 && p[1] == sub)
                out.push_back(p);
        return out;
    };
    ASSERT_TRUE(WaitFor([&] { return !autoLoot(1).empty(); }, 20000)) << driver.Log();
    EXPECT_EQ(autoLoot(1).front(), play::AutoLootState(true));
    HandledAllSent();

    // Z and R fell the nearest foe (three blows).
    const std::int16_t target = TargetNearestFoe();
    ASSERT_GE(target, 0) << driver.Log();
    ASSERT_TRUE(driver.Key("r"));

    // The bundle's gold and armour piece are picked, one request each, and the potions are not.
    ASSERT_TRUE(WaitFor([&] { return autoLoot(3).size() >= 2; }, 60000)) << driver.Log();
    HandledAllSent();
    const std::vector<Bytes> picks = autoLoot(3);
    ASSERT_EQ(picks.size(), 2u);
    const std::int32_t bundle = I32(picks[0], 2);
    EXPECT_EQ(picks[0], play::AutoLootPick(bundle, std::int32_t(demo::kDemoGold)));
    EXPECT_EQ(I32(picks[1], 2), bundle);
    EXPECT_NE(I32(picks[1], 6), std::int32_t(demo::kDemoPotion));
    EXPECT_TRUE(driver.PacketsOf(kOpenBundle).empty()) << "no loot window was needed";
    EXPECT_TRUE(driver.Running());
}
