#pragma once
// Element kinds, states, style bits, message codes and mouse results shared by every interface element,
// and the plain point and rectangle types the toolkit works in (screen pixels).
#include <cstdint>

struct UIPoint {
    int x = 0;
    int y = 0;
    bool operator==(const UIPoint&) const = default;
};

// Layout files may hold any 32-bit coordinates; the loader clamps them to this magnitude, far beyond any
// screen, so widths, centres, moves and products of two extents of loaded elements stay inside int.
inline constexpr int kMaxLayoutCoordinate = 16384;

struct UIRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const UIRect&) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Right and bottom edges inside: the rule of the element base.
    bool ContainsInclusive(const UIPoint& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    // Right and bottom edges outside (the platform's point-in-rectangle rule).
    bool Contains(const UIPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

enum UIType : std::int32_t {
    UI_TYPE_BASE = 0,
    UI_TYPE_BUTTON = 1,
    UI_TYPE_STATIC = 2,
    UI_TYPE_PROGRESS = 3,
    UI_TYPE_IMAGE = 4,
    UI_TYPE_SCROLLBAR = 5,
    UI_TYPE_STRING = 6,
    UI_TYPE_TRACKBAR = 7,
    UI_TYPE_EDIT = 8,
    UI_TYPE_AREA = 9,
    UI_TYPE_TOOLTIP = 10,
    UI_TYPE_ICON = 11,
    UI_TYPE_ICON_WND = 12,
    UI_TYPE_LIST = 14,
};

enum UIState : std::uint8_t {
    UI_STATE_COMMON_NONE = 0,
    UI_STATE_COMMON_MOVE = 1,
    UI_STATE_BUTTON_NORMAL = 2,
    UI_STATE_BUTTON_DOWN = 3,
    UI_STATE_BUTTON_DOWN_2CHECKDOWN = 4,
    UI_STATE_BUTTON_DOWN_2CHECKUP = 5,
    UI_STATE_BUTTON_ON = 6,
    UI_STATE_BUTTON_DISABLE = 7,
    UI_STATE_TRACKBAR_THUMBDRAG = 9,
    UI_STATE_LIST_DISABLE = 11,
    UI_STATE_ICON_MOVING = 12,
};

using UIStyle = std::uint32_t;
inline constexpr std::uint32_t UISTYLE_ALWAYSTOP = 0x1;
inline constexpr std::uint32_t UISTYLE_NEVER_RAISED = 0x4;
inline constexpr std::uint32_t UISTYLE_EXCLUSIVE = 0x8;
inline constexpr std::uint32_t UISTYLE_INDEPENDENT = 0x10;
inline constexpr std::uint32_t UISTYLE_AUTO_CLOSE = 0x20;
inline constexpr std::uint32_t UISTYLE_GROUP_A = 0x40;
inline constexpr std::uint32_t UISTYLE_GROUP_B = 0x80;
inline constexpr std::uint32_t UISTYLE_ICON_HIGHLIGHT = 0x1000;
inline constexpr std::uint32_t UISTYLE_ICON_CERTIFICATION_NEED = 0x2000;
inline constexpr std::uint32_t UISTYLE_ICON_NO_DURABILITY = 0x4000;
inline constexpr std::uint32_t UISTYLE_BTN_NORMAL = 0x10000;
inline constexpr std::uint32_t UISTYLE_IMAGE_ANIMATE = 0x10000;
inline constexpr std::uint32_t UISTYLE_SCROLL_HORIZONTAL = 0x10000;
inline constexpr std::uint32_t UISTYLE_BTN_CHECK = 0x20000;
inline constexpr std::uint32_t UISTYLE_TRACKBAR_VERTICAL = 0x20000;
inline constexpr std::uint32_t UISTYLE_STRING_SINGLELINE = 0x100000;
inline constexpr std::uint32_t UISTYLE_STRING_ALIGNLEFT = 0x200000;
inline constexpr std::uint32_t UISTYLE_STRING_ALIGNRIGHT = 0x400000;
inline constexpr std::uint32_t UISTYLE_STRING_ALIGNCENTER = 0x800000;
inline constexpr std::uint32_t UISTYLE_STRING_ALIGNTOP = 0x1000000;
inline constexpr std::uint32_t UISTYLE_STRING_ALIGNBOTTOM = 0x2000000;
inline constexpr std::uint32_t UISTYLE_STRING_ALIGNVCENTER = 0x4000000;
inline constexpr std::uint32_t UISTYLE_EDIT_PASSWORD = 0x10000000;
inline constexpr std::uint32_t UISTYLE_PROGRESS_RIGHT2LEFT = 0x20000000;
inline constexpr std::uint32_t UISTYLE_PROGRESS_TOP2BOTTOM = 0x40000000;
inline constexpr std::uint32_t UISTYLE_PROGRESS_BOTTOM2TOP = 0x80000000;

using UIMouseResult = std::uint32_t;
inline constexpr std::uint32_t UI_MOUSEPROC_DONESOMETHING = 0x1;
inline constexpr std::uint32_t UI_MOUSEPROC_CHILDDONESOMETHING = 0x2;
inline constexpr std::uint32_t UI_MOUSEPROC_INREGION = 0x4;
inline constexpr std::uint32_t UI_MOUSEPROC_PREVINREGION = 0x8;
inline constexpr std::uint32_t UI_MOUSEPROC_DIALOGFOCUS = 0x10;

using UIMessage = std::uint32_t;
inline constexpr std::uint32_t UIMSG_PRESSED = 0x1;
inline constexpr std::uint32_t UIMSG_TRACK_MOVED = 0x10;
inline constexpr std::uint32_t UIMSG_SCROLL_MOVED = 0x100;
inline constexpr std::uint32_t UIMSG_EDIT_ENTER = 0x1000;
inline constexpr std::uint32_t UIMSG_ICON_GRAB = 0x10000;
inline constexpr std::uint32_t UIMSG_ICON_DRAG = 0x20000;
inline constexpr std::uint32_t UIMSG_ICON_UP = 0x40000;
inline constexpr std::uint32_t UIMSG_ICON_DBLCLICK = 0x80000;
inline constexpr std::uint32_t UIMSG_LIST_SELECT = 0x200000;
inline constexpr std::uint32_t UIMSG_LIST_DBLCLICK = 0x400000;
inline constexpr std::uint32_t UIMSG_ICON_RPRESS = 0x1000000;
inline constexpr std::uint32_t UIMSG_ICON_RRELEASE = 0x4000000;
inline constexpr std::uint32_t UIMSG_ICON_RDBLCLICK = 0x8000000;
inline constexpr std::uint32_t UIMSG_STRING_CLICK = 0x10000000;
inline constexpr std::uint32_t UIMSG_STRING_DBLCLICK = 0x20000000;

// Mouse-button bits of one frame, handed to every HandleMouse.
using MouseFlag = std::uint32_t;
inline constexpr std::uint32_t MOUSE_LBCLICK = 0x1;
inline constexpr std::uint32_t MOUSE_LBCLICKED = 0x2;
inline constexpr std::uint32_t MOUSE_LBDOWN = 0x4;
inline constexpr std::uint32_t MOUSE_MBCLICK = 0x8;
inline constexpr std::uint32_t MOUSE_MBCLICKED = 0x10;
inline constexpr std::uint32_t MOUSE_MBDOWN = 0x20;
inline constexpr std::uint32_t MOUSE_RBCLICK = 0x40;
inline constexpr std::uint32_t MOUSE_RBCLICKED = 0x80;
inline constexpr std::uint32_t MOUSE_RBDOWN = 0x100;
inline constexpr std::uint32_t MOUSE_LBDBLCLK = 0x200;
inline constexpr std::uint32_t MOUSE_MBDBLCLK = 0x400;
inline constexpr std::uint32_t MOUSE_RBDBLCLK = 0x800;

// Keyboard scan codes the toolkit itself reacts to (the DirectInput numbering the game uses).
enum UIKey : int {
    UIKEY_ESCAPE = 0x01,
    UIKEY_RETURN = 0x1C,
    UIKEY_NUMPADENTER = 0x9C,
};

// Set while a procedure waits for a server answer: buttons, strings and areas ignore the mouse.
extern bool g_WaitingForServer;
