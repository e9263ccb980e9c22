// Play end to end, the own character's commands by hand: sitting and standing, the camera's view modes, chat in
// each of its modes with the demo user who answers whispers, the slash commands, a party and a clan joined on
// the demo user's invitation, and the zone's door opened and closed by its object event. Every request the
// program sends is compared byte for byte with the protocol's layout.
#include "tests/client/program/PlayFixture.h"
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/PartyPackets.h"
#include "tools/testserver/PlaySocial.h"

#include <algorithm>

using namespace playe2e;

namespace {

constexpr std::uint8_t kStateChange = 0x29;

// The screen without the windows at its edges: where the scene shows.
Area Scene(const fixtures::ScreenshotImage& s) { return {0, 250, s.width, 470}; }
// The command bar's place of sit and stand (the fourth of its twelve places).
constexpr Area kSitPlace{291, 733, 363, 763};

} // namespace

TEST_F(PlayEndToEnd, CSitsAndStandsAndF9TurnsTheCameraThroughItsFourModes)
{
    EnterStillZone();
    const fixtures::ScreenshotImage standing = Screenshot();

    // C sits down: [0x29][0x01][u16 2]; the command bar offers Stand in place of Sit.
    ASSERT_TRUE(WaitFor([&] { return driver.Key("c") && driver.WaitForPacket(kStateChange, 1, 500); }, 20000))
        << driver.Log();
    HandledAllSent();
    const fixtures::ScreenshotImage sitting = Screenshot();
    EXPECT_GT(ShareDiffering(sitting, &standing, kSitPlace, 40), 0.02) << "Stand shows in place of Sit";
    // The own character sits down (it stands in the middle of the picture, its feet just above the chat).
    const Area own{462, 340, 562, 488};
    fixtures::ScreenshotImage seated;
    EXPECT_TRUE(WaitFor([&] {
        seated = Screenshot();
        return ShareDiffering(seated, &standing, own, 40) > 0.1;
    }, 20000)) << "it sits";
    // C again stands up, once three seconds have passed since it sat: [0x29][0x01][u16 1].
    ASSERT_TRUE(WaitFor([&] { return driver.Key("c") && driver.WaitForPacket(kStateChange, 2, 500); }, 20000))
        << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kStateChange),
              (std::vector<Bytes>{play::StateChangeFromClient(play::kStateSit, play::kSit),
                                  play::StateChangeFromClient(play::kStateSit, play::kStand)}))
        << "presses within three seconds of a change do nothing";
    HandledAllSent();
    EXPECT_GT(ShareDiffering(Screenshot(), &sitting, kSitPlace, 40), 0.02) << "Sit again";
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &seated, own, 40) > 0.1; }, 20000)) << "it stands";

    // F9 turns the camera to the next view mode: three presses show three other pictures of the scene, and the
    // fourth leads back to the first (as near as the idling people and the light of the hour allow: far nearer
    // than any other mode).
    const fixtures::ScreenshotImage first = Screenshot();
    fixtures::ScreenshotImage last = first;
    double leastChange = 1.0;
    for (int press = 1; press <= 3; ++press) {
        ASSERT_TRUE(driver.Key("F9"));
        HandledAllSent();
        const fixtures::ScreenshotImage now = Screenshot();
        const double change = ShareDiffering(now, &last, Scene(now), 40);
        EXPECT_GT(change, 0.1) << "press " << press << " changes the view";
        leastChange = std::min({leastChange, change, ShareDiffering(now, &first, Scene(now), 40)});
        last = now;
    }
    ASSERT_TRUE(driver.Key("F9"));
    HandledAllSent();
    const fixtures::ScreenshotImage back = Screenshot();
    EXPECT_LT(ShareDiffering(back, &first, Scene(back), 40), leastChange / 2) << "the fourth leads back";
    EXPECT_TRUE(driver.Running());
}

namespace {

// The chat window's lines and mode buttons and the message window's lines, as play places the demo's windows: the
// chat at the bottom left on the command bar, the message window beside it.
constexpr int kLogTop = demo::kLogTop;
constexpr Area kChatLines{10, kLogTop + 42, demo::kChatWidth - 26, kLogTop + 126};
constexpr Area kMessageLines{demo::kChatWidth + 8, kLogTop + 26, demo::kChatWidth + demo::kMessageWidth - 28, kLogTop + 154};
constexpr Area kAllButton{6, kLogTop + 4, 50, kLogTop + 24}, kWhisperButton{54, kLogTop + 4, 126, kLogTop + 24},
               kShoutButton{238, kLogTop + 4, 290, kLogTop + 24};

// Whether every packet is the expected one (a line said again sends it again), and there is one at least.
::testing::AssertionResult AllAre(const std::vector<Bytes>& sent, const Bytes& expected)
{
    if (sent.empty())
        return ::testing::AssertionFailure() << "nothing was sent";
    for (const Bytes& p : sent)
        if (p != expected)
            return ::testing::AssertionFailure() << "sent \"" << std::string(p.begin(), p.end()) << "\" ("
                                                 << p.size() << " bytes), not \"" << std::string(expected.begin(), expected.end())
                                                 << "\" (" << expected.size() << ")";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(PlayEndToEnd, ChatInEachModeAndTheSlashCommandsSendTheirRequests)
{
    EnterStillZone();
    using namespace testserver::play;

    // A plain line goes out in the normal mode, and the server says it back into the chat.
    fixtures::ScreenshotImage before = Screenshot();
    EXPECT_TRUE(AllAre(SayUntil("good morning", kChat), ChatFromClient(kChatNormal, "good morning")));
    fixtures::ScreenshotImage after = Screenshot();
    EXPECT_GT(ShareDiffering(after, &before, kChatLines, 40), 0.002) << "the line shows in the chat";

    // '!' shouts whatever the mode; the Shout button makes the mode shout, and All normal again.
    EXPECT_TRUE(AllAre(SayUntil("!hear me", kChat), ChatFromClient(kChatShout, "hear me")));
    FrameClick(kShoutButton);
    EXPECT_TRUE(AllAre(SayUntil("shouted by the mode", kChat), ChatFromClient(kChatShout, "shouted by the mode")));
    FrameClick(kAllButton);
    EXPECT_TRUE(AllAre(SayUntil("normal again", kChat), ChatFromClient(kChatNormal, "normal again")));

    // The whisper command chooses the demo user as the partner ([0x35][0x01][u16 5]"Rowan"); the server's
    // answer turns the chat to the private mode, whose button goes down.
    before = Screenshot();
    EXPECT_TRUE(AllAre(SayUntil("/whisper Rowan", 0x35), ChatSelectTargetFromClient(testserver::PlayZone::kDemoUserName)));
    after = Screenshot();
    EXPECT_GT(ShareDiffering(after, &before, kWhisperButton, 40), 0.05) << "the private mode is chosen";
    // A line in the private mode is a whisper, and the demo user answers it.
    before = after;
    EXPECT_TRUE(AllAre(SayUntil("are you there", kChat), ChatFromClient(kChatPrivate, "are you there")));
    EXPECT_GT(ShareDiffering(Screenshot(), &before, kChatLines, 40), 0.004) << "the whisper and its answer show";
    // '@' names the partner in the line itself.
    const std::size_t chosen = driver.PacketsOf(0x35).size();
    EXPECT_TRUE(AllAre(SayUntil("@Rowan hello again", kChat), ChatFromClient(kChatPrivate, "hello again")));
    ASSERT_GT(driver.PacketsOf(0x35).size(), chosen);
    EXPECT_EQ(driver.PacketsOf(0x35).back(), ChatSelectTargetFromClient(testserver::PlayZone::kDemoUserName));
    FrameClick(kAllButton);

    // The warp: "goto" with the place in metres asks for it in tenths ([0x1E][i16 x][i16 z]), and the server
    // sets the character there: the state bar's place changes. Written in capitals it is no command.
    testserver::Script script;
    driver.Server().Edit([&](testserver::Script& s) { script = s; });
    const float x = script.selectX / 10.0f + 12.5f, z = script.selectZ / 10.0f - 7.25f;
    before = Screenshot();
    const Area place{8, 60, 140, 78};
    const std::vector<Bytes> warps = SayUntil(fmt::format("/goto {} {}", x, z), 0x1E);
    EXPECT_TRUE(AllAre(warps, GotoFromClient(std::int16_t(x * 10.0f), std::int16_t(z * 10.0f))));
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &before, place, 40) > 0.05; }, 20000))
        << "the state bar shows the new place";
    SayNothing(fmt::format("/GOTO {} {}", x + 20, z));
    // An emote while standing still: [0x29][0x04][u16 1]. A line is handled only after those before it.
    EXPECT_TRUE(AllAre(SayUntil("/greet", kStateChange), StateChangeFromClient(kStateEmote, 1)));
    EXPECT_EQ(driver.PacketsOf(0x1E).size(), warps.size()) << "GOTO is not the warp";

    // The announcement takes the text after the command word, wherever the blanks are; the server says it to
    // everyone.
    before = Screenshot();
    EXPECT_TRUE(AllAre(SayUntil("/notice  the meadow is open", kChat), ChatFromClient(kChatAnnouncement, "the meadow is open")));
    EXPECT_GT(ShareDiffering(Screenshot(), &before, kChatLines, 40), 0.002) << "the announcement shows";
    // The weather and the help request ([0x37], its text in the message window).
    EXPECT_TRUE(AllAre(SayUntil("/snow 40", 0x14), WeatherFromClient(2, 40)));
    before = Screenshot();
    EXPECT_TRUE(AllAre(SayUntil("/helpme", 0x37), PeriodicRequestFromClient()));
    EXPECT_GT(ShareDiffering(Screenshot(), &before, kMessageLines, 40), 0.002) << "the request's text shows";
    // A king's command from a player who is not king is refused with its line, and sends nothing.
    before = Screenshot();
    SayNothing("/decree a feast");
    SayUntil("after the decree", kChat);
    EXPECT_FALSE(ChatSent("/decree")) << "only the king's line goes out";
    EXPECT_GT(ShareDiffering(Screenshot(), &before, kMessageLines, 40), 0.002) << "the refusal shows";

    EXPECT_EQ(TextsNotFound({1102, 6525}), std::vector<int>{});
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheDemoUserInvitesIntoAPartyAndAClanAndTheirChatAndLeaveCommandsWork)
{
    EnterStillZone();
    using namespace testserver::play;
    using testserver::PlaySocial;
    constexpr std::int16_t own = testserver::PlayZone::kOwnId, rowan = testserver::PlayZone::kDemoUserId;
    // The invitations come as Yes/No boxes in the middle of the screen; Enter takes Yes. (Once: without a box,
    // Enter would focus the chat line.)
    const Area box{312, 284, 712, 484};
    const auto answerYes = [&](std::uint8_t opcode, const fixtures::ScreenshotImage& before) {
        EXPECT_GT(ShareDiffering(Screenshot(), &before, box, 40), 0.2) << "the invitation asks";
        const std::size_t answered = driver.PacketsOf(opcode).size();
        EXPECT_TRUE(driver.Key("Return"));
        EXPECT_TRUE(driver.WaitForPacket(opcode, answered + 1)) << driver.Log();
        HandledAllSent();
        return driver.PacketsOf(opcode).back();
    };

    // Whispered "party", the demo user invites the player; Yes answers [0x2F][0x02][1], and the server's two
    // member records show the party bars (top right, a row for each).
    const fixtures::ScreenshotImage alone = Screenshot();
    const Area bars{alone.width - 264, 22, alone.width - 6, 2 * 44};
    EXPECT_TRUE(AllAre(SayUntil("@Rowan a party, please", kChat), ChatFromClient(kChatPrivate, "a party, please")));
    EXPECT_EQ(answerYes(0x2F, alone), PartyAnswerFromClient(1));
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &alone, bars, 40) > 0.3; }, 20000)) << "the party bars show";
    // '#' talks to the party, and the server says it back to its members.
    const fixtures::ScreenshotImage inParty = Screenshot();
    EXPECT_TRUE(AllAre(SayUntil("#hello party", kChat), ChatFromClient(kChatParty, "hello party")));
    EXPECT_GT(ShareDiffering(Screenshot(), &inParty, kChatLines, 40), 0.002) << "the party line shows";
    // A member who is not the leader leaves with [0x2F][0x04][own id]: the bars go.
    EXPECT_TRUE(AllAre(SayUntil("/leaveparty", 0x2F), PartyRemoveFromClient(own)));
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &inParty, bars, 40) > 0.3; }, 20000)) << "the bars go";

    // '$' talks to the clan, and without one sends nothing.
    SayNothing("$no clan yet");
    SayUntil("!after the clan line", kChat);
    EXPECT_TRUE(PacketsOf(kChat, kChatClan).empty()) << "no clan, no clan line";
    // Whispered "clan", the demo user invites the player into its clan; Yes answers with the inviter and the
    // clan ([0x3C][0x11][1][i16 inviter][i16 clan]) and the server takes the player in.
    const fixtures::ScreenshotImage beforeClan = Screenshot();
    EXPECT_TRUE(AllAre(SayUntil("@Rowan and your clan?", kChat), ChatFromClient(kChatPrivate, "and your clan?")));
    EXPECT_EQ(answerYes(0x3C, beforeClan), ClanJoinReplyFromClient(1, rowan, PlaySocial::kDemoClan));
    // A member now: '$' sends the clan line, and the server says it back to the clan.
    const fixtures::ScreenshotImage inClan = Screenshot();
    EXPECT_TRUE(AllAre(SayUntil("$hello clan", kChat), ChatFromClient(kChatClan, "hello clan")));
    EXPECT_GT(ShareDiffering(Screenshot(), &inClan, kChatLines, 40), 0.002) << "the clan line shows";
    // Leaving it: [0x3C][0x03]; then '$' sends nothing again.
    EXPECT_TRUE(AllAre(SayUntil("/clanleave", 0x3C), ClanBareFromClient(kClanWithdraw)));
    const std::size_t clanLines = PacketsOf(kChat, kChatClan).size();
    SayNothing("$no clan any more");
    SayUntil("!after the last clan line", kChat);
    EXPECT_EQ(PacketsOf(kChat, kChatClan).size(), clanLines);

    // The texts of the invitations, joins and leaves were found.
    EXPECT_EQ(TextsNotFound({3415, 3405, 3404, 6521, 6511, 6509}), std::vector<int>{});
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, ARightClickOnTheDoorAsksForItsEventAndTheServerOpensAndClosesIt)
{
    EnterStillZone();

    // The own character warps to stand three metres before the door; B makes the door, the nearest NPC, the
    // target and turns to it (the camera follows and comes to rest).
    testserver::Script script;
    driver.Server().Edit([&](testserver::Script& s) { script = s; });
    const float doorX = script.selectX / 10.0f + demo::DemoDoorDX, doorZ = script.selectZ / 10.0f + demo::DemoDoorDZ;
    Send(play::Warp(Wire(doorX), Wire(doorZ - 3.0f)));
    HandledAllSent();
    // A right click on it asks for its event: [0x33][u16 event][u16 NPC id]. Where it stands on the screen depends
    // on the camera: the clicks sweep the middle of the screen until the request goes. The server answers with
    // the door's new state ([0x33][kind 1][1][i16 NPC][state]), and the door turns to it while the pointer rests.
    constexpr std::uint8_t kObjectEvent = 0x33;
    const Bytes request = play::ObjectEventFromClient(std::uint16_t(demo::DemoDoorEventId),
                                                      std::uint16_t(testserver::PlayZone::kDoorNpc));
    const auto requested = [&](std::size_t requests) {
        HandledAllSent();
        return driver.PacketsOf(kObjectEvent).size() >= requests;
    };
    // Once the door and the camera have come to rest, the picture of what stands above the chat.
    const Area scene{0, 0, 1024, 480};
    const auto atRest = [&] {
        fixtures::ScreenshotImage last = Screenshot();
        EXPECT_TRUE(WaitFor([&] {
            fixtures::ScreenshotImage now = Screenshot();
            const bool still = ShareDiffering(now, &last, scene, 24) < 0.001;
            last = std::move(now);
            return still;
        }, 20000)) << "the door comes to rest";
        return last;
    };
    const Bytes targeted = play::TargetHPFromClient(testserver::PlayZone::kDoorNpc, 1);
    ASSERT_TRUE(WaitFor([&] {
        driver.Key("b");
        HandledAllSent();
        const auto asked = driver.PacketsOf(kTargetHP);
        return std::find(asked.begin(), asked.end(), targeted) != asked.end();
    }, 20000)) << driver.Log();
    const fixtures::ScreenshotImage closed = atRest();
    ASSERT_TRUE(WaitFor([&] { return RightClickSweep([&] { return requested(1); }); }, 120000)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kObjectEvent), std::vector<Bytes>{request});
    const fixtures::ScreenshotImage open = atRest();
    EXPECT_GT(ShareDiffering(open, &closed, scene, 40), 0.02) << "the door opened";
    EXPECT_GT(ShareDiffering(open, &closed, kMessageLines, 40), 0.002) << "and says so";

    // Open, its wings stand edge on: the next right click goes where the picture changed (where the wings
    // were and where they are now), and closes the door again. The picture is the first one's again.
    std::vector<std::pair<int, int>> moved;
    for (int y = scene.top; y < scene.bottom; y += 8)
        for (int x = scene.left; x < scene.right; x += 8)
            if (std::abs(Brightness(open, x, y) - Brightness(closed, x, y)) > 40)
                moved.emplace_back(x, y);
    ASSERT_FALSE(moved.empty());
    RightClickEach(moved, [&] { return requested(2); });
    ASSERT_EQ(driver.PacketsOf(kObjectEvent), (std::vector<Bytes>{request, request})) << driver.Log();
    const fixtures::ScreenshotImage closedAgain = atRest();
    EXPECT_GT(ShareDiffering(closedAgain, &open, scene, 40), 0.02) << "the door closed";
    // Where the wings moved, the picture is the first one's again. (Only there: the light of the hour moves on
    // meanwhile, the more the slower the machine draws.)
    const auto stillMoved = std::count_if(moved.begin(), moved.end(), [&](const std::pair<int, int>& p) {
        return std::abs(Brightness(closedAgain, p.first, p.second) - Brightness(closed, p.first, p.second)) > 40;
    });
    EXPECT_LT(stillMoved * 10, std::ptrdiff_t(moved.size())) << "as it stood";
    EXPECT_EQ(TextsNotFound({1801, 1802}), std::vector<int>{});
    EXPECT_TRUE(driver.Running());
}
