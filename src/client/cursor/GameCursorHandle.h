#pragma once
// The game names its seven cursors by their cursor numbers 1..7 (0: no cursor). The system cursor shows
// the image of that number; the software cursor draws the same image by its image index.
#include <cstdint>

namespace platform {
class SystemCursors;
}

using GameCursorHandle = int;

// The image index of a cursor number: 4→3, 5→1, 2→4, 3→2, 1→0, 7→5, 6→6; any other number 3;
// no cursor (0) 255, which draws nothing.
std::uint8_t CursorImageIndex(GameCursorHandle cursor);

// The system cursor: shows the cursor's image through the installed cursors (none installed: only
// remembered, as in tests).
void SetSystemCursor(GameCursorHandle cursor);
GameCursorHandle CurrentSystemCursor();
void InstallSystemCursors(platform::SystemCursors* cursors);
// Hides or shows the system cursor (hidden while the software cursor exists).
void ShowSystemCursor(bool shown);
bool IsSystemCursorShown();
