// The events window's boxes and tabs: the nations' score board and the quest tracker at the right screen
// edge, and the EVENTS, TODAY and WEEK views inside the open panel, drawn through the kit of code-drawn
// windows. Every text has a key of its own (a prefix and the event, line or cell number), so unchanged
// texts are not laid out again.
#include "client/npc/CUIEvents.h"

#include "R4Base/log/Clock.h"
#include "R4Base/ui/UIFont.h"
#include "client/players/CPlayerMySelf.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/FormatInto.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kGold = 0xFFD9B25A, kGrey = 0xFF9C9584, kLight = 0xFFEDE4D2, kGreen = 0xFF4CE070,
                        kBronze = 0xFF7A5E26, kLine = 0x60D9B25A, kPane = 0x90000000, kBlack = 0xFF000000,
                        kWhite = 0xFFFFFFFF;
// The content starts 72 below the panel's top, so it ends at 488 and leaves 12 of the 500 pixels
// as the lower margin.
constexpr int kH = 416; // content height

// Both tables are indexed by the server's weekday, with Sunday at 0, and not by the Monday-first
// columns of the WEEK tab.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Texts drawn every frame, made once.
const std::string kNotToday = "Not scheduled today.";
const std::string kComingUp = "Coming up (next 6 hours)";
const std::string kNothingComing = "Nothing scheduled in the next 6 hours.";
const std::string kWeekTitle = "Weekly schedule (server time)";

// A key of a prefix and a number, short enough to stay in the string's own storage.
std::string Key(const char* prefix, int n) { return fmt::format("{}{}", prefix, n); }

} // namespace

// Runs the wrapping once per event, because measuring each word in every frame would be wasteful.
// A new list resets the flag unless the texts are the same.
void CUIEvents::EnsureWrapped(EventInfo& event)
{
    if (event.wrapped)
        return;
    const auto width = [this](const std::string& s) {
        int w = 0, h = 0;
        // Measures in the weight and size DrawDetail uses for these lines; if one changes, the
        // other must follow, or lines would leave the pane or break too early.
        if (IUIFont* f = GetFont("#measure", " ", false, 9))
            f->GetTextExtent(s, w, h);
        return w;
    };
    // WrapEventText appends, so leftovers would show up twice.
    event.descriptionLines.clear();
    event.rewardLines.clear();
    WrapEventText(event.description, event.descriptionLines, kWrapWidth, width);
    WrapEventText(event.rewards, event.rewardLines, kWrapWidth, width);
    event.wrapped = true;
}

// The chip is as wide as its text plus 6 pixels on each side. With rightAlign the x passed in is
// ignored: a text 50 wide makes a chip of 62, which for a right edge of X + 684 starts at X + 622.
void CUIEvents::DrawChip(const EventInfo& event, int x, int y, bool rightAlign, int right, const std::string& key)
{
    const EventChipLook chip = EventChip(event, GetTickMilliseconds());
    const int tw = MeasureText(key, chip.text, true, 8).first;
    const int w = tw + 12;
    if (rightAlign)
        x = right - w;
    FillRectSolid(x, y, w, 16, kBlack);
    // One pixel smaller on each side than the black box beneath it, which leaves a thin black
    // border.
    FillRectGradient(x + 1, y + 1, tw + 10, 14, LerpColor(chip.color, kWhite, 0.15f), LerpColor(chip.color, kBlack, 0.35f));
    DrawText(key, chip.text, x + 6, y + 2, event.state == 0 ? kGrey : kWhite, true, 8);
}

// --- the boxes at the right edge ---

void CUIEvents::DrawScoreBoard()
{
    const std::uint32_t now = GetTickMilliseconds();
    // The board lives on repeated packets: 15 seconds after the last one it hides itself. As this
    // happens before the tracker is drawn, the tracker moves up in the same frame.
    if (now - m_Score.arrivalTick > kScoreBoardMs) {
        m_Score.shown = false;
        return;
    }
    // Splits the text again only when it differs from the one split last, so repeated packets with
    // the same text cost a comparison.
    if (m_Score.text != m_szScoreSource) {
        m_ScoreLines = SplitScoreText(m_Score.text);
        m_szScoreSource = m_Score.text;
    }
    // A target of 0 or less means no bars, which also keeps the division by the target below from
    // meeting 0.
    const bool bars = m_Score.target > 0;
    const int lines = int(m_ScoreLines.size());
    // 14 pixels for each text line plus the fixed part, which is 10 higher with bars to hold the
    // "first to" line: three lines give 120 with bars and 110 without.
    const int h = 14 * lines + (bars ? 78 : 68);
    const int sw = ScreenWidth(), sh = ScreenHeight();
    int x = sw - 278, y = 250;
    // Limits only the drawn position and leaves the stored one alone. Past the lower edge the box
    // stops at maxY, but above the top it goes to the default 250. If the screen is smaller than
    // the box, 250 stands in for the limit.
    if (m_Score.x != -1 || m_Score.y != -1) {
        const int maxX = sw - 270 > 0 ? sw - 270 : 250;
        const int maxY = sh - h > 0 ? sh - h : 250;
        x = std::max(0, std::min(m_Score.x, maxX)); // a box dragged off the left edge comes back too
        y = m_Score.y > maxY ? maxY : (m_Score.y < 0 ? 250 : m_Score.y);
    }
    // HandleMouse starts a drag inside this rectangle, and the quest tracker uses the bottom edge
    // to stay below the board.
    m_Score.rect = {x, y, x + 270, y + h};
    m_Score.bottom = y + h;
    FillRectSolid(x, y, 270, h, 0xA0000000);
    FillRectSolid(x, y, 3, h, kBronze);

    const std::int64_t left =
        std::max<std::int64_t>(0, std::int64_t(m_Score.secondsLeft) - std::int64_t((now - m_Score.arrivalTick) / 1000u));
    std::string& time = Text(1);
    time = FormatEventDuration(left);
    // The time is measured first and the title gets what is left: it starts at x + 10 and may
    // reach x + 256 - tw, which is 6 pixels short of the time.
    const int tw = MeasureText("ev_sb_time", time, true, 9).first;
    DrawText("ev_sb_time", time, x + 262 - tw, y + 5, 0xFFEDE4D2, true, 9);
    DrawTextFitted("ev_sb_title", m_Score.title, x + 10, y + 5, 246 - tw, kGold, true, 9);

    struct Row {
        const char* name;
        std::uint32_t colour;
        std::int32_t score;
        int dy;
    };
    const Row rows[] = {{"RODAV", 0xFFE8553F, m_Score.rodav, 24}, {"ZE DORAD", 0xFF63B4FF, m_Score.zeDorad, 42}};
    for (int i = 0; i < 2; ++i) {
        const Row& r = rows[i];
        const int ry = y + r.dy;
        DrawText(Key("ev_sb_n", i), r.name, x + 10, ry, r.colour, true, 9);
        if (bars) {
            FillRectSolid(x + 83, ry + 2, 144, 11, kBlack);
            FillRectSolid(x + 84, ry + 3, 142, 9, 0xFF241C12);
            // A score of 250 towards 1000 fills 250 x 142 / 1000 = 35 of the 142 pixels. Negative
            // scores count as 0 and scores beyond the target stop at the full bar. The product is
            // made in 64 bits, since 32 would overflow from about 15 million points.
            const std::int64_t fill = std::min<std::int64_t>(
                std::int64_t(std::max(r.score, 0)) * 142 / std::int64_t(m_Score.target), 142);
            FillRectGradient(x + 84, ry + 3, int(fill), 9, LerpColor(r.colour, kWhite, 0.25f),
                             LerpColor(r.colour, kBlack, 0.35f));
        }
        std::string& score = Text(2 + i);
        FormatInto(score, "{}", r.score);
        const int sw2 = MeasureText(Key("ev_sb_s", i), score, true, 9).first;
        DrawText(Key("ev_sb_s", i), score, x + 262 - sw2, ry, r.colour, true, 9);
    }
    int ly = y + 60;
    if (bars) {
        std::string& first = Text(4);
        FormatInto(first, "first to {}", m_Score.target);
        const int fw = MeasureText("ev_sb_first", first, false, 8).first;
        DrawText("ev_sb_first", first, x + 226 - fw, y + 56, kGrey, false, 8);
        ly = y + 70;
    }
    for (int i = 0; i < lines; ++i)
        DrawTextFitted(Key("ev_sb_l", i), m_ScoreLines[std::size_t(i)], x + 10, ly + 14 * i + 2, 252,
                       i == 0 ? kLight : kGrey, false, 8);
}

void CUIEvents::DrawQuestTracker()
{
    const int x = ScreenWidth() - 278;
    int y = 250;
    // Makes room only for a board in its default place; once the player has moved it, the tracker
    // takes the free spot at 250. A board ending at 370 puts the tracker at 378.
    if (m_Score.shown && m_Score.x == -1 && m_Score.y == -1)
        y = std::max(m_Score.bottom + 8, 250);
    const int n = int(m_Quest.objectives.size());
    // 16 pixels for each objective, plus 46 for title and footer or 30 without a footer: three
    // objectives take 94 or 78.
    const int h = 16 * n + 46 - (m_Quest.footer.empty() ? 16 : 0);
    FillRectSolid(x, y, 270, h, kPane);
    FillRectSolid(x, y, 3, h, kBronze);
    DrawText("ev_q_label", "QUEST", x + 10, y + 5, kBronze, true, 8);
    DrawTextFitted("ev_q_title", m_Quest.title, x + 56, y + 4, 206, kGold, true, 9);
    // One open objective clears it; a tracker without objectives counts as done, so its footer is
    // green and bold.
    bool allDone = true;
    int row = y + 24;
    for (int i = 0; i < n; ++i, row += 16) {
        const EventQuestTracker::Objective& o = m_Quest.objectives[std::size_t(i)];
        allDone &= o.done;
        FillRectSolid(x + 10, row + 3, 9, 9, kBlack);
        FillRectSolid(x + 11, row + 4, 7, 7, o.done ? kGreen : 0xFF3B3326);
        DrawTextFitted(Key("ev_q_o", i), o.text, x + 26, row, 236, o.done ? kGrey : kLight, false, 8);
    }
    if (!m_Quest.footer.empty())
        DrawTextFitted("ev_q_foot", m_Quest.footer, x + 10, row + 3, 252, allDone ? kGreen : kGrey, allDone, 8);
}

// --- EVENTS ---

void CUIEvents::DrawEventsTab(int X, int Y)
{
    FillRectSolid(X, Y, 236, kH, kPane);
    DrawRectOutline(X, Y, 236, kH, kLine);
    // A row is drawn only if it fits whole: six rows need 372 of the 416 pixels and a seventh
    // would need 434, so later events do not appear in this list.
    for (int i = 0; i < int(m_Events.size()) && Y + 62 + 62 * i <= Y + kH; ++i) {
        const EventInfo& e = m_Events[std::size_t(i)];
        const int rx = X + 4, ry = Y + 4 + 62 * i;
        // HandleMouse takes the 100 off again to get the event's id. The id is used and not the
        // row number, so a list that arrives in between does not change what a click means.
        AddHitRect(100 + e.id, rx, ry, 228, 58);
        FillRectSolid(X + 3, Y + 3 + 62 * i, 230, 60, kBlack);
        const bool selected = e.id == m_iSelectedId;
        if (selected)
            FillRectGradient(rx, ry, 228, 58, 0xFF4A3A1C, 0xFF211808);
        else if (IsMouseInRect(rx, ry, 228, 58))
            FillRectGradient(rx, ry, 228, 58, 0xFF33291A, 0xFF100C08);
        else
            FillRectGradient(rx, ry, 228, 58, 0xFF241C12, 0xFF100C08);
        FillRectSolid(rx, ry, 4, 58, EventColor(e.id));
        if (selected)
            DrawRectOutline(rx, ry, 228, 58, kGold);
        DrawTextFitted(Key("ev_rn", i), e.name, X + 16, ry + 6, 208, selected ? kGold : kLight, true, 10);
        // Six rows at most, so slots 8 to 13, clear of slot 16 where the detail pane begins.
        std::string& levels = Text(8 + i);
        FormatInto(levels, "Lv {}-{}   {} min", e.minLevel, e.maxLevel, e.duration);
        DrawText(Key("ev_rl", i), levels, X + 16, ry + 24, kGrey, false, 8);
        DrawChip(e, X + 16, ry + 38, false, 0, Key("ev_rc", i));
    }
    // Needs the non-const Find, because DrawDetail stores the wrapped lines in the event.
    EventInfo* selected = Find(m_iSelectedId);
    if (selected)
        DrawDetail(*selected, X, Y);
    // Drawn after the detail pane, whose background would cover it, and before the return below,
    // so a message also shows when nothing is selected.
    DrawText("ev_status", m_szStatus, X + 260, Y + kH - 22, m_crStatus, false, 9);
    if (!selected)
        return;
    // Without an own character the level counts as 1, which still gives the button a defined look.
    const int level = OwnPlayer ? OwnPlayer->m_iLevel : 1;
    const EventButtonLook look = EventButton(*selected, level, m_Registered.count(selected->id) > 0);
    const int bx = X + 512, by = Y + kH - 52;
    // Only an active button is drawn with id 3, the id HandleMouse answers with a packet. The
    // inactive one below is plain drawing without an id, so a click on it sends nothing.
    if (look.active) {
        DrawButton(3, bx, by, 170, 34, look.label, look.color, true);
        return;
    }
    FillRectSolid(X + 511, Y + kH - 53, 172, 36, kBlack);
    FillRectGradient(bx, by, 170, 34, look.color, LerpColor(look.color, kBlack, 0.4f));
    const auto [w, h] = MeasureText("ev_btn_off", look.label, true, 9);
    DrawText("ev_btn_off", look.label, bx + (170 - w) / 2, by + (34 - h) / 2, kGrey, true, 9);
}

// Each block starts where the one above ended, with h and t as running positions. The line limits
// protect the button at the bottom: with 7 description and 5 reward lines the start times begin at
// Y + 316, and two rows of them end at Y + 358, just above the button's frame at Y + 363.
void CUIEvents::DrawDetail(EventInfo& e, int X, int Y)
{
    EnsureWrapped(e);
    const std::uint32_t colour = EventColor(e.id);
    FillRectSolid(X + 246, Y, 450, kH, kPane);
    DrawRectOutline(X + 246, Y, 450, kH, kLine);
    FillRectSolid(X + 246, Y, 450, 3, colour);
    DrawText("ev_d_name", e.name, X + 260, Y + 12, kGold, true, 14);
    DrawChip(e, 0, Y + 14, true, X + 684, "ev_d_chip");
    std::string& info = Text(16);
    FormatInto(info, "Levels {}-{}     Duration {} min     {}", e.minLevel, e.maxLevel, e.duration, FormatEventDays(e));
    DrawText("ev_d_info", info, X + 260, Y + 38, kGrey, false, 9);
    FillRectSolid(X + 260, Y + 56, 422, 1, kLine);

    int h = Y + 66;
    for (int i = 0; i < int(e.descriptionLines.size()) && i < 7; ++i, h += 16)
        DrawText(Key("ev_d_desc", i), e.descriptionLines[std::size_t(i)], X + 260, h, kLight, false, 9);
    DrawText("ev_d_rew", "Rewards", X + 260, h + 8, kGold, true, 9);
    FillRectSolid(X + 320, h + 15, 362, 1, kLine);
    int t = h + 28;
    for (int i = 0; i < int(e.rewardLines.size()) && i < 5; ++i, t += 16)
        DrawText(Key("ev_d_rl", i), e.rewardLines[std::size_t(i)], X + 260, t, 0xFFFFE08A, false, 9);

    int weekday = 0, s = 0;
    GetServerClock(weekday, s);
    std::string& today = Text(17);
    FormatInto(today, "Start times today ({})", kDayNames[weekday]);
    DrawText("ev_d_today", today, X + 260, t + 10, kGold, true, 9);
    FillRectSolid(X + 450, t + 17, 232, 1, kLine);

    // The member is reused to keep its storage from frame to frame; it holds only the selected
    // event's starts of the current weekday.
    m_TodayStarts.clear();
    for (const EventSchedule& sc : e.schedule)
        if (sc.dayMask & (1 << weekday))
            m_TodayStarts.emplace_back(sc.hour, sc.minute);
    // Pairs sort by hour and then minute. The loop below relies on this: the first start that has
    // not begun is the next one.
    std::sort(m_TodayStarts.begin(), m_TodayStarts.end());
    if (m_TodayStarts.empty()) {
        DrawText("ev_d_none", kNotToday, X + 260, t + 30, kGrey, false, 9);
        return;
    }
    bool nextFound = false;
    for (int j = 0; j < int(m_TodayStarts.size()); ++j) {
        const auto [hour, minute] = m_TodayStarts[std::size_t(j)];
        // Seven cells to a row: the tenth start (j = 9) goes to column 2 of the second row, at X +
        // 376 and t + 54.
        const int cx = X + 260 + 58 * (j % 7), cy = t + 30 + 24 * (j / 7);
        const int start = hour * 60 + minute;
        // Starts are in minutes and s in seconds. A 30 minute event at 20:00 has start 1200, so at
        // 20:10 (72600) it is running, as 72000 <= 72600 < 73800.
        const bool running = start * 60 <= s && s < (start + e.duration) * 60;
        const bool over = (start + e.duration) * 60 <= s;
        const bool next = !running && !over && !nextFound;
        // Remembers that the next start has been marked, so later ones get the plain colour.
        nextFound |= next;
        const std::uint32_t fill = running ? 0xFF2E7D3A : over ? 0xFF1C1813 : next ? 0xFF7A5E26 : 0xFF2C2316;
        FillRectSolid(cx - 1, cy - 1, 54, 20, kBlack);
        FillRectGradient(cx, cy, 52, 18, fill, LerpColor(fill, kBlack, 0.4f));
        if (next)
            DrawRectOutline(cx, cy, 52, 18, kGold);
        // Slots 32 to 63, used again from the 33rd start on. The TODAY tab uses some of the same
        // slots, which works because one tab is drawn per frame.
        std::string& cell = Text(32 + (j % 32));
        FormatInto(cell, "{:02}:{:02}", hour, minute);
        const std::string key = Key("ev_t", j);
        const bool bold = running || next;
        const auto [w, th] = MeasureText(key, cell, bold, 9);
        DrawText(key, cell, cx + (52 - w) / 2, cy + (18 - th) / 2, over ? 0xFF6A6558 : kLight, bold, 9);
    }
}

// --- TODAY ---

void CUIEvents::DrawTodayTab(int X, int Y)
{
    FillRectSolid(X, Y, 696, kH, kPane);
    DrawRectOutline(X, Y, 696, kH, kLine);
    int weekday = 0, s = 0;
    GetServerClock(weekday, s);
    std::string& title = Text(18);
    FormatInto(title, "Today - {}", kDayNames[weekday]);
    DrawText("ev_today", title, X + 12, Y + 8, kGold, true, 12);

    const int n = int(m_Events.size());
    // Thirteen lines, one every two hours. The one at 24 closes the scale and has no label, so the
    // labels need only slots 19 to 30.
    for (int hour = 0; hour <= 24; hour += 2) {
        const int lx = EventTimelineX(X, hour * 3600);
        FillRectSolid(lx, Y + 48, 1, 22 * n + 8, 0x30FFFFFF);
        if (hour < 24) {
            std::string& label = Text(19 + hour / 2);
            FormatInto(label, "{:02}", hour);
            DrawText(Key("ev_hr", hour), label, lx - 5, Y + 32, kGrey, false, 8);
        }
    }
    // Adding 6 instead of subtracting 1 avoids a negative weekday: Sunday (0) gives Saturday (6).
    const int yesterday = (weekday + 6) % 7;
    for (int i = 0; i < n; ++i) {
        const EventInfo& e = m_Events[std::size_t(i)];
        const std::uint32_t colour = EventColor(e.id);
        const int row = Y + 52 + 22 * i;
        if (i % 2 == 0)
            FillRectSolid(X + 6, row, 684, 22, 0x14FFFFFF);
        FillRectSolid(X + 12, row + 5, 4, 12, colour);
        DrawTextFitted(Key("ev_tn", i), e.name, X + 22, row + 5, 138, kLight, e.state == 2, 9);
        for (const EventSchedule& sc : e.schedule) {
            const int start = (sc.hour * 60 + sc.minute) * 60;
            const int end = start + e.duration * 60;
            if (sc.dayMask & (1 << weekday)) {
                const int x0 = EventTimelineX(X, start);
                // Cut at midnight so the bar stays inside the scale. A 5 minute event would be 1
                // pixel wide, so 3 is the least.
                const int w = std::max(3, EventTimelineX(X, std::min(end, 86400)) - x0);
                FillRectSolid(x0, row + 4, w, 14, s >= start && s < end ? kGreen : colour);
                DrawRectOutline(x0, row + 4, w, 14, kBlack);
            }
            // The part of yesterday's last events that runs on past midnight. A start at 23:30 of
            // 60 minutes ends at 88200, so 1800 seconds are left over and give a bar of 10 pixels
            // at the left end of the scale.
            if ((sc.dayMask & (1 << yesterday)) && end > 86400) {
                const int x0 = EventTimelineX(X, 0);
                const int w = std::max(3, int(std::int64_t(end - 86400) * 514 / 86400));
                FillRectSolid(x0, row + 4, w, 14, colour);
                DrawRectOutline(x0, row + 4, w, 14, kBlack);
            }
        }
    }
    // Drawn after the rows so the line for the current time lies over the bars.
    const int nowX = EventTimelineX(X, s);
    FillRectSolid(nowX, Y + 46, 2, 22 * n + 12, 0xFFFFD34A);
    std::string& now = Text(31);
    FormatInto(now, "{:02}:{:02}", s / 3600, s / 60 % 60);
    const auto [tw, th] = MeasureText("ev_now", now, true, 8);
    // nowX + 1 is the middle of the line, which is 2 wide; half the label's width to its left
    // centres the label under it.
    const int labelX = nowX + 1 - (tw + 6) / 2, labelY = Y + 22 * n + 60;
    FillRectSolid(labelX, labelY, tw + 6, th + 2, 0xFFFFD34A);
    DrawText("ev_now", now, labelX + 3, labelY + 1, kBlack, true, 8);

    // Bottom of the event rows. What follows is placed from here, so it moves down by 22 for each
    // event.
    const int L = Y + 22 * n;
    DrawText("ev_cu", kComingUp, X + 12, L + 92, kGold, true, 9);
    FillRectSolid(X + 190, L + 99, 494, 1, kLine);
    EventsComingUp(m_Events, weekday, s, m_ComingUp);
    if (m_ComingUp.empty()) {
        DrawText("ev_cu_none", kNothingComing, X + 24, L + 117, kGrey, false, 9);
        return;
    }
    // Counts the rows of 20 that fit below: with six events L is Y + 132, so (416 - 132 - 124) /
    // 20 = 8. With many events the result could reach 0 or less, and one row is still drawn.
    const int rows = std::max(1, (Y + kH - L - 124) / 20);
    for (int i = 0; i < rows && i < int(m_ComingUp.size()); ++i) {
        const EventComingUp& c = m_ComingUp[std::size_t(i)];
        // The index is good because the list was built from the same m_Events a few steps above.
        const EventInfo& e = m_Events[c.event];
        const int row = L + 114 + 20 * i;
        FillRectSolid(X + 12, row + 4, 4, 12, EventColor(e.id));
        std::string& at = Text(40 + (i % 16));
        FormatInto(at, "{:02}:{:02}", c.hour, c.minute);
        DrawText(Key("ev_cut", i), at, X + 24, row + 3, kLight, true, 9);
        DrawText(Key("ev_cun", i), e.name, X + 70, row + 3, kLight, false, 9);
        const std::string key = Key("ev_cui", i);
        // 0 counts as running, since the start has then been reached; ended starts were already
        // left out by EventsComingUp.
        if (c.secondsUntil > 0) {
            std::string& in = Text(56 + (i % 8));
            in = "in " + FormatEventDuration(c.secondsUntil);
            DrawText(key, in, X + 680 - MeasureText(key, in, false, 9).first, row + 3, kGrey, false, 9);
        } else {
            static const std::string running = "running now";
            DrawText(key, running, X + 680 - MeasureText(key, running, true, 9).first, row + 3, kGreen, true, 9);
        }
    }
}

// --- WEEK ---

void CUIEvents::DrawWeekTab(int X, int Y)
{
    FillRectSolid(X, Y, 696, kH, kPane);
    DrawRectOutline(X, Y, 696, kH, kLine);
    DrawText("ev_week", kWeekTitle, X + 12, Y + 8, kGold, true, 12);
    int weekday = 0, s = 0;
    GetServerClock(weekday, s);
    for (int g = 0; g < 7; ++g) {
        // Columns run from Monday to Sunday: g = 0 gives day 1 and g = 6 gives day 0.
        const int day = (g + 1) % 7;
        const bool today = day == weekday;
        const int hx = X + 163 + 74 * g;
        if (today)
            FillRectGradient(hx, Y + 44, 72, 22, 0xFF7A5E26, 0xFF3D2C10);
        else
            FillRectGradient(hx, Y + 44, 72, 22, 0xFF2C2316, 0xFF15100A);
        const std::string key = Key("ev_wd", g);
        const int w = MeasureText(key, kShortDays[day], today, 9).first;
        DrawText(key, kShortDays[day], hx + (72 - w) / 2, Y + 48, today ? kGold : kLight, today, 9);
    }
    // Rows of 56 that fit whole: the sixth ends at 404 of the 416 pixels, and later events are
    // left out.
    for (int n = 0; n < int(m_Events.size()) && Y + 124 + 56 * n <= Y + kH; ++n) {
        const EventInfo& e = m_Events[std::size_t(n)];
        const std::uint32_t colour = EventColor(e.id);
        const int row = Y + 72 + 56 * n;
        FillRectGradient(X + 8, row, 680, 52, 0xFF1F180E, 0xFF0D0A06);
        FillRectSolid(X + 8, row, 4, 52, colour);
        DrawTextFitted(Key("ev_wn", n), e.name, X + 20, row + 8, 136, kLight, true, 9);
        std::string& info = Text(24 + n);
        FormatInto(info, "{} min, Lv {}-{}", e.duration, e.minLevel, e.maxLevel);
        DrawText(Key("ev_wi", n), info, X + 20, row + 28, kGrey, false, 8);
        for (int g = 0; g < 7; ++g) {
            const int day = (g + 1) % 7;
            const int cx = X + 162 + 74 * g;
            if (day == weekday)
                FillRectSolid(cx, row, 72, 52, 0x28D9B25A);
            // first begins above and last below any time of day, so the first matching start
            // replaces both. They mean something only when count is above 0, and the dash is drawn
            // otherwise.
            int count = 0, first = 24 * 60, last = -1;
            for (const EventSchedule& sc : e.schedule)
                if (sc.dayMask & (1 << day)) {
                    ++count;
                    first = std::min(first, sc.hour * 60 + sc.minute);
                    last = std::max(last, sc.hour * 60 + sc.minute);
                }
            // A number for each pair of event and day, 0 to 41 with six rows. It keeps the text
            // keys apart and gives each cell two slots of its own: 64 to 147, the even one for the
            // count and the odd one for the times.
            const int cell = n * 7 + g;
            if (count == 0) {
                const std::string key = Key("ev_wc", cell);
                const int w = MeasureText(key, "-", false, 9).first;
                DrawText(key, "-", cx + (72 - w) / 2, row + 18, 0xFF5E584C, false, 9);
                continue;
            }
            std::string& times = Text(64 + cell * 2);
            FormatInto(times, "{}x", count);
            const std::string countKey = Key("ev_wc", cell);
            int w = MeasureText(countKey, times, true, 11).first;
            DrawText(countKey, times, cx + (72 - w) / 2, row + 8, colour, true, 11);
            std::string& range = Text(65 + cell * 2);
            // Runs from the earliest to the latest start, not to the end of the last event. A day
            // with a single start at 20:00 shows "20:00-20:00".
            FormatInto(range, "{:02}:{:02}-{:02}:{:02}", first / 60, first % 60, last / 60, last % 60);
            const std::string rangeKey = Key("ev_wr", cell);
            w = MeasureText(rangeKey, range, false, 8).first;
            DrawText(rangeKey, range, cx + (72 - w) / 2, row + 30, kGrey, false, 8);
        }
    }
}
