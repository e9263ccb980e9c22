/*
 * Keeps an edit's text and caret in step with the shared text-input field. Focusing an edit loads
 * its text into that field; changes then come back through the listener, which copies the text
 * first and the caret second, because the caret is measured against the new text. The caret and
 * the focused-edit pointer are static, so one edit at a time uses them. Lengths and caret
 * positions are byte offsets, and scrolling moves by whole characters so that two-byte ones are
 * not split.
 */
#include "R4Base/ui/CR4UIEdit.h"

#include "R4Base/log/Clock.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/UILoadHelpers.h"
#include "platform/base/Dbcs.h"
#include "platform/textentry/ITextInputField.h"

#include <algorithm>
#include <vector>

CR4UIEdit* CR4UIEdit::s_pFocusedEdit = nullptr;
CR4UIEdit::CR4Caret CR4UIEdit::s_Caret;

namespace {
platform::ITextInputField* g_field = nullptr;
void (*g_textChangedHook)() = nullptr;

// Static storage keeps this listener alive while a field holds its address. Notifications that
// arrive with no edit focused do nothing.
class EditInputListener : public platform::ITextInputListener {
public:
    void OnTextInputChanged() override
    {
        if (!CR4UIEdit::FocusedEdit())
            return;
        CR4UIEdit::UpdateTextFromWindow();
        CR4UIEdit::UpdateCaretFromWindow();
        if (g_textChangedHook)
            g_textChangedHook();
    }
    void OnTextInputEnter() override
    {
        CR4UIEdit* edit = CR4UIEdit::FocusedEdit();
        if (edit && edit->Parent())
            edit->Parent()->ReceiveMessage(edit, UIMSG_EDIT_ENTER);
    }
    void OnTextInputKey() override { CR4UIEdit::UpdateCaretFromWindow(); }
};
EditInputListener g_listener;

// Shows the caret at once and starts a new blink period, so it stays visible while it is being
// moved. The cast is valid because the caret object itself is not const.
void RestartBlink()
{
    CR4UIEdit::CR4Caret& c = const_cast<CR4UIEdit::CR4Caret&>(CR4UIEdit::Caret());
    c.lastBlink = GetTimeSeconds();
    c.shown = true;
}
} // namespace

void CR4UIEdit::SetTextInputField(platform::ITextInputField* field)
{
    // Detach the old field first, or it would go on sending its changes to the focused edit.
    if (g_field)
        g_field->SetListener(nullptr);
    g_field = field;
    if (g_field)
        g_field->SetListener(&g_listener);
}

platform::ITextInputField* CR4UIEdit::TextInputField() { return g_field; }

void CR4UIEdit::SetTextChangedHook(void (*hook)()) { g_textChangedHook = hook; }

CR4UIEdit::CR4UIEdit() { m_eType = UI_TYPE_EDIT; }

// Giving up the focus here keeps s_pFocusedEdit from pointing at a destroyed edit.
CR4UIEdit::~CR4UIEdit()
{
    KillFocus();
    DeleteSound(m_pSnd_Typing);
}

void CR4UIEdit::Release()
{
    CR4UIStatic::Release();
    m_iCaretPos = 0;
    m_iMaxStrLen = 0x7FFFFFFF;
    KillFocus();
    m_szPassword.clear();
    DeleteSound(m_pSnd_Typing);
}

bool CR4UIEdit::Load(File& file)
{
    if (!CR4UIStatic::Load(file))
        return false;
    std::string name;
    if (ui_load::ReadSizedText(file, kMaxSoundNameLength, "CR4UIEdit: invalid 'typing' sound filename length", name)) {
        DeleteSound(m_pSnd_Typing);
        m_pSnd_Typing = CreateSound(name);
    }
    return true;
}

std::string CR4UIEdit::GetString() const
{
    if (IsPassword())
        return m_szPassword;
    return CR4UIStatic::GetString();
}

// Cuts the text to the maximum length, stores it and brings the caret back inside it. Without a
// string object to draw into, the call does nothing.
void CR4UIEdit::SetString(const std::string& text)
{
    if (!m_pBuffOutRef)
        return;
    std::string kept = text;
    // The cut may end up shorter than the limit, so that it does not leave half of a two-byte
    // character at the end.
    if (m_iMaxStrLen >= 0 && text.size() > std::size_t(m_iMaxStrLen))
        kept = text.substr(0, platform::DbcsSafeLength(text, std::size_t(m_iMaxStrLen)));
    if (IsPassword()) {
        m_szPassword = kept;
        // One asterisk per byte keeps caret offsets equal for the real and the masked text.
        m_pBuffOutRef->SetString(std::string(kept.size(), '*'));
    } else {
        m_pBuffOutRef->SetString(kept);
    }
    const int shown = int(m_pBuffOutRef->GetString().size());
    if (shown < m_iCaretPos)
        SetCaretPos(shown);
    else
        ScrollToCaret();
}

// Picks the first shown character, starting from the present one to avoid needless jumps. With
// 10-pixel characters and 50 pixels of room, 8 characters with the caret at 8 are shown from
// offset 3. Cut to 6 with the caret at 6, they are shown from offset 1, which fills the room
// again.
void CR4UIEdit::ScrollToCaret()
{
    if (!m_pBuffOutRef || !m_pBuffOutRef->Font())
        return;
    const std::string& text = m_pBuffOutRef->GetString();
    IUIFont& font = *m_pBuffOutRef->Font();
    const int room = m_pBuffOutRef->Region().Width();
    const auto width = [&](std::size_t from, std::size_t to) {
        int w = 0, h = 0;
        return from < to && font.GetTextExtent(std::string_view(text).substr(from, to - from), w, h) ? w : 0;
    };
    // Character starts, so that the text is never shown from the middle of a two-byte character.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += platform::DbcsCharLength(text, i))
        starts.push_back(i);
    // The end of the text counts as a start too, so a caret behind the last character has an
    // entry.
    starts.push_back(text.size());
    const std::size_t caret = std::min(std::size_t(std::max(m_iCaretPos, 0)), text.size());
    // The start at or before the shown offset, then after the caret's own start when the caret is before it.
    std::size_t k = 0;
    while (k + 1 < starts.size() && starts[k + 1] <= std::size_t(m_pBuffOutRef->ShownFrom()))
        ++k;
    while (k > 0 && starts[k] > caret)
        --k;
    // Forward until the text up to the caret fits, back while the text from one character earlier to the
    // end still fits.
    while (k + 1 < starts.size() && starts[k] < caret && width(starts[k], caret) > room)
        ++k;
    while (k > 0 && width(starts[k - 1], text.size()) <= room)
        --k;
    m_pBuffOutRef->SetShownFrom(int(starts[k]));
}

// Setting the present text again applies the new limit to it: a limit of 3 turns "hello" into
// "hel".
void CR4UIEdit::SetMaxLength(int n)
{
    m_iMaxStrLen = n;
    if (m_pBuffOutRef && GetString().size() > std::size_t(std::max(n, 0)))
        SetString(GetString());
}

// Takes the focus from the previous edit, even if that is this one, then measures the caret and
// fills the field. The height must be known before SetCaretPos, which derives the caret's lower
// end from it.
bool CR4UIEdit::SetFocus()
{
    if (s_pFocusedEdit)
        s_pFocusedEdit->KillFocus();
    s_pFocusedEdit = this;
    if (m_pBuffOutRef && m_pBuffOutRef->Font()) {
        int w = 0, h = 0;
        if (m_pBuffOutRef->Font()->GetTextExtent(kMeasureGlyph, w, h)) {
            s_Caret.height = h;
            s_Caret.v[1].y = s_Caret.v[0].y + float(h);
            s_Caret.v[0].color = s_Caret.v[1].color = m_pBuffOutRef->Color();
        }
    }
    s_Caret.active = 1;
    RestartBlink();
    if (g_field) {
        SetCaretPos(int(g_field->SelectionStart()));
        g_field->Focus(m_rcRegion.left, m_rcRegion.top, m_rcRegion.right, m_rcRegion.bottom);
        g_field->SetText(IsPassword() ? m_szPassword : (m_pBuffOutRef ? m_pBuffOutRef->GetString() : std::string()));
        // The field put its caret at the end of the new text; show it there rather than where the
        // previous edit's selection was.
        SetCaretPos(int(g_field->SelectionStart()));
    }
    return true;
}

// Does nothing unless this edit has the focus, so it may be called at any time.
void CR4UIEdit::KillFocus()
{
    if (s_pFocusedEdit != this)
        return;
    // Clear the pointer before emptying the field: a change notification caused by that then finds
    // no focused edit and cannot wipe this edit's text.
    s_pFocusedEdit = nullptr;
    s_Caret.active = 0;
    if (g_field) {
        g_field->SetText("");
        g_field->Unfocus();
    }
}

// Stores the position, scrolls to it, then measures the shown text before it to place the caret
// line. With the text shown from offset 2 and the caret at 5, the width of three bytes is added to
// the drawing position.
void CR4UIEdit::SetCaretPos(int index)
{
    if (!m_pBuffOutRef)
        return;
    m_iCaretPos = std::min(index, m_iMaxStrLen);
    ScrollToCaret();
    int offset = 0;
    const std::string shown = m_pBuffOutRef->ShownText();
    const int from = m_pBuffOutRef->ShownText() == m_pBuffOutRef->GetString() ? 0 : m_pBuffOutRef->ShownFrom();
    if (!shown.empty() && m_pBuffOutRef->Font() && m_iCaretPos > from) {
        const std::size_t upTo = std::min(shown.size(), std::size_t(m_iCaretPos - from));
        int w = 0, h = 0;
        if (m_pBuffOutRef->Font()->GetTextExtent(std::string_view(shown).substr(0, upTo), w, h))
            offset = w;
    }
    // Keeps the line inside the field when the measured text is wider than the region.
    offset = std::min(offset, m_rcRegion.Width());
    const UIPoint pos = m_pBuffOutRef->DrawPos();
    s_Caret.v[0].x = s_Caret.v[1].x = float(pos.x + offset);
    s_Caret.v[0].y = float(pos.y);
    s_Caret.v[1].y = float(pos.y + s_Caret.height);
    RestartBlink();
}

bool CR4UIEdit::MoveBy(int dx, int dy)
{
    if (!CR4UIStatic::MoveBy(dx, dy))
        return false;
    // The caret is shared, so an edit without the focus must not move it.
    if (HasFocus()) {
        s_Caret.v[0].x += float(dx);
        s_Caret.v[1].x += float(dx);
        s_Caret.v[0].y += float(dy);
        s_Caret.v[1].y = s_Caret.v[0].y + float(s_Caret.height);
        RestartBlink();
    }
    return true;
}

void CR4UIEdit::Render()
{
    if (!m_bVisible)
        return;
    CR4UIBase::Render();
    if (!HasFocus() || !s_Caret.active)
        return;
    const float now = GetTimeSeconds();
    // The caret changes between shown and hidden once more than 0.4 seconds have passed, checked
    // only while drawing.
    if (now - s_Caret.lastBlink > 0.4f) {
        s_Caret.shown = !s_Caret.shown;
        s_Caret.lastBlink = now;
    }
    if (s_Caret.shown)
        ui_draw::DrawColored(ui_draw::Prim::LineList, s_Caret.v, 2, 1);
}

std::uint32_t CR4UIEdit::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (m_bVisible && (flags & MOUSE_LBCLICK) && IsIn(current)) {
        SetFocus();
        return UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    }
    return CR4UIBase::HandleMouse(flags, current, previous);
}

void CR4UIEdit::SetVisible(bool show)
{
    CR4UIStatic::SetVisible(show);
    // A hidden edit must not go on receiving what is typed.
    if (!show)
        KillFocus();
}

void CR4UIEdit::UpdateCaretFromWindow()
{
    if (s_pFocusedEdit && g_field)
        s_pFocusedEdit->SetCaretPos(int(g_field->SelectionStart() & 0xFFFF));
}

void CR4UIEdit::UpdateTextFromWindow()
{
    if (s_pFocusedEdit && g_field)
        s_pFocusedEdit->SetString(g_field->Text());
}

// The source must be a CR4UIEdit, as the cast is unchecked. The sound is created again from its
// file name because each edit deletes its own.
void CR4UIEdit::CopyOwnValues(const CR4UIBase& source)
{
    CR4UIStatic::CopyOwnValues(source);
    const auto& src = static_cast<const CR4UIEdit&>(source);
    m_iCaretPos = src.m_iCaretPos;
    m_iMaxStrLen = src.m_iMaxStrLen;
    m_szPassword = src.m_szPassword;
    DeleteSound(m_pSnd_Typing);
    if (src.m_pSnd_Typing)
        m_pSnd_Typing = CreateSound(SoundFileName(src.m_pSnd_Typing));
}
