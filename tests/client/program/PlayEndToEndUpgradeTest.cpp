// Play end to end, the item upgrade: the player talks to the upgrade NPC, takes the item upgrade in its choice
// window, picks the +8 sword and two materials in the window's bag, confirms, and the server upgrades the
// sword; the next request names the +9 the inventory now holds and only the material that is left.
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/demo/DemoUpgradeWindows.h"
#include "tools/testserver/PlayUpgrade.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kUpgrade = 0x5B;
using testserver::PlayUpgrade;

} // namespace

TEST_F(PlayEndToEnd, AnItemIsUpgradedAtTheUpgradeNpc)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
        s.itemUpgrade = true;
    });
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();

    // A metre before the upgrade master it is the nearest NPC, faced once targeted and talked to by a right
    // click.
    WarpBefore(PlayUpgrade::kNpcDX10, PlayUpgrade::kNpcDZ10);
    ASSERT_NO_FATAL_FAILURE(TalkToNearestNpc(PlayUpgrade::kNpc));
    const fixtures::ScreenshotImage world = Screenshot();
    HandledAllSent();

    // The server's choice window stands centred; its first choice opens the upgrade window at the right edge.
    const int selectLeft = (world.width - demo::kUpgradeSelectWidth) / 2;
    const int selectTop = (world.height - demo::kUpgradeSelectHeight) / 2;
    const int left = world.width - demo::kItemUpgradeWidth, top = 10;
    const Area window{left, top, world.width, top + demo::kItemUpgradeHeight};
    const fixtures::ScreenshotImage chosen = Screenshot();
    fixtures::ScreenshotImage opened;
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.Click(selectLeft + demo::kUpgradeChoiceX + demo::kUpgradeChoiceWidth / 2,
                         selectTop + demo::kUpgradeChoiceY + demo::kUpgradeChoiceHeight / 2);
            opened = Screenshot();
            return ShareDiffering(opened, &chosen, window, 40) > 0.3;
        },
        20000))
        << driver.Log();
    // Whether an icon lies on the target area and on the first material areas, against the window as it
    // opened with none.
    const auto picked = [&](int materials) {
        const fixtures::ScreenshotImage shot = Screenshot();
        const int icon = demo::kUpgradeIcon, m = demo::kUpgradeMaterial;
        bool all = ShareDiffering(shot, &opened,
                                  {left + demo::kUpgradeTargetX, top + demo::kUpgradeTargetY,
                                   left + demo::kUpgradeTargetX + icon, top + demo::kUpgradeTargetY + icon},
                                  40) > 0.2;
        for (int i = 0; i < materials; ++i) {
            const int x = left + demo::kUpgradeMaterialX + demo::kUpgradeMaterialStep * i, y = top + demo::kUpgradeMaterialY;
            all = all && ShareDiffering(shot, &opened, {x, y, x + m, y + m}, 40) > 0.2;
        }
        return all;
    };

    const auto paneSlot = [&](int i) {
        return std::pair{left + demo::kUpgradePaneX + demo::kUpgradePaneStep * (i % 7) + demo::kUpgradeIcon / 2,
                         top + demo::kUpgradePaneY + demo::kUpgradePaneStep * (i / 7) + demo::kUpgradeIcon / 2};
    };
    const auto rightClick = [&](int i) {
        const auto [x, y] = paneSlot(i);
        MouseTo(x, y);
        ASSERT_TRUE(driver.Xdo({"mousedown", "3"}));
        NextFrame();
        ASSERT_TRUE(driver.Xdo({"mouseup", "3"}));
        NextFrame();
    };
    const auto button = [&](int x) {
        ASSERT_TRUE(driver.Click(left + x + demo::kUpgradeButtonWidth / 2,
                                 top + demo::kUpgradeButtonsY + demo::kUpgradeButtonHeight / 2));
        NextFrame();
    };
    // The confirmation box (300 x 130) stands centred across the window, 80 pixels above its middle; its
    // OK button at its lower left.
    const auto confirm = [&] {
        const int boxLeft = left + demo::kItemUpgradeWidth / 2 - 150;
        const int boxTop = top + demo::kItemUpgradeHeight / 2 - 65 - 80;
        ASSERT_TRUE(driver.Click(boxLeft + 40 + 50, boxTop + 88 + 15));
        NextFrame();
    };
    const auto requests = [&] { return PacketsOf(kUpgrade, 0x02); };
    // Clears the choice, picks the item in the bag slot and the materials of the slots by right clicks, and
    // once the window shows the item and that many materials picked, confirms; until the server has the
    // request (while an answer plays, the window takes none of it).
    const auto upgrade = [&](std::size_t count, int item, std::initializer_list<int> materials, int taken) {
        ASSERT_TRUE(WaitFor(
            [&] {
                button(demo::kUpgradeCancelX);
                rightClick(item);
                for (int m : materials)
                    rightClick(m);
                if (!picked(taken))
                    return false;
                button(demo::kUpgradeOkX);
                confirm();
                return WaitFor([&] { return requests().size() >= count; }, 1000);
            },
            30000))
            << driver.Log();
    };

    // The +8 sword, then the spirit shard and a blessing stone: the request names the NPC, the sword and
    // its slot, and the materials by item number, the largest first, the empty records last.
    using Material = PlayUpgrade::Material;
    const std::uint32_t sword = std::uint32_t(demo::kDemoSword), stone = std::uint32_t(demo::kDemoBlessingStone);
    ASSERT_NO_FATAL_FAILURE(upgrade(1, PlayUpgrade::kTargetSlot, {PlayUpgrade::kStoneSlot, PlayUpgrade::kShardSlot}, 2));
    EXPECT_EQ(requests().front(),
              PlayUpgrade::Request(std::uint16_t(PlayUpgrade::kNpc), sword + demo::kDemoPlus8, PlayUpgrade::kTargetSlot,
                                   {Material{std::uint32_t(demo::kDemoSpiritShard), PlayUpgrade::kShardSlot},
                                    Material{stone, PlayUpgrade::kStoneSlot}}));
    HandledAllSent();
    driver.Server().InZone([&](const testserver::PlayZone& zone) {
        EXPECT_EQ(zone.Bag()[PlayUpgrade::kTargetSlot].itemId, sword + demo::kDemoPlus9);
    });

    // Once the result has played, the same picks come from what the inventory holds now: the +9 sword and
    // the stones left; the shard was used up. The server takes no +9.
    ASSERT_NO_FATAL_FAILURE(upgrade(2, PlayUpgrade::kTargetSlot, {PlayUpgrade::kStoneSlot, PlayUpgrade::kShardSlot}, 1));
    EXPECT_EQ(requests()[1], PlayUpgrade::Request(std::uint16_t(PlayUpgrade::kNpc), sword + demo::kDemoPlus9,
                                                  PlayUpgrade::kTargetSlot, {Material{stone, PlayUpgrade::kStoneSlot}}));
    HandledAllSent();
    for (const int text : {6700, 6702, 6705})
        EXPECT_EQ(Count(fmt::format("get_from_texts({}) failed", text)), 0u) << text;
    EXPECT_TRUE(driver.Running());
}
