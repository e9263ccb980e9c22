#include "platform/window/CursorImages.h"

namespace platform {
namespace {

struct Style {
    std::uint32_t fill;
    std::uint32_t outline;
    int shift; // pressed cursors are drawn one pixel further in
    bool sword;
};

constexpr Style kStyles[kCursorImageCount] = {
    {0xFFD02020u, 0xFF200000u, 0, true},  // attack
    {0xFFE8C060u, 0xFF302000u, 0, false}, // normal, second nation
    {0xFFB08830u, 0xFF302000u, 1, false}, // pressed, second nation
    {0xFFF0F0F0u, 0xFF101010u, 0, false}, // normal
    {0xFFB8B8B8u, 0xFF101010u, 1, false}, // pressed
    {0xFF60C060u, 0xFF0C200Cu, 0, false},
    {0xFF6080E0u, 0xFF0C1030u, 0, false},
};

// The arrow: a left edge straight down, a diagonal edge, and a short tail.
bool InArrow(int x, int y)
{
    if (y < 0 || x < 0 || y > 20)
        return false;
    if (y <= 15)
        return x <= y * 2 / 3;
    // tail below the head: a narrow slanted bar
    return x >= (y - 15) + 3 && x <= (y - 15) + 6;
}

bool InSword(int x, int y)
{
    // a blade along the diagonal and a cross guard
    const int d = x - y;
    if (x >= 0 && y >= 0 && x < 22 && y < 22 && d >= -1 && d <= 1)
        return true;
    const int s = x + y;
    return s >= 30 && s <= 32 && x >= 12 && x <= 20;
}

} // namespace

CursorImage MakeCursorImage(int index)
{
    CursorImage img;
    if (index < 0 || index >= kCursorImageCount)
        return img;
    const Style& st = kStyles[index];
    const int n = CursorImage::kSize;
    img.argb.assign(std::size_t(n * n), 0u);
    auto inside = [&](int x, int y) {
        return st.sword ? InSword(x - 1, y - 1) : InArrow(x - 1 - st.shift, y - 1 - st.shift);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (inside(x, y)) {
                const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                img.argb[std::size_t(y * n + x)] = edge ? st.outline : st.fill;
            }
        }
    img.hotX = 1 + st.shift;
    img.hotY = 1 + st.shift;
    return img;
}

} // namespace platform
