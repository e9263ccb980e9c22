#pragma once
// A single-line text editor over code-page bytes, the model behind the game's one hidden text field:
// caret and selection, insert, Backspace, Delete, arrows, Home, End (Shift extends the selection),
// select all, copy, cut and paste. A two-byte character (lead byte with the high bit set) is always
// moved over, deleted and selected as one. Every change of the text is announced through the change
// callback, once per operation.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Where copy, cut and paste go; the SDL clipboard in the program, a plain holder in tests.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Code-page text.
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() = 0;
};

enum class EditKey { Left, Right, Home, End, Backspace, Delete, SelectAll, Copy, Cut, Paste };

class TextEditModel {
public:
    explicit TextEditModel(IClipboard* clipboard = nullptr) : m_clipboard(clipboard) {}

    void SetClipboard(IClipboard* clipboard) { m_clipboard = clipboard; }
    void SetChangeCallback(std::function<void()> callback) { m_onChange = std::move(callback); }

    // Replaces the text (no change notification, as setting a window's text from the program is not an
    // edit) and puts the caret at its end.
    void SetText(std::string_view text);
    const std::string& Text() const { return m_text; }

    // Replaces the selection with text (whole characters only; a lone lead byte at its end is dropped).
    void Insert(std::string_view text);
    // Applies one editing key; shift extends the selection for the moving keys. True when it was handled.
    bool ApplyKey(EditKey key, bool shift = false);

    std::size_t Caret() const { return m_caret; }
    std::size_t SelectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    std::size_t SelectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    bool HasSelection() const { return m_caret != m_anchor; }
    std::string SelectedText() const;
    // Places caret and anchor, each moved back to the start of the character it falls in.
    void Select(std::size_t anchor, std::size_t caret);

private:
    std::size_t PrevBoundary(std::size_t pos) const;
    std::size_t NextBoundary(std::size_t pos) const;
    std::size_t Snap(std::size_t pos) const;
    void MoveTo(std::size_t pos, bool shift);
    void EraseSelection();
    void Changed();

    std::string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    IClipboard* m_clipboard = nullptr;
    std::function<void()> m_onChange;
};

} // namespace platform
