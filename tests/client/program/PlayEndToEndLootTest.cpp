// Play end to end, loot as a player takes it: after a kill, a right click on the body opens its bundle, and a
// click on each item (press and release on its icon, a person's moment apart) takes it, which the message window
// says.
#include "tests/client/program/PlayFixture.h"
#include "tools/testserver/PlayLoot.h"

#include <algorithm>
#include <cmath>

using namespace playe2e;

namespace {

using testserver::PlayLoot;
using testserver::PlayZone;
constexpr std::uint8_t kOpenLoot = 0x24, kTakeLoot = 0x26;

// The loot window opens with its top left 150 pixels above the pointer; its six slots stand in a row 40 pixels
// below its top, 36 apart. Right clicks from y 250 down keep it below the state bar's band and the hot-key bar.
constexpr int kLootAbove = 150, kSlotsDown = 40, kCell = 36;

// The pixels of the messages of gains (the message window's light blue) outside an area.
int GainPixels(const fixtures::ScreenshotImage& shot, Area outside)
{
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (x >= outside.left && x < outside.right && y >= outside.top && y < outside.bottom)
                continue;
            const std::size_t at = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 3;
            const int r = shot.rgb[at], g = shot.rgb[at + 1], b = shot.rgb[at + 2];
            n += std::abs(r - 155) < 40 && std::abs(g - 155) < 40 && b > 215;
        }
    return n;
}

} // namespace

TEST_F(PlayEndToEnd, ARightClickOnABodyOpensItsBundleAndAClickOnAnItemTakesItWithItsMessage)
{
    ASSERT_TRUE(driver.CappedAt(25));
    EnterStillZone();

    // A hare or a boar falls under the own blows.
    const std::int16_t foe = TargetNearestFoe([](std::int16_t npc) { return IsFoe(npc) && npc != PlayZone::kWolf; }, true);
    ASSERT_GE(foe, 0) << driver.Log();
    HumanKey("r");
    ASSERT_TRUE(WaitFor([&] { return driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({foe})).empty(); },
                        120000))
        << driver.Log();
    std::uint32_t bundle = 0;
    driver.Server().InZone([&](const PlayZone& zone) { bundle = zone.Loot().LastBundle(); });
    ASSERT_NE(bundle, 0u);

    // The body lies in front of the own character, above the middle of the lower half of the screen. Right clicks
    // go over that part, nearest first, until the bundle's open request goes out: the body is one once it has
    // finished falling.
    std::vector<std::pair<int, int>> points;
    for (int y = 250; y <= 470; y += 16)
        for (int x = 392; x <= 680; x += 24)
            points.emplace_back(x, y);
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return std::hypot(a.first - 540, a.second - 370) < std::hypot(b.first - 540, b.second - 370);
    });
    std::pair<int, int> opened{-1, -1};
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& [x, y] : points) {
            HumanClick(x, y, 3);
            if (driver.WaitForPacket(kOpenLoot, 1, 100)) {
                opened = {x, y};
                return true;
            }
        }
        return false;
    }, 180000)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kOpenLoot).front(), testserver::play::OpenLootFromClient(bundle));
    HandledAllSent();

    // Each item of the bundle: a click on its icon takes it. The gold raises the own gold, the item goes into the
    // bag; the message window says what came (its texts are there), and the taken slot is empty.
    PlayLoot::Slots slots{};
    driver.Server().InZone([&](const PlayZone& zone) { slots = *zone.Loot().Find(bundle); });
    const int left = opened.first, top = opened.second - kLootAbove;
    const auto slotAt = [&](int i) { return std::pair(left + 8 + i * kCell + 16, top + kSlotsDown + 16); };
    std::uint32_t gold = 0;
    driver.Server().InZone([&](const PlayZone& zone) { gold = zone.Gold(); });
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(slots[std::size_t(i)].itemId, 0u);
        const std::size_t takes = driver.PacketsOf(kTakeLoot).size();
        const auto [x, y] = slotAt(i);
        MouseTo(x, y + 200);
        const fixtures::ScreenshotImage before = Screenshot();
        HumanClick(x, y);
        ASSERT_TRUE(driver.WaitForPacket(kTakeLoot, takes + 1, 10000)) << "slot " << i << "\n" << driver.Log();
        EXPECT_EQ(driver.PacketsOf(kTakeLoot).back(), PlayLoot::TakeRequest(bundle, slots[std::size_t(i)].itemId));
        HandledAllSent();
        MouseTo(x, y + 200); // away, so that no tooltip covers the slot
        const fixtures::ScreenshotImage after = Screenshot();
        EXPECT_GT(ShareDiffering(after, &before, {x - 16, y - 16, x + 16, y + 16}, 40), 0.2) << "slot " << i << " emptied";
        const Area loot{left, top, left + 6 * kCell + 16, top + kSlotsDown + 60};
        // A new line of the message window's light blue: one of these lines is 30 to 40 such pixels.
        EXPECT_GT(GainPixels(after, loot) - GainPixels(before, loot), 15) << "slot " << i << ": the message of the gain";
    }
    driver.Server().InZone([&](const PlayZone& zone) {
        EXPECT_EQ(zone.Gold(), gold + std::uint32_t(PlayLoot::kKillGold));
        EXPECT_EQ(zone.Bag()[3].itemId, slots[1].itemId) << "into the first free bag slot";
    });
    EXPECT_EQ(TextsNotFound({6067, 6069}), std::vector<int>{}) << "the messages of the pick-ups";
    EXPECT_TRUE(driver.Running());
}
