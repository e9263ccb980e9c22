/*
 * Edits a byte string through two offsets, m_caret and m_anchor, whose span is the selection;
 * equal offsets mean none. Backspace, Delete, Cut and Insert all remove text through
 * EraseSelection and then call Changed, while movement only shifts the offsets. The boundary
 * helpers keep both offsets off the second byte of a two-byte character.
 */
#include "platform/textentry/TextEditModel.h"

#include "platform/base/Dbcs.h"

namespace platform {

// Clamps to the text's end, then steps back from a trail byte. With one single-byte character
// followed by a two-byte one, position 2 becomes 1, while 3 is the end and stays.
std::size_t TextEditModel::Snap(std::size_t pos) const
{
    if (pos > m_text.size())
        pos = m_text.size();
    if (pos > 0 && pos < m_text.size() && IsDbcsTrailAt(m_text, pos))
        --pos;
    return pos;
}

std::size_t TextEditModel::PrevBoundary(std::size_t pos) const
{
    if (pos == 0)
        return 0;
    return Snap(pos - 1);
}

std::size_t TextEditModel::NextBoundary(std::size_t pos) const
{
    if (pos >= m_text.size())
        return m_text.size();
    const bool lead = IsDbcsLeadByte(static_cast<unsigned char>(m_text[pos]));
    // The minimum keeps the result inside the text when a lead byte is its last byte.
    return std::min(m_text.size(), pos + (lead ? 2 : 1));
}

void TextEditModel::SetText(std::string_view text)
{
    m_text.assign(text);
    m_caret = m_anchor = m_text.size();
}

void TextEditModel::Select(std::size_t anchor, std::size_t caret)
{
    m_anchor = Snap(anchor);
    m_caret = Snap(caret);
}

std::string TextEditModel::SelectedText() const { return m_text.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

// Leaves the caret where the selection began and announces nothing, so the caller can finish its
// edit and call Changed once.
void TextEditModel::EraseSelection()
{
    const std::size_t start = SelectionStart();
    m_text.erase(start, SelectionEnd() - start);
    m_caret = m_anchor = start;
}

void TextEditModel::Changed()
{
    if (m_onChange)
        m_onChange();
}

void TextEditModel::Insert(std::string_view text)
{
    // Whole characters only (a final lead byte without its trail would pair with the next character);
    // line breaks, tabs and other control bytes never enter a single-line field.
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsDbcsLeadByte(c)) {
            if (i + 1 < text.size())
                clean.append(text.substr(i, 2));
            // Skips the trail byte, which must not be examined as a character of its own.
            ++i;
        } else if (c >= 0x20) {
            clean.push_back(static_cast<char>(c));
        }
    }
    // When filtering leaves nothing, an existing selection is still erased and announced; without
    // a selection nothing changes and no callback runs.
    if (clean.empty() && !HasSelection())
        return;
    EraseSelection();
    m_text.insert(m_caret, clean);
    m_caret += clean.size();
    m_anchor = m_caret;
    Changed();
}

void TextEditModel::MoveTo(std::size_t pos, bool shift)
{
    m_caret = pos;
    if (!shift)
        m_anchor = pos;
}

bool TextEditModel::ApplyKey(EditKey key, bool shift)
{
    switch (key) {
    case EditKey::Left:
        // With a selection, an unshifted arrow only collapses it: for a selection from 2 to 5,
        // Left goes to 2 and Right to 5.
        if (HasSelection() && !shift)
            MoveTo(SelectionStart(), false);
        else
            MoveTo(PrevBoundary(m_caret), shift);
        return true;
    case EditKey::Right:
        if (HasSelection() && !shift)
            MoveTo(SelectionEnd(), false);
        else
            MoveTo(NextBoundary(m_caret), shift);
        return true;
    case EditKey::Home: MoveTo(0, shift); return true;
    case EditKey::End: MoveTo(m_text.size(), shift); return true;
    case EditKey::Backspace:
        if (!HasSelection()) {
            if (m_caret == 0)
                return true;
            // Selects the character before the caret, so the same erase serves both cases. Delete
            // does likewise with the character after it.
            m_anchor = PrevBoundary(m_caret);
        }
        EraseSelection();
        Changed();
        return true;
    case EditKey::Delete:
        if (!HasSelection()) {
            if (m_caret >= m_text.size())
                return true;
            m_anchor = NextBoundary(m_caret);
        }
        EraseSelection();
        Changed();
        return true;
    case EditKey::SelectAll:
        m_anchor = 0;
        m_caret = m_text.size();
        return true;
    case EditKey::Copy:
        if (m_clipboard && HasSelection())
            m_clipboard->SetText(SelectedText());
        return true;
    case EditKey::Cut:
        if (!HasSelection())
            return true;
        // Without a clipboard, Cut still removes the selection.
        if (m_clipboard)
            m_clipboard->SetText(SelectedText());
        EraseSelection();
        Changed();
        return true;
    case EditKey::Paste:
        if (m_clipboard)
            Insert(m_clipboard->GetText());
        return true;
    }
    return false;
}

} // namespace platform
