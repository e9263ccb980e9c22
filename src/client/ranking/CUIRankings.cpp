/*
 * Shows player and clan rankings in a movable window with a launcher button, three tabs and a
 * choice of two nations. Replies from the server fill one kept list per kind and nation, and
 * drawing reads the list that the current tab and nation select. Render asks for data through
 * MsgSend_Request in each frame while the window is open, and the limits there decide whether
 * anything is sent. Render also lays down the rectangles that the mouse code tests, so a mouse
 * event works on the last drawn frame. The scroll position is shared by all lists and is brought
 * into range when a table is drawn.
 */
#include "client/ranking/CUIRankings.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "client/base/CGameBase.h"
#include "client/input/CGameInput.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerBase.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/ClanSymbols.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CodeDrawnRects.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint32_t kGold = 0xFFD9B25A, kGrey = 0xFF9C9584, kLight = 0xFFEDE4D2, kBright = 0xFFFFE08A;
// The mouse flags that make an event over the window or launcher count as handled; with none of
// them set, HandleMouse only reports that the mouse is inside.
constexpr std::uint32_t kFlagMask = 0x1C7;

// The keys of the row slots' cells, made once: "rk_r{slot}_{column}".
const std::string& CellKey(int slot, int column)
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int s = 0; s < CUIRankings::kRowsPerPage; ++s)
            for (int c = 0; c < 7; ++c)
                k.push_back(fmt::format("rk_r{}_{}", s, c));
        return k;
    }();
    return keys[std::size_t(slot * 7 + column)];
}

// Formats into a kept buffer, so a text of the same length or shorter needs no new memory.
template <typename... Args>
const std::string& Format(std::string& buffer, fmt::format_string<Args...> format, Args&&... args)
{
    buffer.clear();
    fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
    return buffer;
}

// A string read as [u8 length][bytes]: a length past the end gives that many zero bytes and the read
// position stays behind the length byte.
std::string ReadByteString(Packet& packet)
{
    std::string out;
    packet.ReadString(out, packet.ReadUInt8());
    return out;
}

int ViewportWidth() { return EngineDevice ? int(EngineDevice->GetViewport().width) : 0; }
int ViewportHeight() { return EngineDevice ? int(EngineDevice->GetViewport().height) : 0; }

} // namespace

// Seven text buffers for each row in view. The tables take a pointer to a row's first buffer and
// index from there, so this size has to follow the number of columns.
CUIRankings::CUIRankings() { m_Cells.resize(std::size_t(kRowsPerPage) * 7); }

CUIRankings::~CUIRankings() = default;

// --- derived values ---

int CUIRankings::GradeFromRank(int rank) { return RankBadgeTier(rank); }

// Entry 0 is the empty name for no grade, and a grade outside 0 to 6 falls back to it. GradeColor
// uses the same range, so the two arrays must grow together.
const std::string& CUIRankings::GradeName(int grade)
{
    static const std::string names[] = {"",           "Gold Knight", "Silver Knight",  "Mirage Knight",
                                        "Shadow Knight", "Mist Knight", "Training Knight"};
    return names[grade >= 0 && grade <= 6 ? grade : 0];
}

std::uint32_t CUIRankings::GradeColor(int grade)
{
    static constexpr std::uint32_t colours[] = {0xFF9C9584, 0xFFFFD34A, 0xFFE6E6E6, 0xFFFF6A4A,
                                                0xFF6AA8FF, 0xFF6EE07A, 0xFFC8A07A};
    return colours[grade >= 0 && grade <= 6 ? grade : 0];
}

std::string CUIRankings::FormatThousands(int value) { return CGameBase::FormatThousands(value); }

// Only the last two digits of the code choose the class, so 105 and 205 both give "Berserker". A
// remainder of 0, one above 12 or a negative one gives "-".
std::string CUIRankings::ClassName(int classCode)
{
    static const char* const names[] = {"Warrior", "Rogue",       "Mage",   "Priest",  "Berserker",
                                        "Guardian", "Hunter",     "Penetrator", "Sorcerer", "Necromancer",
                                        "Shaman",  "Dark Priest"};
    const int r = classCode % 100;
    return r >= 1 && r <= 12 ? names[r - 1] : "-";
}

// Adds the age the data already had on arrival to the time since then: received at tick 10000 with
// age 120, it is 180 seconds old at tick 70000. The unsigned subtraction stays right when the tick
// counter wraps: from 4294967000 to 704 is 1000 ms. A negative result counts as 0.
std::int64_t CUIRankings::DataAgeSeconds(const RankingList& list, std::uint32_t nowTick)
{
    const std::int64_t age = std::int64_t((nowTick - list.receiveTick) / 1000u) + std::int64_t(list.dataAge);
    return std::max<std::int64_t>(age, 0);
}

// --- state ---

void CUIRankings::Create(CR4UIBase* parent)
{
    Init(parent ? parent : UIManager);
    m_bOpen = false;
    m_bThumbDrag = m_bWindowDrag = false;
    m_bLauncherHover = m_bLauncherPressed = false;
    m_Lists = {};
    m_iWindowX = std::max((ViewportWidth() - kWidth) / 2, 0);
    m_iWindowY = 60;
    SetRect({0, 0, 1, 1});
    SetStyle(UISTYLE_INDEPENDENT);
    SetVisible(true);
}

// The clamps keep the index valid before a nation has been chosen: 0 then reads the list of nation
// 1. Lists are indexed by the nation's own number, so index 0 is not used.
CUIRankings::RankingList& CUIRankings::Shown()
{
    return m_Lists[std::size_t(std::clamp(m_iKind, 0, 2))][std::size_t(std::clamp(m_iNation, 1, 2))];
}

const CUIRankings::RankingList& CUIRankings::ShownList() const { return const_cast<CUIRankings*>(this)->Shown(); }

// Asks for the selected list unless that is needless. Without force, a loaded list younger than
// kStaleMs is left alone, and a request sent less than kRetryMs ago is given time to be answered.
// With force both limits are skipped, but a nation still has to be chosen.
void CUIRankings::MsgSend_Request(bool force)
{
    if (m_iNation != 1 && m_iNation != 2)
        return;
    RankingList& list = m_Lists[std::size_t(std::clamp(m_iKind, 0, 2))][std::size_t(m_iNation)];
    const std::uint32_t now = GetTickMilliseconds();
    if (!force) {
        if (list.loaded && now - list.receiveTick < kStaleMs)
            return;
        if (now - list.requestTick < kRetryMs)
            return;
    }
    // Kinds count from 1 in the message and from 0 here, so the clans of nation 2 go out with 3
    // and 2 as the last two bytes.
    const std::uint8_t packet[4] = {0x3C, 0x47, std::uint8_t(m_iKind + 1), std::uint8_t(m_iNation)};
    // The time is noted only when sending worked. After a failure the next frame may try again at
    // once instead of waiting for kRetryMs.
    if (ThePlayerHost().Send(packet, 4))
        list.requestTick = now;
}

// Reads a reply and replaces the list it names, which need not be the one on the screen. The reads
// follow the order of the message, so they can't be moved or merged. The scroll position is left
// alone here and clamped at the next drawing.
void CUIRankings::MsgRecv_Rankings(Packet& packet)
{
    const int wireKind = packet.ReadUInt8();
    const int nation = packet.ReadUInt8();
    const std::int32_t age = packet.ReadInt32();
    const int count = packet.ReadUInt8();
    // Both numbers become array indexes below, so they are checked before a list is touched; a bad
    // reply leaves the old data as it was.
    if (wireKind < 1 || wireKind > 3 || nation < 1 || nation > 2)
        return;
    RankingList& list = m_Lists[std::size_t(wireKind - 1)][std::size_t(nation)];
    list.rows.clear();
    list.loaded = true;
    list.receiveTick = GetTickMilliseconds();
    list.dataAge = age;
    // A short reply's rows still count (as zeros past the end): the count is one byte, so this stays small.
    for (int i = 0; i < count; ++i) {
        RankingRow row;
        row.rank = packet.ReadUInt8();
        row.name = ReadByteString(packet);
        row.secondName = ReadByteString(packet);
        row.clanId = packet.ReadInt16();
        row.symbolVersion = packet.ReadInt16();
        row.grade = packet.ReadUInt8();
        // The rows differ by kind at this place: clans carry a member count, players a level and a
        // class code. Reading the wrong branch would shift every value after it.
        if (wireKind == 3) {
            row.memberCount = packet.ReadInt16();
        } else {
            row.level = packet.ReadUInt8();
            row.classCode = packet.ReadInt16();
        }
        row.points = packet.ReadInt32();
        list.rows.push_back(std::move(row));
    }
    // The own place stands after the rows. DrawOwnLine takes a rank of 0 as not ranked.
    list.ownRank = packet.ReadUInt8();
    list.ownValue = packet.ReadInt32();
}

// Divides the track into m + 1 equal parts, one for each scroll position. With 100 rows, 25 to a
// page and a track of 479, a mouse 240 below the top gives 38 of 75. A mouse beyond either end is
// clamped. Nothing happens when the rows fit on one page or the track is empty.
void CUIRankings::ScrollToMouse(int y)
{
    const int n = int(ShownList().rows.size());
    const int m = std::max(n - kRowsPerPage, 0);
    const int height = m_rcScrollTrack.bottom - m_rcScrollTrack.top;
    if (m == 0 || height <= 0)
        return;
    const int scroll = int(float(y - m_rcScrollTrack.top) / float(height) * float(m + 1));
    m_iScroll = std::clamp(scroll, 0, m);
}

void CUIRankings::ToggleOpen()
{
    m_bOpen = !m_bOpen;
    if (!m_bOpen)
        return;
    // The first opening picks the own player's nation, and later ones keep the last choice. This
    // has to come before the request, which sends nothing while the nation is 0. Without an own
    // player it stays 0 and the next opening tries again.
    if (m_iNation == 0 && OwnPlayer)
        m_iNation = OwnPlayer->m_eNation == 2 ? 2 : 1;
    MsgSend_Request(false);
}

// Handles a mouse event in a fixed order: a running thumb drag, a click on the track, a running
// window drag, then the buttons. The drags come before the test for the window, so they go on when
// the mouse leaves it. A result of 0 means the event is not for this window.
std::uint32_t CUIRankings::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint&)
{
    if (!IsVisible())
        return 0;
    SetMousePos(current);
    m_bLauncherHover = LauncherTakes(m_rcLauncher, current);
    const bool held = flags & MOUSE_LBDOWN;
    if (!held)
        m_bLauncherPressed = false;
    const std::uint32_t done = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    if (m_bThumbDrag) {
        if (held) {
            ScrollToMouse(current.y);
            return done;
        }
        // The button was released: the drag ends, and the same event goes on to the tests below.
        m_bThumbDrag = false;
    }
    // The track keeps its last rectangle until the next drawing, so m_bOpen is tested too, in case
    // the window was closed since.
    if (m_bOpen && (flags & MOUSE_LBCLICK) && m_rcScrollTrack.Contains(current)) {
        m_bThumbDrag = true;
        ScrollToMouse(current.y);
        return done;
    }
    if (m_bWindowDrag) {
        if (held) {
            // Subtracting the offset noted at the click keeps the same point of the window under
            // the mouse. The limits keep the whole window on the screen, or at 0 when the screen
            // is smaller.
            m_iWindowX = std::clamp(current.x - m_iDragOffsetX, 0, std::max(ViewportWidth() - kWidth, 0));
            m_iWindowY = std::clamp(current.y - m_iDragOffsetY, 0, std::max(ViewportHeight() - kHeight, 0));
            return done;
        }
        m_bWindowDrag = false;
    }
    const bool inside = m_bOpen && m_rcWindow.Contains(current);
    if (!inside && !m_bLauncherHover)
        return 0;
    if (flags & MOUSE_LBCLICK) {
        if (m_bLauncherHover)
            m_bLauncherPressed = true;
        const int id = HitTest(current);
        switch (id) {
        case 1: ToggleOpen(); return done;
        case 2: m_bOpen = false; return done;
        // Ids 3 and 4 are the nation buttons, giving 1 and 2. Another nation starts at the top of
        // its list, and a list still fresh is shown without a new request.
        case 3:
        case 4:
            m_iScroll = 0;
            m_iNation = id - 2;
            MsgSend_Request(false);
            return done;
        // The refresh button is the one caller that forces a request.
        case 5: MsgSend_Request(true); return done;
        case 10:
        case 11:
        case 12:
            m_iKind = id - 10;
            m_iScroll = 0;
            MsgSend_Request(false);
            return done;
        // No button was hit. The top 30 pixels of the window serve as its handle, and because the
        // buttons were tested first, a click on one of them there does not start a drag.
        case -1:
            if (inside && current.y - m_rcWindow.top < 30) {
                m_bWindowDrag = true;
                m_iDragOffsetX = current.x - m_iWindowX;
                m_iDragOffsetY = current.y - m_iWindowY;
            }
            break;
        default: return done;
        }
    }
    return (flags & kFlagMask) ? done : UI_MOUSEPROC_INREGION;
}

// Moves three rows per event, upwards for a positive delta. Over the open window it returns true
// even when the list can't move further, so the wheel counts as used there.
bool CUIRankings::HandleMouseWheel(int delta)
{
    if (!m_bOpen || !GameInput || !m_rcWindow.Contains(GameInput->MousePos()))
        return false;
    const int n = int(ShownList().rows.size());
    m_iScroll = std::clamp(m_iScroll + (delta > 0 ? -3 : 3), 0, std::max(n - kRowsPerPage, 0));
    return true;
}

// --- drawing ---

void CUIRankings::Render()
{
    if (!IsVisible() || !EngineDevice)
        return;
    ClearHitRects();
    m_rcLauncher = GetLauncherButtonRect(5);
    DrawLauncherButton("ui_us\\rankings_btn.dxt", m_rcLauncher, m_bLauncherPressed || m_bOpen, m_bLauncherHover,
                       "Rankings");
    // Emptied in each frame and set again only when a table is drawn, so a closed window or a list
    // still loading has no track to click.
    m_rcScrollTrack = {};
    if (!m_bOpen)
        return;
    // Called in each frame while the window is open: this renews a list that has grown old and
    // repeats a request that got no answer. The limits inside keep it from sending each time.
    MsgSend_Request(false);

    const int x = m_iWindowX, y = m_iWindowY;
    m_rcWindow = {x, y, x + kWidth, y + kHeight};
    static const std::string subtitles[] = {"Left NP - all time", "Right NP - this month", "Clan points"};
    static const std::string tabs[] = {"TOTAL NP", "MONTHLY NP", "CLANS"};
    static const std::string tabKeys[] = {"rk_tab0", "rk_tab1", "rk_tab2"};
    const int kind = std::clamp(m_iKind, 0, 2);
    DrawWindowFrame(x, y, kWidth, kHeight, "RANKINGS", subtitles[kind], 2);
    for (int i = 0; i < 3; ++i) {
        const int tx = x + 12 + 134 * i, ty = y + 36;
        AddHitRect(10 + i, tx, ty, 130, 26);
        FillRectGradient(tx - 1, ty - 1, 132, 28, 0xFF000000, 0xFF000000);
        const bool selected = i == kind;
        if (selected)
            FillRectGradient(tx, ty, 130, 26, 0xFF7A5E26, 0xFF3D2C10);
        else if (IsMouseInRect(tx, ty, 130, 26))
            FillRectGradient(tx, ty, 130, 26, 0xFF4A3A20, 0xFF15100A);
        else
            FillRectGradient(tx, ty, 130, 26, 0xFF2C2316, 0xFF15100A);
        // Measured with the same weight it is drawn in, as bold text would otherwise sit off
        // centre.
        const auto [w, h] = MeasureText(tabKeys[i], tabs[i], selected, 9);
        DrawText(tabKeys[i], tabs[i], tx + (130 - w) / 2, ty + (26 - h) / 2, selected ? kGold : kGrey, selected, 9);
    }
    DrawButton(3, x + 500, y + 36, 92, 26, "RODAV", m_iNation == 1 ? LerpColor(0xFFE8553F, 0xFF000000, 0.35f) : 0xFF3B3326,
               m_iNation == 1);
    DrawButton(4, x + 596, y + 36, 92, 26, "ZE DORAD",
               m_iNation == 2 ? LerpColor(0xFF63B4FF, 0xFF000000, 0.45f) : 0xFF3B3326, m_iNation == 2);

    const RankingList& list = Shown();
    // Without data only the tabs and nation buttons are of use; the table, the range, the age and
    // the own line are all left out.
    if (!list.loaded) {
        DrawText("rk_loading", "Loading the ranking...", x + 12, y + 82, kGrey, false, 9);
        return;
    }
    if (kind == 2)
        DrawClanTable(x + 12, y + 72, list);
    else
        DrawPlayerTable(x + 12, y + 72, list, kind == 0);

    // This has to follow the table, which brings m_iScroll into range. With 25 rows to a page,
    // position 25 in a list of 100 reads "Showing 26 - 50 of 100". An empty list gets no text, as
    // it would read "1 - 0 of 0".
    const int n = int(list.rows.size());
    if (n == 0)
        m_szRange.clear();
    else
        Format(m_szRange, "Showing {} - {} of {}  (mouse wheel / scroll bar)", m_iScroll + 1,
               std::min(m_iScroll + kRowsPerPage, n), n);
    DrawText("rk_shown", m_szRange, x + 12, y + 581, kGrey, false, 8);
    DrawButton(5, x + 614, y + 576, 74, 22, "REFRESH", 0xFF3B3326, false);

    const std::int64_t age = DataAgeSeconds(list, GetTickMilliseconds());
    // Whole minutes, rounded down: 150 seconds read as 2 min. The text is set to end at x + 604,
    // 10 pixels before the refresh button, however long it is.
    if (age < 60)
        m_szAge = "Updated just now";
    else
        Format(m_szAge, "Updated {} min ago  -  every 10 minutes", age / 60);
    const auto [aw, ah] = MeasureText("rk_age", m_szAge, false, 8);
    (void)ah;
    DrawText("rk_age", m_szAge, x + 604 - aw, y + 581, kGrey, false, 8);
    DrawOwnLine(x, y, list);
}

// Chooses the line about the player's own place under the table. For clans, having no clan is
// tested before having no rank, since both leave the rank at 0 or below. For players, a missing
// rank is worded by whether the list shown is that of the own nation.
void CUIRankings::DrawOwnLine(int x, int y, const RankingList& list)
{
    std::uint32_t colour = kLight;
    if (m_iKind == 2) {
        if (!OwnPlayer || OwnPlayer->m_iClanID <= 0) {
            m_szOwn = "You are not in a clan.";
        } else if (list.ownRank <= 0) {
            m_szOwn = "Your clan is not in this nation's ranking.";
        } else {
            Format(m_szOwn, "Your clan: #{}  -  {} points{}", list.ownRank, FormatThousands(list.ownValue),
                   list.ownRank <= 5 ? "  -  top 5: the clan arm band glows" : "");
            colour = kGold;
        }
    } else {
        const char* unit = m_iKind == 0 ? "NP" : "monthly NP";
        if (list.ownRank >= 1) {
            const int grade = GradeFromRank(list.ownRank);
            Format(m_szOwn, "Your place: #{}  -  {}  -  {} {}", list.ownRank, GradeName(grade),
                   FormatThousands(list.ownValue), unit);
            // A player of nation 2 looking at the list of nation 1 fails this test and is told
            // that the ranking is the other nation's, instead of being shown a distance to the top
            // 100.
            colour = GradeColor(grade);
        } else if (OwnPlayer && (OwnPlayer->m_eNation == 1) == (m_iNation == 1)) {
            Format(m_szOwn, "You are not in the top 100 yet ({} {}). The top 100 get a symbol next to their name.",
                   FormatThousands(list.ownValue), unit);
        } else {
            m_szOwn = "This is the other nation's ranking.";
        }
    }
    FillRectGradient(x + 12, y + 604, 676, 22, 0x60000000, 0x60000000);
    DrawTextFitted("rk_mine", m_szOwn, x + 20, y + 608, 660, colour, true, 9);
}

// Sets the track, paints the table's background and clamps the scroll position. Both tables call
// it before their rows, which count from m_iScroll; after a change to a shorter list the old
// position could lie past its end.
void CUIRankings::DrawTableFrame(int a, int b, int n, const char* emptyText)
{
    m_rcScrollTrack = {a + 664, b + 23, a + 676, b + 502};
    FillRectGradient(a, b + 23, 660, 479, 0x90000000, 0x90000000);
    m_iScroll = std::clamp(m_iScroll, 0, std::max(n - kRowsPerPage, 0));
    DrawScrollBar(n);
    if (n == 0)
        DrawText("rk_empty", emptyText, a + 66, b + 31, kGrey, false, 9);
}

// Draws the header, then the rows in view. Texts that need formatting go into the row's own
// buffers in m_Cells, and pictures are only collected, to be drawn after the last row. The flag
// total chooses between all-time and monthly points, for the heading as well as for the badges.
void CUIRankings::DrawPlayerTable(int a, int b, const RankingList& list, bool total)
{
    FillRectGradient(a, b, 676, 23, 0xA0000000, 0xA0000000);
    DrawText("rk_h0", "#", a + 6, b + 4, kGold, true, 8);
    DrawText("rk_h1", "NAME", a + 66, b + 4, kGold, true, 8);
    DrawText("rk_h3", "CLAN", a + 250, b + 4, kGold, true, 8);
    DrawText("rk_h4", "LV", a + 450, b + 4, kGold, true, 8);
    DrawText("rk_h5", "CLASS", a + 490, b + 4, kGold, true, 8);
    static const std::string headers[] = {"NATIONAL POINTS", "MONTHLY NP"};
    const std::string& pointsHeader = headers[total ? 0 : 1];
    DrawText("rk_h6", pointsHeader, a + 652 - MeasureText("rk_h6", pointsHeader, true, 8).first, b + 4, kGold, true, 8);
    const int n = int(list.rows.size());
    DrawTableFrame(a, b, n, "Nobody is ranked yet.");

    static const std::string noName;
    const std::string& ownName = OwnPlayer ? OwnPlayer->m_szName : noName;
    for (int i = 0; i < kRowsPerPage && m_iScroll + i < n; ++i) {
        const RankingRow& row = list.rows[std::size_t(m_iScroll + i)];
        const int r = b + 25 + 19 * i, ty = r + 3;
        const bool own = row.name == ownName;
        if (own)
            FillRectGradient(a, r, 660, 19, 0x50D9B25A, 0x50D9B25A);
        else if ((m_iScroll + i) % 2 == 1)
            FillRectSolid(a, r, 660, 19, 0x14FFFFFF);
        const int grade = GradeFromRank(row.rank);
        const bool high = grade <= 3;
        std::string* cell = &m_Cells[std::size_t(i * 7)];
        DrawText(CellKey(i, 0), Format(cell[0], "{}", row.rank), a + 6, ty, high ? GradeColor(grade) : kGrey, high, 9);
        // Badge numbers start at 20 for the total list and 30 for the monthly one, with grade 1
        // first: grade 2 gives 21 or 31. Without a grade or a texture there is no badge.
        if (grade >= 1)
            if (CR4Texture* badge = RankBadgeTexture((total ? 20 : 30) + grade - 1))
                m_Symbols.push_back({badge, float(a + 42), float(r + 1)});
        DrawTextFitted(CellKey(i, 1), row.name, a + 66, ty, 176, own ? kGold : (high ? GradeColor(grade) : kLight),
                       own || high, 9);
        int textX = a + 250;
        if (row.clanId > 0 && row.symbolVersion > 0) {
            if (CR4Texture* symbol = GetClanSymbolTexture(row.clanId, row.symbolVersion))
                m_Symbols.push_back({symbol, float(a + 250), float(r + 1)});
            // The name moves over even when the texture is not there, so it does not jump once the
            // symbol can be drawn. Its width is cut to match: 192 without a symbol, 173 with one,
            // ending at a + 442 both times.
            textX = a + 269;
        }
        static const std::string dash = "-";
        const bool noClan = row.secondName.empty();
        DrawTextFitted(CellKey(i, 3), noClan ? dash : row.secondName, textX, ty, (a + 450) - textX - 8,
                       noClan ? kGrey : kLight, false, 9);
        DrawText(CellKey(i, 4), Format(cell[4], "{}", row.level), a + 450, ty, kLight, false, 9);
        DrawTextFitted(CellKey(i, 5), ClassName(row.classCode), a + 490, ty, 72, kGrey, false, 8);
        cell[6] = FormatThousands(row.points);
        // Numbers end at a + 652, 8 pixels before the row's end, so their digits stand under each
        // other.
        DrawText(CellKey(i, 6), cell[6], a + 652 - MeasureText(CellKey(i, 6), cell[6], true, 9).first, ty,
                 own ? kGold : kLight, true, 9);
    }
    DrawRowSymbols();
}

// Draws the collected pictures over the finished rows and empties the collection. Left filled, it
// would grow with each frame and draw rows that have since scrolled away.
void CUIRankings::DrawRowSymbols()
{
    for (const RowSymbol& symbol : m_Symbols)
        DrawTexturedQuad2D(symbol.texture, symbol.x, symbol.y, 16.0f);
    m_Symbols.clear();
}

// Uses the same frame, row slots and keys as the player table, which works because only one of the
// two is drawn in a frame. In these rows name is the clan and secondName its leader, whereas in
// player rows secondName is the clan.
void CUIRankings::DrawClanTable(int a, int b, const RankingList& list)
{
    FillRectGradient(a, b, 676, 23, 0xA0000000, 0xA0000000);
    DrawText("rk_h0", "#", a + 6, b + 4, kGold, true, 8);
    DrawText("rk_h1", "CLAN", a + 66, b + 4, kGold, true, 8);
    DrawText("rk_h2", "LEADER", a + 266, b + 4, kGold, true, 8);
    DrawText("rk_h3", "GRADE", a + 420, b + 4, kGold, true, 8);
    DrawText("rk_h4", "MEMBERS", a + 490, b + 4, kGold, true, 8);
    static const std::string pointsHeader = "CLAN POINTS";
    DrawText("rk_h6", pointsHeader, a + 652 - MeasureText("rk_h6", pointsHeader, true, 8).first, b + 4, kGold, true, 8);
    const int n = int(list.rows.size());
    DrawTableFrame(a, b, n, "No clans yet.");

    const int ownClan = OwnPlayer ? OwnPlayer->m_iClanID : 0;
    for (int i = 0; i < kRowsPerPage && m_iScroll + i < n; ++i) {
        const RankingRow& row = list.rows[std::size_t(m_iScroll + i)];
        const int r = b + 25 + 19 * i, ty = r + 3;
        // Testing ownClan first keeps a player without a clan from matching rows whose clan id is
        // 0, such as those read past the end of a short reply.
        const bool own = ownClan > 0 && row.clanId == ownClan;
        if (own)
            FillRectGradient(a, r, 660, 19, 0x50D9B25A, 0x50D9B25A);
        else if ((m_iScroll + i) % 2 == 1)
            FillRectSolid(a, r, 660, 19, 0x14FFFFFF);
        const bool top5 = row.rank >= 1 && row.rank <= 5;
        std::string* cell = &m_Cells[std::size_t(i * 7)];
        DrawText(CellKey(i, 0), Format(cell[0], "{}", row.rank), a + 6, ty, top5 ? kGold : kGrey, top5, 9);
        if (row.symbolVersion > 0)
            if (CR4Texture* symbol = GetClanSymbolTexture(row.clanId, row.symbolVersion))
                m_Symbols.push_back({symbol, float(a + 42), float(r + 1)});
        DrawTextFitted(CellKey(i, 1), row.name, a + 66, ty, 194, own ? kGold : (top5 ? kBright : kLight), own || top5, 9);
        DrawTextFitted(CellKey(i, 2), row.secondName, a + 266, ty, 148, kGrey, false, 9);
        // Grades 1 to 5 are shown as "G1" to "G5", others as a dash. The star goes by rank, not
        // grade, so a clan of grade 3 in place 4 reads "G3  *".
        if (row.grade >= 1 && row.grade <= 5)
            Format(cell[3], "G{}{}", row.grade, top5 ? "  *" : "");
        else
            cell[3] = "-";
        DrawText(CellKey(i, 3), cell[3], a + 420, ty, row.grade >= 1 && row.grade <= 3 ? kGold : kLight, row.grade <= 3, 9);
        DrawText(CellKey(i, 4), Format(cell[4], "{}", row.memberCount), a + 490, ty, kLight, false, 9);
        cell[6] = FormatThousands(row.points);
        DrawText(CellKey(i, 6), cell[6], a + 652 - MeasureText(CellKey(i, 6), cell[6], true, 9).first, ty,
                 own ? kGold : kLight, true, 9);
    }
    DrawRowSymbols();
}

// Draws the track always, but a thumb only when there are more rows than a page holds; the return
// also keeps the division below from dividing by 0. The scroll position must already be clamped,
// as DrawTableFrame does just before.
void CUIRankings::DrawScrollBar(int n)
{
    const UIRect& t = m_rcScrollTrack;
    const int width = t.right - t.left, height = t.bottom - t.top;
    FillRectGradient(t.left, t.top, width, height, 0x80000000, 0x80000000);
    DrawRectOutline(t.left, t.top, width, height, 0xFF3B3326);
    if (n <= kRowsPerPage)
        return;
    // With 100 rows, 25 to a page and a track of 479, the thumb is 119 high. At position 75 it is
    // moved down by 360 and ends exactly at the track's end. The minimum of 20 keeps it easy to
    // hit in long lists.
    const int h = std::max(height * kRowsPerPage / n, 20);
    const int top = t.top + (height - h) * m_iScroll / (n - kRowsPerPage);
    const UIPoint& m = MousePos();
    // During a drag the thumb stays lit even when the mouse has left it.
    const bool hot = m_bThumbDrag || (m.x >= t.left && m.x < t.right && m.y >= top && m.y < top + h);
    FillRectGradient(t.left + 1, top, width - 2, h, hot ? 0xFFD9B25A : 0xFF9A7A3A, hot ? 0xFF7A5E26 : 0xFF4A3A20);
}
