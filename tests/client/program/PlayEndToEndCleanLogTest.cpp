// Play end to end, an hour of ordinary play packed into a few minutes, as a person plays it (keys and clicks
// held 80 to 150 ms): the bag and its tooltips, a potion onto the hot-key bar, a fight, the merchant's shop, the indoor zone and back, a while at the character list and play again. The log holds
// none of the lines a player's log held: play sent to a client that left it, texts the tables lack, missing
// pictures, NPCs announced twice.
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoSkillWindows.h"
#include "tools/testserver/PlayShop.h"

using namespace playe2e;
using testserver::PlayShop;
using testserver::PlayZone;

namespace {

constexpr int kCell = 36;
struct Point {
    int x, y;
};
// The inventory, once it has slid in at the right edge 10 pixels down: its equipment places around the
// character view and its bag below (the demo's layout).
constexpr int kBagW = 7 * kCell + 16, kBagX = 1024 - kBagW, kBagY = 10;
Point BagSlot(int i) { return {kBagX + 8 + i % 7 * kCell + 16, kBagY + 40 + 6 * kCell + 8 + i / 7 * kCell + 16}; }
// Equipment places (column, row) of the places the demo character wears at the start: the coat, the
// sword, the shield and the boots.
constexpr int kWorn[][2] = {{0, 2}, {0, 3}, {6, 3}, {0, 5}};
Point WornSlot(int i) { return {kBagX + 8 + kWorn[i][0] * kCell + 16, kBagY + 40 + kWorn[i][1] * kCell + 16}; }
// The shop at the same place: a stock page of 6 x 4 above the bag pane of 7 x 4.
Point StockSlot(int i) { return {kBagX + 8 + kCell / 2 + i % 6 * kCell + 16, kBagY + 40 + i / 6 * kCell + 16}; }
Point PaneSlot(int i) { return {kBagX + 8 + i % 7 * kCell + 16, kBagY + 40 + 4 * kCell + 4 + 30 + i / 7 * kCell + 16}; }
Area Around(Point p) { return {p.x - 16, p.y - 16, p.x + 16, p.y + 16}; }

} // namespace

TEST_F(PlayEndToEnd, CleanLogOfAnHourOfOrdinaryPlay)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true; // its people and monsters live: they wander, come back, the demo user walks
        s.helperPotions = true;
    });
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();
    const auto zoneClock = [&] {
        float clock = 0;
        driver.Server().InZone([&](const PlayZone& zone) { clock = zone.Clock(); });
        return clock;
    };
    // Lets the zone live on for a few of its wanderings, as a player looks around.
    const auto liveAWhile = [&] {
        const float from = zoneClock();
        ASSERT_TRUE(WaitFor([&] { return zoneClock() > from + 3 * PlayZone::kWanderSeconds; }, 60000));
        HandledAllSent();
    };

    // The bag: the tooltip of everything carried and worn; a right-click puts the red potion on the hot-key bar.
    const fixtures::ScreenshotImage closed = Screenshot();
    HumanKey("i");
    ASSERT_TRUE(WaitForArrival(closed, Around(BagSlot(0)))) << "the inventory slides in";
    for (int i = 0; i < 5; ++i)
        MouseTo(BagSlot(i).x, BagSlot(i).y);
    for (int i = 0; i < 4; ++i)
        MouseTo(WornSlot(i).x, WornSlot(i).y);
    const fixtures::ScreenshotImage bag = Screenshot();
    const Area firstHotKey{demo::kHotKeySlotX, demo::kStateBarHeight + demo::kHotKeySlotY,
                           demo::kHotKeySlotX + demo::kSkillIcon, demo::kStateBarHeight + demo::kHotKeySlotY + demo::kSkillIcon};
    ASSERT_TRUE(WaitFor([&] {
        HumanClick(BagSlot(4).x, BagSlot(4).y, 3);
        return ShareDiffering(Screenshot(), &bag, firstHotKey, 40) > 0.2;
    }, 30000)) << "the potion goes onto the hot-key bar\n" << driver.Log();
    HumanKey("i");
    liveAWhile();

    // A fight: Z picks a foe, R fells it.
    const std::int16_t target = TargetNearestFoe([](std::int16_t npc) { return IsFoe(npc) && npc != PlayZone::kWolf; });
    ASSERT_GE(target, 0) << driver.Log();
    HumanKey("r");
    ASSERT_TRUE(WaitFor([&] { return driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({target})).empty(); },
                        60000))
        << driver.Log();
    liveAWhile();

    // The merchant: walked up to, picked, talked to; Trade opens the shop, whose tooltips tell the prices. (The
    // zone holds still meanwhile, and until the scene has come to rest, so that a monster or the demo user
    // walking past is not taken for the merchant on the screen.)
    driver.Server().Edit([](testserver::Script& s) { s.zoneLife = false; });
    WalkUpTo(PlayShop::kMerchantDX10, PlayShop::kMerchantDZ10);
    const Area scene{0, demo::kStateBarHeight + 60, 1024, demo::kLogTop};
    fixtures::ScreenshotImage last = Screenshot();
    ASSERT_TRUE(WaitFor([&] {
        fixtures::ScreenshotImage now = Screenshot();
        const bool still = ShareDiffering(now, &last, scene, 40) < 0.001;
        last = std::move(now);
        return still;
    }, 60000)) << "the scene comes to rest";
    const std::optional<ScreenPoint> merchant = NpcOnScreen(PlayShop::kMerchant, 12, 48);
    ASSERT_TRUE(merchant) << "the merchant is in view";
    ASSERT_TRUE(WaitFor([&] {
        HumanClick(merchant->x, merchant->y);
        HumanClick(merchant->x, merchant->y, 3);
        return driver.WaitForPacket(kNpcTalk, 1, 1000);
    }, 30000)) << driver.Log();
    HandledAllSent();
    const fixtures::ScreenshotImage menu = Screenshot();
    HumanClick(512, (768 - 170) / 2 + 44 + 15);
    ASSERT_TRUE(WaitForArrival(menu, Around(PaneSlot(0)))) << "the shop slides in";
    for (const Point p : {StockSlot(0), StockSlot(3), StockSlot(6), PaneSlot(0), PaneSlot(2)})
        MouseTo(p.x, p.y);
    HumanClick(kBagX + kBagW - 34 + 13, kBagY + 6 + 13); // its close button
    driver.Server().Edit([](testserver::Script& s) { s.zoneLife = true; });
    liveAWhile();

    // Through the gate into the indoor zone and out again: the meadow's monsters come back, each once.
    const auto at = [](float x, float z) { return fmt::format("/goto {} {}", x, z); };
    ASSERT_TRUE(WaitFor([&] {
        Say(at(demo::OutdoorStartX + demo::DemoGateDX, demo::OutdoorStartZ + demo::DemoGateDZ));
        return driver.WaitForPacket(kZoneChange, 1, 2000);
    }, 20000)) << driver.Log();
    ASSERT_TRUE(driver.WaitForLog("CGameProcMain::InitZone -> Zone Change (210 -> 510)")) << driver.Log();
    HandledAllSent();
    ASSERT_TRUE(WaitFor([&] {
        Say(at(demo::IndoorGateX, demo::IndoorGateZ));
        return driver.WaitForPacket(kZoneChange, 2, 2000);
    }, 20000)) << driver.Log();
    ASSERT_TRUE(driver.WaitForLog("CGameProcMain::InitZone -> Zone Change (510 -> 210)")) << driver.Log();
    liveAWhile();

    // Back to the character list (the exit menu's first button), a while there as the zone lives on, and play
    // again.
    ASSERT_NO_FATAL_FAILURE(BackToCharacterList(2));
    liveAWhile();
    liveAWhile();
    ASSERT_TRUE(WaitFor([&] { return HumanKey("Return"), driver.WaitForPacket(kSelect, 2, 500); }, 20000)) << driver.Log();
    ASSERT_TRUE(WaitForGameStart(2)) << driver.Log();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords, 2)) << driver.Log();
    liveAWhile();

    for (const char* line : {"Invalid Packet... (11)", "Invalid Packet... (6)", "Invalid Packet... (41)",
                             "Invalid Packet... (45)", "resource missing in Texts TBL", "NPC In - Duplicated ID",
                             "Can't open texture file"}) {
        const std::string log = driver.Log();
        const std::size_t first = log.find(line);
        const std::size_t from = first == std::string::npos ? 0 : first - std::min<std::size_t>(first, 1500);
        EXPECT_EQ(first, std::string::npos) << line << ", first after:\n" << log.substr(from, 1800);
    }
    EXPECT_TRUE(driver.Running());
}
