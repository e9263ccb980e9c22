#pragma once
// Small pieces the NPC, board and clan windows share: the Escape key of the simple windows, the exact
// identifier test of a sender, sending a built payload, centring on the screen, the leading-digits value
// of a typed number, the line breaks of the quest and help texts, and the scrolling of a long text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CR4UIBase;
class CR4UIButton;
class CR4UIString;
class CR4UIScrollBar;
class PacketWriter;

namespace npcwnd {

// Escape hides the window (with its close sound) and is consumed; other keys pass on.
bool EscapeHides(CR4UIBase& window, int key);
// The sender's identifier equals id exactly (same length, same case); false for no sender.
bool IdIs(const CR4UIBase* sender, std::string_view id);
// Sends the payload on the game connection; one that overflowed its buffer is dropped.
void Send(const PacketWriter& payload);
// The screen size (0 without a device).
int ScreenWidth();
int ScreenHeight();
// Places the window at ((screen width - width) / 2, (screen height - height) / 2).
void CentreOnScreen(CR4UIBase& window);
// At (screen width / 2 - width / 2, screen height / 2 - height / 2), each half truncated on its own: one
// pixel right and down of CentreOnScreen for an odd size on an even screen.
void CentreOnScreenByHalves(CR4UIBase& window);
// The value of the digits at the start of the text (0 when it starts with none); saturates at INT32_MAX.
std::int32_t LeadingDigits(std::string_view text);
// The name is the own character's, compared without regard to case.
bool IsOwnName(const std::string& name);
// Every '|' of a table text becomes a line break.
std::string LinesFromBars(std::string text);
// A long text scrolled by its bar: the bar's range becomes lines - visible (at least 0) and, when the text
// has more lines than are visible, its first shown line follows the bar's position.
void ScrollText(CR4UIString* text, CR4UIScrollBar* bar, int visible);

} // namespace npcwnd

namespace npcwnd {

// The 69 text cells of a board page, "text_00" .. "text_68": cell c x 23 + r is column c of row r.
class BoardCells {
public:
    static constexpr int kRows = 23;
    static constexpr int kColumns = 3;
    static constexpr int kCells = kRows * kColumns;

    // Finds the cells among the window's children; missing ones stay null.
    void Bind(const CR4UIBase& window);
    void Reset();
    // Every cell emptied and white.
    void Clear();
    void Set(int row, int column, const std::string& text);
    CR4UIString* Cell(int index) const { return index >= 0 && index < kCells ? m_Cells[std::size_t(index)] : nullptr; }
    // The row of the cell that sent a message; -1 for any other sender.
    int RowOf(const CR4UIBase* sender) const;
    // A green one-pixel outline around the row: from the left, top and bottom of its first cell to the
    // right of its last cell (the first cell's right when the last is missing).
    void Outline(int row) const;
    // Pages of 23 entries for a total.
    static int PageCount(int total) { return total / kRows + (total % kRows > 0 ? 1 : 0); }

private:
    CR4UIString* m_Cells[kCells] = {};
};

// What both boards are made of: eight buttons by their role, the page label and the cells.
class BoardFrame {
public:
    enum Role : int { kNone = -1, kPrevious, kNext, kRefresh, kClose, kAdd, kRemove, kWhisper, kDeal, kRoles };
    using ButtonIds = std::array<const char*, kRoles>;

    // Finds the buttons (identifiers in role order), the page label and the cells among the window's
    // children; missing ones stay null.
    void Bind(const CR4UIBase& window, const ButtonIds& buttons, const char* pageLabel);
    void Reset();
    // The role of the button that sent a message; kNone for any other sender.
    Role RoleOf(const CR4UIBase* sender) const;
    CR4UIButton* Button(Role role) const { return role >= 0 && role < kRoles ? m_Buttons[std::size_t(role)] : nullptr; }
    // A page starts: the label shows page + 1, every cell is emptied and white.
    void StartPage(int page);
    BoardCells& Cells() { return m_Cells; }
    const BoardCells& Cells() const { return m_Cells; }

private:
    std::array<CR4UIButton*, kRoles> m_Buttons{};
    CR4UIString* m_pPage = nullptr;
    BoardCells m_Cells;
};

} // namespace npcwnd
