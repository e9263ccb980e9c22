// The rankings window: its derived values, the request and its waits on a wrapping millisecond tick, the
// reply with short and hostile packets, the mouse and wheel, and what a frame draws and registers.
#include "R4Base/log/Clock.h"
#include "client/input/CGameInput.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/ranking/CUIRankings.h"
#include "client/ui/CUICodeDrawn.h"
#include "client/ui/CUIManager.h"
#include "tests/client/windows/CodeDrawnRecorder.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/WidgetTree.h"
#include "tools/testserver/SocialPackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using testserver::Bytes;
using namespace testserver::play;

// Time in these tests moves only when a test changes this tick, so the waits can be checked to the
// millisecond. The window asks for lists while it is open, keeps a reply under its kind and
// nation, and draws from there. Clicks need a drawn frame first, because drawing registers the hit
// rectangles the mouse is tested against. On the wire the kinds count from 1, in the window's
// lists from 0, while nations are 1 and 2 in both. The fixture sets global pointers to its own
// members and has to take them back at the end.
std::uint32_t g_tick = 0;
// The clock takes a plain function pointer, which cannot carry state, so the tick is a global.
std::uint32_t ManualTick() { return g_tick; }

TEST(RankingValues, GradesClassNamesAndNumbers)
{
    // The pairs sit on both sides of the limits, such as 4 and 5, 25 and 26 or 50 and 51. Ranks
    // outside 1 to 100, negative ones included, have grade 0.
    const std::pair<int, int> grades[] = {{0, 0}, {1, 1}, {4, 2}, {5, 3}, {25, 4}, {26, 5}, {50, 5}, {51, 6}, {100, 6}, {101, 0}, {-3, 0}};
    for (const auto& [rank, grade] : grades)
        EXPECT_EQ(CUIRankings::GradeFromRank(rank), grade) << rank;
    // Only the last two digits choose the class: 211 counts as 11 and 113 as 13, which has no
    // name. A negative code gives "-" and not the class of its digits.
    const std::pair<int, const char*> classes[] = {{102, "Rogue"}, {211, "Shaman"}, {112, "Dark Priest"}, {1, "Warrior"},
                                                   {0, "-"},       {13, "-"},       {113, "-"},           {-101, "-"}};
    for (const auto& [code, name] : classes)
        EXPECT_EQ(CUIRankings::ClassName(code), name) << code;
    // -1000 checks that the sign is not counted as a digit of a group. INT_MIN has no positive
    // counterpart in an int, so it cannot simply be negated before formatting.
    const std::pair<int, const char*> numbers[] = {{1234567, "1,234,567"}, {-1000, "-1,000"}, {999, "999"}, {0, "0"},
                                                   {INT_MIN, "-2,147,483,648"}, {INT_MAX, "2,147,483,647"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(CUIRankings::FormatThousands(value), text) << value;
    EXPECT_EQ(CUIRankings::GradeName(2), "Silver Knight");
    EXPECT_EQ(CUIRankings::GradeColor(2), 0xFFE6E6E6u);
}

TEST(RankingValues, TheDataAgeIsSignedAndNeverNegative)
{
    CUIRankings::RankingList list;
    // The result is the server's age plus the whole seconds since the reply: 30 + (41000 - 1000) /
    // 1000 = 70. In the wrapped case the unsigned difference is 69632 ms, so 69. The last sum does
    // not fit into 32 bits, which is why the seconds are 64-bit.
    const struct {
        std::uint32_t received, now;
        std::int32_t age;
        std::int64_t seconds;
    } cases[] = {{1000, 41000, 30, 70},
                 {1000, 60000, 0, 59},
                 {0xFFFFF000u, 0x00010000u, 0, 69},   // the tick wrapped between reply and frame
                 {5000, 5000, -100, 0},                // a negative age from the server
                 {0, 3000, INT_MIN, 0},
                 {0, 0xFFFFFFFFu, INT_MAX, 4294967LL + INT_MAX}};
    for (const auto& c : cases) {
        list.receiveTick = c.received;
        list.dataAge = c.age;
        EXPECT_EQ(CUIRankings::DataAgeSeconds(list, c.now), c.seconds) << c.received << " " << c.now;
    }
}

struct RankingsWindow : ::testing::Test {
    void SetUp() override
    {
        SetTickMillisecondsSource(&ManualTick);
        // 500 ms before the wrap, so the first wait of 2 seconds already crosses it.
        g_tick = 0xFFFFFFFFu - 500; // the tick wraps during the tests
        own.m_eNation = 2;
        own.m_szName = "Hero";
        OwnPlayer = &own;
        window.Create(&manager);
        GameInput = &input;
    }
    void TearDown() override
    {
        // The globals point to members of this fixture, which are destroyed after the test; left
        // set, they would dangle in the next one.
        SetTickMillisecondsSource(nullptr);
        OwnPlayer = nullptr;
        GameInput = nullptr;
    }
    // One frame: drawing, then a mouse event at p.
    std::uint32_t Click(UIPoint p, std::uint32_t flags = MOUSE_LBCLICK | MOUSE_LBDOWN)
    {
        recorder.NewFrame();
        // The frame comes first because the click is matched against the rectangles it registers.
        window.Render();
        const std::uint32_t result = window.HandleMouse(flags, p, p);
        // An event without flags lets the button go, so a press or a drag does not carry over into
        // the next click.
        window.HandleMouse(0, p, p);
        return result;
    }
    // The centre of a hit rectangle of a frame drawn now.
    UIPoint Centre(int id)
    {
        window.Render();
        for (const auto& h : window.HitRects())
            if (h.id == id)
                return {(h.rect.left + h.rect.right) / 2, (h.rect.top + h.rect.bottom) / 2};
        // The failure is noted and the test goes on with a point outside the window.
        ADD_FAILURE() << "no hit rectangle " << id;
        return {-100, -100};
    }
    bool Registered(int id)
    {
        window.Render();
        const auto ids = CodeDrawnRecorder::HitIds(window);
        return std::count(ids.begin(), ids.end(), id) > 0;
    }
    void Open()
    {
        // Id 1 is the launcher button. A failed ASSERT leaves only this helper, not the test that
        // called it.
        Click(Centre(1));
        ASSERT_TRUE(window.IsOpen());
    }
    void Reply(const Bytes& bytes)
    {
        Packet p(bytes.data(), bytes.size());
        p.ReadUInt16(); // opcode and sub-opcode
        window.MsgRecv_Rankings(p);
    }
    // Gives rows ranked from 1 with falling points: Rows(3) has p0, p1 and p2 with 3000, 2000 and
    // 1000. The rank is one byte, so n has to stay below 256.
    static std::vector<RankingRowFields> Rows(int n)
    {
        std::vector<RankingRowFields> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({std::uint8_t(i + 1), "p" + std::to_string(i), "", 0, 0, 0, 50, 102, 0, 1000 * (n - i)});
        return rows;
    }

    CodeDrawnRecorder recorder;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CPlayerMySelf own;
    CGameInput input;
    CUIRankings window;
};

TEST_F(RankingsWindow, OpeningChoosesTheOwnNationAndAsksAtMostEveryTwoSecondsUntilAReply)
{
    Open();
    EXPECT_EQ(window.Nation(), 2);
    ASSERT_EQ(players.sent.size(), 1u);
    // The last two bytes are the kind and the nation: the first list, for the player's own nation.
    EXPECT_EQ(players.sent[0], (Bytes{0x3C, 0x47, 0x01, 0x02}));
    // From 0xFFFFFE0B the tick goes on to 1498. The wait must be measured as an unsigned
    // difference; comparing with a stored end time would fail here.
    g_tick += 1999; // across the wrap
    window.Render();
    EXPECT_EQ(players.sent.size(), 1u);
    g_tick += 1;
    window.Render();
    EXPECT_EQ(players.sent.size(), 2u) << "2 s without a reply: asked again";

    Reply(Rankings(1, 2, 0, Rows(3), 0, 0));
    // Once a reply has come, the 2-second wait gives way to 30 seconds, counted from the reply.
    g_tick += 29999;
    window.Render();
    EXPECT_EQ(players.sent.size(), 2u);
    g_tick += 1;
    window.Render();
    EXPECT_EQ(players.sent.size(), 3u) << "a reply 30 s old is asked for again";

    // Id 11 is the second tab. Its list has its own wait, so the first click asks at once although
    // another list has just been asked for.
    Click(Centre(11));
    Click(Centre(11));
    EXPECT_EQ(players.sent.size(), 4u) << "a tab twice within 2 s asks once";
    EXPECT_EQ(players.sent.back(), (Bytes{0x3C, 0x47, 0x02, 0x02}));
    EXPECT_FALSE(Registered(5)) << "no REFRESH yet: the monthly list is not loaded";
    // Even a reply without rows loads the list, and that is what makes REFRESH appear.
    Reply(Rankings(2, 2, 0, {}, 0, 0));
    Click(Centre(5));
    Click(Centre(5));
    EXPECT_EQ(players.sent.size(), 6u) << "REFRESH asks every time";
    // Id 3 chooses nation 1. The kind stays at 2, so tab and nation are kept apart.
    Click(Centre(3));
    EXPECT_EQ(players.sent.back(), (Bytes{0x3C, 0x47, 0x02, 0x01}));
    EXPECT_EQ(window.Scroll(), 0);
}

TEST_F(RankingsWindow, NoNationNoRequestAndTheClosedWindowDrawsOnlyItsButton)
{
    OwnPlayer = nullptr;
    recorder.NewFrame();
    window.Render();
    // A closed window registers nothing but the launcher, so the rest of the screen stays free for
    // the game and other windows.
    EXPECT_EQ(CodeDrawnRecorder::HitIds(window), std::vector<int>{1});
    Click(Centre(1));
    EXPECT_EQ(window.Nation(), 0);
    // Without a player there is no nation to ask for. The window opens all the same and shows the
    // loading text.
    EXPECT_TRUE(players.sent.empty());
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("Loading the ranking..."));
    EXPECT_FALSE(Registered(5)) << "no REFRESH for an unloaded list";
    EXPECT_TRUE(recorder.Drew("RANKINGS"));
    Click(Centre(2));
    EXPECT_FALSE(window.IsOpen());
}

// A shown window that notes the presses of its buttons.
struct PressedWindow : CR4UIBase {
    bool ReceiveMessage(CR4UIBase*, std::uint32_t code) override
    {
        // Adds 1 for a press and 0 for other messages.
        presses += code == UIMSG_PRESSED;
        return true;
    }
    int presses = 0;
};

TEST_F(RankingsWindow, TheLauncherSitsUnderShownWindows)
{
    recorder.NewFrame();
    window.Render();
    const UIRect launcher = window.LauncherRect();
    const UIPoint p{(launcher.left + launcher.right) / 2, (launcher.top + launcher.bottom) / 2};
    // 10 pixels larger than the launcher on each side. The store's only button fills the whole
    // window, so a click that reaches the store has to count as a press.
    const fixtures::UifRect r{launcher.left - 10, launcher.top - 10, launcher.right + 10, launcher.bottom + 10};
    PressedWindow store;
    store.Init(&manager);
    ASSERT_TRUE(widgets::LoadWidgetTree(store, widgets::WidgetTree("store", r, {{1, "btn_page_up", r}})));
    manager.BringToFront(&window); // the rankings window in front, as after a click on it
    const auto click = [&] {
        // A full click as the manager sees it: the press, the release that completes the click,
        // and an event with the button up.
        manager.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, p, p);
        manager.HandleMouse(MOUSE_LBCLICKED, p, p);
        manager.HandleMouse(0, p, p);
    };
    click();
    // The rankings window was brought to the front and would normally get the click first; the
    // launcher has to give way in spite of that.
    EXPECT_EQ(store.presses, 1) << "the window under the launcher takes the click";
    EXPECT_FALSE(window.IsOpen());

    // Another code-drawn window's frame over the launcher covers it too.
    store.SetVisible(false);
    CUICodeDrawn panel;
    panel.Init(&manager);
    // Drawing a frame registers a hit rectangle, and the launcher looks for it. The panel has no
    // widgets that could take the click.
    panel.DrawWindowFrame(r.left, r.top, r.right - r.left, r.bottom - r.top, "PANEL", "", 2);
    click();
    EXPECT_FALSE(window.IsOpen());

    panel.ClearHitRects(); // its next frame draws no frame there
    click();
    EXPECT_TRUE(window.IsOpen()) << "with no window there the launcher opens the rankings";
}

TEST_F(RankingsWindow, RepliesFillTheirListOnlyForAKnownKindAndNation)
{
    // The kinds 0 and 4 and the nations 0 and 3 lie just outside the allowed ranges. They would
    // become array indexes, so the reply must be dropped before anything is stored.
    for (const Bytes& bad : {Rankings(0, 1, 0, Rows(2), 1, 1), Rankings(4, 1, 0, Rows(2), 1, 1),
                             Rankings(1, 0, 0, Rows(2), 1, 1), Rankings(1, 3, 0, Rows(2), 1, 1)})
        Reply(bad);
    for (int k = 0; k < 3; ++k)
        for (int n = 0; n < 3; ++n)
            EXPECT_FALSE(window.List(k, n).loaded);

    Reply(Rankings(3, 1, 120, {{4, "Wolves", "Leader", 7, 3, 2, 0, 0, 15, 9000}}, 2, 777));
    // Kind 3 on the wire is index 2 here; the nation is used as it is.
    const auto& clans = window.List(2, 1);
    ASSERT_TRUE(clans.loaded);
    ASSERT_EQ(clans.rows.size(), 1u);
    EXPECT_EQ(clans.rows[0].memberCount, 15);
    EXPECT_EQ(clans.rows[0].secondName, "Leader");
    EXPECT_EQ(clans.rows[0].points, 9000);
    EXPECT_EQ(clans.ownRank, 2);
    EXPECT_EQ(clans.ownValue, 777);
    EXPECT_EQ(clans.dataAge, 120);

    Reply(Rankings(1, 1, 0, {}, 0, 0));
    EXPECT_TRUE(window.List(0, 1).loaded) << "no rows: loaded and empty";

    // A short reply: its one-byte count of rows still counts, the rows past the end read as zeros.
    Reply(Rankings(2, 2, 0, Rows(1), 0, 0, 3));
    const auto& cut3 = window.List(1, 2);
    ASSERT_EQ(cut3.rows.size(), 3u);
    EXPECT_EQ(cut3.rows[0].name, "p0");
    EXPECT_EQ(cut3.rows[0].points, 1000);
    EXPECT_EQ(cut3.rows[2].name, "");
    EXPECT_EQ(cut3.rows[2].points, 0);
    Reply(Rankings(2, 2, 0, Rows(2), 9, 9, 250));
    EXPECT_EQ(window.List(1, 2).rows.size(), 250u);
    Bytes cut = Rankings(2, 1, 0, Rows(1), 0, 0);
    cut.resize(12); // within the first name
    Reply(cut);
    ASSERT_EQ(window.List(1, 1).rows.size(), 1u);
    // The length 2 of "p0" was still read while its characters were cut off, so the name has two
    // zero characters and is not empty.
    EXPECT_EQ(window.List(1, 1).rows[0].name, std::string(2, '\0')) << "the name's bytes past the end are zeros";
}

TEST_F(RankingsWindow, WheelThumbAndWindowDragKeepToTheirLimits)
{
    Open();
    Reply(Rankings(1, 2, 0, Rows(30), 0, 0));
    window.Render();
    // The wheel event carries no position; the window takes the cursor from the game input, so it
    // has to be placed over the window first.
    input.SetMousePos({window.WindowRect().left + 100, window.WindowRect().top + 200});
    // One row from the limit, so the check is about stopping at 0 and not about how far a notch
    // goes. The start at 4 does the same for the lower end.
    window.SetScroll(1);
    EXPECT_TRUE(window.HandleMouseWheel(120));
    EXPECT_EQ(window.Scroll(), 0);
    window.SetScroll(4);
    EXPECT_TRUE(window.HandleMouseWheel(-120));
    EXPECT_EQ(window.Scroll(), 5);
    EXPECT_TRUE(window.HandleMouseWheel(-120));
    // 30 rows with 25 visible allow 5 steps. At the limit the wheel is still taken, so it does not
    // reach anything behind the window.
    EXPECT_EQ(window.Scroll(), 5);
    input.SetMousePos({window.WindowRect().right + 5, 10});
    EXPECT_FALSE(window.HandleMouseWheel(-120)) << "outside the window the wheel goes on";

    // The thumb follows the cursor over the track while the button is held.
    const UIRect track = window.ScrollTrack();
    EXPECT_EQ(track.bottom - track.top, 479);
    // A press on the track jumps there and starts the drag at once; the last pixel gives the last
    // position.
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {track.left + 2, track.bottom - 1}, {});
    EXPECT_EQ(window.Scroll(), 5);
    window.HandleMouse(MOUSE_LBDOWN, {track.left + 300, track.top}, {});
    EXPECT_EQ(window.Scroll(), 0) << "dragging goes on away from the track";
    // Letting go ends the drag, or the title bar press below would still move the thumb.
    window.HandleMouse(0, {track.left + 300, track.top}, {});

    // The title bar drags the window, kept on screen.
    const UIPoint title{window.WindowRect().left + 100, window.WindowRect().top + 10};
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, title, title);
    window.HandleMouse(MOUSE_LBDOWN, {5000, 5000}, title);
    // The window is 700 x 640 on a screen of 1024 x 768, so its corner can go no further than 324,
    // 128.
    EXPECT_EQ(window.WindowPos(), (UIPoint{1024 - 700, 768 - 640}));
    window.HandleMouse(MOUSE_LBDOWN, {-5000, -5000}, title);
    EXPECT_EQ(window.WindowPos(), (UIPoint{0, 0}));
    window.HandleMouse(0, {0, 0}, {});
    window.Render();
    Click(Centre(2)); // the close button lies in the title bar: it closes, it does not drag
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.WindowPos(), (UIPoint{0, 0}));
}

TEST_F(RankingsWindow, TheFooterTellsRangeAgeAndTheOwnPlace)
{
    Open();
    Reply(Rankings(1, 2, 30, Rows(30), 3, 12345));
    window.SetScroll(5);
    // 30 seconds of age from the server and 40 since the reply make 70, shown as 1 minute.
    g_tick += 40000;
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("Showing 6 - 30 of 30  (mouse wheel / scroll bar)"));
    EXPECT_TRUE(recorder.Drew("Updated 1 min ago  -  every 10 minutes"));
    const auto place = recorder.Text("Your place: #3  -  Silver Knight  -  12,345 NP");
    ASSERT_TRUE(place);
    // Place 3 has grade 2, and the line takes that grade's name and colour.
    EXPECT_EQ(place->color, 0xFFE6E6E6u);

    Reply(Rankings(1, 2, 0, Rows(10), 0, 50));
    window.SetScroll(0);
    // 59 seconds is the last value below a full minute.
    g_tick += 59000;
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("Showing 1 - 10 of 10  (mouse wheel / scroll bar)"));
    EXPECT_TRUE(recorder.Drew("Updated just now"));
    // An own rank of 0 means not placed; the value of 50 is still shown.
    EXPECT_TRUE(recorder.Drew("You are not in the top 100 yet (50 NP). The top 100 get a symbol next to their name."));
    // The player belongs to nation 2, so the list of nation 1 gets a notice in place of an own
    // rank.
    Click(Centre(3));
    Reply(Rankings(1, 1, 0, Rows(1), 0, 0));
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("This is the other nation's ranking."));

    // Id 12 is the clan tab. The player has no clan at first, and that decides the footer; once
    // the clan id is set below, the rank from the reply is used.
    Click(Centre(12));
    Reply(Rankings(3, 1, 0, {}, 0, 0));
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("You are not in a clan."));
    EXPECT_TRUE(recorder.Drew("No clans yet."));
    own.m_iClanID = 7;
    Reply(Rankings(3, 1, 0, {}, 4, 2500));
    recorder.NewFrame();
    window.Render();
    // Rank 4 is within the first five, which adds the remark about the arm band.
    EXPECT_TRUE(recorder.Drew("Your clan: #4  -  2,500 points  -  top 5: the clan arm band glows"));
}

TEST_F(RankingsWindow, TableCellsByRankGradeAndClan)
{
    Open();
    // One row more than fits, so the table scrolls by exactly one step.
    std::vector<RankingRowFields> rows = Rows(26);
    rows[0].secondName = "";
    rows[1].secondName = "Wolves"; // clan id 0: the name without a symbol
    // The own row is found by the player's name, which the fixture set to the same text.
    rows[1].name = "Hero";
    rows[2].clanId = 5;
    rows[2].symbolVersion = 2;
    rows[2].secondName = "Bears";
    Reply(Rankings(1, 2, 0, rows, 0, 0));
    recorder.NewFrame();
    window.Render();
    // The origin of the table: 12 pixels in from the window's left and 72 below its top. The
    // positions below are counted from here.
    const int a = window.WindowPos().x + 12, b = window.WindowPos().y + 72;
    const auto dash = recorder.Text("-");
    ASSERT_TRUE(dash);
    EXPECT_EQ(int(dash->x), a + 250);
    EXPECT_EQ(dash->color, 0xFF9C9584u);
    EXPECT_EQ(int(recorder.Text("Wolves")->x), a + 250);
    EXPECT_EQ(int(recorder.Text("Bears")->x), a + 269) << "room for the symbol even without its texture";
    EXPECT_EQ(recorder.Text("Hero")->color, 0xFFD9B25Au) << "the own row";
    // The own row is the second: 25 pixels down to the first row and one row height of 19 further.
    EXPECT_TRUE(recorder.HasQuad(a, b + 25 + 19, 660, 19, 0x50D9B25A, 0x50D9B25A));
    EXPECT_EQ(recorder.Text("p0")->color, CUIRankings::GradeColor(1));
    const auto points = recorder.Text("26,000");
    ASSERT_TRUE(points);
    // The first of 26 rows has 26 x 1000 points. Its text is 6 characters of 6 pixels, so it
    // starts 36 left of the column's right edge at 652.
    EXPECT_EQ(int(points->x), a + 652 - 6 * 6) << "right-aligned";
    // 26 rows on a 479-pixel track: a thumb of 460 that moves 19 pixels a step.
    const int track = b + 23;
    // 479 x 25 / 26 is 460 in whole pixels, and the 19 left over are the way for the single step.
    EXPECT_TRUE(recorder.HasQuad(a + 665, track, 10, 460, 0xFF9A7A3A, 0xFF4A3A20));
    window.SetScroll(1);
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.HasQuad(a + 665, track + 19, 10, 460, 0xFF9A7A3A, 0xFF4A3A20));

    Click(Centre(12));
    // The first clan has place 4 and grade 2, the second place 6 and grade 6, so the table has one
    // clan within the top five and one with a grade that is not shown.
    Reply(Rankings(3, 2, 0, {{4, "Fourth", "L", 9, 0, 2, 0, 0, 3, 10}, {6, "Sixth", "L", 9, 0, 6, 0, 0, 3, 10}}, 0, 0));
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("G2  *"));
    EXPECT_EQ(recorder.Text("Fourth")->color, 0xFFFFE08Au);
    ASSERT_TRUE(recorder.Text("-"));
    EXPECT_EQ(int(recorder.Text("-")->x), a + 420) << "a grade of 6 shows as -";
}

} // namespace
