/*
 * Keeps a column of coloured text lines and shows a scrolled part of it in a fixed set of string
 * controls. Bind measures the font and makes the rows; AddLineBuffer wraps text into m_Lines,
 * AdjustScroll trims them and sets the scroll bar, and UpdateTextView fills the rows. Each display
 * line has a serial, m_FirstSerial plus its index, by which a row already showing the line is
 * found and reused. Stored messages are a separate list that does not feed the rows.
 */
#include "client/chat/ChatLineView.h"

#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITrackBar.h"

#include <algorithm>

namespace {
// One line, left and top aligned: the rows of the column.
constexpr std::uint32_t kRowStyle = UISTYLE_STRING_SINGLELINE | UISTYLE_STRING_ALIGNLEFT | UISTYLE_STRING_ALIGNTOP;
} // namespace

void ChatLineView::DeleteRows()
{
    for (CR4UIString* row : m_Rows)
        delete row; // leaves the owner's children
    m_Rows.clear();
}

void ChatLineView::Bind(CR4UIBase& owner, CR4UIString* text, CR4UIScrollBar* scroll)
{
    // A second Bind would otherwise leave the old rows among the owner's children beside the new
    // ones.
    DeleteRows();
    m_pText = text;
    m_pScroll = scroll;
    m_rcText = text ? text->Region() : UIRect{};
    m_Rows.clear();
    m_RowSerials.clear();
    m_iLineHeight = 0;
    m_iFirstShown = 0;

    IUIFont* font = text ? text->Font() : nullptr;
    int w = 0, h = 0;
    if (!font || !font->GetTextExtent(kMeasureGlyph, w, h) || h <= 0)
        return;
    m_iLineHeight = h;
    // Whole rows only: a height of 100 with 16-pixel lines gives 6 rows and leaves 4 pixels
    // unused.
    const int count = m_rcText.Height() / h;
    if (count <= 0 || font->Face().empty())
        return;
    const std::uint32_t flags = font->Flags();
    m_Rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        auto* row = new CR4UIString(); // owned by the window from Init on
        row->Init(&owner);
        row->SetStyle(kRowStyle);
        row->SetRect({m_rcText.left, m_rcText.top + i * h, m_rcText.right, m_rcText.top + (i + 1) * h});
        row->SetFont(font->Face(), font->Height(), (flags & IUIFont::FLAG_BOLD) != 0, (flags & IUIFont::FLAG_ITALIC) != 0);
        m_Rows.push_back(row);
    }
    // kNone marks a row that shows no line yet. The scratch lists get the same size because
    // UpdateTextView swaps them with these.
    m_RowSerials.assign(m_Rows.size(), kNone);
    m_ScratchRows.assign(m_Rows.size(), nullptr);
    m_ScratchSerials.assign(m_Rows.size(), kNone);
}

void ChatLineView::Release()
{
    m_pText = nullptr;
    m_pScroll = nullptr;
    m_rcText = {};
    m_iLineHeight = 0;
    m_iFirstShown = 0;
    // The rows belong to the window, so they are forgotten here and not deleted as in DeleteRows.
    m_Rows.clear();
    m_RowSerials.clear();
    m_ScratchRows.clear();
    m_ScratchSerials.clear();
    m_Messages.clear();
    // Counts the dropped lines as used, so their serials are not given out again: 40 with 10 lines
    // becomes 50.
    m_FirstSerial += m_Lines.size();
    m_Lines.clear();
}

void ChatLineView::StoreMessage(const std::string& text, std::uint32_t color)
{
    if (text.empty())
        return;
    m_Messages.push_back({text, color});
    if (m_Messages.size() > kMaxMessages)
        m_Messages.pop_front();
}

void ChatLineView::AppendLine(std::string_view text, std::uint32_t color)
{
    m_Lines.push_back({std::string(text), color});
}

void ChatLineView::PopOldestLine()
{
    m_Lines.pop_front();
    // Keeps the serials of the remaining lines unchanged while their indexes fall by one.
    ++m_FirstSerial;
}

void ChatLineView::AddLineBuffer(std::string_view text, std::uint32_t color)
{
    IUIFont* font = m_pText ? m_pText->Font() : nullptr;
    if (!font)
        return;
    // The wrap reports pieces as start and length within text, and AppendLine copies each, so the
    // caller's text need not outlive the call.
    WrapText(text, m_rcText.Width(), *font,
             [&](std::size_t start, std::size_t length) { AppendLine(text.substr(start, length), color); });
}

int ChatLineView::ScrollPos() const { return m_pScroll ? m_pScroll->Pos() : 0; }

int ChatLineView::ScrollMax() const
{
    return m_pScroll && m_pScroll->TrackBar() ? m_pScroll->TrackBar()->Max() : 0;
}

void ChatLineView::AdjustScroll()
{
    // Both are read before any change, because p == m tells below whether the view was at the
    // bottom. Without a scroll bar both are 0, so the view follows the newest line.
    const int p = ScrollPos(), m = ScrollMax();
    int n = p;
    while (m_Lines.size() > kTrimmedLines && n > 0) {
        // Each line removed above the view lowers n by one, so the same text stays at the top; at
        // n 0 this trim stops, since it would remove lines on show.
        PopOldestLine();
        --n;
    }
    // Scrolled up, the lines grow past the trim; this bound holds in any case, the view going with them.
    while (m_Lines.size() > kMaxDisplayLines) {
        PopOldestLine();
        n = std::max(0, n - 1);
    }
    const int newMax = std::max(0, int(m_Lines.size()) - VisibleLineCount());
    if (m_pScroll)
        m_pScroll->SetRangeMax(newMax);
    // With 10 rows, 30 lines and position 20 of 20, one more line gives newMax 21 and the view
    // follows to 21; from position 12 it stays at 12.
    int first = p == m ? newMax : n;
    if (p < 0)
        first = 0;
    if (m_pScroll)
        m_pScroll->SetCurrentPos(first);
    UpdateTextView(first);
}

void ChatLineView::ShowScrollPosition() { UpdateTextView(ScrollPos()); }

void ChatLineView::UpdateTextView(int first)
{
    if (m_Rows.empty())
        return;
    first = std::clamp(first, 0, int(m_Lines.size()));
    m_iFirstShown = first;
    const std::size_t rows = m_Rows.size();
    const auto wanted = [&](std::size_t row) {
        const std::size_t line = std::size_t(first) + row;
        return line < m_Lines.size() ? m_FirstSerial + line : kNone;
    };
    // The strings that already show a wanted line keep it; the others are handed the remaining rows.
    std::fill(m_ScratchRows.begin(), m_ScratchRows.end(), nullptr);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::uint64_t serial = wanted(row);
        if (serial == kNone)
            continue;
        for (std::size_t s = 0; s < rows; ++s)
            if (m_Rows[s] && m_RowSerials[s] == serial) {
                m_ScratchRows[row] = m_Rows[s];
                m_ScratchSerials[row] = serial;
                m_Rows[s] = nullptr;
                break;
            }
    }
    std::size_t free = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        if (m_ScratchRows[row])
            continue;
        while (!m_Rows[free])
            ++free;
        CR4UIString* s = m_Rows[free];
        const std::uint64_t had = m_RowSerials[free];
        m_Rows[free] = nullptr;
        const std::uint64_t serial = wanted(row);
        if (serial == kNone) {
            if (had != kNone || !s->GetString().empty())
                s->SetString(std::string());
        } else {
            const __ChatLine& line = m_Lines[std::size_t(first) + row];
            // The line feed that ended the line stays in the display line; the row shows the text before it.
            std::string_view shown = line.text;
            if (!shown.empty() && shown.back() == '\n')
                shown.remove_suffix(1);
            s->SetString(std::string(shown));
            s->SetColor(line.color);
        }
        m_ScratchRows[row] = s;
        m_ScratchSerials[row] = serial;
    }
    m_Rows.swap(m_ScratchRows);
    m_RowSerials.swap(m_ScratchSerials);
    // The column follows the text control when the window has been moved since the bind.
    const int columnTop = m_pText ? m_pText->Region().top : m_rcText.top;
    // Reused strings change their place in the list, so each is moved to the height of its new
    // row.
    for (std::size_t row = 0; row < rows; ++row) {
        const int top = columnTop + int(row) * m_iLineHeight;
        const UIRect& r = m_Rows[row]->Region();
        if (r.top != top)
            m_Rows[row]->MoveBy(0, top - r.top);
    }
}
