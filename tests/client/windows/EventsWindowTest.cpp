// The events window: its small helpers as tables, the server clock on a wrapping tick, the packets with
// short and hostile bodies, the requests, the mouse, and what the panel, its tabs and the two boxes draw.
#include "R4Base/log/Clock.h"
#include "client/net/Packet.h"
#include "client/npc/CUIEvents.h"
#include "client/players/CPlayerMySelf.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CodeDrawnRects.h"
#include "tests/client/windows/CodeDrawnRecorder.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tools/testserver/WindowStorePackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testserver::Bytes;
using namespace testserver::play;

// The tests' clock. It moves only when a test adds to it, so time limits can be checked to the
// millisecond.
std::uint32_t g_tick = 0;
std::uint32_t ManualTick() { return g_tick; }

// Fills in just what the schedule helpers need. A start is a mask of weekdays with an hour and a
// minute; bit 0 is Sunday and bit 6 is Saturday.
EventInfo Scheduled(std::vector<EventSchedule> starts, int duration = 30, int id = 1)
{
    EventInfo e;
    e.id = id;
    e.duration = duration;
    e.schedule = std::move(starts);
    return e;
}

// Plain input and output tables for helpers that need no window.
TEST(EventHelpers, DurationsDaysColoursAndScoreLines)
{
    // Below an hour the text is minutes and seconds, from 3600 on hours and minutes. Hours are not
    // turned into days: 90060 seconds are 25h 01m. A negative value means no time is known.
    const std::pair<std::int64_t, const char*> durations[] = {
        {59, "00:59"}, {3599, "59:59"}, {3600, "1h 00m"}, {90060, "25h 01m"}, {-1, "--"}, {0, "00:00"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(FormatEventDuration(seconds), text) << seconds;

    // The days of an event's starts are joined into one mask: 0x01 with 0x7E makes 0x7F, every
    // day. The names run from Monday to Sunday although Sunday is the lowest bit, and two starts
    // on Wednesday name it once.
    const struct {
        std::vector<EventSchedule> starts;
        const char* text;
    } days[] = {{{}, "not scheduled"},
                {{{0, 10, 0}}, "not scheduled"},
                {{{0x7F, 10, 0}}, "every day"},
                {{{0x01, 10, 0}, {0x7E, 12, 0}}, "every day"},
                {{{0x01, 10, 0}, {0x02, 11, 0}, {0x40, 9, 0}}, "Mon, Sat, Sun"},
                {{{0x08, 10, 0}, {0x08, 20, 0}}, "Wed"}};
    for (const auto& c : days)
        EXPECT_EQ(FormatEventDays(Scheduled(c.starts)), c.text) << c.text;

    // Ids 0 and 9 lie just outside the ones with a colour of their own and share the default.
    EXPECT_EQ(EventColor(1), 0xFFE8553Fu);
    EXPECT_EQ(EventColor(8), 0xFFB06CFFu);
    EXPECT_EQ(EventColor(0), 0xFFD9B25Au);
    EXPECT_EQ(EventColor(9), 0xFFD9B25Au);

    // The parts are split at the bar and trimmed, and empty ones are dropped, so stray bars add no
    // blank lines.
    EXPECT_EQ(SplitScoreText("Kill the boss | Hold the gate |Win"),
              (std::vector<std::string>{"Kill the boss", "Hold the gate", "Win"}));
    EXPECT_EQ(SplitScoreText("  one  |  | "), std::vector<std::string>{"one"});
    EXPECT_TRUE(SplitScoreText("").empty());
}

TEST(EventHelpers, WrappingKeepsLongWordsWhole)
{
    // Ten pixels a character make the breaks easy to count: "aa bb" is exactly 50 and fits, a
    // third word would make it 80.
    const auto width = [](const std::string& s) { return int(s.size()) * 10; };
    std::vector<std::string> lines;
    WrapEventText("aa bb cc dd", lines, 50, width);
    EXPECT_EQ(lines, (std::vector<std::string>{"aa bb", "cc dd"}));
    lines.clear();
    // The long word is 120 pixels wide. It takes a line of its own and sticks out, since words are
    // not split.
    WrapEventText("tiny enormousword x", lines, 50, width);
    EXPECT_EQ(lines, (std::vector<std::string>{"tiny", "enormousword", "x"}));
    lines.clear();
    WrapEventText("", lines, 50, width);
    EXPECT_TRUE(lines.empty());
}

// The chip's countdown and the button's label are both worked out from the event's state, without
// a window.
TEST(EventHelpers, ChipsAndButtonsByState)
{
    EventInfo e;
    e.arrivalTick = 0xFFFFF000u; // the tick wraps before "now"
    // Ten seconds after the arrival, though the number is smaller: the sum wraps to 5904. Unsigned
    // subtraction still gives 10000, so 70 seconds to the change become 01:00, 5 stop at 00:00
    // instead of going negative, and 3610 become one hour.
    const std::uint32_t now = 0xFFFFF000u + 10000;
    const struct {
        int state;
        std::int32_t toChange;
        const char* text;
        std::uint32_t colour;
    } chips[] = {{2, 70, "OPEN  01:00", 0xFF2E7D3A}, {1, 5, "SOON  00:00", 0xFF9A7A12}, {0, -1, "no schedule", 0xFF3B3326},
                 {0, 3610, "in 1h 00m", 0xFF3B3326}};
    for (const auto& c : chips) {
        e.state = c.state;
        e.secondsToChange = c.toChange;
        const EventChipLook look = EventChip(e, now);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.color, c.colour) << c.text;
    }

    // Event 4 takes registrations, while the other open events are joined directly. The state
    // outranks a registration, as the NOT OPEN row shows, and the level limits belong to the
    // range: 30 may join, 9 and 31 may not. An open event that is not joinable keeps label and
    // colour but cannot be pressed.
    const struct {
        int id, state, joinable, level;
        bool registered;
        const char* label;
        std::uint32_t colour;
        bool active;
    } buttons[] = {
        {4, 2, 1, 20, false, "REGISTER", 0xFF2E9E4C, true},  {4, 2, 1, 20, true, "CANCEL", 0xFF9E3A2E, true},
        {1, 2, 1, 20, false, "JOIN NOW", 0xFF2E9E4C, true},  {1, 2, 0, 20, false, "JOIN NOW", 0xFF2E9E4C, false},
        {5, 1, 1, 20, false, "STARTS SOON", 0xFF3B3326, false}, {3, 0, 1, 20, true, "NOT OPEN", 0xFF3B3326, false},
        {2, 2, 1, 9, false, "LEVEL 10-30", 0xFF6A2A20, false}, {2, 2, 1, 31, false, "LEVEL 10-30", 0xFF6A2A20, false},
        {2, 2, 1, 30, false, "JOIN NOW", 0xFF2E9E4C, true},
    };
    for (const auto& b : buttons) {
        EventInfo ev;
        ev.id = b.id;
        ev.state = b.state;
        ev.joinable = b.joinable;
        ev.minLevel = 10;
        ev.maxLevel = 30;
        const EventButtonLook look = EventButton(ev, b.level, b.registered);
        EXPECT_EQ(look.label, b.label) << b.id << " " << b.state << " " << b.level;
        EXPECT_EQ(look.color, b.colour) << b.label;
        EXPECT_EQ(look.active, b.active) << b.label;
    }
}

// Seconds of the day are turned into pixels, and starts of today and tomorrow into seconds from
// now.
TEST(EventHelpers, TimelineAndComingUpAcrossMidnight)
{
    // The day is 514 pixels wide and begins 166 to the right of the given x. An hour is 21.4
    // pixels, cut to 21.
    const std::pair<int, int> xs[] = {{0, 166}, {43200, 166 + 257}, {86400, 166 + 514}, {3600, 166 + 21}};
    for (const auto& [s, x] : xs)
        EXPECT_EQ(EventTimelineX(0, s), x) << s;

    // Saturday (6) 23:00 for 120 minutes; a daily 01:00; Sunday 05:00 (next day only); Sunday 07:00 is too far.
    std::vector<EventInfo> events = {Scheduled({{1 << 6, 23, 0}}, 120, 1), Scheduled({{0x7F, 1, 0}}, 30, 2),
                                     Scheduled({{1 << 0, 5, 0}, {1 << 0, 7, 0}}, 30, 3)};
    std::vector<EventComingUp> coming;
    // It is 84600 seconds into Saturday. The 23:00 start was 1800 seconds ago and runs for 7200,
    // so it is still listed, with a negative time. Tomorrow's 05:00 is 19800 seconds off, and
    // 07:00 would be 27000, beyond the six hours looked ahead.
    EventsComingUp(events, 6, 23 * 3600 + 30 * 60, coming);
    ASSERT_EQ(coming.size(), 3u);
    // The field is the event's index in the list passed in, not its id, which is one higher here.
    // The entries come sorted by the time left.
    EXPECT_EQ(coming[0].event, 0u);
    EXPECT_EQ(coming[0].secondsUntil, -1800) << "running now";
    EXPECT_EQ(coming[1].event, 1u);
    EXPECT_EQ(coming[1].secondsUntil, 5400) << "tomorrow's 01:00";
    EXPECT_EQ(coming[2].event, 2u);
    EXPECT_EQ(coming[2].secondsUntil, 5 * 3600 + 1800);

    // After midnight (Sunday 00:30) yesterday's running event is no longer looked at.
    EventsComingUp(events, 0, 1800, coming);
    ASSERT_FALSE(coming.empty());
    // The list still held the three entries of the first call, so this also shows that the
    // function empties it before filling it.
    EXPECT_TRUE(std::none_of(coming.begin(), coming.end(), [](const EventComingUp& c) { return c.event == 0; }));
    EXPECT_EQ(coming[0].event, 1u);
    EXPECT_EQ(coming[0].secondsUntil, 1800);
}

// Drives the window with a clock set by hand, with packets built in the test and with clicks at
// the centres of what the last frame drew.
struct EventsWindow : ::testing::Test {
    void SetUp() override
    {
        // The clock is replaced before the window is set up, so that no time the window remembers
        // comes from the real one. TearDown unhooks it again.
        SetTickMillisecondsSource(&ManualTick);
        // The tick wraps to 0 after another 5001 milliseconds, so a test that moves the clock
        // further crosses the wrap.
        g_tick = 0xFFFFFFFFu - 5000; // the tick wraps during the tests
        // Level 20 lies within the 10 to 30 of the events built below, so the level does not block
        // their buttons.
        own.m_iLevel = 20;
        own.m_eNation = 1;
        OwnPlayer = &own;
        window.InitWindow(&manager);
    }
    void TearDown() override
    {
        SetTickMillisecondsSource(nullptr);
        OwnPlayer = nullptr;
    }
    void Recv(const Bytes& bytes)
    {
        Packet p(bytes.data(), bytes.size());
        p.ReadUInt8(); // the opcode
        window.MsgRecv_Events(p);
    }
    // The record is cleared first, so Drew and Text speak about this frame and not about earlier
    // ones.
    void Frame()
    {
        recorder.NewFrame();
        window.Render();
    }
    std::uint32_t Click(UIPoint p) { return recorder.Click(window, p); }
    // The recorder answers a missing id with (-100, -100). The check turns that into a failure at
    // the place where the id was wanted.
    UIPoint Centre(int id)
    {
        const UIPoint p = recorder.Centre(window, id);
        EXPECT_NE(p, (UIPoint{-100, -100})) << "no hit rectangle " << id;
        return p;
    }
    // Counts the ids from one bound to the other, both included, in a frame drawn for the purpose.
    int CountHits(int from, int to)
    {
        Frame();
        const auto ids = CodeDrawnRecorder::HitIds(window);
        return int(std::count_if(ids.begin(), ids.end(), [&](int id) { return id >= from && id <= to; }));
    }
    // Id 1 is the launcher. The ASSERT leaves this helper only, so a panel that stays closed lets
    // the calling test go on.
    void Open()
    {
        Click(Centre(1));
        ASSERT_TRUE(window.IsOpen());
    }
    // An event with the limits and texts most tests need and no starts. Tests change single fields
    // before they put it into a list.
    static EventFields Event(std::uint8_t id, std::uint8_t state, std::string name)
    {
        EventFields e;
        e.id = id;
        e.state = state;
        e.minLevel = 10;
        e.maxLevel = 30;
        e.name = std::move(name);
        e.description = "Fight well";
        e.rewards = "Gold";
        return e;
    }

    // The window is declared last and so destroyed first, while the manager, the hosts and the
    // player still exist.
    CodeDrawnRecorder recorder;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CPlayerMySelf own;
    CUIEvents window;
};

// The server sends its time once with a list, and the window counts on from there with the tick.
TEST_F(EventsWindow, TheServerClockRunsOnTheTickAcrossItsWrapAndMidnight)
{
    int weekday = -1, seconds = -1;
    // Before a list has come, the clock reports Sunday, second 0, and the panel shows dots in its
    // place.
    window.GetServerClock(weekday, seconds);
    EXPECT_EQ(weekday, 0);
    EXPECT_EQ(seconds, 0);
    Open();
    Frame();
    EXPECT_TRUE(recorder.Drew("...")) << "the clock before the first list";
    EXPECT_TRUE(recorder.Drew("Loading the event schedule..."));

    Recv(EventList(6, 23, 59, 30, {Event(1, 0, "Chaos")}));
    // 23:59:30 and 40 seconds make 86410 seconds, which is second 10 of the next day. Saturday is
    // 6, so the weekday has to go round to 0.
    g_tick += 40000; // past the wrap
    window.GetServerClock(weekday, seconds);
    EXPECT_EQ(weekday, 0);
    EXPECT_EQ(seconds, 10);
    Frame();
    const auto clock = recorder.Text("Sunday  00:00:10");
    ASSERT_TRUE(clock);
    // The text has 16 characters, counted at 6 pixels each, and has to end 676 pixels into the
    // panel.
    EXPECT_EQ(int(clock->x), window.PanelPos().x + 676 - 16 * 6) << "right-aligned";
    EXPECT_FALSE(recorder.Drew("Loading the event schedule..."));
}

// A list comes every so often while the panel is open, so taking it in must not disturb what the
// player has picked.
TEST_F(EventsWindow, ListsReplaceTheOldOneAndKeepTheSelectionAndTheWrappedLines)
{
    Recv(EventList(1, 10, 0, 0, {Event(1, 2, "Chaos"), Event(4, 2, "Border")}));
    ASSERT_EQ(window.Events().size(), 2u);
    EXPECT_EQ(window.SelectedId(), 1) << "the first event is selected";
    EXPECT_EQ(window.Events()[1].name, "Border");
    EXPECT_EQ(window.Events()[1].minLevel, 10);
    Open();
    // Rows have the id 100 plus the event's id, not its place in the list.
    Click(Centre(104));
    EXPECT_EQ(window.SelectedId(), 4);
    // The frames so far were drawn with event 1 selected, and texts are wrapped when they are
    // shown. Event 4 gets its lines with the next frame.
    EXPECT_FALSE(window.Events()[1].wrapped);
    Frame();
    ASSERT_TRUE(window.Events()[1].wrapped) << "wrapped when drawn";

    EventFields changed = Event(1, 2, "Chaos");
    changed.description = "Something new";
    // Event 4 comes again with the same texts and may keep its lines. Event 1 has a new
    // description, and old lines would go on showing the old text.
    Recv(EventList(1, 10, 0, 0, {changed, Event(4, 2, "Border")}));
    EXPECT_EQ(window.SelectedId(), 4);
    EXPECT_FALSE(window.Events()[0].wrapped) << "a changed text is wrapped again";
    EXPECT_TRUE(window.Events()[1].wrapped) << "the same texts keep their lines";
    EXPECT_EQ(window.Events()[1].descriptionLines, std::vector<std::string>{"Fight well"});

    // The selected event 4 is no longer in the list, so the selection moves to the first event
    // there is.
    Recv(EventList(1, 10, 0, 0, {Event(7, 0, "Other")}));
    EXPECT_EQ(window.SelectedId(), 7);
    Recv(EventList(1, 10, 0, 0, {}));
    EXPECT_TRUE(window.Events().empty());
    EXPECT_EQ(window.SelectedId(), 7) << "an empty list leaves the selection";
}

// Counts and lengths inside a packet are claims. Each case here claims more than the packet holds.
TEST_F(EventsWindow, ShortAndHostileListsStopAtThePacketsEnd)
{
    EventFields e = Event(2, 1, "Raid");
    e.starts = {{0x7F, 20, 30}};
    e.declaredStarts = 200; // more starts than the packet holds
    // The packet announces 50 events with 200 starts in the one it holds; one event with one start
    // is what comes out.
    Recv(EventList(3, 12, 0, 0, {e}, 50));
    ASSERT_EQ(window.Events().size(), 1u) << "a count past the events stops at the end";
    ASSERT_EQ(window.Events()[0].schedule.size(), 1u);
    EXPECT_EQ(window.Events()[0].schedule[0].hour, 20);
    EXPECT_EQ(window.Events()[0].schedule[0].minute, 30);

    Bytes cut = EventList(3, 12, 0, 0, {Event(2, 1, "A long event name")});
    // The length of the name now reaches past the end. The name stays empty, and so do the fields
    // after it, instead of being filled from shifted bytes.
    cut.resize(cut.size() - 30); // within the name
    Recv(cut);
    ASSERT_EQ(window.Events().size(), 1u);
    EXPECT_EQ(window.Events()[0].name, "") << "a string that runs past the packet's end is not copied";
    EXPECT_TRUE(window.Events()[0].description.empty());
    EXPECT_TRUE(window.Events()[0].schedule.empty());

    Recv(Bytes{0x7C, 0x09, 1, 2, 3}); // an unknown sub is ignored
    // The flag that shows the board comes before the title and still counts; the text that cannot
    // be read in full is left empty and the numbers are 0.
    Recv(Bytes{0x7C, 0x04, 1, 10, 'a', 'b', 'c'}); // a title of 10 with 3 bytes left
    EXPECT_TRUE(window.ScoreBoard().shown);
    EXPECT_TRUE(window.ScoreBoard().title.empty());
    Recv(Bytes{0x7C, 0x04, 1, 200}); // a title longer than the packet
    EXPECT_TRUE(window.ScoreBoard().shown);
    EXPECT_TRUE(window.ScoreBoard().title.empty());
    EXPECT_EQ(window.ScoreBoard().rodav, 0);
}

// Registrations are kept by the window itself: one answer sets them, and other answers or a change
// of state remove them.
TEST_F(EventsWindow, StateChangesAndAnswersToAJoinRequest)
{
    Recv(EventList(1, 10, 0, 0, {Event(4, 2, "Border"), Event(1, 2, "Chaos")}));
    // Drops what was sent so far, so that the checks below see only what the state packets cause.
    players.sent.clear();
    Recv(EventJoinResult(4, 6));
    EXPECT_EQ(window.Registered().count(4), 1u);
    EXPECT_EQ(window.Status(), "Registered! Rooms fill when the minute ends.");
    // State 1 is no longer open, so the registration goes. The new state and time are written into
    // the event already in the list.
    Recv(EventState(4, 1, 300));
    EXPECT_EQ(window.Registered().count(4), 0u) << "leaving the open state ends the registration";
    EXPECT_EQ(window.Events()[0].state, 1);
    EXPECT_EQ(window.Events()[0].secondsToChange, 300);
    EXPECT_TRUE(players.sent.empty());
    // A state for an event the window does not know means that its list is out of date, so it asks
    // for a new one.
    Recv(EventState(9, 2, 10));
    EXPECT_EQ(players.sent, std::vector<Bytes>{EventListRequest()}) << "an unknown id asks for the list";

    Open();
    // An id that is not in the list is called "The event", and the unknown result 42 gets the same
    // text as 5. Only the two results that let the player in, 1 and 10, close the panel.
    const struct {
        int id, result;
        const char* text;
        std::uint32_t colour;
        bool staysOpen;
    } answers[] = {
        {1, 2, "Chaos is not open.", 0xFFE8553F, true},
        {77, 2, "The event is not open.", 0xFFE8553F, true},
        {1, 3, "Your level doesn't fit this event.", 0xFFE8553F, true},
        {1, 4, "You can't join right now (dead or trading).", 0xFFE8553F, true},
        {1, 5, "Could not enter the event zone.", 0xFFE8553F, true},
        {1, 7, "Registration is full.", 0xFFE8553F, true},
        {1, 8, "Registration cancelled.", 0xFF9C9584, true},
        {1, 9, "Registration is over - the rooms are already running.", 0xFFE8553F, true},
        {1, 42, "Could not enter the event zone.", 0xFFE8553F, true},
        {1, 10, "The rooms are filled - good luck!", 0xFF4CE070, false},
        {1, 1, "Good luck!", 0xFF4CE070, false},
    };
    for (const auto& a : answers) {
        // The last two answers close the panel, so it is opened again where needed before the next
        // one is tried.
        if (!window.IsOpen())
            Open();
        Recv(EventJoinResult(std::uint8_t(a.id), std::uint8_t(a.result)));
        EXPECT_EQ(window.Status(), a.text);
        EXPECT_EQ(window.StatusColor(), a.colour) << a.text;
        EXPECT_EQ(window.IsOpen(), a.staysOpen) << a.text;
    }
    // Result 6 registers and 9 says that registration is over, so the entry must not stay behind
    // and offer to cancel.
    Recv(EventJoinResult(4, 6));
    Recv(EventJoinResult(4, 9));
    EXPECT_EQ(window.Registered().count(4), 0u);
}

// The window asks by itself from Tick, under three conditions: play is running, there is a
// connection, and either nothing was asked yet or the open panel's list has grown old.
TEST_F(EventsWindow, RequestsOnceAfterSetUpAndEveryTwentySecondsWhileOpen)
{
    host.exists = false;
    window.Tick();
    EXPECT_TRUE(players.sent.empty()) << "outside play nothing is asked";
    host.exists = true;
    // The second call finds the request already made and sends nothing.
    window.Tick();
    window.Tick();
    EXPECT_EQ(players.sent, std::vector<Bytes>{EventListRequest()});
    g_tick += 60000;
    window.Tick();
    EXPECT_EQ(players.sent.size(), 1u) << "a closed panel is not refreshed";
    Open();
    EXPECT_EQ(players.sent.size(), 2u) << "opening asks";
    // The wait counts from the request made on opening. Exactly 20000 milliseconds are not enough,
    // one more is.
    g_tick += 20000;
    window.Tick();
    EXPECT_EQ(players.sent.size(), 2u);
    g_tick += 1; // across the tick's wrap
    window.Tick();
    EXPECT_EQ(players.sent.size(), 3u);

    players.connected = false;
    // Setting up again forgets that a list was asked for. Without a connection the mark must stay
    // unset, or the request would never be made up for later.
    window.InitWindow(&manager);
    window.Tick();
    EXPECT_FALSE(window.ListRequested()) << "without a connection the request waits";
}

TEST_F(EventsWindow, TabsSelectionJoinButtonAndDragging)
{
    Recv(EventList(1, 10, 0, 0, {Event(4, 2, "Border"), Event(1, 0, "Chaos")}));
    Open();
    players.sent.clear();
    // The tabs have the ids 10 to 12 and the numbers 0 to 2.
    EXPECT_EQ(Click(Centre(11)), 5u);
    EXPECT_EQ(window.Tab(), 1);
    Click(Centre(12));
    EXPECT_EQ(window.Tab(), 2);
    Click(Centre(10));
    EXPECT_EQ(window.Tab(), 0);
    // Id 3 is the button of the selected event, here the first in the list. The status shows dots
    // until the answer comes.
    Click(Centre(3));
    EXPECT_EQ(players.sent, std::vector<Bytes>{EventJoinRequest(4)});
    EXPECT_EQ(window.Status(), "...");
    Click(Centre(101));
    EXPECT_EQ(window.SelectedId(), 1);
    // The status belonged to the request for the other event, so picking a new row clears it.
    EXPECT_TRUE(window.Status().empty());
    Frame();
    EXPECT_TRUE(recorder.Drew("NOT OPEN"));
    // The button is still drawn with its label but has no hit rectangle, so no request can come
    // from it.
    EXPECT_EQ(CountHits(3, 3), 0) << "an event that is not open has no active button";

    // Inside the panel without a control: handled only with a button; outside and off the launcher: nothing.
    const UIRect panel = window.PanelRect();
    // Over the panel without a button pressed the window only reports that the cursor is inside;
    // outside it reports nothing, and the mouse stays free for others.
    EXPECT_EQ(window.HandleMouse(0, {panel.left + 300, panel.bottom - 5}, {}), UI_MOUSEPROC_INREGION);
    EXPECT_EQ(window.HandleMouse(MOUSE_LBCLICK, {panel.right + 50, panel.bottom + 50}, {}), 0u);

    const UIPoint title{panel.left + 100, panel.top + 10};
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, title, title);
    window.HandleMouse(MOUSE_LBDOWN, {5000, 5000}, title);
    // The panel is 720 by 500, so on a 1024 by 768 screen its corner stops at (304, 268), however
    // far the mouse goes.
    EXPECT_EQ(window.PanelPos(), (UIPoint{1024 - 720, 768 - 500}));
    window.HandleMouse(MOUSE_LBDOWN, {-5000, -5000}, title);
    EXPECT_EQ(window.PanelPos(), (UIPoint{0, 0}));
    // Lets go of the title bar. Otherwise the click that follows would still be part of the drag.
    window.HandleMouse(0, {0, 0}, {});
    Click(Centre(2));
    EXPECT_FALSE(window.IsOpen());
}

TEST_F(EventsWindow, ARegistrationEventShowsRegisterThenCancel)
{
    EventFields border = Event(4, 2, "Border");
    // The clock stands still in this test, so the 600 seconds show as a full 10:00.
    border.secondsToChange = 600;
    Recv(EventList(1, 10, 0, 0, {border}));
    Open();
    Frame();
    EXPECT_TRUE(recorder.Drew("REGISTER"));
    EXPECT_TRUE(recorder.Drew("OPEN  10:00"));
    Recv(EventJoinResult(4, 6));
    Frame();
    EXPECT_TRUE(recorder.Drew("CANCEL"));
    const UIRect panel = window.PanelRect();
    // The content begins 12 to the right and 72 below the panel's corner. The button sits 512 into
    // it and 52 above its lower end, at (524, 436) in the panel.
    const int bx = panel.left + 12 + 512, by = panel.top + 72 + 416 - 52;
    // The fill runs from the label's colour lightened by 15% at the top to the same colour
    // darkened by 35% at the bottom.
    EXPECT_TRUE(recorder.HasQuad(bx, by, 170, 34, LerpColor(0xFF9E3A2E, 0xFFFFFFFF, 0.15f),
                                 LerpColor(0xFF9E3A2E, 0xFF000000, 0.35f)));
    // The event closes while the player is registered, so both the label and the registration have
    // to change.
    Recv(EventState(4, 0, -1));
    Frame();
    EXPECT_TRUE(recorder.Drew("NOT OPEN"));
    EXPECT_TRUE(window.Registered().empty());
}

TEST_F(EventsWindow, SixRowsAtMostAndTheLauncherDot)
{
    std::vector<EventFields> many;
    for (std::uint8_t i = 1; i <= 8; ++i)
        many.push_back(Event(i, 0, "E" + std::to_string(i)));
    // No list has come yet, so there is no event that could light the dot.
    Frame();
    EXPECT_EQ(recorder.Quads().size(), 0u) << "no dot and no texture: nothing but the launcher's hit";
    // Event 8 is beyond the six rows shown, yet it has to light the dot.
    many[7].state = 1;
    Recv(EventList(1, 10, 0, 0, many));
    Frame();
    const UIRect l = GetLauncherButtonRect(4);
    EXPECT_TRUE(recorder.HasQuad(l.right - 7, l.top + 2, 5, 5, 0xFFFFD34A, 0xFFFFD34A)) << "soon: yellow";
    Open();
    // The rows would have the ids 101 to 108; the last two are neither drawn nor clickable.
    EXPECT_EQ(CountHits(100, 200), 6);
    Click(Centre(12));
    Frame();
    EXPECT_TRUE(recorder.Drew("E6"));
    EXPECT_FALSE(recorder.Drew("E7")) << "the week shows six rows too";
    // Event 8 is still about to start. The open event wins, so the dot turns green.
    many[0].state = 2;
    Recv(EventList(1, 10, 0, 0, many));
    Frame();
    EXPECT_TRUE(recorder.HasQuad(l.right - 7, l.top + 2, 5, 5, 0xFF4CE070, 0xFF4CE070)) << "open: green";
}

// An event that runs past midnight needs two bars in one day: the end of yesterday's run on the
// left and the start of today's on the right.
TEST_F(EventsWindow, TodayDrawsABarIntoTheNextDayAndListsWhatComesUp)
{
    EventFields late = Event(3, 2, "Late");
    late.duration = 120;
    late.starts = {{0x7F, 23, 0}};
    Recv(EventList(6, 23, 30, 0, {late}));
    Open();
    Click(Centre(11));
    Frame();
    const int X = window.PanelPos().x + 12, Y = window.PanelPos().y + 72;
    const int start = EventTimelineX(X, 23 * 3600);
    const int row = Y + 52;
    // The start lies 658 pixels from the content's edge and the day ends at 680, so 22 pixels are
    // left of a two-hour run.
    EXPECT_TRUE(recorder.HasQuad(start, row + 4, EventTimelineX(X, 86400) - start, 14, 0xFF4CE070, 0xFF4CE070))
        << "running now: green, to the end of the day";
    // The part after midnight is one hour, 21 pixels. It is over at 23:30, so it has the event's
    // own colour and not the green of the running one.
    EXPECT_TRUE(recorder.HasQuad(X + 166, row + 4, 21, 14, EventColor(3), EventColor(3))) << "yesterday's start, 00:00 to 01:00";
    EXPECT_TRUE(recorder.Drew("Today - Saturday"));
    EXPECT_TRUE(recorder.Drew("running now"));
    EXPECT_TRUE(recorder.Drew("23:30"));

    // An hour later it is Sunday and the next 23:00 is 22 and a half hours away. The run that
    // began on Saturday is not counted for today, so nothing is left to list.
    g_tick += 3600 * 1000; // Sunday 00:30
    Frame();
    EXPECT_TRUE(recorder.Drew("Today - Sunday"));
    EXPECT_FALSE(recorder.Drew("running now"));
    EXPECT_TRUE(recorder.Drew("Nothing scheduled in the next 6 hours."));
}

TEST_F(EventsWindow, DetailsListTodaysStartsWithTheNextOneMarked)
{
    EventFields e = Event(2, 1, "Raid");
    // The starts are given out of order, with one on Tuesday among Monday's three, to show that
    // the list is sorted and limited to today.
    e.starts = {{1 << 1, 18, 0}, {1 << 1, 9, 0}, {1 << 1, 12, 0}, {1 << 2, 8, 0}};
    e.duration = 60;
    // At 12:30 each of Monday's starts is in a different position: 09:00 ended at 10:00, 12:00
    // runs until 13:00 and 18:00 is still to come.
    Recv(EventList(1, 12, 30, 0, {e})); // Monday 12:30
    Open();
    Frame();
    EXPECT_TRUE(recorder.Drew("Start times today (Monday)"));
    EXPECT_TRUE(recorder.Drew("Levels 10-30     Duration 60 min     Mon, Tue"));
    const auto nine = recorder.Text("09:00"), noon = recorder.Text("12:00"), six = recorder.Text("18:00");
    // The three texts are dereferenced below, so the test stops here if one was not drawn.
    ASSERT_TRUE(nine && noon && six);
    EXPECT_LT(nine->x, noon->x) << "sorted";
    EXPECT_EQ(nine->color, 0xFF6A6558u) << "over";
    EXPECT_EQ(noon->color, 0xFFEDE4D2u);
    EXPECT_FALSE(recorder.Drew("08:00")) << "Tuesday's start is not today's";
    // The cell is 52 wide and the time 5 characters of 6 pixels, centred, so the cell starts 11
    // pixels left of its text. The check of the running start uses the 11 directly.
    const int cellX = int(six->x) - (52 - 5 * 6) / 2;
    EXPECT_TRUE(recorder.HasQuad(cellX, int(six->y) - 4, 52, 18, 0xFF7A5E26, LerpColor(0xFF7A5E26, 0xFF000000, 0.4f)))
        << "the next start";
    EXPECT_TRUE(recorder.HasQuad(int(noon->x) - 11, int(noon->y) - 4, 52, 18, 0xFF2E7D3A,
                                 LerpColor(0xFF2E7D3A, 0xFF000000, 0.4f)))
        << "running";
}

TEST_F(EventsWindow, TheScoreBoardSplitsItsTextHidesAfterFifteenSecondsAndIsKeptOnScreen)
{
    // Scores of 50 and 200 against a target of 100, a text of three parts and 90 seconds left.
    Recv(EventScores(true, "Border war", 50, 200, 100, "Hold | the gate |now", 90));
    Frame();
    EXPECT_TRUE(recorder.Drew("Hold"));
    EXPECT_TRUE(recorder.Drew("the gate"));
    EXPECT_TRUE(recorder.Drew("now"));
    EXPECT_TRUE(recorder.Drew("first to 100"));
    EXPECT_TRUE(recorder.Drew("01:30"));
    // Each part of the text adds a line of 14, so three make a box 120 high. With a width of 270
    // it keeps 8 pixels from the right edge.
    const int x = 1024 - 278, y = 250, h = 14 * 3 + 78;
    EXPECT_TRUE(recorder.HasQuad(x, y, 270, h, 0xA0000000, 0xA0000000));
    // Half of the target fills half of the 142 pixel bar, 71. The other score is twice the target
    // and stops at 142.
    EXPECT_TRUE(recorder.HasQuad(x + 84, y + 24 + 3, 71, 9, LerpColor(0xFFE8553F, 0xFFFFFFFF, 0.25f),
                                 LerpColor(0xFFE8553F, 0xFF000000, 0.35f)));
    EXPECT_TRUE(recorder.HasQuad(x + 84, y + 42 + 3, 142, 9, LerpColor(0xFF63B4FF, 0xFFFFFFFF, 0.25f),
                                 LerpColor(0xFF63B4FF, 0xFF000000, 0.35f)))
        << "a score past the target fills the bar";

    // The quest tracker sits under the board while the board is at its default place.
    Recv(EventQuest(true, "Wolves", {{"Kill 5 wolves", true}, {"Return", false}}, "Almost"));
    Frame();
    const auto quest = recorder.Text("QUEST");
    ASSERT_TRUE(quest);
    // The board ends at 370. The tracker begins 8 below it, and its heading another 5 down, at
    // 383.
    EXPECT_EQ(int(quest->y), y + h + 8 + 5);
    // One of the two steps is still open, so the closing line stays grey. A finished step is grey
    // too.
    EXPECT_EQ(recorder.Text("Almost")->color, 0xFF9C9584u);
    EXPECT_EQ(recorder.Text("Kill 5 wolves")->color, 0xFF9C9584u);

    // Dragged far off: clamped when drawn.
    const UIPoint grab{x + 5, y + 5};
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, grab, grab);
    window.HandleMouse(MOUSE_LBDOWN, {9000, 9000}, grab);
    window.HandleMouse(0, {9000, 9000}, grab);
    // The position is corrected while drawing, so the rectangle is right only after a frame.
    Frame();
    EXPECT_EQ(window.ScoreBoard().rect, (UIRect{1024 - 270, 768 - h, 1024, 768}));
    // The box now starts at (754, 648), and this point, (759, 650), lies inside it, so the box can
    // be picked up again.
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {1024 - 265, 768 - h + 2}, {});
    window.HandleMouse(MOUSE_LBDOWN, {-9000, -9000}, {});
    window.HandleMouse(0, {-9000, -9000}, {});
    Frame();
    EXPECT_EQ(window.ScoreBoard().rect.left, 0);
    EXPECT_EQ(window.ScoreBoard().rect.top, 250) << "a box above the screen goes back to 250";
    EXPECT_EQ(int(recorder.Text("QUEST")->y), 250 + 5) << "a moved board leaves the tracker at 250";

    // The clock has not moved since the scores came, so this is exactly 15 seconds after them and
    // the board still shows. One more millisecond hides it.
    g_tick += 15000;
    Frame();
    EXPECT_TRUE(window.ScoreBoard().shown);
    g_tick += 1;
    Frame();
    EXPECT_FALSE(window.ScoreBoard().shown) << "15 s after the last update";
    EXPECT_FALSE(recorder.Drew("Hold"));

    Recv(EventQuest(true, "Done", {{"A", true}}, "All done"));
    Frame();
    // With each step finished, the closing line turns green.
    EXPECT_EQ(recorder.Text("All done")->color, 0xFF4CE070u);
    // A packet with the flag off takes the tracker away, whatever its texts are.
    Recv(EventQuest(false, "", {}, ""));
    Frame();
    EXPECT_FALSE(recorder.Drew("QUEST"));
}

} // namespace
