// Play end to end, the chaotic generator: the player targets the generator's NPC, talks to it, picks the
// chaos gem in the window's bag, breaks one piece and sees the server's answer, and the bag the next break
// counts holds one piece less.
#include "tests/client/program/PlayFixture.h"
#include "tools/testserver/GeneratorPackets.h"
#include "tools/testserver/PlayGenerator.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kGenerator = 0x5B;
using testserver::PlayGenerator;

} // namespace

TEST_F(PlayEndToEnd, TheChaoticGeneratorBreaksAGemAtItsNpc)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
        s.chaoticGenerator = true;
    });
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();

    // A metre before the generator it is the nearest NPC, faced once targeted and talked to by a right click.
    WarpBefore(PlayGenerator::kNpcDX10, PlayGenerator::kNpcDZ10);
    ASSERT_NO_FATAL_FAILURE(TalkToNearestNpc(PlayGenerator::kNpc));
    const fixtures::ScreenshotImage world = Screenshot();

    // The window: its bag cell of the gem asks for the gem's results.
    const int x = std::max(0, (world.width - 676) / 2), y = 80;
    const int slot = PlayGenerator::kGemSlot;
    const auto sentOf = [&](std::uint8_t sub) { return PacketsOf(kGenerator, sub); };
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.Click(x + 14 + 38 * (slot % 7) + 17, y + 62 + 38 * (slot / 7) + 17);
            return WaitFor([&] { return !sentOf(6).empty(); }, 1000);
        },
        20000))
        << driver.Log();
    EXPECT_EQ(sentOf(6).front(), play::GeneratorResultsQuery(PlayGenerator::Gem()));
    HandledAllSent();

    // Break 1: one piece into the inventory; the server's result shows in the status line.
    const fixtures::ScreenshotImage before = Screenshot();
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.Click(x + 426 + 55, y + 394 + 15);
            return WaitFor([&] { return !sentOf(5).empty(); }, 1000);
        },
        20000))
        << driver.Log();
    EXPECT_EQ(sentOf(5).front(),
              play::GeneratorBreak(std::uint16_t(PlayGenerator::kNpc), PlayGenerator::Gem(), 1, 0, {}));
    HandledAllSent();
    EXPECT_GT(ShareDiffering(Screenshot(), &before, {x + 14, y + 404, x + 412, y + 428}, 40), 0.01)
        << "the status line tells what the gem gave";

    // Break all asks for what the bag holds now: one piece less than at the start.
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.Click(x + 542 + 60, y + 394 + 15);
            return WaitFor([&] { return sentOf(5).size() >= 2; }, 1000);
        },
        20000))
        << driver.Log();
    EXPECT_EQ(sentOf(5)[1], play::GeneratorBreak(std::uint16_t(PlayGenerator::kNpc), PlayGenerator::Gem(),
                                                 std::uint16_t(PlayGenerator::kStartGems - 1), 0, {}));
    EXPECT_TRUE(driver.Running());
}
