#include "client/input/CGameInput.h"

#include "platform/window/MouseState.h"

#include <cstdlib>

CGameInput* GameInput = nullptr;

bool CGameInput::Init(platform::KeyboardState* keyboard, const platform::MouseState* mouse)
{
    m_keyboard = keyboard;
    m_mouse = mouse;
    AcquireKeyboard();
    return true;
}

void CGameInput::AcquireKeyboard()
{
    if (m_keyboard && m_keyboard->Acquire()) {
        m_keys.fill(0);
        m_prevKeys.fill(0);
    }
}

void CGameInput::Release()
{
    m_keys.fill(0);
    m_prevKeys.fill(0);
    m_keyboard = nullptr;
    m_mouse = nullptr;
}

void CGameInput::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void CGameInput::Update(std::uint32_t nowMs)
{
    UpdateKeys();
    UpdateMouse(nowMs);
}

void CGameInput::UpdateKeys()
{
    m_prevKeys = m_keys;
    if (!m_keyboard || !m_keyboard->Read(m_keys, &m_changes)) {
        // The pressed and released arrays keep last frame's values until the keyboard is back.
        AcquireKeyboard();
        return;
    }
    m_noKeyDown = 1;
    for (std::size_t i = 0; i < 256; ++i) {
        const bool now = m_keys[i] != 0;
        const bool before = m_prevKeys[i] != 0;
        // A key read as down last frame that was let go and pressed again since is pressed again.
        m_pressed[i] = ((!before && now) || (before && m_changes.pressed[i])) ? 1 : 0;
        m_released[i] = (before && !now) ? 1 : 0;
        if (now)
            m_noKeyDown = 0;
    }
    // The changed keys in arrival order, then those whose change came in before the last read.
    std::array<bool, 256> listed{};
    m_changedCount = 0;
    for (int i = 0; i < m_changes.count; ++i) {
        const std::uint8_t key = m_changes.keys[std::size_t(i)];
        if (m_pressed[key] || m_released[key]) {
            listed[key] = true;
            m_changedKeys[std::size_t(m_changedCount++)] = key;
        }
    }
    for (std::size_t key = 0; key < 256; ++key)
        if ((m_pressed[key] || m_released[key]) && !listed[key])
            m_changedKeys[std::size_t(m_changedCount++)] = std::uint8_t(key);
}

void CGameInput::UpdateMouse(std::uint32_t nowMs)
{
    m_prevCursor = m_cursor;
    if (!m_mouse)
        return;
    m_cursor = {m_mouse->x, m_mouse->y};
    if (m_cursor.x < 0 || m_cursor.y < 0 || m_cursor.x >= m_clientWidth || m_cursor.y >= m_clientHeight)
        return;

    struct Button {
        bool down;
        std::uint32_t click, clicked, held, dbl;
    };
    // A button that went down and up again since the last frame counts as held for this one frame. One
    // that was held last frame and has been pressed again since was let go in between: this frame
    // shows the release, and the new press waits for the next frame, so no click is lost.
    const unsigned presses[3] = {m_mouse->leftPresses, m_mouse->middlePresses, m_mouse->rightPresses};
    const bool physical[3] = {m_mouse->left, m_mouse->middle, m_mouse->right};
    const std::uint32_t heldBits[3] = {MOUSE_LBDOWN, MOUSE_MBDOWN, MOUSE_RBDOWN};
    bool down[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const bool pending = presses[i] != m_seenPresses[i];
        if (pending && (m_mouseFlags & heldBits[i])) {
            down[i] = false;
        } else if (pending) {
            down[i] = true;
            ++m_seenPresses[i];
        } else {
            down[i] = physical[i];
        }
    }
    const Button buttons[3] = {
        {down[0], MOUSE_LBCLICK, MOUSE_LBCLICKED, MOUSE_LBDOWN, MOUSE_LBDBLCLK},
        {down[1], MOUSE_MBCLICK, MOUSE_MBCLICKED, MOUSE_MBDOWN, MOUSE_MBDBLCLK},
        {down[2], MOUSE_RBCLICK, MOUSE_RBCLICKED, MOUSE_RBDOWN, MOUSE_RBDBLCLK},
    };
    m_prevMouseFlags = m_mouseFlags;
    std::uint32_t flags = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const Button& b = buttons[i];
        const bool before = (m_prevMouseFlags & b.held) != 0;
        if (b.down)
            flags |= b.held;
        if (b.down && !before)
            flags |= b.click;
        if (!b.down && before) {
            flags |= b.clicked;
            const UIPoint& last = m_lastReleasePos[i];
            const bool near = std::abs(m_cursor.x - last.x) <= kDoubleClickPixels &&
                              std::abs(m_cursor.y - last.y) <= kDoubleClickPixels;
            if (m_hadRelease[i] && nowMs - m_lastRelease[i] < kDoubleClickMs && near)
                flags |= b.dbl;
            m_lastRelease[i] = nowMs;
            m_lastReleasePos[i] = m_cursor;
            m_hadRelease[i] = true;
        }
    }
    m_mouseFlags = flags;
    // Pressed and held positions, in the order of ClickPos.
    const std::uint32_t posBits[6] = {MOUSE_LBCLICK, MOUSE_LBDOWN, MOUSE_MBCLICK,
                                      MOUSE_MBDOWN,  MOUSE_RBCLICK, MOUSE_RBDOWN};
    for (std::size_t i = 0; i < 6; ++i)
        if (flags & posBits[i])
            m_clickPos[i] = m_cursor;
}
