// Play end to end, what a character keeps: a character of the server's accounts plays (a kill, a walk, trousers
// put on), goes back to the character list and enters again, and after both the program and the server were
// started anew it finds all of it again: the server answers from its account file.
#include "tests/client/program/PlayFixture.h"
#include "tests/support/TempDir.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/AccountBook.h"

#include <regex>

using namespace playe2e;

namespace {

constexpr std::uint8_t kMove = 0x06, kItemMove = 0x1F;

// The demo inventory at the right edge once it has slid in: the legs' slot below the body's, 36 pixels a
// cell, the bag below the equipment.
constexpr int kCell = 36, kInventoryWidth = 7 * kCell + 16, kBagTop = 10 + 40 + 6 * kCell + 8;
Area LegsSlot(int width)
{
    const int left = width - kInventoryWidth + 8, top = 10 + 40 + 4 * kCell;
    return {left, top, left + 32, top + 32};
}
Area BagSlot(int width, int slot)
{
    const int left = width - kInventoryWidth + 8 + slot % 7 * kCell, top = kBagTop + slot / 7 * kCell;
    return {left, top, left + 32, top + 32};
}

// The places the program put the own character at on entering play, as its log says them (x and z).
std::vector<std::pair<double, double>> EntryPositions(const std::string& log)
{
    static const std::regex line(R"(InitPlayerPosition\(\) Position\(([-0-9.]+), [-0-9.]+, ([-0-9.]+)\))");
    std::vector<std::pair<double, double>> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return out;
}

} // namespace

TEST_F(PlayEndToEnd, TheServerKeepsProgressFromOneEntryToTheNextAndAcrossRuns)
{
    using testserver::AccountBook;
    using testserver::CharacterProgress;
    // The account "tester" has one character, made with the stats its player chose.
    TempDir accounts;
    const std::filesystem::path file = accounts / "accounts.txt";
    const std::array<std::uint8_t, 5> chosen{71, 60, 55, 40, 30};
    {
        AccountBook book(file);
        book.LogIn("tester");
        ASSERT_EQ(book.ChooseNation("tester", 1), 1);
        testserver::CharacterEntry keeper;
        keeper.name = "Keeper";
        ASSERT_EQ(book.Create("tester", 0, keeper, &chosen), AccountBook::Created);
    }
    const auto keepAccounts = [&] {
        auto book = std::make_unique<AccountBook>(file);
        std::string error;
        EXPECT_TRUE(book->Load(&error)) << error;
        driver.Server().KeepAccounts(std::move(book));
    };
    keepAccounts();
    ASSERT_TRUE(driver.CappedAt(25));
    EnterStillZone();
    const auto progress = [&] {
        CharacterProgress p;
        driver.Server().InZone([&](const testserver::PlayZone& zone) { p = zone.Progress(); });
        return p;
    };
    EXPECT_EQ(progress().stats, chosen) << "the record carries the stats chosen at creation";

    // It fells a foe: Z picks it, R attacks, and the character closes in and swings until it falls.
    const std::int16_t foe =
        TargetNearestFoe([](std::int16_t npc) { return IsFoe(npc) && npc != testserver::PlayZone::kWolf; }, true);
    ASSERT_GE(foe, 0) << driver.Log();
    HumanKey("r");
    ASSERT_TRUE(WaitFor([&] { return driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({foe})).empty(); },
                        120000))
        << driver.Log();
    EXPECT_GT(progress().exp, 0u);

    // It walks on with W held for a few of its move reports, and stops.
    std::size_t moves = driver.PacketsOf(kMove).size();
    ASSERT_TRUE(driver.Xdo({"keydown", "w"}));
    ASSERT_TRUE(WaitFor([&] { return driver.PacketsOf(kMove).size() >= moves + 3; }, 30000)) << driver.Log();
    ASSERT_TRUE(driver.Xdo({"keyup", "w"}));
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<Bytes> all = driver.PacketsOf(kMove);
        return all.size() > moves && all.back().size() == 10 && all.back()[9] == 0;
    }, 20000)) << "the stop is reported";

    // It puts on the trousers from its bag: the inventory opens with I, and the trousers are dragged onto the legs.
    const fixtures::ScreenshotImage closed = Screenshot();
    const int width = closed.width;
    HumanKey("i");
    ASSERT_TRUE(WaitForArrival(closed, BagSlot(width, 0))) << "the inventory slides in";
    const Area bag = BagSlot(width, 1), legs = LegsSlot(width);
    const std::size_t itemMoves = driver.PacketsOf(kItemMove).size();
    HumanDrag((bag.left + bag.right) / 2, (bag.top + bag.bottom) / 2, (legs.left + legs.right) / 2 + 4,
              (legs.top + legs.bottom) / 2 + 4);
    ASSERT_TRUE(driver.WaitForPacket(kItemMove, itemMoves + 1)) << driver.Log();
    HandledAllSent();
    HumanKey("i");
    ASSERT_EQ(progress().equipment[10].itemId, std::uint32_t(demo::kDemoTrousers));

    // What an entry finds: the record as the last one left it, the character where it stood, the trousers on its
    // legs.
    CharacterProgress played;
    const auto checkEntry = [&](std::size_t entries, const std::string& when) {
        HandledAllSent();
        // The program reports where it stands as it is put down, in tenths cut toward zero: a tenth may go.
        CharacterProgress now = progress();
        EXPECT_LE(std::abs(now.x10 - played.x10), 1) << when;
        EXPECT_LE(std::abs(now.z10 - played.z10), 1) << when;
        now.x10 = played.x10;
        now.z10 = played.z10;
        now.y10 = played.y10;
        EXPECT_EQ(now, played) << when;
        const std::vector<std::pair<double, double>> at = EntryPositions(driver.Log());
        ASSERT_EQ(at.size(), entries) << when;
        EXPECT_NEAR(at.back().first, played.x10 / 10.0, 0.11) << when;
        EXPECT_NEAR(at.back().second, played.z10 / 10.0, 0.11) << when;
        const fixtures::ScreenshotImage before = Screenshot();
        HumanKey("i");
        ASSERT_TRUE(WaitForArrival(before, BagSlot(width, 0))) << when;
        const fixtures::ScreenshotImage open = Screenshot();
        EXPECT_GT(ShareDiffering(open, nullptr, LegsSlot(width), 40), 0.1) << when << ": the trousers are worn";
        EXPECT_LT(ShareDiffering(open, nullptr, bag, 40), 0.1) << when << ": and no longer in the bag";
        HumanKey("i");
    };

    // The exit menu's first button leads back to the character list; Enter selects the character again.
    ASSERT_NO_FATAL_FAILURE(BackToCharacterList(2));
    // Left play (the list comes after the program has closed the connection of play): all it had is kept.
    played = progress();
    EXPECT_EQ(played.equipment[10].itemId, std::uint32_t(demo::kDemoTrousers));
    EXPECT_EQ(played.bag[1].itemId, 0u);
    EXPECT_GT(played.exp, 0u);
    testserver::Script script;
    driver.Server().Edit([&](testserver::Script& s) { script = s; });
    EXPECT_NE(std::pair(played.x10, played.z10), std::pair(script.selectX, script.selectZ)) << "it walked";
    ASSERT_TRUE(WaitFor([&] {
        HumanKey("Return");
        return driver.WaitForPacket(kSelect, 2, 500);
    }, 20000)) << driver.Log();
    ASSERT_TRUE(WaitForGameStart(2)) << driver.Log();
    checkEntry(2, "entered again");

    // The program and the server end; the server's next run reads the file the first one wrote.
    QuitAtOnce();
    played = progress();
    const std::uint16_t loginPort = driver.Server().LoginPort(), gamePort = driver.Server().GamePort();
    driver.Server().Stop();
    keepAccounts();
    ASSERT_EQ(driver.Server().Start(loginPort, gamePort), 0);
    const std::size_t lists = driver.PacketsOf(kCharacterList).size(), selects = driver.PacketsOf(kSelect).size();
    ASSERT_TRUE(driver.Start()) << driver.Log();
    ASSERT_TRUE(driver.WaitForPacket(kServerList, 2)) << driver.Log();
    ASSERT_TRUE(driver.Type("tester"));
    ASSERT_TRUE(driver.Key("Tab"));
    ASSERT_TRUE(driver.Type("secret"));
    ASSERT_TRUE(driver.Key("Return"));
    ASSERT_TRUE(driver.WaitForPacket(kAccountLogIn, 2)) << driver.Log();
    ASSERT_TRUE(driver.WaitForPacket(kNotice, 2)) << driver.Log();
    ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kCharacterList, lists + 1, 500); }, 20000))
        << driver.Log();
    ASSERT_TRUE(WaitFor([&] {
        HumanKey("Return");
        return driver.WaitForPacket(kSelect, selects + 1, 500);
    }, 20000)) << driver.Log();
    ASSERT_TRUE(WaitForGameStart(3)) << driver.Log();
    checkEntry(3, "after a new run");
    EXPECT_TRUE(driver.Running());
}
