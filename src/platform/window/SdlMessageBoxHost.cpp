/*
 * Shows a message box through SDL and turns the outcome into an MBR_ answer, or leaves the answer
 * to AnswerUnshown when SDL reports a failure. The scoped class makes its own host the current one
 * and puts the former one back when it ends. Nested scopes must therefore end in reverse order.
 */
#include "platform/window/SdlMessageBoxHost.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

int SdlMessageBoxHost::Show(const std::string& text, const std::string& title, unsigned flags)
{
    const bool yesNo = (flags & 0xF) == MB_YesNo;
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if (yesNo) {
        // The button ids are the MBR_ answers themselves, so the pressed id is returned without
        // translation.
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MBR_Yes, "Yes"};
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MBR_No, "No"};
    } else {
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MBR_Ok,
                            "OK"};
    }
    const Uint32 kind = (flags & 0xF0) == MB_IconError     ? SDL_MESSAGEBOX_ERROR
                        : (flags & 0xF0) == MB_IconWarning ? SDL_MESSAGEBOX_WARNING
                                                           : SDL_MESSAGEBOX_INFORMATION;
    const SDL_MessageBoxData data{kind, m_parent, title.c_str(), text.c_str(), count, buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "[message box] not shown: %s\n", SDL_GetError());
        return AnswerUnshown(text, title, flags);
    }
    // Closing a yes-or-no box counts as No, the same answer as the Escape key gives.
    if (pressed < 0) // closed without a button
        return yesNo ? MBR_No : MBR_Ok;
    return pressed;
}

ScopedSdlMessageBoxes::ScopedSdlMessageBoxes() : m_previous(CurrentMessageBoxHost())
{
    SetMessageBoxHost(&m_host);
}

ScopedSdlMessageBoxes::~ScopedSdlMessageBoxes()
{
    SetMessageBoxHost(m_previous);
}

} // namespace platform
