/*
 * Turns opcode 0x7C packets into the event list, score board, quest tracker and status line that
 * Render draws, and turns clicks back into requests. InitWindow empties the lists and clears the
 * request flag, so the next Tick with a main proc host asks for the list. Countdowns are not
 * stored as they run: they are worked out from the server's value and the local tick of its
 * arrival. Render records the areas it draws and HandleMouse tests against them, so input follows
 * the last drawn frame. Pointers from Find last only until ReadList replaces the list.
 */
#include "client/npc/CUIEvents.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "client/net/Packet.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/FormatInto.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kGrey = 0xFF9C9584, kGreen = 0xFF4CE070, kRed = 0xFFE8553F;
constexpr std::uint32_t kButtonFlags = 0x1C7;
// First byte of both packets sent here: sub-code 1 asks for the list, sub-code 3 carries the
// selected event's id.
constexpr std::uint8_t kOpcode = 0x7C;

// Texts drawn every frame, made once.
const std::string kLauncherTexture = "ui_us\\events_btn.dxt";
const std::string kSubtitle = "Schedule & rewards";
const std::string kLoading = "Loading the event schedule...";

// A string of a length read before it: 0 or less is empty, and so is a string that runs past the packet's
// end, which is not copied; the position passes it all the same, so the reads after it find the end.
std::string ReadText(Packet& packet, int length)
{
    std::string out;
    if (length <= 0)
        return out;
    // The cast is sound only because lengths of 0 or less have already returned; a negative length
    // would become a huge unsigned one.
    if (std::size_t(length) > packet.Remaining()) {
        packet.SetReadPosition(packet.ReadPosition() + std::uint64_t(length));
        return out;
    }
    packet.ReadString(out, length);
    return out;
}

} // namespace

// --- helpers ---

std::uint32_t EventColor(int id)
{
    static constexpr std::uint32_t colours[] = {0xFFE8553F, 0xFF63B4FF, 0xFFC77DFF, 0xFFE8A040,
                                                0xFF4CE070, 0xFFE0506A, 0xFF3FD6D0, 0xFFB06CFF};
    // Ids start at 1 and the table at 0, so id 3 takes colours[2]. An id outside 1 to 8 gets gold
    // instead of reading past the table.
    return id >= 1 && id <= 8 ? colours[id - 1] : 0xFFD9B25A;
}

// Seconds are dropped from one hour up and hours are not folded into days: 3599 gives "59:59",
// 3600 gives "1h 00m" and 90061 gives "25h 01m".
std::string FormatEventDuration(std::int64_t seconds)
{
    if (seconds < 0)
        return "--";
    if (seconds < 3600)
        return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
    return fmt::format("{}h {:02}m", seconds / 3600, seconds % 3600 / 60);
}

// Joins the day masks of all starts, so a day counts as soon as one start falls on it. Starts on
// Sunday (1) and Monday (2) give mask 3 and the text "Mon, Sun".
std::string FormatEventDays(const EventInfo& event)
{
    int mask = 0;
    for (const EventSchedule& s : event.schedule)
        mask |= s.dayMask;
    if (mask == 0)
        return "not scheduled";
    if ((mask & 0x7F) == 0x7F)
        return "every day";
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string out;
    for (int i = 1; i <= 7; ++i) {
        const int day = i % 7; // Monday first, Sunday last
        if (!(mask & (1 << day)))
            continue;
        if (!out.empty())
            out += ", ";
        out += names[day];
    }
    return out;
}

// Fills each line greedily and appends to lines without clearing it, so the caller empties it
// first. With a width of one per character and maxWidth 5, "aa bb cc" becomes "aa bb" and "cc":
// adding the third word would make 8. The width function comes from the caller, which keeps fonts
// out of this code.
void WrapEventText(const std::string& text, std::vector<std::string>& lines, int maxWidth,
                   const std::function<int(const std::string&)>& width)
{
    std::string line;
    std::size_t start = 0;
    // The last word sets start to size + 1, which ends the loop. An empty text makes one pass with
    // an empty word and adds no line.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        std::string joined = line.empty() ? word : line + " " + word;
        // The test for an empty line lets a word wider than maxWidth start a line; without it an
        // empty line would be pushed before that word.
        if (!line.empty() && width(joined) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = std::move(joined);
        }
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
}

std::int64_t EventRemainingSeconds(const EventInfo& event, std::uint32_t nowTick)
{
    if (event.secondsToChange < 0)
        return -1;
    // Subtracting unsigned ticks before dividing keeps the result right across the wrap: arrival
    // 0xFFFFFC18 and now 1000 differ by 2000, which is 2 seconds.
    const std::int64_t passed = (nowTick - event.arrivalTick) / 1000u;
    return std::max<std::int64_t>(0, std::int64_t(event.secondsToChange) - passed);
}

// An open or soon opening event without a next change still gets its chip, with "--" from
// FormatEventDuration as the time. Only the closed state has a text of its own for that case.
EventChipLook EventChip(const EventInfo& event, std::uint32_t nowTick)
{
    const std::int64_t remaining = EventRemainingSeconds(event, nowTick);
    if (event.state == 2)
        return {"OPEN  " + FormatEventDuration(remaining), 0xFF2E7D3A};
    if (event.state == 1)
        return {"SOON  " + FormatEventDuration(remaining), 0xFF9A7A12};
    return {remaining < 0 ? std::string("no schedule") : "in " + FormatEventDuration(remaining), 0xFF3B3326};
}

// The checks run from strongest to weakest: a state other than open hides the level range, and a
// level outside the range hides the action. An open event with joinable 0 keeps its action label
// but stays inactive, so the caller has to look at active and not at the label.
EventButtonLook EventButton(const EventInfo& event, int ownLevel, bool registered)
{
    // For these ids the button toggles between registering and cancelling, while other ids join at
    // once. The registered flag comes from the answers that ReadAnswer has handled.
    const bool registration = event.id >= 3 && event.id <= 5;
    EventButtonLook look;
    look.label = registration ? (registered ? "CANCEL" : "REGISTER") : "JOIN NOW";
    look.color = registered ? 0xFF9E3A2E : 0xFF2E9E4C;
    if (event.state != 2) {
        look.label = event.state == 1 ? "STARTS SOON" : "NOT OPEN";
        look.color = 0xFF3B3326;
        return look;
    }
    if (ownLevel < event.minLevel || ownLevel > event.maxLevel) {
        look.label = fmt::format("LEVEL {}-{}", event.minLevel, event.maxLevel);
        look.color = 0xFF6A2A20;
        return look;
    }
    look.active = event.joinable != 0;
    return look;
}

// The day spans 514 pixels starting 166 in from the content edge. Noon is 43200 x 514 / 86400 =
// 257, so it lands at contentX + 423, and midnight at the day's end at contentX + 680.
int EventTimelineX(int contentX, int secondsOfDay) { return contentX + 166 + int(std::int64_t(secondsOfDay) * 514 / 86400); }

// Entries refer to events by index, so out is valid only while the list stays unchanged; the TODAY
// tab rebuilds it in each frame it draws. Starts at the same moment keep the list's order, because
// the sort swaps only on a strictly smaller time.
void EventsComingUp(const std::vector<EventInfo>& events, int weekday, int secondsOfDay, std::vector<EventComingUp>& out)
{
    out.clear();
    for (std::size_t i = 0; i < events.size(); ++i)
        for (int g = 0; g < 2; ++g) {
            // g is 0 for today and 1 for tomorrow; the modulo takes Saturday (6) on to Sunday (0).
            const int bit = 1 << ((weekday + g) % 7);
            for (const EventSchedule& s : events[i].schedule) {
                if (!(s.dayMask & bit))
                    continue;
                // Seconds from now to the start, negative once it has begun. At 23:00 (82800) a
                // start at 01:00 tomorrow gives 86400 + 3600 - 82800 = 7200.
                const int v = g * 86400 + s.hour * 3600 + s.minute * 60 - secondsOfDay;
                // Drops starts that have ended and those 6 hours (21600 seconds) or more away. A
                // 30 minute event that began 20 minutes ago has v = -1200, and -1200 + 1800 is
                // above 0, so it stays.
                if (v + events[i].duration * 60 <= 0 || v >= 21600)
                    continue;
                out.push_back({i, s.hour, s.minute, v});
            }
        }
    // A stable insertion sort: the lists are short and a frame needs no buffer for them.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j].secondsUntil < out[j - 1].secondsUntil; --j)
            std::swap(out[j], out[j - 1]);
}

// Only spaces are trimmed, and a part with nothing left adds no line: " A | | B " gives "A" and
// "B". The board's height follows the number of lines, so blank parts take no room.
std::vector<std::string> SplitScoreText(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t a = start, b = end;
        while (a < b && text[a] == ' ')
            ++a;
        while (b > a && text[b - 1] == ' ')
            --b;
        if (b > a)
            lines.push_back(text.substr(a, b - a));
        start = end + 1;
    }
    return lines;
}

// --- the window ---

CUIEvents::CUIEvents() { m_Texts.resize(160); }

CUIEvents::~CUIEvents() = default;

// Growing the buffer moves the strings, so a reference from an earlier call must not be used after
// a call with a slot beyond the current size. The 160 slots made at the start cover the highest
// one the WEEK tab uses, 147.
std::string& CUIEvents::Text(int slot)
{
    if (std::size_t(slot) >= m_Texts.size())
        m_Texts.resize(std::size_t(slot) + 1);
    return m_Texts[std::size_t(slot)];
}

// Without a device both sizes are 0, and the code that places the panel then holds it at 0 instead
// of a negative position.
int CUIEvents::ScreenWidth() const { return EngineDevice ? int(EngineDevice->GetViewport().width) : 0; }
int CUIEvents::ScreenHeight() const { return EngineDevice ? int(EngineDevice->GetViewport().height) : 0; }

// The chosen tab, the selected id and the status text are not reset here. The selection is
// corrected by the next list if its event is gone.
void CUIEvents::InitWindow(CR4UIBase* parent)
{
    Init(parent ? parent : UIManager);
    m_bOpen = false;
    m_bDragging = false;
    m_bListRequested = false;
    m_Events.clear();
    m_Registered.clear();
    m_Score = {};
    m_Quest = {};
    m_bClockReceived = false;
    m_bLauncherHover = m_bLauncherPressed = false;
    // Centres the panel: a screen 1024 wide gives 152. A screen narrower than the panel would give
    // a negative x, so the left edge stays at 0.
    m_iPanelX = std::max(0, (ScreenWidth() - kWidth) / 2);
    m_iPanelY = 70;
    SetRect({0, 0, 1, 1});
    SetStyle(UISTYLE_INDEPENDENT);
    SetVisible(true);
}

// The flag and the tick are set only after a successful send, so a failed request leaves them as
// they were and Tick tries again the next time.
void CUIEvents::MsgSend_Request()
{
    const std::uint8_t packet[2] = {kOpcode, 0x01};
    if (!ThePlayerHost().Send(packet, 2))
        return;
    m_bListRequested = true;
    m_dwRequestTick = GetTickMilliseconds();
}

void CUIEvents::GetServerClock(int& weekday, int& secondsOfDay) const
{
    weekday = secondsOfDay = 0;
    if (!m_bClockReceived)
        return;
    // Seconds since the midnight before the list arrived, which may pass 86400 when the list is
    // old; the two lines below split off the whole days.
    const std::uint32_t s = std::uint32_t(m_iHour * 3600 + m_iMinute * 60 + m_iSecond) +
                            (GetTickMilliseconds() - m_dwClockTick) / 1000u;
    // A list from Saturday (6) at 23:59:50 read 20 seconds later gives s = 86410, one whole day
    // and 10 seconds, so the weekday becomes 0. The modulo also keeps the result usable as an
    // index into the day name tables.
    weekday = int((std::uint32_t(m_iWeekday) + s / 86400u) % 7u);
    secondsOfDay = int(s % 86400u);
}

const EventInfo* CUIEvents::Find(int id) const
{
    for (const EventInfo& e : m_Events)
        if (e.id == id)
            return &e;
    return nullptr;
}

// Shares the search with the const version. Casting const away is allowed because this overload
// runs only on a window that is not const itself.
EventInfo* CUIEvents::Find(int id) { return const_cast<EventInfo*>(std::as_const(*this).Find(id)); }

void CUIEvents::SetStatus(std::string text, std::uint32_t color)
{
    m_szStatus = std::move(text);
    m_crStatus = color;
}

void CUIEvents::MsgRecv_Events(Packet& packet)
{
    switch (packet.ReadUInt8()) {
    case 1: ReadList(packet); break;
    case 2: {
        const int id = packet.ReadUInt8();
        const int state = packet.ReadUInt8();
        const std::int32_t seconds = packet.ReadInt32();
        // A registration lasts only while the event is open; any other state drops it, so the
        // button offers registering again at the next opening.
        if (state != 2)
            m_Registered.erase(id);
        // Only the state and its countdown change here; levels, texts and starts stay from the
        // last list. An id that is not in the list means the list is out of date, so a whole new
        // one is requested.
        if (EventInfo* e = Find(id)) {
            e->state = state;
            e->secondsToChange = seconds;
            e->arrivalTick = GetTickMilliseconds();
        } else {
            MsgSend_Request();
        }
        break;
    }
    case 3: {
        const int id = packet.ReadUInt8();
        const int result = packet.ReadUInt8();
        ReadAnswer(id, result);
        break;
    }
    case 4: {
        // The packet replaces all the board's contents but not its position, so a box the player
        // has moved stays where it is.
        m_Score.shown = packet.ReadUInt8() != 0;
        m_Score.title = ReadText(packet, packet.ReadUInt8());
        m_Score.rodav = packet.ReadInt32();
        m_Score.zeDorad = packet.ReadInt32();
        m_Score.target = packet.ReadInt32();
        m_Score.text = ReadText(packet, packet.ReadInt16());
        m_Score.secondsLeft = packet.ReadInt32();
        // Restarts both the countdown and the time after which DrawScoreBoard hides a board that
        // gets no new packet.
        m_Score.arrivalTick = GetTickMilliseconds();
        break;
    }
    case 5: {
        m_Quest.shown = packet.ReadUInt8() != 0;
        m_Quest.title = ReadText(packet, packet.ReadUInt8());
        m_Quest.objectives.clear();
        const int count = packet.ReadUInt8();
        // The count comes from the packet, so the loop also stops when the data runs out;
        // otherwise a cut-off packet with a count of 200 would add rows with nothing behind them.
        for (int i = 0; i < count && packet.Remaining() > 0; ++i) {
            EventQuestTracker::Objective o;
            o.text = ReadText(packet, packet.ReadUInt8());
            o.done = packet.ReadUInt8() != 0;
            m_Quest.objectives.push_back(std::move(o));
        }
        m_Quest.footer = ReadText(packet, packet.ReadInt16());
        break;
    }
    default: break;
    }
}

// The new list is built apart while m_Events still holds the old one, because Find must reach the
// old events to take over their wrapped lines.
void CUIEvents::ReadList(Packet& packet)
{
    m_iWeekday = packet.ReadUInt8();
    m_iHour = packet.ReadUInt8();
    m_iMinute = packet.ReadUInt8();
    m_iSecond = packet.ReadUInt8();
    // One tick serves the clock and all events of the list, so their countdowns start from the
    // same moment.
    const std::uint32_t now = GetTickMilliseconds();
    m_dwClockTick = now;
    m_bClockReceived = true;
    const int count = packet.ReadUInt8();
    std::vector<EventInfo> list;
    for (int i = 0; i < count && packet.Remaining() > 0; ++i) {
        EventInfo e;
        e.id = packet.ReadUInt8();
        e.state = packet.ReadUInt8();
        e.joinable = packet.ReadInt16();
        e.minLevel = packet.ReadInt16();
        e.maxLevel = packet.ReadInt16();
        e.duration = packet.ReadInt16();
        e.secondsToChange = packet.ReadInt32();
        e.arrivalTick = now;
        e.name = ReadText(packet, packet.ReadUInt8());
        e.description = ReadText(packet, packet.ReadInt16());
        e.rewards = ReadText(packet, packet.ReadInt16());
        const int starts = packet.ReadUInt8();
        for (int j = 0; j < starts && packet.Remaining() > 0; ++j) {
            EventSchedule s;
            s.dayMask = packet.ReadUInt8();
            s.hour = packet.ReadUInt8();
            s.minute = packet.ReadUInt8();
            e.schedule.push_back(s);
        }
        // The first old event with this id keeps its wrapped lines for unchanged texts.
        if (const EventInfo* old = Find(e.id); old && old->wrapped && old->description == e.description &&
                                                 old->rewards == e.rewards) {
            e.wrapped = true;
            e.descriptionLines = old->descriptionLines;
            e.rewardLines = old->rewardLines;
        }
        list.push_back(std::move(e));
    }
    // From here on, pointers into the old list are invalid. The selection survives if its id is
    // still present, otherwise the first event is selected; an empty list leaves the id as it was.
    m_Events = std::move(list);
    if (!m_Events.empty() && !Find(m_iSelectedId))
        m_iSelectedId = m_Events.front().id;
}

// Replaces the "..." that the click left in the status line, and keeps m_Registered in step with
// the server: result 6 adds the id, while 8, 9 and 10 remove it. Results 1 and 10 also close the
// panel, as the player is about to enter.
void CUIEvents::ReadAnswer(int id, int result)
{
    const EventInfo* e = Find(id);
    const std::string name = e ? e->name : std::string("The event");
    switch (result) {
    case 1:
        SetStatus("Good luck!", kGreen);
        m_bOpen = false;
        break;
    case 2: SetStatus(name + " is not open.", kRed); break;
    case 3: SetStatus("Your level doesn't fit this event.", kRed); break;
    case 4: SetStatus("You can't join right now (dead or trading).", kRed); break;
    case 6:
        SetStatus("Registered! Rooms fill when the minute ends.", kGreen);
        m_Registered.insert(id);
        break;
    case 7: SetStatus("Registration is full.", kRed); break;
    case 8:
        SetStatus("Registration cancelled.", kGrey);
        m_Registered.erase(id);
        break;
    case 9:
        SetStatus("Registration is over - the rooms are already running.", kRed);
        m_Registered.erase(id);
        break;
    case 10:
        SetStatus("The rooms are filled - good luck!", kGreen);
        m_Registered.erase(id);
        m_bOpen = false;
        break;
    default: SetStatus("Could not enter the event zone.", kRed); break;
    }
}

void CUIEvents::Tick()
{
    if (TheMainProcHost().Exists()) {
        // The first request goes out even with the panel closed, since the launcher's marker needs
        // the states. After that the list is refreshed every 20 seconds, but only while the panel
        // is open.
        if (!m_bListRequested || (m_bOpen && GetTickMilliseconds() - m_dwRequestTick > kRefreshMs))
            MsgSend_Request();
    }
    CR4UIBase::Tick();
}

std::uint32_t CUIEvents::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint&)
{
    if (!IsVisible())
        return 0;
    SetMousePos(current);
    m_ptLast = current;
    m_bLauncherHover = LauncherTakes(m_rcLauncher, current);
    const bool held = flags & MOUSE_LBDOWN;
    // A release anywhere clears the pressed look, even when the cursor has left the launcher.
    if (!held)
        m_bLauncherPressed = false;
    const std::uint32_t done = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;

    // A drag is handled before all other areas, so a fast movement that leaves the panel does not
    // lose it. Once the button is up, the same call goes on to the normal handling.
    if (m_bDragging) {
        if (held) {
            // The grab offset keeps the same point under the cursor: grabbed 100 in from the left,
            // a move to x 350 puts the panel at 250. The inner max keeps the upper bound from
            // falling below 0, which std::clamp does not allow.
            m_iPanelX = std::clamp(current.x - m_iGrabX, 0, std::max(ScreenWidth() - kWidth, 0));
            m_iPanelY = std::clamp(current.y - m_iGrabY, 0, std::max(ScreenHeight() - kHeight, 0));
            return done;
        }
        m_bDragging = false;
    }
    if (m_Score.dragging) {
        if (held) {
            // Not limited to the screen here; DrawScoreBoard does that when it places the box.
            m_Score.x = current.x - m_Score.grabX;
            m_Score.y = current.y - m_Score.grabY;
            return done;
        }
        m_Score.dragging = false;
    }
    // The rectangle keeps its last value after closing, so the open flag has to be tested as well.
    const bool inPanel = m_bOpen && m_rcPanel.Contains(current);
    if (m_Score.shown && !inPanel && m_Score.rect.Contains(current) && (flags & MOUSE_LBCLICK)) {
        m_Score.dragging = true;
        // Measured from the drawn rectangle and not from m_Score.x, which is -1 while the box is
        // in its default place.
        m_Score.grabX = current.x - m_Score.rect.left;
        m_Score.grabY = current.y - m_Score.rect.top;
        return done;
    }
    if (!inPanel && !m_bLauncherHover)
        return 0;
    if (flags & MOUSE_LBCLICK) {
        if (m_bLauncherHover)
            m_bLauncherPressed = true;
        // Ids come from the last frame's drawing: 1 toggles the panel, 2 closes it, 3 is the
        // detail button, 10 to 12 are the tabs and 100 + event id is a list row; -1 means nothing
        // was hit.
        const int id = HitTest(current);
        if (id == 1) {
            m_bOpen = !m_bOpen;
            if (m_bOpen)
                MsgSend_Request();
        } else if (id == 2) {
            m_bOpen = false;
        } else if (id == 3) {
            // Joining, registering and cancelling send the same packet; the server's answer
            // decides what happened and updates the status.
            const std::uint8_t packet[3] = {kOpcode, 0x03, std::uint8_t(m_iSelectedId)};
            ThePlayerHost().Send(packet, 3);
            SetStatus("...", kGrey);
        } else if (id >= 10 && id <= 12) {
            m_iTab = id - 10;
        } else if (id >= 100) {
            m_iSelectedId = id - 100;
            m_szStatus.clear();
        }
        if (id != -1)
            return done;
        // Only the top 30 pixels move the panel, and only where no clickable area was hit, so the
        // close button does not start a drag.
        if (inPanel && current.y - m_rcPanel.top < 30) {
            m_bDragging = true;
            m_iGrabX = current.x - m_iPanelX;
            m_iGrabY = current.y - m_iPanelY;
        }
    }
    return (flags & kButtonFlags) ? done : UI_MOUSEPROC_INREGION;
}

void CUIEvents::Render()
{
    if (!IsVisible() || !EngineDevice)
        return;
    // Click areas are rebuilt in each frame, so those of a closed panel or of another tab cannot
    // be hit.
    ClearHitRects();
    m_rcLauncher = GetLauncherButtonRect(4);
    DrawLauncherButton(kLauncherTexture, m_rcLauncher, m_bLauncherPressed || m_bOpen, m_bLauncherHover,
                       "Events");
    bool anyOpen = false, anySoon = false;
    for (const EventInfo& e : m_Events) {
        anyOpen |= e.state == 2;
        anySoon |= e.state == 1;
    }
    // One marker serves all events, and an open event outranks one that opens soon.
    if (anyOpen || anySoon) {
        FillRectSolid(m_rcLauncher.right - 8, m_rcLauncher.top + 1, 7, 7, 0xFF000000);
        FillRectSolid(m_rcLauncher.right - 7, m_rcLauncher.top + 2, 5, 5, anyOpen ? kGreen : 0xFFFFD34A);
    }
    // The board comes before the tracker, which reads its bottom edge and shown flag from the same
    // frame. Both come before the panel, which therefore covers them.
    if (m_Score.shown)
        DrawScoreBoard();
    if (m_Quest.shown)
        DrawQuestTracker();
    if (!m_bOpen)
        return;

    // A panel placed for a larger screen is drawn inside this one.
    m_iPanelX = std::clamp(m_iPanelX, 0, std::max(ScreenWidth() - kWidth, 0));
    m_iPanelY = std::clamp(m_iPanelY, 0, std::max(ScreenHeight() - kHeight, 0));
    const int x = m_iPanelX, y = m_iPanelY;
    m_rcPanel = {x, y, x + kWidth, y + kHeight};
    DrawWindowFrame(x, y, kWidth, kHeight, "EVENTS", kSubtitle, 2);
    static const char* const dayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::string& clock = Text(0);
    if (m_bClockReceived) {
        int weekday = 0, seconds = 0;
        GetServerClock(weekday, seconds);
        FormatInto(clock, "{}  {:02}:{:02}:{:02}", dayNames[weekday], seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        clock = "...";
    }
    // Measured with the key, weight and size it is drawn with, so the clock's right edge stays at
    // x + 676 as its digits change.
    const auto [cw, ch] = MeasureText("ev_clock", clock, true, 9);
    (void)ch;
    DrawText("ev_clock", clock, x + 676 - cw, y + 8, 0xFFD9B25A, true, 9);

    static const std::string tabs[] = {"EVENTS", "TODAY", "WEEK"};
    static const std::string tabKeys[] = {"ev_tab0", "ev_tab1", "ev_tab2"};
    for (int i = 0; i < 3; ++i) {
        const int tx = x + 12 + 114 * i, ty = y + 36;
        const bool selected = i == m_iTab;
        DrawTab(10 + i, tx, ty, 110, 26, selected);
        const auto [w, h] = MeasureText(tabKeys[i], tabs[i], selected, 9);
        DrawText(tabKeys[i], tabs[i], tx + (110 - w) / 2, ty + (26 - h) / 2, selected ? 0xFFD9B25A : kGrey, selected, 9);
    }

    const int cx = x + 12, cy = y + 72;
    if (m_Events.empty()) {
        DrawText("ev_loading", kLoading, cx, y + 82, kGrey, false, 9);
        return;
    }
    switch (m_iTab) {
    case 1: DrawTodayTab(cx, cy); break;
    case 2: DrawWeekTab(cx, cy); break;
    default: DrawEventsTab(cx, cy); break;
    }
}
