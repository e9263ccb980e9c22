// The drop finder's frame: the launcher button, the drops box beside the target bar with its popup, and the
// panel with its search row, result list and detail pane, drawn through the kit of code-drawn windows; the
// hit rectangles and screen rectangles the next mouse event tests.
#include "client/ranking/CUIDropInfo.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/hud/CUITargetBar.h"
#include "client/players/MainProcHost.h"
#include "client/ranking/CUIDropSearchEdit.h"
#include "client/ui/CodeDrawnRects.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace {

// Colours are written alpha first, then red, green and blue: 0xFF in front is opaque, while the
// 0x30 and 0x14 used below for hover and stripes let the background show through.
constexpr std::uint32_t kGold = 0xFFD9B25A, kGrey = 0xFF9C9584, kLight = 0xFFEDE4D2, kBronze = 0xFF7A5E26,
                        kBlue = 0xFF63B4FF, kGreen = 0xFF4CE070;

// Writes into a string the caller keeps and returns that same string, so the result holds only
// until the next Format into it. The drawing code below reuses the m_szText slots this way:
// format, draw, then overwrite.
template <typename... Args>
const std::string& Format(std::string& buffer, fmt::format_string<Args...> format, Args&&... args)
{
    buffer.clear();
    fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
    return buffer;
}

// The money line: "Talm: {} - {}" with both amounts grouped by thousands.
const std::string& MoneyText(std::string& buffer, std::int32_t low, std::int32_t high)
{
    return Format(buffer, "Talm: {} - {}", CGameBase::FormatThousands(low), CGameBase::FormatThousands(high));
}

int ViewportWidth() { return EngineDevice ? int(EngineDevice->GetViewport().width) : 0; }

} // namespace

// Turns a rate in millionths into a percentage, with more decimals the smaller it is: one from 10%
// up, two from 1% up, three below. 12345 is 1.2345 percent and gives "1.23%"; 5000 gives "0.5%".
std::string FormatDropRate(std::uint32_t rate)
{
    if (rate == 0)
        return "0%";
    const double p = rate / 10000.0;
    std::string text = p >= 10 ? fmt::format("{:.1f}", p) : p >= 1 ? fmt::format("{:.2f}", p) : fmt::format("{:.3f}", p);
    // Zeros are cut only from a text with a decimal point, since cutting a plain "100" would leave
    // "1". "0.500" becomes "0.5"; "50.0" becomes "50." and then loses the point too. A rate of 4
    // is printed as "0.000" and ends as "0%", although it is not zero.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text + "%";
}

// The steps in percent are 50 for green, 5 for gold and 0.5 for light, with grey below. Each limit
// belongs to the higher step, so 50000, exactly 5%, is gold.
std::uint32_t DropRateColor(std::uint32_t rate)
{
    return rate >= 500000 ? kGreen : rate >= 50000 ? kGold : rate >= 5000 ? kLight : kGrey;
}

// Counts whole rows, dropping a part row at the bottom: the result list, 376 high with rows of 22,
// shows 17. The minimum of 1 keeps a list lower than one row usable. rowHeight must not be 0.
int VisibleRowCount(const UIRect& list, int rowHeight) { return std::max(1, list.Height() / rowHeight); }

// Gives the text key of a cell, such as "res3lv", and builds its string the first time that cell
// is asked for. Callers hold the returned reference while asking for further keys, so m_RowKeys
// must be a container whose entries stay in place when others are added.
const std::string& CUIDropInfo::RowKey(const char* prefix, int row, const char* suffix)
{
    auto it = m_RowKeys.find({prefix, row, suffix});
    if (it == m_RowKeys.end())
        it = m_RowKeys.emplace(std::make_tuple(prefix, row, suffix), fmt::format("{}{}{}", prefix, row, suffix)).first;
    return it->second;
}

void CUIDropInfo::Render()
{
    if (!IsVisible() || !EngineDevice)
        return;
    // The target is checked first, so the flags and drops read below are settled for this frame.
    // The hit rectangles are emptied before anything is drawn, because each part adds its own
    // again; without that, parts that are now closed would still take clicks.
    TargetCheck();
    ClearHitRects();
    m_rcLauncher = GetLauncherButtonRect(2);
    DrawLauncherButton("ui_us\\drop_info_btn.dxt", m_rcLauncher, m_bLauncherPressed || m_bPanelOpen, m_bLauncherHover,
                       "Drop List");
    // The popup hangs on the drops box and is drawn only with it. Rectangles of skipped parts are
    // not reset here, so code that tests m_rcPopup or m_rcPanel has to look at the matching flag
    // as well.
    if (m_bDropsBoxShown) {
        const UIRect bar = TheMainProcHost().Windows().targetBar->Region();
        DrawDropsBox(bar);
        if (m_bPopupOpen)
            DrawPopup(bar);
    }
    if (m_bPanelOpen)
        DrawPanel();
}

// Places a 20 by 20 box 4 pixels right of the target bar and centres it on the bar's height: a bar
// from 100 to 140 puts its top at 110. The later fills lie over the earlier ones, so their order
// makes the picture.
void CUIDropInfo::DrawDropsBox(const UIRect& t)
{
    const int R = t.right, boxY = t.top + (t.bottom - t.top - 20) / 2;
    m_rcDropsBox = {R + 4, boxY, R + 24, boxY + 20};
    const bool hover = IsMouseInRect(R + 4, boxY, 20, 20);
    AddHitRect(6, R + 4, boxY, 20, 20);
    FillRectGradient(R + 3, boxY - 1, 22, 22, 0xFF000000, 0xFF000000);
    FillRectGradient(R + 4, boxY, 20, 20, m_bPopupOpen ? 0xFF6A5124 : 0xFF3B2E19, 0xFF120D07);
    DrawRectOutline(R + 4, boxY, 20, 20, hover || m_bPopupOpen ? kGold : kBronze);
    FillRectGradient(R + 8, boxY + 6, 12, 4, 0xFF9A6A30, 0xFF6E4A1E);
    FillRectGradient(R + 8, boxY + 11, 12, 5, 0xFF8A5C26, 0xFF5A3A14);
    DrawRectOutline(R + 7, boxY + 5, 14, 12, 0xFF2A1A08);
    FillRectSolid(R + 8, boxY + 10, 12, 1, kGold);
    FillRectSolid(R + 13, boxY + 9, 3, 3, 0xFFFFE08A);
    // The tip is left out while the popup is open. Its frame is sized from the measured text, with
    // 5 pixels of margin at the sides and 3 above and below.
    if (hover && !m_bPopupOpen) {
        static const std::string tip = "Possible drops";
        const auto [w, h] = MeasureText("box_tip", tip, true, 9);
        FillRectGradient(R + 28, boxY, w + 10, h + 6, 0xE0000000, 0xE0000000);
        DrawRectOutline(R + 28, boxY, w + 10, h + 6, kBronze);
        DrawText("box_tip", tip, R + 33, boxY + 3, kGold, true, 9);
    }
}

// Draws the target's drops below the bar, from m_TargetDrops. The frame is painted with the
// numbers 330 and 290, while m_rcPopup uses kPopupWidth and kPopupHeight; a change of size has to
// be made in both.
void CUIDropInfo::DrawPopup(const UIRect& t)
{
    // Lines the popup's right edge up with that of the drops box, then pushes it back inside the
    // screen. The inner max keeps the upper limit from going below 0 on a screen narrower than the
    // popup, as std::clamp needs its limits in order.
    const int c = std::clamp(t.right + 24 - kPopupWidth, 0, std::max(0, ViewportWidth() - kPopupWidth));
    const int f = t.bottom;
    m_rcPopup = {c, f + 6, c + kPopupWidth, f + 6 + kPopupHeight};
    FillRectGradient(c - 2, f + 4, 334, 294, 0xC0000000, 0xC0000000);
    DrawRectOutline(c - 1, f + 5, 332, 292, kBronze);
    FillRectGradient(c, f + 6, 330, 290, 0xF2241C12, 0xF20C0A07);
    FillRectGradient(c, f + 6, 330, 24, 0xFF4A3818, 0xFF1E160A);
    FillRectSolid(c, f + 29, 330, 1, kGold);
    const MonsterDrops& d = m_TargetDrops;
    if (d.valid)
        Format(m_szText[0], "{}  (Lv {})", d.name, d.level);
    else
        m_szText[0] = "Drops";
    DrawTextFitted("p_title", m_szText[0], c + 8, f + 11, 290, kGold, true, 9);
    DrawButton(7, c + 308, f + 9, 18, 18, "X", 0xFF5A2018, true);
    // A pending request comes before the drops, so the old rows are not listed while a new answer
    // is awaited. The title above does not look at this flag.
    if (m_bTargetRequestPending) {
        DrawText("p_wait", "Loading...", c + 10, f + 36, kGrey, false, 9);
    } else if (d.valid) {
        // Only the upper amount decides whether there is a money line, so a range starting at 0 is
        // still shown.
        if (d.moneyMax != 0)
            DrawText("p_money", MoneyText(m_szText[1], d.moneyMin, d.moneyMax), c + 10, f + 36, kGold, false, 9);
        DrawText("p_hdr_rate", "Rate", c + 202, f + 36, kGrey, true, 9);
        DrawText("p_hdr_orig", "Original", c + 262, f + 36, kGrey, true, 9);
        // 208 pixels high, which makes 8 rows of 26.
        m_rcPopupList = {c + 6, f + 56, c + 324, f + 264};
        if (d.drops.empty())
            DrawText("p_empty", "This monster drops no items.", c + 10, f + 60, kGrey, false, 9);
        else
            DrawDropRows(d, m_rcPopupList, m_iPopupScroll, 26, 5000, "p");
        DrawText("p_hint", "Click an item: who else drops it", c + 8, f + 277, kGrey, false, 9);
        DrawButton(8, c + 236, f + 274, 88, 19, "Open list", 0xFF3B3326, false);
    } else {
        DrawText("p_none", "No drop information for this target.", c + 10, f + 36, kGrey, false, 9);
    }
}

// Lays out the whole panel from its top left corner. The rectangles of the result list and the
// detail pane are set just before the calls that read them, so each must stay ahead of its draw
// call. As in the popup, the painted 680 and 480 have to agree with kPanelWidth and kPanelHeight.
void CUIDropInfo::DrawPanel()
{
    const int x = m_iPanelX, y = m_iPanelY;
    m_rcPanel = {x, y, x + kPanelWidth, y + kPanelHeight};
    FillRectGradient(x - 2, y - 2, 684, 484, 0xC0000000, 0xC0000000);
    DrawRectOutline(x - 1, y - 1, 682, 482, kBronze);
    FillRectGradient(x, y, 680, 480, 0xF2241C12, 0xF20C0A07);
    DrawRectOutline(x + 3, y + 3, 674, 474, 0x40D9B25A);
    FillRectGradient(x, y, 680, 30, 0xFF4A3818, 0xFF1E160A);
    FillRectSolid(x, y + 29, 680, 1, kGold);
    DrawText("title", "DROP LIST", x + 12, y + 6, kGold, true, 12);
    DrawText("title_sub", "Monster & item drop finder", x + 110, y + 10, kGrey, false, 9);
    DrawButton(2, x + 652, y + 5, 20, 20, "X", 0xFF5A2018, true);
    DrawButton(3, x + 12, y + 40, 80, 24, "Monster", m_iSearchMode == 0 ? kBronze : 0xFF3B3326, true);
    DrawButton(4, x + 98, y + 40, 80, 24, "Item", m_iSearchMode == 1 ? kBronze : 0xFF3B3326, true);

    m_rcSearchField = {x + 192, y + 40, x + 492, y + 64};
    const bool focused = m_pSearchField && m_pSearchField->HasFocus();
    FillRectGradient(x + 191, y + 39, 302, 26, 0xFF000000, 0xFF000000);
    FillRectGradient(x + 192, y + 40, 300, 24, 0xFF0A0806, 0xFF1C1813);
    DrawRectOutline(x + 192, y + 40, 300, 24, focused ? kGold : kBronze);
    // The field is an element of its own with its own region, so it has to follow when the panel
    // moves. It is placed again only when the rectangle differs; its text element starts 6 pixels
    // further right, clear of the frame.
    if (m_pSearchField) {
        if (m_pSearchField->Region() != m_rcSearchField) {
            m_pSearchField->SetRect(m_rcSearchField);
            if (CR4UIString* text = m_pSearchField->TextElement())
                text->SetRect({m_rcSearchField.left + 6, m_rcSearchField.top, m_rcSearchField.right, m_rcSearchField.bottom});
        }
        // The hint shows only in an empty field without focus, so it does not lie under the text
        // being typed.
        if (!focused && m_pSearchField->GetString().empty())
            DrawText("edit_hint", m_iSearchMode == 1 ? "Item name... (e.g. Raptor)" : "Monster name... (e.g. Orc)",
                     x + 198, y + 45, kGrey, false, 9);
        m_pSearchField->Render();
    }
    DrawButton(5, x + 500, y + 40, 168, 24, "Search", 0xFF4A6A28, true);
    // A kept string rather than a literal, so that both sides of the choice below are strings and
    // neither is copied.
    static const std::string loading = "Loading...";
    DrawText("status", m_bLoading ? loading : m_szStatus, x + 12, y + 72, kGrey, false, 9);

    m_rcResultList = {x + 12, y + 92, x + 242, y + 468};
    FillRectGradient(x + 12, y + 92, 230, 376, 0x90000000, 0x90000000);
    DrawRectOutline(x + 12, y + 92, 230, 376, 0x60D9B25A);
    DrawResultList();
    m_rcDetail = {x + 252, y + 92, x + 668, y + 468};
    FillRectGradient(x + 252, y + 92, 416, 376, 0x90000000, 0x90000000);
    DrawRectOutline(x + 252, y + 92, 416, 376, 0x60D9B25A);
    DrawDetailPane();
}

// Draws the rows in view and registers each under 1000 plus its index in m_Results, not its place
// on the screen, so a click finds the right entry at any scroll position. Detail rows start at
// 3000 and popup rows at 5000, which leaves room for 2000 ids in each of the first two ranges.
void CUIDropInfo::DrawResultList()
{
    const int l = m_rcResultList.left, t = m_rcResultList.top;
    const int n = int(m_Results.size());
    if (n == 0) {
        DrawText("res_empty", m_iSearchMode == 1 ? "Search an item by name." : "Search a monster by name.", l + 8, t + 8,
                 kGrey, false, 9);
        return;
    }
    const int rows = VisibleRowCount(m_rcResultList, 22);
    // The clamped value is written back, so a scroll position left from a longer list is put right
    // here. With 40 results and 17 rows the last position is 23; when all fit it is 0.
    m_iResultScroll = std::clamp(m_iResultScroll, 0, std::max(0, n - rows));
    for (int k = 0; k < rows && m_iResultScroll + k < n; ++k) {
        const int m = m_iResultScroll + k;
        const DropResult& r = m_Results[std::size_t(m)];
        const int y = t + 22 * k;
        if (m == m_iSelectedResult)
            FillRectGradient(l + 2, y + 2, 218, 21, 0x50D9B25A, 0x50D9B25A);
        else if (IsMouseInRect(l + 2, y + 2, 218, 21))
            FillRectGradient(l + 2, y + 2, 218, 21, 0x30D9B25A, 0x30D9B25A);
        else if (k % 2 == 1)
            FillRectSolid(l + 2, y + 2, 218, 21, 0x14FFFFFF);
        AddHitRect(1000 + m, l + 2, y + 2, 218, 21);
        // The kind of the results is its own flag, apart from m_iSearchMode, which picks the texts
        // for an empty list.
        if (m_bResultsAreItems) {
            DrawItemIcon(false, r.itemId, l + 4, y + 3, 19);
            DrawTextFitted(RowKey("res", k, ""), r.name, l + 28, y + 6, 188, kLight, false, 9);
        } else {
            const std::string& key = RowKey("res", k, "lv");
            const std::string& level = Format(m_szText[2], "Lv {}", r.level);
            // The level is set against the right side and the name gets what is left. For a level
            // 30 pixels wide the name may fill 172 from l + 8, and the level starts at l + 186, 6
            // pixels after it.
            const int J = MeasureText(key, level, false, 9).first;
            DrawTextFitted(RowKey("res", k, ""), r.name, l + 8, y + 6, 202 - J, kLight, false, 9);
            DrawText(key, level, l + 216 - J, y + 6, kGrey, false, 9);
        }
    }
    DrawScrollBar(m_rcResultList, n, rows, m_iResultScroll);
}

// Shows one of three things by m_iDetailMode: 1 the drops of a monster, 2 the monsters that drop
// an item, and for other values the hints. Modes 1 and 2 both give their rows ids from 3000, so
// the mode tells what such an id points to.
void CUIDropInfo::DrawDetailPane()
{
    const int l = m_rcDetail.left, t = m_rcDetail.top, r = m_rcDetail.right, b = m_rcDetail.bottom;
    const int W = r - l;
    if (m_iDetailMode == 1) {
        const MonsterDrops& d = m_Detail;
        DrawTextFitted("det_name", d.name, l + 10, t + 8, W - 120, kGold, true, 11);
        DrawText("det_lv", Format(m_szText[2], "Level {}", d.level), r - 80, t + 10, kLight, false, 9);
        if (d.moneyMax != 0)
            DrawText("det_money", MoneyText(m_szText[1], d.moneyMin, d.moneyMax), l + 10, t + 30, kGold, false, 9);
        else
            DrawText("det_money", "Talm: -", l + 10, t + 30, kGrey, false, 9);
        DrawText("det_hdr_item", "Item", l + 10, t + 52, kGrey, true, 9);
        DrawText("det_hdr_rate", "Rate", r - 130, t + 52, kGrey, true, 9);
        DrawText("det_hdr_orig", "Original", r - 70, t + 52, kGrey, true, 9);
        FillRectSolid(l + 6, t + 68, W - 12, 1, 0x60D9B25A);
        // 300 pixels high in both modes: 10 rows of 30 for drops, 12 rows of 24 for monsters.
        const UIRect list{l + 4, t + 72, r - 4, b - 4};
        if (d.drops.empty())
            DrawText("det_empty", "This monster drops no items.", l + 10, t + 78, kGrey, false, 9);
        else
            DrawDropRows(d, list, m_iDetailScroll, 30, 3000, "d");
    } else if (m_iDetailMode == 2) {
        DrawItemIcon(false, m_dwSourcesItemId, l + 10, t + 8, 32);
        DrawTextFitted("src_name", m_szSourcesItemName, l + 50, t + 10, W - 60, kGold, true, 11);
        DrawText("src_count", Format(m_szText[1], "Dropped by {} monster(s)", m_Sources.size()), l + 50, t + 30, kGrey,
                 false, 9);
        DrawText("src_hdr_mon", "Monster", l + 10, t + 52, kGrey, true, 9);
        DrawText("src_hdr_lv", "Level", r - 190, t + 52, kGrey, true, 9);
        DrawText("src_hdr_rate", "Rate", r - 130, t + 52, kGrey, true, 9);
        DrawText("src_hdr_orig", "Original", r - 70, t + 52, kGrey, true, 9);
        FillRectSolid(l + 6, t + 68, W - 12, 1, 0x60D9B25A);
        const UIRect list{l + 4, t + 72, r - 4, b - 4};
        const int n = int(m_Sources.size());
        const int rows = VisibleRowCount(list, 24);
        m_iDetailScroll = std::clamp(m_iDetailScroll, 0, std::max(0, n - rows));
        if (n == 0)
            DrawText("src_empty", "No monster drops this item.", l + 10, t + 78, kGrey, false, 9);
        for (int k = 0; k < rows && m_iDetailScroll + k < n; ++k) {
            const int m = m_iDetailScroll + k;
            const DropResult& s = m_Sources[std::size_t(m)];
            const int y = t + 72 + 24 * k;
            const UIPoint& mouse = MousePos();
            if (mouse.x >= l + 4 && mouse.x < r - 14 && mouse.y >= y && mouse.y < y + 23)
                FillRectGradient(l + 4, y, W - 18, 23, 0x30D9B25A, 0x30D9B25A);
            else if (k % 2 == 1)
                FillRectSolid(l + 4, y, W - 18, 23, 0x14FFFFFF);
            // The row stops 14 pixels before the pane's edge, which leaves the scroll bar's strip
            // outside the clickable area.
            AddHitRect(3000 + m, l + 4, y, W - 18, 23);
            DrawTextFitted(RowKey("src", k, "n"), s.name, l + 10, y + 5, W - 210, kLight, false, 9);
            DrawText(RowKey("src", k, "l"), Format(m_szText[2], "{}", s.level), r - 186, y + 5, kGrey, false, 9);
            DrawText(RowKey("src", k, "r"), FormatDropRate(s.rate), r - 130, y + 5, DropRateColor(s.rate), true, 9);
            DrawText(RowKey("src", k, "o"), FormatDropRate(s.originalRate), r - 70, y + 5, DropRateColor(s.originalRate),
                     false, 9);
        }
        DrawScrollBar(list, n, rows, m_iDetailScroll);
    } else {
        DrawText("det_hint1", "Pick a monster to see what it can drop,", l + 10, t + 10, kGrey, false, 9);
        DrawText("det_hint2", "or an item to see which monsters drop it.", l + 10, t + 28, kGrey, false, 9);
        DrawText("det_hint3", "Tip: the box next to a target's HP bar shows its drops.", l + 10, t + 56, kGrey, false, 9);
    }
}

// Draws drop rows for both the popup and the detail pane; baseId keeps their clicks apart. The
// scroll position comes as a copy and only that copy is clamped, so the caller's member can still
// lie beyond the last position.
void CUIDropInfo::DrawDropRows(const MonsterDrops& record, const UIRect& list, int scroll, int rowHeight, int baseId,
                               const char* keyPrefix)
{
    const int l = list.left, t = list.top, r = list.right, H = rowHeight;
    const int n = int(record.drops.size());
    const int rows = VisibleRowCount(list, H);
    const int first = std::clamp(scroll, 0, std::max(0, n - rows));
    const UIPoint& mouse = MousePos();
    // Popup and panel can be on the screen in the same frame, so their cells need different keys.
    const char* rowKey = keyPrefix[0] == 'p' ? "prow" : "drow";
    for (int k = 0; k < rows && first + k < n; ++k) {
        const int m = first + k;
        const DropItemEntry& e = record.drops[std::size_t(m)];
        // Centres a text line taken as 14 high: 6 pixels down in a row of 26, 8 in a row of 30.
        const int y = t + H * k, textY = y + (H - 14) / 2;
        const bool hovered = !e.placeholder && mouse.x >= l && mouse.x < r - 10 && mouse.y >= y && mouse.y < y + H - 1;
        if (hovered)
            FillRectGradient(l, y, r - l - 10, H - 1, 0x30D9B25A, 0x30D9B25A);
        else if (k % 2 == 1)
            FillRectSolid(l, y, r - l - 10, H - 1, 0x14FFFFFF);
        // A placeholder row gets no hit rectangle and no hover colour; it stands for no single
        // item that could be looked up.
        if (!e.placeholder)
            AddHitRect(baseId + m, l, y, r - l - 10, H - 1);
        DrawItemIcon(e.placeholder, std::uint32_t(e.itemId), l + 2, y + 2, H - 4);
        // The width makes the name end at r - 140, 14 pixels before the rate column, whatever the
        // row height is.
        DrawTextFitted(RowKey(rowKey, k, "n"), e.name, l + H + 4, textY, (r - l) - (H - 4) - 148,
                       e.placeholder ? kBlue : kLight, false, 9);
        DrawText(RowKey(rowKey, k, "r"), FormatDropRate(e.rate), r - 126, textY, DropRateColor(e.rate), true, 9);
        DrawText(RowKey(rowKey, k, "o"), FormatDropRate(e.originalRate), r - 66, textY, DropRateColor(e.originalRate),
                 false, 9);
    }
    DrawScrollBar(list, n, rows, first);
}

// Draws a thumb whose length shows the share of rows in view, at least 12 pixels. For 17 of 40
// rows in the 376 high result list the groove is 372 and the thumb 158; at the last position, 23,
// it moves down 214 and ends exactly at the groove's end.
void CUIDropInfo::DrawScrollBar(const UIRect& list, int count, int rows, int first)
{
    if (rows >= count)
        return;
    const int l = list.left, t = list.top, r = list.right, b = list.bottom;
    const int h = b - t - 4;
    FillRectSolid(r - 7, t + 2, 4, h, 0x40FFFFFF);
    const int g = std::max(rows * h / count, 12);
    (void)l;
    FillRectSolid(r - 7, t + 2 + first * (h - g) / std::max(1, count - rows), 4, g, kGold);
}

const std::string& CUIDropInfo::IconFileOf(std::uint32_t itemId)
{
    auto it = m_IconCache.find(itemId);
    if (it != m_IconCache.end())
        return it->second;
    std::string icon;
    GameTables& tables = Tables();
    // An item id is a base record's id in thousands plus an extension number: 123456789 is looked
    // up as 123456000 and 789. The base record names the extension table, and that index is
    // checked against the number of tables before it is used.
    const __TABLE_ITEM_BASIC* basic = tables.ItemBasic.Find(itemId / 1000 * 1000);
    if (basic && basic->byExtIndex < GameTables::ItemExtCount) {
        if (const __TABLE_ITEM_EXT* ext = tables.ItemExt[basic->byExtIndex].Find(itemId % 1000)) {
            std::uint8_t part = 0, plug = 0;
            CGameBase::BuildItemFileNames(basic, ext, nullptr, &icon, part, plug, -1);
        }
    }
    // Keeping failed lookups means the tables are searched once per item, not in each frame that
    // shows it.
    return m_IconCache.emplace(itemId, std::move(icon)).first->second; // an empty name is kept too
}

// The dark frame is drawn first, so an item without an icon file still shows an empty slot. A
// placeholder gets a centred question mark and returns before its id is looked up.
void CUIDropInfo::DrawItemIcon(bool placeholder, std::uint32_t itemId, int x, int y, int size)
{
    FillRectSolid(x - 1, y - 1, size + 2, size + 2, 0xFF000000);
    FillRectGradient(x, y, size, size, 0xFF1C1813, 0xFF0A0806);
    if (placeholder) {
        static const std::string q = "?";
        const auto [w, h] = MeasureText("icon_q", q, true, 12);
        DrawText("icon_q", q, x + (size - w) / 2, y + (size - h) / 2, kBlue, true, 12);
        return;
    }
    const std::string& icon = IconFileOf(itemId);
    if (!icon.empty())
        DrawSprite(icon, x, y, size, size, 0.0f, 0.0f, 0.703125f, 0.703125f, 0xFFFFFFFF);
}
