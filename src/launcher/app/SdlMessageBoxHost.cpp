/*
 * Turns a platform message-box request into an SDL dialog: the flags choose buttons and icon, and
 * the pressed button's id comes back as the result.
 */
#include "launcher/app/SdlMessageBoxHost.h"

#include <SDL.h>

namespace launcher {

int SdlMessageBoxHost::Show(const std::string& text, const std::string& title, unsigned flags)
{
    // The low four bits of flags select the buttons and the next four the icon, so each group is
    // masked before it is compared.
    const bool yesNo = (flags & 0xF) == platform::MB_YesNo;
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if (yesNo) {
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, platform::MBR_Yes, "Yes"};
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, platform::MBR_No, "No"};
    } else {
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                            platform::MBR_Ok, "OK"};
    }
    const Uint32 kind = (flags & 0xF0) == platform::MB_IconError     ? SDL_MESSAGEBOX_ERROR
                        : (flags & 0xF0) == platform::MB_IconWarning ? SDL_MESSAGEBOX_WARNING
                                                                     : SDL_MESSAGEBOX_INFORMATION;
    const SDL_MessageBoxData data{kind, m_parent, title.c_str(), text.c_str(), count, buttons, nullptr};
    int pressed = 0;
    // SDL reports -1 when the box is closed without a button. That and a failed box count as No
    // for a question, so nothing is agreed to without a real answer.
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
        return yesNo ? platform::MBR_No : platform::MBR_Ok;
    return pressed;
}

} // namespace launcher
