// Play end to end: the real program enters the demo zone after a selection against the test server and
// follows the server's word (zone changes, warps, a server change), stays up under hostile packets, and
// answers the window's close button with the exit menu.
#include "tests/client/program/PlayFixture.h"

using namespace playe2e;

TEST_F(PlayEndToEnd, ASelectedCharacterEntersTheDemoZone)
{
    // The own record and the characters around come from the populated zone.
    driver.Server().Edit([](testserver::Script& s) { s.populatedZone = true; });
    fixtures::ScreenshotImage selection;
    EnterPlay(&selection);
    // Both start packets in their order: the request first.
    const auto starts = driver.PacketsOf(kGameStart);
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[0], (Bytes{kGameStart, 0x01}));
    EXPECT_EQ(starts[1], (Bytes{kGameStart, 0x02}));
    EXPECT_TRUE(driver.WaitForLog("CGameProcMain::InitZone -> Zone Change (-1 -> 210)")) << driver.Log();
    EXPECT_TRUE(driver.WaitForLog("CR4WorldManager::InitWorld Pre new Terrain ZoneID(210)")) << driver.Log();

    HandledAllSent();
    const fixtures::ScreenshotImage shot = Screenshot();
    EXPECT_TRUE(NotBlank(shot)) << "play is drawn";
    EXPECT_GT(ShareDiffering(shot, &selection, {0, 0, shot.width, shot.height}, 40), 0.2)
        << "play looks unlike the selection screen";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheServerMovesTheCharacterIntoTheIndoorZoneAndBack)
{
    EnterPlay();
    const fixtures::ScreenshotImage outdoor = Screenshot();

    Send(play::ZoneChange(51, Wire(demo::IndoorStartX), Wire(demo::IndoorStartZ), 0));
    ASSERT_TRUE(driver.WaitForPacket(kZoneChange)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kZoneChange).back(), (Bytes{kZoneChange, 0x01}));
    EXPECT_TRUE(driver.WaitForLog("CGameProcMain::InitZone -> Zone Change (210 -> 510)")) << driver.Log();
    EXPECT_TRUE(driver.WaitForLog("CR4WorldManager::InitWorld Pre new Dungeon ZoneID(510)")) << driver.Log();
    const fixtures::ScreenshotImage indoor = Screenshot();
    EXPECT_TRUE(NotBlank(indoor));
    EXPECT_GT(ShareDiffering(indoor, &outdoor, {0, 0, indoor.width, indoor.height}, 40), 0.2)
        << "the indoor zone looks unlike the outdoor one";

    Send(play::ZoneChange(21, Wire(demo::OutdoorStartX), Wire(demo::OutdoorStartZ), 0));
    ASSERT_TRUE(driver.WaitForPacket(kZoneChange, 2)) << driver.Log();
    EXPECT_TRUE(driver.WaitForLog("CGameProcMain::InitZone -> Zone Change (510 -> 210)")) << driver.Log();
    EXPECT_TRUE(NotBlank(Screenshot()));
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, AZoneTheDataLacksIsAnsweredAndPlayIsLeftForTheCharacterList)
{
    EnterPlay();
    HandledAllSent();
    const std::size_t answers = driver.PacketsOf(kZoneChange).size();
    Send(play::ZoneChange(99, 10, 10, 0));
    // The server hears the answer it waits for, as after any zone change.
    ASSERT_TRUE(driver.WaitForPacket(kZoneChange, answers + 1)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kZoneChange).back(), (Bytes{kZoneChange, 0x01}));
    EXPECT_TRUE(driver.WaitForLog("can't find zone data. (zone : 990)")) << driver.Log();
    // Play is left: the program is back at the character list (it asks for it again), where Enter takes
    // the box that says why and the next selects the character, which enters its own zone again.
    ASSERT_TRUE(driver.WaitForPacket(kCharacterList, 2, 30000)) << driver.Log();
    ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kSelect, 2, 500); }, 20000))
        << driver.Log();
    ASSERT_TRUE(WaitForGameStart(2)) << driver.Log();
    HandledAllSent();
    EXPECT_TRUE(NotBlank(Screenshot()));
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, WarpsServerChangesAndHostilePacketsKeepPlayGoing)
{
    EnterPlay();
    Send(play::Warp(Wire(demo::OutdoorStartX + 30), Wire(demo::OutdoorStartZ + 20)));
    // The hostile set: a bundle nested too deep, a sub-packet that runs past its bundle, lengths that lie.
    Send(play::NestedBundle(play::CountQuery(1), 12));
    Send(play::OverrunningBundle(play::CountQuery(2), 400));
    Send(play::DebugText("x", 3000));
    Send(play::ChatSelectTarget("y", -7));
    HandledAllSent();
    EXPECT_TRUE(driver.WaitForLog("bundle nested deeper than 8")) << driver.Log();
    EXPECT_TRUE(driver.WaitForLog("runs past the bundle")) << driver.Log();
    EXPECT_TRUE(NotBlank(Screenshot()));

    // A move to another game server (here the same one): the program checks its version there, selects
    // its character again and starts the game again in its zone.
    Send(testserver::TestServer::ServerChange("127.0.0.1", driver.Server().GamePort(), 1, 21, 1));
    ASSERT_TRUE(driver.WaitForPacket(kSelect, 2, 20000)) << driver.Log();
    ASSERT_TRUE(WaitForGameStart(2)) << driver.Log();
    HandledAllSent();
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, OthersAppearAFoeDiesItsCorpseGoesAndTheOwnCharacterDiesAndRevives)
{
    // The populated zone, standing still so that only what the test does changes the picture, with its
    // answers to the record requests held back until the test sends them.
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    driver.Server().SetReply(Role::Game, kUserRecords, {});
    driver.Server().SetReply(Role::Game, kNpcRecords, {});
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kUserRecords)) << driver.Log();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();
    const fixtures::ScreenshotImage alone = Screenshot();

    for (std::uint8_t opcode : {kUserRecords, kNpcRecords})
        for (const Bytes& records : driver.Server().ZoneAnswer(driver.PacketsOf(opcode).back()))
            Send(records);
    HandledAllSent();
    const fixtures::ScreenshotImage met = Screenshot();
    const Area all{0, 0, met.width, met.height};
    EXPECT_GT(ShareDiffering(met, &alone, all, 40), 0.002) << "the user and the NPCs are drawn";

    // Everybody but a boar near the own character leaves, and then the boar too, for a picture of the
    // scene without it; then it comes back.
    const std::int16_t boar = testserver::PlayZone::kFirstMonster;
    Send(testserver::world::UserOut(testserver::PlayZone::kDemoUserId));
    testserver::PlayZone zone; // the same characters as the server's zone
    zone.Enter({});
    for (const auto& [id, npc] : zone.Npcs())
        Send(testserver::world::NPCOut(id));
    HandledAllSent();
    const fixtures::ScreenshotImage empty = Screenshot();
    for (const Bytes& record : driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({boar})))
        Send(record);
    HandledAllSent();
    const fixtures::ScreenshotImage standing = Screenshot();
    // Where the boar stands: the right of the picture, away from the own character and the river.
    const Area field{met.width * 11 / 20, met.height / 4, met.width, met.height * 7 / 10};
    ASSERT_GT(ShareDiffering(standing, &empty, field, 40), 0.002) << "the boar is in view";

    // The own character fells it (the server reports the blows); it dies, lies as a corpse and is gone at
    // 90 s. The pictures are taken a few seconds apart.
    for (int blow = 0; blow < 3; ++blow)
        ASSERT_TRUE(driver.Server().StrikeInZone(boar));
    HandledAllSent();
    const auto every = [](int seconds, const std::function<bool()>& condition) {
        return [seconds, condition] {
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            return condition();
        };
    };
    EXPECT_TRUE(WaitFor(every(1, [&] { return ShareDiffering(Screenshot(), &standing, field, 40) > 0.002; }), 20000))
        << "the boar falls";
    // The corpse's 90 s run on the frames' clock, which counts a frame of a second or more as a thirtieth
    // of one: on a busy machine they take longer.
    EXPECT_TRUE(WaitFor(every(5, [&] { return ShareDiffering(Screenshot(), &empty, field, 40) < 0.0005; }), 600000))
        << "its corpse goes";

    // The own character dies by the server's word; the death box's OK asks for the revival, and the
    // revival stands it up again.
    Send(testserver::world::Dead(testserver::PlayZone::kOwnId));
    ASSERT_TRUE(driver.WaitForLog("Dead!!!")) << driver.Log();
    ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kRevival, 1, 500); }, 15000))
        << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kRevival).back(), testserver::world::RevivalRequest());
    const testserver::Script script = [&] {
        testserver::Script s;
        driver.Server().Edit([&](testserver::Script& edited) { s = edited; });
        return s;
    }();
    Send(testserver::world::Regeneration(script.selectX, script.selectZ, script.selectY));
    EXPECT_TRUE(driver.WaitForLog("Receive Regeneration")) << driver.Log();
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheCharacterWalksByKeyAndByAClickOnTheGround)
{
    EnterPlay();
    const auto moves = [&] { return driver.PacketsOf(0x06); };
    // Flag (last byte) and x, z, y of a move report.
    const auto flag = [](const Bytes& m) { return m.size() == 10 ? int(m[9]) : -1; };
    const auto place = [](const Bytes& m) { return Bytes(m.begin() + 1, m.begin() + 7); };
    const auto reportsWith = [&](int f, std::size_t from) {
        std::vector<Bytes> out;
        const auto all = moves();
        for (std::size_t i = from; i < all.size(); ++i)
            if (flag(all[i]) == f)
                out.push_back(all[i]);
        return out;
    };

    // W held: the move starts, its re-sends follow while the character goes, letting go stops it.
    std::size_t before = moves().size();
    ASSERT_TRUE(driver.Xdo({"keydown", "w"}));
    ASSERT_TRUE(WaitFor([&] { return reportsWith(3, before).size() >= 2; }, 20000)) << driver.Log();
    ASSERT_TRUE(driver.Xdo({"keyup", "w"}));
    ASSERT_TRUE(WaitFor([&] { return !reportsWith(0, before).empty(); }, 10000)) << driver.Log();
    const std::vector<Bytes> starts = reportsWith(1, before), resends = reportsWith(3, before);
    ASSERT_FALSE(starts.empty());
    EXPECT_NE(place(resends[0]), place(resends[1])) << "each re-send reports a new place";
    const Bytes stoppedAt = place(reportsWith(0, before).front());

    // A click on the ground ahead (the free camera looks over the character's shoulder): the character
    // walks there by itself and stops when it arrives.
    before = moves().size();
    ASSERT_TRUE(WaitFor([&] { return driver.Click(512, 300) && !reportsWith(1, before).empty(); }, 20000))
        << driver.Log();
    ASSERT_TRUE(WaitFor([&] { return !reportsWith(0, before).empty(); }, 30000)) << driver.Log();
    EXPECT_NE(place(reportsWith(0, before).front()), stoppedAt) << "it went somewhere";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheOwnCharacterTargetsTheNearestFoeByKeyAndFellsItWithItsBlows)
{
    // The populated zone standing still: the foes neither wander nor fight back.
    EnterStillZone();
    // Z selects the nearest foe, and the target bar asks for its HP: [0x22][i16 id][u8 1].
    const std::int16_t target = TargetNearestFoe();
    ASSERT_GE(target, 0) << driver.Log();

    // R attacks it: the character closes in and swings, one melee request per blow ([0x08][1][1][i16 id]
    // ...), until the server's third blow fells it.
    const auto blows = [&] {
        std::size_t n = 0;
        for (const Bytes& p : driver.PacketsOf(kAttack))
            n += p.size() == 9 && p[1] == 1 && p[2] == 1 && Id(p, 3) == target;
        return n;
    };
    ASSERT_TRUE(driver.Key("r"));
    ASSERT_TRUE(WaitFor([&] { return blows() >= 3; }, 60000)) << driver.Log();
    HandledAllSent();
    EXPECT_TRUE(driver.Server().ZoneAnswer(testserver::world::RegionNPCInfoRequest({target})).empty())
        << "the server's foe is dead";
    for (const Bytes& p : driver.PacketsOf(kAttack))
        EXPECT_TRUE(p.size() != 9 || IsFoe(Id(p, 3))) << "only foes are struck";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheCloseButtonOffersTheExitMenuAndClosingWithAltQuits)
{
    EnterPlay();
    ASSERT_TRUE(driver.RequestClose());
    // A screenshot is taken in a later frame than the close request: the request has been handled.
    EXPECT_TRUE(NotBlank(Screenshot()));
    EXPECT_TRUE(driver.Running()) << "the close button shows the exit menu";
    // With Alt held and no fight going on, closing quits at once.
    ASSERT_TRUE(driver.Xdo({"keydown", "alt"}));
    Screenshot();
    ASSERT_TRUE(driver.RequestClose());
    driver.Xdo({"keyup", "alt"});
    EXPECT_EQ(driver.WaitExit(15000), 0) << driver.Log();
}

TEST_F(PlayEndToEnd, ALineTypedInTheChatIsSentAndHeardBack)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    EnterPlay();
    HandledAllSent();
    const fixtures::ScreenshotImage before = Screenshot();
    // The line is typed into the chat line and Enter sends it.
    ASSERT_TRUE(WaitFor([&] {
        Say("hello from the meadow");
        return driver.WaitForPacket(kChat, 1, 2000) && ChatSent("hello from the meadow");
    }, 20000)) << driver.Log();
    HandledAllSent();
    // The server says it back: the chat window's lines change.
    const fixtures::ScreenshotImage after = Screenshot();
    EXPECT_GT(ShareDiffering(after, &before, {8, 530, 400, 700}, 40), 0.002) << "the line shows in the chat";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheGateLeadsIntoTheIndoorZoneAndItsWayOutBack)
{
    driver.Server().Edit([](testserver::Script& s) { s.populatedZone = true; });
    EnterPlay();
    HandledAllSent();
    const fixtures::ScreenshotImage outdoor = Screenshot();
    // A warp into the outdoor gate: the server changes the zone, the program answers.
    const auto at = [](float x, float z) { return fmt::format("/goto {} {}", x, z); };
    ASSERT_TRUE(WaitFor([&] {
        Say(at(demo::OutdoorStartX + demo::DemoGateDX, demo::OutdoorStartZ + demo::DemoGateDZ));
        return driver.WaitForPacket(kZoneChange, 1, 2000);
    }, 20000)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kZoneChange).back(), (Bytes{kZoneChange, 0x01}));
    ASSERT_TRUE(driver.WaitForLog("CGameProcMain::InitZone -> Zone Change (210 -> 510)")) << driver.Log();
    HandledAllSent();
    const fixtures::ScreenshotImage indoor = Screenshot();
    const Area all{0, 0, indoor.width, indoor.height};
    EXPECT_GT(ShareDiffering(indoor, nullptr, all, 40), 0.2) << "the indoor zone is drawn";
    EXPECT_GT(ShareDiffering(indoor, &outdoor, all, 40), 0.2) << "and looks unlike the outdoor one";

    // Its gate is the way out: back outdoors, before the gate.
    ASSERT_TRUE(WaitFor([&] {
        Say(at(demo::IndoorGateX, demo::IndoorGateZ));
        return driver.WaitForPacket(kZoneChange, 2, 2000);
    }, 20000)) << driver.Log();
    EXPECT_TRUE(driver.WaitForLog("CGameProcMain::InitZone -> Zone Change (510 -> 210)")) << driver.Log();
    HandledAllSent();
    const fixtures::ScreenshotImage back = Screenshot();
    EXPECT_GT(ShareDiffering(back, &indoor, all, 40), 0.2) << "outdoors again";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheExitMenuLeadsBackToTheCharacterListAndPlayIsEnteredAgain)
{
    EnterPlay();
    HandledAllSent();
    // The close button offers the exit menu; its first button leads back to the character list (the
    // demo's menu stands centred: its first button at the middle of the screen, 65 pixels above it).
    ASSERT_TRUE(driver.RequestClose());
    Screenshot();
    ASSERT_TRUE(WaitFor([&] { return driver.Click(512, 384 - 49) && driver.WaitForPacket(kCharacterList, 2, 1000); },
                        30000))
        << driver.Log();
    // The same character enters again: the windows of play are set up once more and play goes on.
    ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kSelect, 2, 500); }, 20000))
        << driver.Log();
    ASSERT_TRUE(WaitForGameStart(2)) << driver.Log();
    HandledAllSent();
    EXPECT_TRUE(NotBlank(Screenshot()));
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheHostileModeOfTheServerLeavesThePlayerInPlay)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.afterGameStart = play::HostilePlayPackets();
    });
    EnterPlay(nullptr, false);
    HandledAllSent();
    EXPECT_TRUE(driver.WaitForLog("bundle nested deeper than 8")) << driver.Log();
    EXPECT_TRUE(NotBlank(Screenshot()));
    // Play goes on: a line typed is still sent (Enter first takes any box a packet may have shown).
    ASSERT_TRUE(WaitFor([&] {
        driver.Key("Return");
        Say("still here");
        return ChatSent("still here");
    }, 20000)) << driver.Log();
    EXPECT_TRUE(driver.Running());
}
