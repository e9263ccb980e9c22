// Play end to end, a fight as a player meets it in the living zone: the own character closes in on a foe and
// swings at its sword's pace while the target bar follows the foe's HP down; near the wolf's haunt the wolf runs
// up and bites until a level-1 character that stands and fights falls, and the death dialog takes it back to town.
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoNpcWindows.h"
#include "tools/demo/DemoPlayers.h"

#include <cmath>

using namespace playe2e;

namespace {

using testserver::PlayZone;

// The HP bar of the target bar: the longest run of the bar's red along a row of the top of the screen, found
// while the bar is full; how much of it is still red in a later picture.
struct HPBar {
    int y = -1, left = 0, width = 0;

    static bool Red(const fixtures::ScreenshotImage& shot, int x, int y)
    {
        const std::size_t at = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 3;
        return shot.rgb[at] > 140 && shot.rgb[at + 1] < 90 && shot.rgb[at + 2] < 90;
    }
    static HPBar Find(const fixtures::ScreenshotImage& shot)
    {
        HPBar best;
        for (int y = 0; y < 200 && y < shot.height; ++y)
            for (int x = shot.width / 5; x < shot.width * 4 / 5;) {
                int end = x;
                while (end < shot.width && Red(shot, end, y))
                    ++end;
                if (end - x > best.width)
                    best = {y, x, end - x};
                x = end + 1;
            }
        return best;
    }
    double Fill(const fixtures::ScreenshotImage& shot) const
    {
        int red = 0;
        for (int x = left; x < left + width; ++x)
            red += Red(shot, x, y);
        return width > 0 ? double(red) / double(width) : 0.0;
    }
};

} // namespace

TEST_F(PlayEndToEnd, AFightReadsOnTheTargetBarAndTheWolfFellsALevelOneCharacterThatStandsInItsWay)
{
    // The zone lives: its monsters wander and fight.
    driver.Server().Edit([](testserver::Script& s) { s.populatedZone = true; });
    ASSERT_TRUE(driver.CappedAt(25));
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();
    testserver::Script script;
    driver.Server().Edit([&](testserver::Script& s) { script = s; });
    const auto alive = [&](std::int16_t npc) {
        return !driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({npc})).empty();
    };

    // Z picks a boar or a hare, whose full HP the target bar shows.
    const std::int16_t foe = TargetNearestFoe([](std::int16_t npc) { return IsFoe(npc) && npc != PlayZone::kWolf; }, true);
    ASSERT_GE(foe, 0) << driver.Log();
    HandledAllSent();
    const HPBar bar = HPBar::Find(Screenshot());
    ASSERT_GT(bar.width, 100) << "the target bar's HP";

    // R: the character goes up to it and swings; the bar goes down blow by blow until the foe falls.
    HumanKey("r");
    std::vector<double> fills;
    ASSERT_TRUE(WaitFor([&] {
        if (!alive(foe))
            return true;
        fills.push_back(bar.Fill(Screenshot()));
        return false;
    }, 120000)) << driver.Log();
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](double f) { return f > 0.1 && f < 0.8; }))
        << "the bar showed the foe's HP going down while it lived";
    for (std::size_t i = 1; i < fills.size(); ++i)
        EXPECT_LE(fills[i], fills[i - 1] + 0.05) << "it never rose";
    // Three blows fell a foe of 90 HP, and each request the program sent was one the server took: none came sooner
    // than the sword swings, and each from within its reach (the request's distance beyond the bodies, in tenths).
    std::vector<Bytes> blows;
    for (const Bytes& p : driver.PacketsOf(kAttack))
        if (p.size() == 9 && Id(p, 3) == foe)
            blows.push_back(p);
    EXPECT_EQ(blows.size(), std::size_t((PlayZone::kMonsterHP + PlayZone::kStrike - 1) / PlayZone::kStrike));
    for (const Bytes& b : blows)
        EXPECT_LE(Id(b, 7), demo::DemoItemReach(std::uint32_t(demo::kDemoSword)) + 1) << "swung from within its reach";

    // The character goes where the wolf roams, and stays there: the wolf runs up and bites. It fights back with Z
    // and R, and falls at level 1.
    const PlayZone::Npc wolf = [&] {
        PlayZone::Npc n;
        driver.Server().InZone([&](const PlayZone& zone) { n = zone.Npcs().at(PlayZone::kWolf); });
        return n;
    }();
    const std::size_t warps = driver.PacketsOf(0x1E).size();
    SayUntil(fmt::format("/goto {:.1f} {:.1f}", wolf.homeX10 / 10.0 - 1.0, wolf.homeZ10 / 10.0), 0x1E);
    ASSERT_GT(driver.PacketsOf(0x1E).size(), warps);
    ASSERT_EQ(TargetNearestFoe([](std::int16_t npc) { return npc == PlayZone::kWolf; }, true), PlayZone::kWolf) << driver.Log();
    HumanKey("r");
    ASSERT_TRUE(WaitFor([&] { return Count("Dead!!!") >= 1; }, 120000)) << driver.Log();
    driver.Server().InZone([&](const PlayZone& zone) {
        EXPECT_EQ(zone.OwnHP(), 0);
        EXPECT_TRUE(zone.Npcs().at(PlayZone::kWolf).alive) << "it outlasted a level-1 character";
    });

    // The death dialog: with no revival stones, "in town" asks for the revival ([0x12][1]), and the character
    // stands in town again with its HP.
    namespace layout = demo::npc_layout;
    const int deadLeft = layout::CentredLeft(layout::kDeadW), deadTop = layout::CentredTop(196) + 196 + 10;
    ASSERT_TRUE(WaitFor([&] {
        HumanClick(deadLeft + layout::kDeadTown.MidX(), deadTop + layout::kDeadTown.MidY());
        return driver.WaitForPacket(kRevival, 1, 1000);
    }, 60000)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kRevival).back(), (Bytes{kRevival, 0x01}));
    ASSERT_TRUE(driver.WaitForLog("Receive Regeneration", 20000)) << driver.Log();
    driver.Server().InZone([&](const PlayZone& zone) {
        EXPECT_GT(zone.OwnHP(), 0);
        EXPECT_EQ(std::pair(zone.OwnCharacter().x10, zone.OwnCharacter().z10), std::pair(script.selectX, script.selectZ));
    });
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, WithNothingInHandChoosingAFoeBringsTheAdviceToHoldAWeaponAndFistsDoLittleHarm)
{
    // Bare hands reach only as far as the bodies: R runs up to the foe and strikes it weakly; the zone says
    // what to do instead.
    ASSERT_TRUE(driver.CappedAt(25));
    EnterStillZone();
    // The sword goes from the hand into the bag: I, and a drag from the right hand's slot to the sixth bag slot.
    constexpr int kCell = 36, kInventoryWidth = 7 * kCell + 16, kBagTop = 10 + 40 + 6 * kCell + 8;
    const fixtures::ScreenshotImage closed = Screenshot();
    const int left = closed.width - kInventoryWidth + 8;
    HumanKey("i");
    ASSERT_TRUE(WaitForArrival(closed, {left, kBagTop, left + 32, kBagTop + 32})) << "the inventory slides in";
    const std::size_t moves = driver.PacketsOf(0x1F).size();
    HumanDrag(left + 16, 10 + 40 + 3 * kCell + 16, left + 5 * kCell + 16, kBagTop + 16);
    ASSERT_TRUE(driver.WaitForPacket(0x1F, moves + 1)) << driver.Log();
    HumanKey("i");
    HandledAllSent();
    driver.Server().InZone([](const PlayZone& zone) { ASSERT_EQ(zone.Equipment()[6].itemId, 0u) << "nothing in hand"; });

    const auto yellow = [](const fixtures::ScreenshotImage& shot) {
        int n = 0;
        for (int y = shot.height / 2; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const std::size_t at = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 3;
                n += shot.rgb[at] > 200 && shot.rgb[at + 1] > 200 && shot.rgb[at + 2] < 100;
            }
        return n;
    };
    const int before = yellow(Screenshot());
    const std::int16_t foe = TargetNearestFoe(IsFoe, true);
    ASSERT_GE(foe, 0) << driver.Log();
    HandledAllSent();
    EXPECT_GT(yellow(Screenshot()) - before, 150) << "the advice's yellow line in the chat";
    // R: the character runs up to the foe and strikes it from where the bodies meet, a third of a sword's blow
    // at a time.
    const auto hp = [&] {
        std::int16_t n = 0;
        driver.Server().InZone([&](const PlayZone& zone) { n = zone.Npcs().at(foe).hp; });
        return n;
    };
    const std::int16_t full = hp(), fist = PlayZone::kStrike / PlayZone::kBareHandShare;
    HumanKey("r");
    ASSERT_TRUE(WaitFor([&] { return hp() < full; }, 60000)) << driver.Log();
    EXPECT_EQ(full - hp(), fist) << "the first blow";
    ASSERT_TRUE(WaitFor([&] { return hp() <= full - 2 * fist; }, 30000)) << "and the next";
    for (const Bytes& b : driver.PacketsOf(kAttack))
        EXPECT_LE(Id(b, 7), demo::DemoItemReach(0) + 1) << "struck from where the bodies meet";
    EXPECT_TRUE(driver.Running());
}
