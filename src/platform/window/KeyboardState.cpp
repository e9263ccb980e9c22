#include "platform/window/KeyboardState.h"

namespace platform {

void KeyboardState::OnKey(std::uint8_t dik, bool down)
{
    if (dik == 0 || !m_focused)
        return;
    m_keys[dik] = down ? 0x80 : 0;
}

void KeyboardState::SetFocus(bool focused)
{
    m_focused = focused;
    if (!focused) {
        m_keys.fill(0);
        m_acquired = false;
    }
}

bool KeyboardState::Acquire()
{
    m_acquired = m_focused;
    return m_acquired;
}

bool KeyboardState::Read(Keys& keys) const
{
    if (!m_acquired || !m_focused)
        return false;
    keys = m_keys;
    return true;
}

} // namespace platform
