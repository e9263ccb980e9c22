/*
 * Shared helpers for the windows, followed by the grid and button frame of the board pages.
 * BoardFrame and BoardCells hold plain pointers to child controls found by Bind, and Reset drops
 * them without deleting anything. Bind comes first; until then lookups find nothing and writes to
 * cells do nothing. Incoming messages are matched by comparing the sender's pointer with the
 * stored ones, while StartPage wipes the grid before new rows are set.
 */
#include "client/npc/NpcWindowKit.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/ui/CR4UIBase.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/UITypes.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/PlayerHost.h"
#include "platform/base/Dbcs.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace npcwnd {

bool EscapeHides(CR4UIBase& window, int key)
{
    if (key != UIKEY_ESCAPE)
        return false;
    window.SetVisible(false);
    return true;
}

bool IdIs(const CR4UIBase* sender, std::string_view id) { return sender && sender->ID() == id; }

void Send(const PacketWriter& payload)
{
    if (!payload.Overflowed())
        ThePlayerHost().Send(payload.Data(), int(payload.Size()));
}

int ScreenWidth() { return EngineDevice ? int(EngineDevice->GetViewport().width) : 0; }

int ScreenHeight() { return EngineDevice ? int(EngineDevice->GetViewport().height) : 0; }

void CentreOnScreen(CR4UIBase& window)
{
    const UIRect& r = window.Region();
    window.SetPos((ScreenWidth() - (r.right - r.left)) / 2, (ScreenHeight() - (r.bottom - r.top)) / 2);
}

void CentreOnScreenByHalves(CR4UIBase& window)
{
    const UIRect& r = window.Region();
    // For a width of 301 on a screen of 1024 this gives 512 - 150 = 362, where CentreOnScreen
    // gives 723 / 2 = 361.
    window.SetPos(ScreenWidth() / 2 - (r.right - r.left) / 2, ScreenHeight() / 2 - (r.bottom - r.top) / 2);
}

std::int32_t LeadingDigits(std::string_view text)
{
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Capping at each digit keeps the 64-bit value small enough that the next multiplication
        // by 10 cannot overflow, however long the text is. "12a5" gives 12.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
    }
    return std::int32_t(value);
}

bool IsOwnName(const std::string& name)
{
    // Without an own player no name matches.
    return OwnPlayer && platform::DbcsLower(name) == platform::DbcsLower(OwnPlayer->m_szName);
}

std::string LinesFromBars(std::string text)
{
    std::replace(text.begin(), text.end(), '|', '\n');
    return text;
}

void ScrollText(CR4UIString* text, CR4UIScrollBar* bar, int visible)
{
    if (!text || !bar)
        return;
    const int lines = text->LineCount();
    bar->SetRangeMax(std::max(lines - visible, 0));
    // With 30 lines and 10 visible the range is 20 and the start line stays within 0 to 20. A text
    // that fits keeps its start line.
    if (lines > visible)
        text->SetStartLine(std::clamp(bar->Pos(), 0, lines - visible));
}

} // namespace npcwnd

namespace npcwnd {

void BoardCells::Bind(const CR4UIBase& window)
{
    for (int i = 0; i < kCells; ++i)
        m_Cells[i] = window.FindChildString(fmt::format("text_{:02}", i));
}

void BoardCells::Reset()
{
    for (CR4UIString*& cell : m_Cells)
        cell = nullptr;
}

void BoardCells::Clear()
{
    for (CR4UIString* cell : m_Cells)
        if (cell) {
            cell->SetString("");
            cell->SetColor(0xFFFFFFFF);
        }
}

void BoardCells::Set(int row, int column, const std::string& text)
{
    // Only the combined index is range checked, so the row must be below 23: row 23 of column 0
    // would land in row 0 of column 1. Row 2 of column 1 is cell 25.
    if (CR4UIString* cell = Cell(column * kRows + row))
        cell->SetString(text);
}

int BoardCells::RowOf(const CR4UIBase* sender) const
{
    if (!sender)
        return -1;
    for (int i = 0; i < kCells; ++i)
        if (m_Cells[i] == sender)
            return i % kRows;
    return -1;
}

void BoardCells::Outline(int row) const
{
    // The row is tested here because Cell alone would accept 23 and return a cell of the second
    // column.
    const CR4UIString* first = row >= 0 && row < kRows ? Cell(row) : nullptr;
    if (!first)
        return;
    const CR4UIString* last = Cell((kColumns - 1) * kRows + row);
    const UIRect& r = first->Region();
    const std::int32_t rect[4] = {r.left, r.top, last ? last->Region().right : r.right, r.bottom};
    DrawScreenRectLines(rect, 0xFF00FF00);
}

void BoardFrame::Bind(const CR4UIBase& window, const ButtonIds& buttons, const char* pageLabel)
{
    for (std::size_t role = 0; role < m_Buttons.size(); ++role)
        m_Buttons[role] = window.FindChildButton(buttons[role]);
    m_pPage = window.FindChildString(pageLabel);
    m_Cells.Bind(window);
}

void BoardFrame::Reset()
{
    m_Buttons.fill(nullptr);
    m_pPage = nullptr;
    m_Cells.Reset();
}

BoardFrame::Role BoardFrame::RoleOf(const CR4UIBase* sender) const
{
    // Buttons that were not found are stored as null, so a null sender would otherwise match the
    // first of them.
    if (!sender)
        return kNone;
    for (std::size_t role = 0; role < m_Buttons.size(); ++role)
        if (m_Buttons[role] == sender)
            return Role(role);
    return kNone;
}

void BoardFrame::StartPage(int page)
{
    if (m_pPage)
        m_pPage->SetStringAsInt(page + 1);
    m_Cells.Clear();
}

} // namespace npcwnd
