#pragma once
// The text-entry field. The interface draws the text and a blinking caret; typing, editing keys and the
// input method go to the one text-input field (platform::ITextInputField), which follows the focused
// edit. Exactly one edit has the focus at a time. Every change of the field's text is copied into the
// focused edit; Enter sends UIMSG_EDIT_ENTER to the focused edit's parent. A text wider than the field
// scrolls so that the caret stays in view.
// Tail: the static's, then the 'typing' sound name (int32 length <= 260 + bytes).
#include "R4Base/ui/CR4UIStatic.h"
#include "R4Base/ui/UIDraw.h"

namespace platform {
class ITextInputField;
}

class CR4UIEdit : public CR4UIStatic {
public:
    class CR4Caret {
    public:
        virtual ~CR4Caret() = default;
        int active = 0;
        int height = 0;
        float lastBlink = 0.0f;
        bool shown = false;
        UIColorVertex v[2] = {{0, 0, 0.9f, 1.0f, 0xFFFF0000}, {0, 10, 0.9f, 1.0f, 0xFFFF0000}};
    };

    CR4UIEdit();
    ~CR4UIEdit() override;

    void Release() override;
    bool Load(File& file) override;
    bool MoveBy(int dx, int dy) override;
    void Render() override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void SetVisible(bool show) override;
    std::string GetString() const override;
    void SetString(const std::string& text) override;

    bool SetFocus();
    void KillFocus();
    void SetCaretPos(int index);
    void SetMaxLength(int n);
    int MaxLength() const { return m_iMaxStrLen; }
    int CaretPos() const { return m_iCaretPos; }
    bool HasFocus() const { return s_pFocusedEdit == this; }
    CR4SndObj* TypingSound() const { return m_pSnd_Typing; }

    // The text-input field the edits type into (not owned; null: none, edits can be focused but not typed
    // into). Installing it makes the edits its listener.
    static void SetTextInputField(platform::ITextInputField* field);
    static platform::ITextInputField* TextInputField();
    static CR4UIEdit* FocusedEdit() { return s_pFocusedEdit; }
    static const CR4Caret& Caret() { return s_Caret; }
    // Places the caret at the start of the field's selection.
    static void UpdateCaretFromWindow();
    // Copies the field's text into the focused edit (the field's change notification).
    static void UpdateTextFromWindow();
    // Called after the field's text changed into a focused edit (text and caret already updated); the
    // game uses it to put the cursor back to its normal image. Null: none.
    static void SetTextChangedHook(void (*hook)());

protected:
    void CopyOwnValues(const CR4UIBase& source) override;
    bool IsPassword() const { return (m_dwStyle & UISTYLE_EDIT_PASSWORD) != 0; }
    // A text wider than the field is shown from where the caret's part of it stays in view, and as much
    // of it as fits.
    void ScrollToCaret();

    int m_iCaretPos = 0;
    int m_iMaxStrLen = 0x7FFFFFFF;
    std::string m_szPassword;
    CR4SndObj* m_pSnd_Typing = nullptr;

    static CR4UIEdit* s_pFocusedEdit;
    static CR4Caret s_Caret;
};
