#pragma once
// The one text field that takes the keyboard for the focused interface edit: the interface draws the
// text itself and copies the field's text on every change. The program's field is SdlTextEntry; tests
// may use a TextEditModel-backed fake.
#include <cstddef>
#include <string>

namespace platform {

class ITextInputListener {
public:
    virtual ~ITextInputListener() = default;
    // The field's text changed through typing, deleting, cutting, pasting or composition commit.
    virtual void OnTextInputChanged() = 0;
    // Enter was pressed (it inserts nothing).
    virtual void OnTextInputEnter() = 0;
    // A key was handled; the selection may have moved.
    virtual void OnTextInputKey() = 0;
};

class ITextInputField {
public:
    virtual ~ITextInputField() = default;
    virtual void SetListener(ITextInputListener* listener) = 0;
    // Setting the text from the program raises no change notification.
    virtual void SetText(const std::string& codePageText) = 0;
    virtual const std::string& Text() const = 0;
    virtual std::size_t SelectionStart() const = 0;
    // Takes the keyboard and places the input-method candidate window at the rectangle.
    virtual void Focus(int left, int top, int right, int bottom) = 0;
    // Gives the keyboard back to the game window.
    virtual void Unfocus() = 0;
    virtual bool HasFocus() const = 0;
};

} // namespace platform
