// Play end to end, the social windows: the rankings open from their launcher button and show the server's list of
// the own nation, the character window's clan page asks for the clan's members and lists them, and the party bars
// show the members the server reports; the friends page colours the friends file's names by the status the server
// gives; the drop finder opens from its launcher button and shows the server's search results, drops and sources,
// and the target's drops in its popup.
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/PartyPackets.h"
#include "tools/testserver/PlayDirectory.h"

#include <fstream>
#include <optional>

using namespace playe2e;

namespace {

constexpr std::uint8_t kClan = 0x3C, kRankings = 0x47, kClanMembers = 0x0D;

struct Point {
    int x, y;
};

// Whether a pixel is within `by` of the colour in each channel (screenshots are JPEG: colours blur a little).
bool Near(const fixtures::ScreenshotImage& image, int x, int y, std::uint32_t rgb, int by)
{
    const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3;
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(image.rgb[at + c]) - int((rgb >> (16 - 8 * c)) & 0xFF)) > by)
            return false;
    return true;
}

// The middle of the densest patch (size × size) of pixels near the colour, when there are at least `least` of them;
// what is drawn in that colour elsewhere in smaller bits does not mislead it.
std::optional<Point> FindPatch(const fixtures::ScreenshotImage& image, std::uint32_t rgb, int by, int size, int least)
{
    const DensestSquare patch =
        FindDensestSquare({0, 0, image.width, image.height}, size, [&](int x, int y) { return Near(image, x, y, rgb, by); });
    if (patch.count < least)
        return std::nullopt;
    return Point{patch.x, patch.y};
}

} // namespace

TEST_F(PlayEndToEnd, TheRankingsAndTheClanPageShowTheServersLists)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
        s.inDemoClan = true;
    });
    EnterPlay();
    HandledAllSent();
    const fixtures::ScreenshotImage before = Screenshot();

    // The rankings' launcher button shows a gold podium; a click opens the window, which asks for the rankings of the
    // own nation: [0x3C][0x47][kind + 1][nation].
    const std::optional<Point> podium = FindPatch(before, 0xFFD34A, 24, 12, 40);
    ASSERT_TRUE(podium) << "the rankings' launcher button is drawn";
    const std::size_t asked = driver.PacketsOf(kClan).size();
    const auto rankingRequests = [&] {
        std::vector<Bytes> out;
        const auto clan = driver.PacketsOf(kClan);
        for (std::size_t i = asked; i < clan.size(); ++i)
            if (clan[i].size() >= 2 && clan[i][1] == kRankings)
                out.push_back(clan[i]);
        return out;
    };
    // One click: the button toggles the window, so a second one would close it again.
    ASSERT_TRUE(driver.Click(podium->x, podium->y));
    ASSERT_TRUE(WaitFor([&] { return !rankingRequests().empty(); }, 20000)) << driver.Log();
    const Bytes request = rankingRequests().front();
    ASSERT_EQ(request.size(), 4u);
    EXPECT_EQ(request[2], 0x01) << "the first kind";
    EXPECT_TRUE(request[3] == 1 || request[3] == 2) << "a nation";
    HandledAllSent();
    const fixtures::ScreenshotImage open = Screenshot();
    // The window stands centred, 60 pixels down, 700 × 640.
    const Area window{(open.width - 700) / 2, 60, (open.width + 700) / 2, 700};
    EXPECT_GT(ShareDiffering(open, &before, window, 40), 0.3) << "the rankings window shows";
    // Its rows: the server's list, not an empty frame.
    const Area rows{window.left + 20, window.top + 110, window.right - 40, window.bottom - 60};
    EXPECT_GT(ShareDiffering(open, nullptr, rows, 60), 0.05) << "the rows are filled";

    // A second click on the button closes it: the picture is the scene's again.
    ASSERT_TRUE(driver.Click(podium->x, podium->y));
    // (The people around move a little: the scene is not the same to the pixel.)
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &before, window, 40) < 0.1; }, 20000))
        << "the rankings window closes";

    // The state bar's Status button opens the character window; its clan tab asks for the member list ([0x3C][0x0D])
    // and shows the members the server sends.
    const auto memberRequests = [&] {
        std::size_t n = 0;
        for (const Bytes& p : driver.PacketsOf(kClan))
            n += p.size() >= 2 && p[1] == kClanMembers;
        return n;
    };
    const std::size_t membersAsked = memberRequests();
    // One click on Status (it toggles the window); the tab can be clicked again until the request goes.
    const Area characterWindow{0, 80, 320, 560};
    FrameClick(405, 748);
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &before, characterWindow, 40) > 0.3; }, 20000))
        << "the character window opens";
    ASSERT_TRUE(WaitFor(
        [&] { return driver.Click(101, 99) && WaitFor([&] { return memberRequests() > membersAsked; }, 1000); }, 30000))
        << driver.Log();
    HandledAllSent();
    const fixtures::ScreenshotImage clanPage = Screenshot();
    EXPECT_GT(ShareDiffering(clanPage, &before, {0, 116, 320, 560}, 40), 0.05) << "the clan page shows";
    // Its rows hold the members the server sent (a chief and the own character).
    EXPECT_GT(ShareDiffering(clanPage, nullptr, {8, 210, 310, 255}, 60), 0.03) << "the members are listed";

    // The party bars: the server's answer to an accepted invitation (both members' records) shows a bar for each.
    const fixtures::ScreenshotImage noParty = Screenshot();
    Send(play::PartyMemberJoined(
        {testserver::PlayZone::kDemoUserId, testserver::PlayZone::kDemoUserName, 300, 150, 12, 101, 120, 120}));
    Send(play::PartyMemberJoined({testserver::PlayZone::kOwnId, "Alpha", 200, 200, 1, 101, 50, 50}));
    HandledAllSent();
    // The bars stand in two rows at the top right: each row a name, an HP and an MP bar (44 pixels a row).
    const Area bars{noParty.width - 264, 22, noParty.width - 6, 2 * 44};
    fixtures::ScreenshotImage party;
    EXPECT_TRUE(WaitFor(
        [&] {
            party = Screenshot();
            return ShareDiffering(party, &noParty, bars, 40) > 0.3;
        },
        20000))
        << "the party bars show";
    // The HP bars are filled as the server said: the demo user's at half, the own character's full.
    const auto redAcross = [&](int row) {
        const int y = 22 + 44 * row + 5;
        int n = 0;
        for (int x = bars.left; x < bars.right; ++x) {
            const std::size_t at = (std::size_t(y) * std::size_t(party.width) + std::size_t(x)) * 3;
            n += party.rgb[at] > 150 && party.rgb[at + 1] < 120;
        }
        return n;
    };
    ASSERT_GT(redAcross(1), 0);
    EXPECT_NEAR(double(redAcross(0)) / redAcross(1), 0.5, 0.1);
    EXPECT_TRUE(driver.Running());
}

namespace {

constexpr std::uint8_t kFriendStatus = 0x49, kDropInfo = 0x7D;

// The pixels of an area of that colour's kind: green (online friends), red (friends in a party) or grey (offline).
enum class Hue { Green, Red, Grey };
bool OfHue(const fixtures::ScreenshotImage& image, int x, int y, Hue hue)
{
    const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3;
    const int r = image.rgb[at], g = image.rgb[at + 1], b = image.rgb[at + 2];
    switch (hue) {
    case Hue::Green: return g > 150 && r < 110 && b < 110;
    case Hue::Red: return r > 150 && g < 90 && b < 90;
    case Hue::Grey: return r > 100 && r < 170 && std::abs(r - g) < 20 && std::abs(g - b) < 20;
    }
    return false;
}
// The rows (y) of the area that hold at least `least` pixels of the hue.
std::vector<int> RowsOfHue(const fixtures::ScreenshotImage& image, Area a, Hue hue, int least = 3)
{
    std::vector<int> rows;
    for (int y = a.top; y < a.bottom; ++y) {
        int n = 0;
        for (int x = a.left; x < a.right; ++x)
            n += OfHue(image, x, y, hue);
        if (n >= least)
            rows.push_back(y);
    }
    return rows;
}

} // namespace

TEST_F(PlayEndToEnd, TheFriendsPageAndTheDropFinderShowWhatTheServerAnswers)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    // The friends file of the account and the server: a friend the server knows online (listed twice), one it
    // does not know.
    {
        std::ofstream friends(driver.Game() / "tester_Test Server.txt", std::ios::binary);
        friends << "Rowan\r\nLorcan\r\nRowan\r\n";
    }
    EnterPlay();
    HandledAllSent();
    const fixtures::ScreenshotImage before = Screenshot();

    // Status opens the character window; its friends tab asks for the status of the page's names, in their order:
    // [0x49][u16 count] and each [u16 length][name].
    const Area characterWindow{0, 80, 320, 560};
    FrameClick(405, 748);
    ASSERT_TRUE(WaitForArrival(before, characterWindow)) << "the character window opens";
    ASSERT_TRUE(WaitFor(
        [&] { return driver.Click(229, 99) && driver.WaitForPacket(kFriendStatus, 1, 1000); }, 30000))
        << driver.Log();
    const Bytes asked = driver.PacketsOf(kFriendStatus).front();
    EXPECT_EQ(asked, (Bytes{kFriendStatus, 2, 0, 6, 0, 'L', 'o', 'r', 'c', 'a', 'n', 5, 0, 'R', 'o', 'w', 'a', 'n'}));
    HandledAllSent();
    // The list's rows, 21 pixels each, in name order (inside the outline of a selected row).
    const auto row = [](int k) { return Area{16, 146 + 21 * k + 3, 300, 146 + 21 * k + 18}; };
    const auto hueOfRow = [&](const fixtures::ScreenshotImage& shot, int k) {
        for (const Hue hue : {Hue::Green, Hue::Red, Hue::Grey})
            if (RowsOfHue(shot, row(k), hue).size() >= 3)
                return std::optional<Hue>(hue);
        return std::optional<Hue>();
    };
    const fixtures::ScreenshotImage page = Screenshot();
    EXPECT_EQ(hueOfRow(page, 0), Hue::Grey) << "Lorcan is offline";
    EXPECT_EQ(hueOfRow(page, 1), Hue::Green) << "Rowan is online";
    EXPECT_EQ(hueOfRow(page, 2), std::nullopt) << "Rowan is listed once";

    // Rowan selected and invited ([0x2F][sub][u16 length][name]): the server takes the invitation, and the next
    // status that Refresh asks for (once its three seconds have passed) shows Rowan in a party.
    constexpr std::uint8_t kParty = 0x2F;
    ASSERT_TRUE(driver.Click(60, row(1).top + 6));
    ASSERT_TRUE(WaitFor([&] { return driver.Click(60, 431) && driver.WaitForPacket(kParty, 1, 1000); }, 20000))
        << driver.Log();
    const Bytes invited = driver.PacketsOf(kParty).front();
    ASSERT_EQ(invited.size(), 9u);
    EXPECT_EQ(std::string(invited.begin() + 4, invited.end()), "Rowan");
    ASSERT_TRUE(WaitFor([&] { return driver.Click(268, 364) && driver.WaitForPacket(kFriendStatus, 2, 1000); }, 20000))
        << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kFriendStatus)[1], asked) << "the same page";
    HandledAllSent();
    const fixtures::ScreenshotImage partied = Screenshot();
    EXPECT_EQ(hueOfRow(partied, 0), Hue::Grey);
    EXPECT_EQ(hueOfRow(partied, 1), Hue::Red) << "Rowan is in the party";

    // The drop finder: its launcher button (the third of the row beside the state bar's Store button) opens the
    // panel, 680 × 480 centred 90 pixels down, with the search field taking the keys.
    FrameClick(299, 99); // the character window's close button
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &before, characterWindow, 40) < 0.1; }, 20000))
        << "the character window closes";
    const fixtures::ScreenshotImage closed = Screenshot();
    const int left = (closed.width - 680) / 2, top = 90;
    const Area panel{left, top, left + 680, top + 480};
    FrameClick(LauncherButton(2));
    ASSERT_TRUE(WaitForArrival(closed, panel)) << "the drop finder opens";
    const fixtures::ScreenshotImage empty = Screenshot();

    // A monster search by the Search button: [0x7D][0x01][u8 length][name]. Its one result is asked for its drops
    // at once: [0x7D][0x03][kind][u16 id] (the demo boar's). (The screenshots' key typed its '-' into the field: the
    // name replaces all of it. Enter would search as well, but then hands the focus to the chat line, where the
    // target key below would go.)
    ASSERT_TRUE(driver.Xdo({"key", "ctrl+a"}));
    ASSERT_TRUE(driver.Type("boar"));
    ASSERT_TRUE(driver.Click(left + 584, top + 52));
    ASSERT_TRUE(driver.WaitForPacket(kDropInfo, 2)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kDropInfo)[0], (Bytes{kDropInfo, 0x01, 4, 'b', 'o', 'a', 'r'}));
    const testserver::PlayDirectory::Monster& boar = testserver::PlayDirectory::Monsters().front();
    ASSERT_EQ(boar.name, "Boar");
    EXPECT_EQ(driver.PacketsOf(kDropInfo)[1],
              (Bytes{kDropInfo, 0x03, boar.kind, std::uint8_t(boar.id & 0xFF), std::uint8_t(boar.id >> 8)}));
    HandledAllSent();
    const Area results{left + 12, top + 92, left + 242, top + 468}, detail{left + 252, top + 92, left + 668, top + 468};
    const fixtures::ScreenshotImage drops = Screenshot();
    EXPECT_GT(ShareDiffering(drops, &empty, {results.left, results.top, results.right, results.top + 22}, 40), 0.05)
        << "the result row shows";
    EXPECT_GT(ShareDiffering(drops, &empty, detail, 40), 0.05) << "the boar's drops show";

    // A click on a drop (the second: the first is a placeholder) asks who else drops it: [0x7D][0x05][u32 item];
    // the pane then lists the monsters.
    ASSERT_TRUE(driver.Click(detail.left + 180, detail.top + 72 + 30 + 15));
    ASSERT_TRUE(driver.WaitForPacket(kDropInfo, 3)) << driver.Log();
    const std::uint32_t trousers = std::uint32_t(demo::kDemoTrousers);
    EXPECT_EQ(driver.PacketsOf(kDropInfo)[2],
              (Bytes{kDropInfo, 0x05, std::uint8_t(trousers), std::uint8_t(trousers >> 8), std::uint8_t(trousers >> 16),
                     std::uint8_t(trousers >> 24)}));
    HandledAllSent();
    ASSERT_TRUE(driver.MoveMouse(left + 400, top + 10)); // off the rows, which light up under the cursor
    fixtures::ScreenshotImage sources;
    EXPECT_TRUE(WaitFor(
        [&] {
            sources = Screenshot();
            return ShareDiffering(sources, &drops, detail, 40) > 0.03;
        },
        20000))
        << "the pane lists the trousers' sources";

    // The launcher button closes the panel. A monster selected as the target gets a box beside the target bar (300
    // × 46, centred at the top); a click on it asks for the target's drops ([0x7D][0x04][u16 id]) and opens a popup
    // below the bar that shows them; its "Open list" puts them into the panel, which opens again.
    FrameClick(LauncherButton(2));
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &closed, panel, 40) < 0.1; }, 20000))
        << "the drop finder closes";
    HandledAllSent();
    const Area bar{(closed.width - 300) / 2, 0, (closed.width + 300) / 2, 46};
    const fixtures::ScreenshotImage untargeted = Screenshot();
    const std::int16_t id = TargetNearestFoe();
    ASSERT_GE(id, 0) << "a monster is the target";
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &untargeted, bar, 40) > 0.3; }, 20000))
        << "the target bar shows";
    HandledAllSent();
    const fixtures::ScreenshotImage targeted = Screenshot();
    FrameClick(bar.right + 14, bar.top + 23);
    ASSERT_TRUE(driver.WaitForPacket(kDropInfo, 4)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kDropInfo)[3], (Bytes{kDropInfo, 0x04, std::uint8_t(id & 0xFF), std::uint8_t(id >> 8)}));
    HandledAllSent();
    const Area popup{bar.right + 24 - 330, bar.bottom + 6, bar.right + 24, bar.bottom + 296};
    ASSERT_TRUE(WaitForArrival(targeted, popup)) << "the popup shows the target's drops";
    const fixtures::ScreenshotImage shown = Screenshot();
    const std::size_t dropRequests = driver.PacketsOf(kDropInfo).size();
    FrameClick(popup.left + 236 + 44, popup.top + 268 + 9);
    ASSERT_TRUE(WaitForArrival(shown, {panel.left, popup.bottom, panel.right, panel.bottom})) << "the panel opens";
    ASSERT_TRUE(driver.MoveMouse(left + 400, top + 10));
    EXPECT_GT(ShareDiffering(Screenshot(), &sources, detail, 40), 0.03) << "the target's drops replace the sources";
    EXPECT_EQ(driver.PacketsOf(kDropInfo).size(), dropRequests) << "from the popup's copy, without asking";
    EXPECT_TRUE(driver.Running());
}
