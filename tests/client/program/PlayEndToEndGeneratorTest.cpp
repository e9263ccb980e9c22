// Play end to end, the chaotic generator: the player targets the generator's NPC, talks to it, picks the
// chaos gem in the window's bag, breaks one piece and sees the server's answer, and the bag the next break
// counts holds one piece less.
#include "tests/client/program/PlayFixture.h"
#include "tools/testserver/GeneratorPackets.h"
#include "tools/testserver/PlayGenerator.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kNpcTalk = 0x20, kGenerator = 0x5B;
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

    // B targets the nearest NPC, the generator right before the start point (its HP is asked for).
    const auto targeted = [&] {
        for (const Bytes& p : driver.PacketsOf(kTargetHP))
            if (p.size() == 4 && Id(p, 1) == PlayGenerator::kNpc)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return driver.Key("b") && WaitFor(targeted, 1000); }, 20000)) << driver.Log();

    // A right click on it talks to it; the character faces it, so it stands in the middle of the view.
    const fixtures::ScreenshotImage world = Screenshot();
    const auto talked = [&] {
        for (const Bytes& p : driver.PacketsOf(kNpcTalk))
            if (p.size() == 3 && Id(p, 1) == PlayGenerator::kNpc)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int y = world.height / 3; y < world.height * 5 / 6 && !talked(); y += 20)
                for (int dx : {0, -40, 40})
                    driver.RightClick(world.width / 2 + dx, y);
            return WaitFor(talked, 1000);
        },
        60000))
        << driver.Log();

    // The window: its bag cell of the gem asks for the gem's results.
    const int x = std::max(0, (world.width - 676) / 2), y = 80;
    const int slot = PlayGenerator::kGemSlot;
    const auto sentOf = [&](std::uint8_t sub) {
        std::vector<Bytes> out;
        for (const Bytes& p : driver.PacketsOf(kGenerator))
            if (p.size() >= 2 && p[1] == sub)
                out.push_back(p);
        return out;
    };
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
