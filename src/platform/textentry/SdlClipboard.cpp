/*
 * Passes text between the editor's code page and the UTF-8 clipboard of SDL.
 */
#include "platform/textentry/SdlClipboard.h"

#include "platform/base/CodePage.h"

#include <SDL.h>

namespace platform {

void SdlClipboard::SetText(const std::string& text) { SDL_SetClipboardText(CodePageToUtf8(text).c_str()); }

std::string SdlClipboard::GetText()
{
    char* utf8 = SDL_GetClipboardText();
    if (!utf8)
        return {};
    std::string out = Utf8ToCodePage(utf8);
    // SDL allocated this string, so it must be released with SDL_free.
    SDL_free(utf8);
    return out;
}

} // namespace platform
