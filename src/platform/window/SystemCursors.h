#pragma once
// The system mouse cursors made from the game's cursor images (CursorImages.h), by image index.
#include "platform/window/CursorImages.h"

#include <array>

struct SDL_Cursor;

namespace platform {

class SystemCursors {
public:
    // Makes the seven cursors; those SDL cannot make stay null (the default arrow shows instead).
    SystemCursors();
    ~SystemCursors();
    SystemCursors(const SystemCursors&) = delete;
    SystemCursors& operator=(const SystemCursors&) = delete;

    // Shows the cursor of the image index; -1 or an index without a cursor keeps the system arrow.
    void Set(int index);
    int Current() const { return m_current; }
    // Shows or hides the system cursor (hidden while the game draws its own).
    static void Show(bool shown);
    static bool IsShown();

private:
    std::array<SDL_Cursor*, kCursorImageCount> m_cursors{};
    int m_current = -1;
};

} // namespace platform
