#pragma once
// The text-entry service in place of a hidden edit window: SDL key events drive the editor model, SDL
// text input delivers committed text (UTF-8, converted to the game code page; characters the code page
// cannot hold are dropped) and the input method's composition, whose candidate window is placed at the
// focused edit's rectangle. Enter notifies the listener and inserts nothing; Tab is swallowed. Key events
// are only looked at: the caller still hands them to the keyboard state.
#include "platform/textentry/ITextInputField.h"
#include "platform/textentry/TextEditModel.h"

#include <memory>

union SDL_Event;

namespace platform {

class SdlTextEntry : public ITextInputField {
public:
    // clipboard: null uses the SDL clipboard.
    explicit SdlTextEntry(IClipboard* clipboard = nullptr);
    ~SdlTextEntry() override;

    void SetListener(ITextInputListener* listener) override { m_listener = listener; }
    void SetText(const std::string& codePageText) override;
    const std::string& Text() const override { return m_model.Text(); }
    std::size_t SelectionStart() const override { return m_model.SelectionStart(); }
    void Focus(int left, int top, int right, int bottom) override;
    void Unfocus() override;
    bool HasFocus() const override { return m_focused; }

    // Feeds one SDL event; true when the field used it (only while focused).
    bool HandleEvent(const SDL_Event& event);

    // The text being composed by the input method (code page), empty when none.
    const std::string& Composition() const { return m_composition; }
    TextEditModel& Model() { return m_model; }

private:
    std::unique_ptr<IClipboard> m_ownClipboard;
    TextEditModel m_model;
    ITextInputListener* m_listener = nullptr;
    std::string m_composition;
    bool m_focused = false;
};

} // namespace platform
