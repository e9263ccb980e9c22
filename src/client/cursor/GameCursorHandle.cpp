/*
 * Remembers the current system cursor and whether it is shown, and forwards changes to the
 * platform cursors if some are installed.
 */
#include "client/cursor/GameCursorHandle.h"

#include "platform/window/SystemCursors.h"

namespace {
// Not owned: nothing here deletes it, so it must outlive its use or be replaced with null.
platform::SystemCursors* g_cursors = nullptr;
GameCursorHandle g_current = 0;
bool g_shown = true;
} // namespace

std::uint8_t CursorImageIndex(GameCursorHandle cursor)
{
    switch (cursor) {
    case 0:
        return 255;
    case 4:
        return 3;
    case 5:
        return 1;
    case 2:
        return 4;
    case 3:
        return 2;
    case 1:
        return 0;
    case 7:
        return 5;
    case 6:
        return 6;
    default:
        return 3;
    }
}

void SetSystemCursor(GameCursorHandle cursor)
{
    g_current = cursor;
    // No cursor is passed on as -1, not as the 255 that CursorImageIndex returns.
    if (g_cursors)
        g_cursors->Set(cursor == 0 ? -1 : CursorImageIndex(cursor));
}

GameCursorHandle CurrentSystemCursor()
{
    return g_current;
}

void InstallSystemCursors(platform::SystemCursors* cursors)
{
    g_cursors = cursors;
}

void ShowSystemCursor(bool shown)
{
    g_shown = shown;
    if (g_cursors)
        platform::SystemCursors::Show(shown);
}

bool IsSystemCursorShown()
{
    return g_shown;
}
