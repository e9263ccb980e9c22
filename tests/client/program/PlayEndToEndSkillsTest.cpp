// Play end to end with the skill windows: a skill dragged from the skill tree onto the hot-key bar goes
// off by its number key, a skill point the server takes shows at once, one it refuses leaves the tree
// showing the server's count, and the class master's promotion, refused and then taken, changes the
// class, the tree and the hot keys.
#include "tests/client/program/PlayFixture.h"
#include "tests/client/program/SkillTreeSpots.h"
#include "tools/demo/DemoHudLayouts.h"
#include "tools/demo/DemoSkillWindows.h"
#include "tools/testserver/WorldPackets.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kSkill = 0x31, kSkillPoint = 0x32;
// The skill tree's top left, and where the demo's hot-key bar stands, below the state bar.
constexpr int kTreeLeft = skill_tree::kLeft, kTreeTop = skill_tree::kTop;
constexpr int kBarLeft = 0, kBarTop = demo::kStateBarHeight; // the hot-key bar stands under the state bar
using skill_tree::kFreePoints;
using skill_tree::kTree;
using skill_tree::TreeButton;
using skill_tree::TreeCount;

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
    ASSERT_TRUE(OpenByKey("k", kTree)) << driver.Log();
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

TEST_F(PlayEndToEnd, SkillPointsTheServerTakesShowAtOnceAndOneItRefusesIsPutRight)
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
    ASSERT_TRUE(OpenByKey("k", kTree)) << driver.Log();
    const fixtures::ScreenshotImage none = Screenshot();

    const auto spend = [&](std::size_t count) {
        MouseDownAt(TreeButton(5).x, TreeButton(5).y);
        MouseUp();
        ASSERT_TRUE(WaitFor([&] { return driver.PacketsOf(kSkillPoint).size() >= count; }, 10000)) << driver.Log();
        HandledAllSent();
    };
    // A point the server takes: the tree's count and the free points change as it is sent, and the server
    // hears [0x32][tree] and keeps it.
    spend(1);
    const fixtures::ScreenshotImage one = Screenshot();
    EXPECT_EQ(driver.PacketsOf(kSkillPoint).front(), (Bytes{kSkillPoint, 5}));
    EXPECT_GT(ShareDiffering(one, &none, TreeCount(5), 40), 0.03) << "the tree's count changed";
    EXPECT_GT(ShareDiffering(one, &none, kFreePoints, 40), 0.03) << "one free point less";
    driver.Server().InZone([](const testserver::PlayZone& zone) {
        EXPECT_EQ(zone.SkillPoints()[5], 1);
        EXPECT_EQ(zone.SkillPoints()[0], 1);
    });
    spend(2);
    const fixtures::ScreenshotImage two = Screenshot();
    ASSERT_GT(ShareDiffering(two, &one, TreeCount(5), 40), 0.03) << "the tree's count changed again";
    ASSERT_GT(ShareDiffering(two, &one, kFreePoints, 40), 0.03) << "the free points too";
    spend(3);
    HandledAllSent();
    const fixtures::ScreenshotImage refused = Screenshot();
    EXPECT_EQ(driver.PacketsOf(kSkillPoint), (std::vector<Bytes>(3, Bytes{kSkillPoint, 5})));
    EXPECT_LT(ShareDiffering(refused, &two, TreeCount(5), 40), 0.01) << "the server's count: 2";
    EXPECT_LT(ShareDiffering(refused, &two, kFreePoints, 40), 0.01) << "the refused point is free again";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, APromotionTheServerRefusesIsUndoneAndOneItTakesMakesAMaster)
{
    // A novice one level short of what the class master's promotion needs.
    constexpr std::uint16_t kNovice = 101, kMaster = 105;
    constexpr std::uint8_t kNpcTalk = 0x20, kClassChange = 0x34;
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
        s.characters[0].classCode = kNovice;
        s.characters[0].level = testserver::PlayZone::kPromotionLevel - 1;
    });
    // The server's answers to the promotion are held back and sent by the case, so that what the program does
    // at once can be seen before them.
    driver.Server().SetReply(Role::Game, kClassChange, {});
    EnterPlay();
    HandledAllSent();

    // The first level skill is dragged onto the hot-key bar's last slot (which the character window leaves in
    // view), and so into the store. The tree's first page of its own (Tree I) holds nothing for a novice.
    const fixtures::ScreenshotImage closed = Screenshot();
    ASSERT_TRUE(driver.Key("k"));
    ASSERT_TRUE(WaitForArrival(closed, kTree)) << driver.Log();
    const Area slot{BarSlot(7).x - 12, BarSlot(7).y - 12, BarSlot(7).x + 12, BarSlot(7).y + 12};
    ASSERT_TRUE(WaitFor([&] {
        MouseDownAt(TreeSlot(0).x, TreeSlot(0).y);
        MouseTo((TreeSlot(0).x + BarSlot(7).x) / 2, (TreeSlot(0).y + BarSlot(7).y) / 2);
        MouseTo(BarSlot(7).x, BarSlot(7).y);
        MouseUp();
        MouseTo(512, 600);
        return ShareDiffering(Screenshot(), &closed, slot, 40) > 0.3;
    }, 60000)) << "the skill is on the bar";
    const ScreenPoint treeI{kTreeLeft + 111, kTreeTop + 53};
    FrameClick(treeI.x, treeI.y);
    const fixtures::ScreenshotImage noviceTree = Screenshot();
    ASSERT_TRUE(driver.Key("k"));
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &closed, kTree, 40) < 0.1; }, 20000))
        << "the tree closes";

    // The character window's state page shows the class.
    FrameClick(405, 748);
    const Area characterWindow{0, 80, 320, 560}, classText{112, 160, 316, 178};
    ASSERT_TRUE(WaitForArrival(closed, characterWindow)) << "the character window opens";
    const fixtures::ScreenshotImage novice = Screenshot();

    // Talking to the class master brings the server's offer ([0x34][0x02][1]); Promote makes the character a
    // master at once and asks the server: [0x34][0x02][u16 class].
    WalkUpTo(testserver::PlayZone::kClassMasterDX10, testserver::PlayZone::kClassMasterDZ10);
    const std::optional<ScreenPoint> master = NpcOnScreen(testserver::PlayZone::kClassMaster);
    ASSERT_TRUE(master) << "the class master is in view";
    const Area dialog{(novice.width - 340) / 2, (novice.height - 180) / 2, (novice.width + 340) / 2,
                      (novice.height + 180) / 2};
    const ScreenPoint promote{dialog.left + 40 + 60, dialog.top + 136 + 15};
    const auto promotion = [&](std::size_t talk) {
        ASSERT_TRUE(TalkTo(*master, talk, testserver::PlayZone::kClassMaster))
            << "class master at " << master->x << "," << master->y << "\n" << driver.Log();
        EXPECT_EQ(driver.PacketsOf(kNpcTalk).back(),
                  (Bytes{kNpcTalk, std::uint8_t(testserver::PlayZone::kClassMaster & 0xFF),
                         std::uint8_t(testserver::PlayZone::kClassMaster >> 8)}));
        HandledAllSent();
        ASSERT_TRUE(WaitForArrival(novice, dialog)) << "the offer shows";
        const fixtures::ScreenshotImage offer = Screenshot();
        FrameClick(promote.x, promote.y);
        ASSERT_TRUE(driver.WaitForPacket(kClassChange, talk)) << driver.Log();
        EXPECT_EQ(driver.PacketsOf(kClassChange).back(), (Bytes{kClassChange, 0x02, kMaster, 0}));
        ASSERT_TRUE(driver.MoveMouse(600, 600));
        ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &offer, dialog, 40) > 0.3; }, 20000))
            << "the dialog closes";
    };
    promotion(1);
    ASSERT_FALSE(HasFatalFailure());
    const fixtures::ScreenshotImage promoted = Screenshot();
    EXPECT_GT(ShareDiffering(promoted, &novice, classText, 40), 0.03) << "the master class is shown";
    EXPECT_GT(ShareDiffering(promoted, &novice, slot, 40), 0.3) << "the hot keys are gone";

    // The server refuses it (the level is short: [0x34][0x02][0]): the class comes back, and the hot keys from
    // the store.
    const std::vector<Bytes> refusal = driver.Server().ZoneAnswer(driver.PacketsOf(kClassChange).back());
    ASSERT_EQ(refusal, std::vector<Bytes>{testserver::world::ClassPromotion(0)});
    Send(refusal.front());
    HandledAllSent();
    const fixtures::ScreenshotImage refused = Screenshot();
    EXPECT_LT(ShareDiffering(refused, &novice, classText, 40), 0.01) << "the novice class again";
    EXPECT_LT(ShareDiffering(refused, &novice, slot, 40), 0.1) << "the hot key is back";

    // Three kills later the character has the level; the second promotion the server takes ([0x34][0x06][u16
    // class][u16 id]): the class stays the master's, the hot keys are gone and the tree is the master's.
    for (std::int16_t monster = testserver::PlayZone::kFirstMonster; monster < testserver::PlayZone::kFirstMonster + 3;
         ++monster)
        for (int blow = 0; blow * testserver::PlayZone::kStrike < testserver::PlayZone::kMonsterHP; ++blow)
            ASSERT_TRUE(driver.Server().StrikeInZone(monster));
    HandledAllSent();
    std::uint8_t level = 0;
    driver.Server().InZone([&](const testserver::PlayZone& zone) { level = zone.OwnLevel(); });
    ASSERT_EQ(level, testserver::PlayZone::kPromotionLevel);
    promotion(2);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Bytes> taken = driver.Server().ZoneAnswer(driver.PacketsOf(kClassChange).back());
    ASSERT_EQ(taken, std::vector<Bytes>{testserver::world::ClassChanged(kMaster, testserver::PlayZone::kOwnId)});
    Send(taken.front());
    HandledAllSent();
    const fixtures::ScreenshotImage made = Screenshot();
    EXPECT_LT(ShareDiffering(made, &promoted, classText, 40), 0.01) << "the master class";
    EXPECT_GT(ShareDiffering(made, &novice, slot, 40), 0.3) << "the hot keys are gone";
    FrameClick(405, 748); // the character window closes
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &novice, characterWindow, 40) > 0.3; }, 20000));
    const fixtures::ScreenshotImage before = Screenshot();
    ASSERT_TRUE(driver.Key("k"));
    ASSERT_TRUE(WaitForArrival(before, kTree)) << driver.Log();
    FrameClick(treeI.x, treeI.y);
    EXPECT_GT(ShareDiffering(Screenshot(), &noviceTree, kTree, 40), 0.01) << "the master's tree holds its skills";
    // The state page named the class, the race and the nation in words.
    for (const int text : {1420, 1409, 3605, 3102})
        EXPECT_EQ(Count(fmt::format("get_from_texts({}) failed", text)), 0u) << text;
}

TEST_F(PlayEndToEnd, AHotKeyGoesOffByAClickAndIsOnTheBarAgainAfterARestart)
{
    driver.Server().Edit(FirstJobOfLevel3);
    EnterPlay();
    HandledAllSent();
    ASSERT_TRUE(OpenByKey("k", kTree)) << driver.Log();
    // The first level skill goes onto the bar's third slot, and a left click there (press and release on
    // the slot) uses it.
    const std::uint32_t skill = demo::DemoLevelSkill(kFirstJob, 0);
    const auto usedSkill = [&](std::size_t i) { return Int32At(driver.PacketsOf(kSkill).at(i), 2); };
    ASSERT_TRUE(WaitFor([&] {
        MouseDownAt(TreeSlot(0).x, TreeSlot(0).y);
        MouseTo((TreeSlot(0).x + BarSlot(2).x) / 2, (TreeSlot(0).y + BarSlot(2).y) / 2);
        MouseTo(BarSlot(2).x, BarSlot(2).y);
        MouseUp();
        MouseDownAt(BarSlot(2).x, BarSlot(2).y);
        MouseUp();
        return driver.WaitForPacket(kSkill, 1, 2000);
    }, 60000)) << driver.Log();
    EXPECT_EQ(usedSkill(0), std::int32_t(skill));

    // The bar was stored when the skill was placed: after a quit at once the next start puts the skill back
    // on the third slot, whose key 3 uses it.
    ASSERT_NO_FATAL_FAILURE(QuitAtOnce());
    ASSERT_TRUE(driver.Start()) << driver.Log();
    ASSERT_NO_FATAL_FAILURE(EnterPlayAgain(2));
    HandledAllSent();
    ASSERT_TRUE(WaitFor([&] { return driver.Key("3") && driver.WaitForPacket(kSkill, 2, 2000); }, 30000)) << driver.Log();
    EXPECT_EQ(usedSkill(1), std::int32_t(skill));
    EXPECT_TRUE(driver.Running());
}
