// Play end to end with the skill windows: a skill dragged from the skill tree onto the hot-key bar goes
// off by its number key, and a skill point the server refuses leaves the tree showing the server's count.
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoSkillWindows.h"
#include "tools/testserver/WorldPackets.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kSkill = 0x31, kSkillPoint = 0x32;
constexpr int kScreenWidth = 1024;
// Where the demo's skill tree stands once it has slid in from the right edge, and the hot-key bar below
// the state bar.
constexpr int kTreeLeft = kScreenWidth - demo::kSkillTreeWidth, kTreeTop = 10;
constexpr int kBarLeft = 0, kBarTop = 250;

struct Point {
    int x, y;
};
Point TreeSlot(int i)
{
    return {kTreeLeft + demo::kSkillTreeSlotX + demo::kSkillIcon / 2,
            kTreeTop + demo::kSkillTreeSlotY + demo::kSkillTreeSlotStep * i + demo::kSkillIcon / 2};
}
Point BarSlot(int i)
{
    return {kBarLeft + demo::kHotKeySlotX + demo::kHotKeySlotStep * i + demo::kSkillIcon / 2,
            kBarTop + demo::kHotKeySlotY + demo::kSkillIcon / 2};
}
// The "+" button of tree t (1..8), and the count beside it.
Point TreeButton(int t)
{
    return {kTreeLeft + demo::kTreeButtonX + demo::kTreeButtonStepX * ((t - 1) % 4) + 9,
            kTreeTop + demo::kTreeButtonY + demo::kTreeButtonStepY * ((t - 1) / 4) + 10};
}
Area TreeCount(int t)
{
    const Point b = TreeButton(t);
    return {b.x - 27, b.y - 10, b.x - 9, b.y + 10};
}
const Area kFreePoints{kTreeLeft + 266, kTreeTop + 318, kTreeLeft + 306, kTreeTop + 340};
const Area kTree{kTreeLeft, kTreeTop, kScreenWidth, kTreeTop + demo::kSkillTreeHeight};

constexpr std::uint16_t kFirstJob = 105;

// A first-job character of level 3 in the populated zone, standing still.
void FirstJobOfLevel3(testserver::Script& s)
{
    s.populatedZone = true;
    s.zoneLife = false;
    s.characters[0].classCode = kFirstJob;
    s.characters[0].level = 3;
}

std::int32_t Int32At(const Bytes& p, std::size_t at)
{
    return std::int32_t(std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
                        std::uint32_t(p[at + 3]) << 24);
}

} // namespace

TEST_F(PlayEndToEnd, ASkillDraggedFromTheTreeOntoTheHotKeyBarGoesOffByItsNumberKey)
{
    driver.Server().Edit(FirstJobOfLevel3);
    EnterPlay();
    HandledAllSent();
    const fixtures::ScreenshotImage closed = Screenshot();
    ASSERT_TRUE(driver.Key("k"));
    ASSERT_TRUE(WaitForArrival(closed, kTree)) << driver.Log();
    // The first skill of the tree's first page is the class's first level skill; its key is 1.
    ASSERT_TRUE(WaitFor([&] {
        MouseDownAt(TreeSlot(0).x, TreeSlot(0).y);
        MouseTo((TreeSlot(0).x + BarSlot(0).x) / 2, (TreeSlot(0).y + BarSlot(0).y) / 2);
        MouseTo(BarSlot(0).x, BarSlot(0).y);
        MouseUp();
        MouseTo(512, 600);
        return driver.Key("1") && driver.WaitForPacket(kSkill, 1, 2000);
    }, 60000)) << driver.Log();
    // The instant skill's packet on the own character: [0x31][3][i32 skill][i16 caster][i16 target] ...
    const Bytes used = driver.PacketsOf(kSkill).front();
    ASSERT_EQ(used.size(), 22u);
    EXPECT_EQ(used[1], 3);
    EXPECT_EQ(Int32At(used, 2), std::int32_t(demo::DemoLevelSkill(kFirstJob, 0)));
    EXPECT_EQ(used[6] | used[7] << 8, testserver::PlayZone::kOwnId);
    EXPECT_EQ(used[8] | used[9] << 8, testserver::PlayZone::kOwnId);
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, ASkillPointTheServerRefusesLeavesTheTreeShowingTheServersCount)
{
    driver.Server().Edit(FirstJobOfLevel3);
    EnterPlay();
    HandledAllSent();
    // The client is told of one free point more than the server keeps (2), so its third spend on a tree
    // passes its own checks and the server refuses it, answering with the tree's true count.
    testserver::world::LevelDesc level;
    level.id = testserver::PlayZone::kOwnId;
    level.level = 3;
    level.skillPoints = 3;
    level.expNeeded = 100;
    level.hpMax = level.hp = level.mpMax = level.mp = 100;
    level.weightMax = 1000;
    Send(testserver::world::LevelChange(level));
    HandledAllSent();
    const fixtures::ScreenshotImage closed = Screenshot();
    ASSERT_TRUE(driver.Key("k"));
    ASSERT_TRUE(WaitForArrival(closed, kTree)) << driver.Log();
    const fixtures::ScreenshotImage none = Screenshot();

    const auto spend = [&](std::size_t count) {
        MouseDownAt(TreeButton(5).x, TreeButton(5).y);
        MouseUp();
        ASSERT_TRUE(WaitFor([&] { return driver.PacketsOf(kSkillPoint).size() >= count; }, 10000)) << driver.Log();
        HandledAllSent();
    };
    spend(1);
    spend(2);
    const fixtures::ScreenshotImage two = Screenshot();
    ASSERT_GT(ShareDiffering(two, &none, TreeCount(5), 40), 0.03) << "the tree's count changed";
    spend(3);
    HandledAllSent();
    const fixtures::ScreenshotImage refused = Screenshot();
    EXPECT_EQ(driver.PacketsOf(kSkillPoint), (std::vector<Bytes>(3, Bytes{kSkillPoint, 5})));
    EXPECT_LT(ShareDiffering(refused, &two, TreeCount(5), 40), 0.01) << "the server's count: 2";
    EXPECT_LT(ShareDiffering(refused, &two, kFreePoints, 40), 0.01) << "the refused point is free again";
    EXPECT_TRUE(driver.Running());
}
