/*
 * Builds one SDL cursor per game image up front and switches between them by index, falling back
 * to SDL's default cursor where none was made.
 */
#include "platform/window/SystemCursors.h"

#include <SDL.h>

namespace platform {

SystemCursors::SystemCursors()
{
    for (int i = 0; i < kCursorImageCount; ++i) {
        CursorImage img = MakeCursorImage(i);
        // The surface uses img's pixels without copying them, so it must be freed before img ends
        // with this turn of the loop.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.argb.data(), CursorImage::kSize, CursorImage::kSize,
                                                            32, CursorImage::kSize * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            continue;
        m_cursors[std::size_t(i)] = SDL_CreateColorCursor(s, img.hotX, img.hotY);
        SDL_FreeSurface(s);
    }
}

SystemCursors::~SystemCursors()
{
    for (SDL_Cursor* c : m_cursors)
        if (c)
            SDL_FreeCursor(c);
}

void SystemCursors::Set(int index)
{
    // The index is kept even when the default cursor stands in for it.
    m_current = index;
    if (index >= 0 && index < kCursorImageCount && m_cursors[std::size_t(index)])
        SDL_SetCursor(m_cursors[std::size_t(index)]);
    else
        SDL_SetCursor(SDL_GetDefaultCursor());
}

void SystemCursors::Show(bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool SystemCursors::IsShown()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

} // namespace platform
