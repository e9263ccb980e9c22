#pragma once
// The line model the chat window and the system message window share: the stored messages (the last 255,
// oldest first), the display lines they are wrapped into by pixel width when added, and the column of line
// strings that shows the display lines from the scroll position on.
//
// Display lines are trimmed to 100 whenever lines above the scroll position can go; while the player keeps
// the view scrolled up they grow, but never past kMaxDisplayLines (the oldest go and the position follows),
// so a busy server cannot grow a window without bound.
//
// The line strings keep their texts: a display line already shown by one of them is moved to its new row
// instead of being given its text again, so adding a line lays out one text, not a whole column.
#include "client/chat/__ChatLine.h"
#include "R4Base/ui/UITypes.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CR4UIBase;
class CR4UIScrollBar;
class CR4UIString;
class IUIFont;

class ChatLineView {
public:
    static constexpr std::size_t kMaxMessages = 255;
    static constexpr std::size_t kTrimmedLines = 100;
    static constexpr std::size_t kMaxDisplayLines = 1000;

    ChatLineView() = default;
    ChatLineView(const ChatLineView&) = delete;
    ChatLineView& operator=(const ChatLineView&) = delete;

    // Binds the text control (its region is the text area, its font measures and shows the lines) and the
    // scroll bar (either may be null), and makes the line strings as children of owner: as many as lines of
    // the font's height fit the text area. None when the height cannot be measured. The line strings of an
    // earlier bind that are still held are deleted first.
    void Bind(CR4UIBase& owner, CR4UIString* text, CR4UIScrollBar* scroll);
    // Forgets the controls and the line strings (the owner's release has deleted them with its other
    // children), and deletes every message and display line.
    void Release();

    // Appends a message (the 256th pushes out the oldest); nothing for an empty text.
    void StoreMessage(const std::string& text, std::uint32_t color);
    // Wraps a text into display lines of the message's colour (see WrapText).
    void AddLineBuffer(std::string_view text, std::uint32_t color);
    // Trims the display lines, sets the scroll range and moves the view: it follows the bottom only when it
    // was there, else it stays on the same lines.
    void AdjustScroll();
    // Shows the display lines from first on (clamped) in the line strings; the rest get empty texts.
    void UpdateTextView(int first);
    // The view from the scroll bar's position.
    void ShowScrollPosition();

    const std::deque<__ChatLine>& Messages() const { return m_Messages; }
    const std::deque<__ChatLine>& DisplayLines() const { return m_Lines; }
    // The line string of row i (top first) and the number of rows.
    int VisibleLineCount() const { return int(m_Rows.size()); }
    CR4UIString* LineString(int row) const { return m_Rows[std::size_t(row)]; }
    const UIRect& TextArea() const { return m_rcText; }
    CR4UIString* TextControl() const { return m_pText; }
    CR4UIScrollBar* ScrollBar() const { return m_pScroll; }
    // The display line shown at the top (the last UpdateTextView's first line).
    int FirstShownLine() const { return m_iFirstShown; }

    // The word wrap: cuts text into lines no wider than widthLimit pixels in font. A line feed ends a line
    // and stays with it (a line of only the line feed becomes an empty line); a character that would cross
    // the limit starts a new line; a two-byte character is never split, and a lead byte at the very end is
    // measured alone. When a character does not fit even an empty line, or cannot be measured, the rest of
    // the text becomes one line. Nothing when the text is empty or cannot be measured as a whole. Each line
    // is handed to emit(start, length).
    template <typename Emit>
    static void WrapText(std::string_view text, int widthLimit, const IUIFont& font, Emit&& emit);

private:
    void AppendLine(std::string_view text, std::uint32_t color);
    void DeleteRows();
    void PopOldestLine();
    int ScrollPos() const;
    int ScrollMax() const;

    std::deque<__ChatLine> m_Messages;
    std::deque<__ChatLine> m_Lines;
    // Serial number of m_Lines.front(); line k is m_FirstSerial + k. Serials never repeat in a run of the
    // view, so a string's serial names the line it shows.
    std::uint64_t m_FirstSerial = 0;
    CR4UIString* m_pText = nullptr;
    CR4UIScrollBar* m_pScroll = nullptr;
    UIRect m_rcText;
    int m_iLineHeight = 0;
    int m_iFirstShown = 0;
    // The line strings in row order, the serial each shows (kNone: empty), and a scratch list of the same
    // size; all sized at bind so that the view allocates nothing afterwards.
    static constexpr std::uint64_t kNone = ~std::uint64_t(0);
    std::vector<CR4UIString*> m_Rows;
    std::vector<std::uint64_t> m_RowSerials;
    std::vector<CR4UIString*> m_ScratchRows;
    std::vector<std::uint64_t> m_ScratchSerials;
};

#include "R4Base/ui/UIFont.h"

template <typename Emit>
void ChatLineView::WrapText(std::string_view text, int widthLimit, const IUIFont& font, Emit&& emit)
{
    int w = 0, h = 0;
    if (text.empty() || !font.GetTextExtent(text, w, h))
        return;
    const std::size_t size = text.size();
    std::size_t start = 0, pos = 0;
    int sum = 0;
    while (pos < size) {
        if (text[pos] == '\n') {
            // A line of only the line feed is an empty line.
            if (pos == start)
                emit(start, std::size_t(0));
            else
                emit(start, pos + 1 - start);
            sum = 0;
            start = ++pos;
            continue;
        }
        const std::size_t len = (static_cast<unsigned char>(text[pos]) & 0x80) && pos + 1 < size ? 2 : 1;
        if (!font.GetTextExtent(text.substr(pos, len), w, h))
            break;
        if (sum + w > widthLimit) {
            if (pos == start)
                break;
            emit(start, pos - start);
            sum = 0;
            start = pos;
        }
        sum += w;
        pos += len;
    }
    if (start < size)
        emit(start, size - start);
}
