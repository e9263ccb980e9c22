#pragma once
// The events window, drawn by code: a launcher button beside the HUD that opens a 720 x 500 panel of the
// server's events on three tabs (EVENTS: list, details and the join or register button; TODAY: the day's
// timeline and what starts within 6 hours; WEEK: the weekly schedule), and two boxes at the right screen
// edge whenever the server sends them: the nations' score board and a quest tracker. All times are the
// server's: its weekday and time of day arrive with the list and are advanced by the local millisecond
// tick (unsigned differences, so they hold across the tick's wrap). Opcode 0x7C goes to MsgRecv_Events.
#include "client/ui/CUICodeDrawn.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class Packet;

// One start time: bit d of the day mask is weekday d (bit 0 Sunday).
struct EventSchedule {
    int dayMask = 0;
    int hour = 0;
    int minute = 0;
};

struct EventInfo {
    int id = 0;             // also picks the colour; 3, 4 and 5 are registration events
    int state = 0;          // 0 not open, 1 opening soon, 2 open
    int joinable = 0;       // 0 keeps the button inactive even while open
    int minLevel = 0, maxLevel = 0;
    int duration = 0;       // minutes
    std::int32_t secondsToChange = -1; // from arrival until the next change of state; -1 none
    std::uint32_t arrivalTick = 0;
    std::string name, description, rewards;
    std::vector<EventSchedule> schedule;
    // The texts wrapped to the detail pane's width, built when first drawn and carried over by a new list
    // that repeats the event with the same texts.
    bool wrapped = false;
    std::vector<std::string> descriptionLines, rewardLines;
};

struct EventScoreBoard {
    bool shown = false;
    std::string title;
    std::int32_t rodav = 0, zeDorad = 0, target = 0;
    std::string text;
    std::int32_t secondsLeft = 0;
    std::uint32_t arrivalTick = 0;
    int x = -1, y = -1; // -1, -1: the default place
    UIRect rect{};
    int bottom = 0;
    bool dragging = false;
    int grabX = 0, grabY = 0;
};

struct EventQuestTracker {
    struct Objective {
        std::string text;
        bool done = false;
    };
    bool shown = false;
    std::string title;
    std::vector<Objective> objectives;
    std::string footer;
};

// --- the drawing's small helpers, pure so they can be checked alone ---
std::uint32_t EventColor(int id);
// "--" below 0; "mm:ss" below an hour; else "{h}h {mm}m".
std::string FormatEventDuration(std::int64_t seconds);
// "not scheduled", "every day", or the set days' short names from Monday to Sunday.
std::string FormatEventDays(const EventInfo& event);
// Splits at single spaces into lines no wider than maxWidth (a longer word stays whole on its own line).
void WrapEventText(const std::string& text, std::vector<std::string>& lines, int maxWidth,
                   const std::function<int(const std::string&)>& width);
// Seconds until the event's next change: -1 without one, else never below 0.
std::int64_t EventRemainingSeconds(const EventInfo& event, std::uint32_t nowTick);
// The state chip: its text and colour.
struct EventChipLook {
    std::string text;
    std::uint32_t color = 0;
};
EventChipLook EventChip(const EventInfo& event, std::uint32_t nowTick);
// The detail pane's button: label, colour and whether it takes clicks.
struct EventButtonLook {
    std::string label;
    std::uint32_t color = 0;
    bool active = false;
};
EventButtonLook EventButton(const EventInfo& event, int ownLevel, bool registered);
// The TODAY timeline's x for a time of day, with the content area's left edge X.
int EventTimelineX(int contentX, int secondsOfDay);
// The starts of today and tomorrow within the next 6 hours, still running ones included, soonest first.
struct EventComingUp {
    std::size_t event = 0; // index into the list
    int hour = 0, minute = 0;
    int secondsUntil = 0; // 0 or less: running now
};
void EventsComingUp(const std::vector<EventInfo>& events, int weekday, int secondsOfDay, std::vector<EventComingUp>& out);
// The score board's lines: split at '|', each trimmed, empty ones dropped.
std::vector<std::string> SplitScoreText(const std::string& text);

class CUIEvents : public CUICodeDrawn {
public:
    static constexpr int kWidth = 720, kHeight = 500;
    static constexpr std::uint32_t kRefreshMs = 20000, kScoreBoardMs = 15000;
    static constexpr int kWrapWidth = 422;

    CUIEvents();
    ~CUIEvents() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Tick() override;
    void Render() override;

    // Attaches the window under the interface manager (parent, when given), closed, empty and placed; the
    // launcher button shows. The window set-up of play calls it each time play starts.
    void InitWindow(CR4UIBase* parent = nullptr);
    // Asks for the list ([0x7C][0x01]) when there is a connection.
    void MsgSend_Request();
    // A packet of opcode 0x7C, read position after the opcode.
    void MsgRecv_Events(Packet& packet);
    // The server's weekday (0 Sunday) and seconds of the day now; (0, 0) before the first list.
    void GetServerClock(int& weekday, int& secondsOfDay) const;

    bool IsOpen() const { return m_bOpen; }
    int Tab() const { return m_iTab; }
    int SelectedId() const { return m_iSelectedId; }
    UIPoint PanelPos() const { return {m_iPanelX, m_iPanelY}; }
    const UIRect& PanelRect() const { return m_rcPanel; }
    const UIRect& LauncherRect() const { return m_rcLauncher; }
    const std::vector<EventInfo>& Events() const { return m_Events; }
    const std::set<int>& Registered() const { return m_Registered; }
    const EventScoreBoard& ScoreBoard() const { return m_Score; }
    const EventQuestTracker& QuestTracker() const { return m_Quest; }
    const std::string& Status() const { return m_szStatus; }
    std::uint32_t StatusColor() const { return m_crStatus; }
    bool ListRequested() const { return m_bListRequested; }

private:
    void ReadList(Packet& packet);
    void ReadAnswer(int id, int result);
    const EventInfo* Find(int id) const;
    EventInfo* Find(int id);
    void SetStatus(std::string text, std::uint32_t color);
    int ScreenWidth() const;
    int ScreenHeight() const;

    // Drawing of the boxes and tabs (CUIEvents_Render.cpp).
    void DrawScoreBoard();
    void DrawQuestTracker();
    void DrawEventsTab(int x, int y);
    void DrawTodayTab(int x, int y);
    void DrawWeekTab(int x, int y);
    void DrawChip(const EventInfo& event, int x, int y, bool rightAlign, int right, const std::string& key);
    void DrawDetail(EventInfo& event, int x, int y);
    void EnsureWrapped(EventInfo& event);
    // A kept text buffer, so a frame whose texts did not grow allocates nothing.
    std::string& Text(int slot);

    std::vector<EventInfo> m_Events;
    bool m_bOpen = false;
    int m_iTab = 0;
    int m_iSelectedId = 0;
    int m_iPanelX = 0, m_iPanelY = 70;
    UIRect m_rcPanel{};
    bool m_bDragging = false;
    int m_iGrabX = 0, m_iGrabY = 0;
    UIRect m_rcLauncher{};
    bool m_bLauncherHover = false;
    bool m_bLauncherPressed = false;
    UIPoint m_ptLast{};
    int m_iWeekday = 0, m_iHour = 0, m_iMinute = 0, m_iSecond = 0;
    std::uint32_t m_dwClockTick = 0;
    bool m_bClockReceived = false;
    bool m_bListRequested = false;
    std::uint32_t m_dwRequestTick = 0;
    std::string m_szStatus;
    std::uint32_t m_crStatus = 0xFF9C9584;
    std::set<int> m_Registered;
    EventScoreBoard m_Score;
    EventQuestTracker m_Quest;
    std::vector<std::string> m_Texts;
    std::vector<std::string> m_ScoreLines;
    std::string m_szScoreSource;
    std::vector<EventComingUp> m_ComingUp;
    std::vector<std::pair<int, int>> m_TodayStarts;
};
