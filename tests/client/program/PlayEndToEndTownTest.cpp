// Play end to end, in the town: each of the town's people stands apart, so that a click where one stands
// picks that one, not a neighbour in view (from the start point, where those before it stand together in
// view, or from a few steps before those behind it), and a right click on the one picked talks to it.
#include "tests/client/program/PlayFixture.h"
#include "tools/testserver/PlayGenerator.h"
#include "tools/testserver/PlayNpcMenus.h"
#include "tools/testserver/PlayShop.h"
#include "tools/testserver/PlayUpgrade.h"

using namespace playe2e;
using testserver::PlayNpcMenus;
using testserver::PlayZone;

namespace {

struct Townsperson {
    std::int16_t id;
    std::int16_t dx10, dz10; // from the start point
};

// Those who stand before the start point, where the view looks on entering play.
std::vector<Townsperson> BeforeTheStart()
{
    return {
        {PlayZone::kWarpKeeper, PlayZone::kWarpKeeperDX10, PlayZone::kWarpKeeperDZ10},
        {testserver::PlayShop::kMerchant, testserver::PlayShop::kMerchantDX10, testserver::PlayShop::kMerchantDZ10},
        {testserver::PlayUpgrade::kNpc, testserver::PlayUpgrade::kNpcDX10, testserver::PlayUpgrade::kNpcDZ10},
        {testserver::PlayGenerator::kNpc, testserver::PlayGenerator::kNpcDX10, testserver::PlayGenerator::kNpcDZ10},
        {PlayZone::kClassMaster, PlayZone::kClassMasterDX10, PlayZone::kClassMasterDZ10},
    };
}

// Those behind it, around the inn.
std::vector<Townsperson> BehindTheStart()
{
    std::vector<Townsperson> all = {{PlayZone::kSmith, PlayZone::kSmithDX10, PlayZone::kSmithDZ10}};
    for (const PlayNpcMenus::Place& p : PlayNpcMenus::Places())
        all.push_back({p.id, p.dx10, p.dz10});
    return all;
}

} // namespace

TEST_F(PlayEndToEnd, EachOfTheTownsPeopleIsPickedByAClickWhereItStandsAndAnswersARightClick)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false; // nobody wanders off while the test looks for them
        s.chaoticGenerator = true;
        s.itemUpgrade = true;
    });
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();
    testserver::Script script;
    driver.Server().Edit([&](testserver::Script& s) { script = s; });

    const auto targeted = [&](std::int16_t npc) {
        for (const Bytes& p : driver.PacketsOf(kTargetHP))
            if (p.size() == 4 && Id(p, 1) == npc && p[3] == 1)
                return true;
        return false;
    };
    const auto talked = [&](std::int16_t npc) {
        for (const Bytes& p : driver.PacketsOf(kNpcTalk))
            if (p.size() == 3 && Id(p, 1) == npc)
                return true;
        return false;
    };
    // A click on it makes it the target (the target bar asks for its HP), not whoever stands near it; the
    // point clicked.
    const auto pick = [&](const Townsperson& t) {
        const std::optional<ScreenPoint> at = NpcOnScreen(t.id, 12, 48);
        EXPECT_TRUE(at) << "in view";
        if (!at)
            return ScreenPoint{0, 0};
        EXPECT_TRUE(WaitFor([&] {
            HumanClick(at->x, at->y);
            return WaitFor([&] { return targeted(t.id); }, 1000);
        }, 20000)) << "picked at " << at->x << "," << at->y << "\n" << driver.Log();
        return *at;
    };

    // From the start point, as play begins, every one of those before it, in view together.
    for (const Townsperson& t : BeforeTheStart()) {
        SCOPED_TRACE(t.id);
        pick(t);
        // (A click that found the ground instead sends the own character walking: S stops it.)
        KeyAlone("s");
        Send(play::Warp(std::uint16_t(script.selectX), std::uint16_t(script.selectZ)));
        HandledAllSent();
    }
    // Those behind it from a few steps before each.
    ScreenPoint last{0, 0};
    for (const Townsperson& t : BehindTheStart()) {
        SCOPED_TRACE(t.id);
        WalkUpTo(t.dx10, t.dz10);
        last = pick(t);
    }
    ASSERT_FALSE(HasFailure());
    // A right click on the target, close enough, talks to it.
    const std::int16_t lastId = BehindTheStart().back().id;
    ASSERT_TRUE(WaitFor([&] {
        HumanClick(last.x, last.y, 3);
        return WaitFor([&] { return talked(lastId); }, 1000);
    }, 20000)) << "talked to at " << last.x << "," << last.y << "\n" << driver.Log();
}
