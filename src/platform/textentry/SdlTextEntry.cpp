/*
 * Turns SDL events into edits on m_model while the field has focus. Committed text goes to Insert
 * and editing keys to ApplyKey; the model's change callback then reaches the listener as
 * OnTextInputChanged, before HandleEvent reports OnTextInputKey. Composition text is held apart in
 * m_composition and enters the model only once SDL delivers it as text input.
 */
#include "platform/textentry/SdlTextEntry.h"

#include "platform/base/CodePage.h"
#include "platform/textentry/SdlClipboard.h"

#include <SDL.h>

namespace platform {

SdlTextEntry::SdlTextEntry(IClipboard* clipboard)
{
    if (!clipboard) {
        m_ownClipboard = std::make_unique<SdlClipboard>();
        clipboard = m_ownClipboard.get();
    }
    m_model.SetClipboard(clipboard);
    // The listener is looked up when the callback runs, so it may be set, replaced or cleared
    // after construction.
    m_model.SetChangeCallback([this] {
        if (m_listener)
            m_listener->OnTextInputChanged();
    });
}

SdlTextEntry::~SdlTextEntry()
{
    if (m_focused)
        SDL_StopTextInput();
}

void SdlTextEntry::SetText(const std::string& codePageText) { m_model.SetText(codePageText); }

void SdlTextEntry::Focus(int left, int top, int right, int bottom)
{
    SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_SetTextInputRect(&rect);
    // Calling Focus again while focused only moves the rectangle; text input is not started a
    // second time.
    if (!m_focused)
        SDL_StartTextInput();
    m_focused = true;
}

void SdlTextEntry::Unfocus()
{
    if (m_focused)
        SDL_StopTextInput();
    m_focused = false;
    // An unfinished composition is discarded, not inserted.
    m_composition.clear();
}

bool SdlTextEntry::HandleEvent(const SDL_Event& event)
{
    if (!m_focused)
        return false;
    switch (event.type) {
    case SDL_TEXTINPUT:
        // The commit replaces the composition, so it is cleared first; a listener called from
        // Insert then sees no stale composition beside the new text.
        m_composition.clear();
        m_model.Insert(Utf8ToCodePage(event.text.text));
        if (m_listener)
            m_listener->OnTextInputKey();
        return true;
    case SDL_TEXTEDITING:
        m_composition = Utf8ToCodePage(event.edit.text);
        return true;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        const Uint16 mod = event.key.keysym.mod;
        const bool shift = (mod & KMOD_SHIFT) != 0;
        const bool ctrl = (mod & KMOD_CTRL) != 0;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (m_listener)
                m_listener->OnTextInputEnter();
            return true;
        }
        if (key == SDLK_TAB)
            return true;
        bool handled = true;
        switch (key) {
        case SDLK_LEFT: m_model.ApplyKey(EditKey::Left, shift); break;
        case SDLK_RIGHT: m_model.ApplyKey(EditKey::Right, shift); break;
        case SDLK_HOME: m_model.ApplyKey(EditKey::Home, shift); break;
        case SDLK_END: m_model.ApplyKey(EditKey::End, shift); break;
        case SDLK_BACKSPACE: m_model.ApplyKey(EditKey::Backspace); break;
        case SDLK_DELETE: m_model.ApplyKey(shift ? EditKey::Cut : EditKey::Delete); break;
        case SDLK_INSERT:
            if (shift)
                m_model.ApplyKey(EditKey::Paste);
            else if (ctrl)
                m_model.ApplyKey(EditKey::Copy);
            break;
        // Without Ctrl the key is left unhandled and ApplyKey is not run; the letter itself
        // arrives separately as SDL_TEXTINPUT. The same holds for c, x and v.
        case SDLK_a: handled = ctrl && m_model.ApplyKey(EditKey::SelectAll); break;
        case SDLK_c: handled = ctrl && m_model.ApplyKey(EditKey::Copy); break;
        case SDLK_x: handled = ctrl && m_model.ApplyKey(EditKey::Cut); break;
        case SDLK_v: handled = ctrl && m_model.ApplyKey(EditKey::Paste); break;
        default: handled = false; break;
        }
        if (m_listener)
            m_listener->OnTextInputKey();
        return handled;
    }
    default: return false;
    }
}

} // namespace platform
