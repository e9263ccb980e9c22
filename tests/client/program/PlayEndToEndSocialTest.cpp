// Play end to end, the social windows: the rankings open from their launcher button and show the server's list of
// the own nation, the character window's clan page asks for the clan's members and lists them, and the party bars
// show the members the server reports.
#include "tests/client/program/PlayFixture.h"
#include "tools/testserver/PartyPackets.h"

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
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // Summed counts, one row and column of zeros in front.
    std::vector<int> sum(std::size_t(w + 1) * std::size_t(h + 1), 0);
    const auto S = [&](int x, int y) -> int& { return sum[std::size_t(y) * std::size_t(w + 1) + std::size_t(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            S(x + 1, y + 1) = S(x, y + 1) + S(x + 1, y) - S(x, y) + (Near(image, x, y, rgb, by) ? 1 : 0);
    int best = 0;
    Point at{};
    for (int y = 0; y + size <= h; ++y)
        for (int x = 0; x + size <= w; ++x) {
            const int n = S(x + size, y + size) - S(x, y + size) - S(x + size, y) + S(x, y);
            if (n > best) {
                best = n;
                at = {x + size / 2, y + size / 2};
            }
        }
    if (best < least)
        return std::nullopt;
    return at;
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
    ASSERT_TRUE(driver.Click(405, 748));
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
