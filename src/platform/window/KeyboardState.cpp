#include "platform/window/KeyboardState.h"

namespace platform {

void KeyboardState::OnKey(std::uint8_t dik, bool down)
{
    if (dik == 0 || !m_focused)
        return;
    m_keys[dik] = down ? 0x80 : 0;
    if (down)
        m_tapped[dik] = 0x80;
}

void KeyboardState::SetFocus(bool focused)
{
    m_focused = focused;
    if (!focused) {
        m_keys.fill(0);
        m_tapped.fill(0);
        m_acquired = false;
    }
}

bool KeyboardState::Acquire()
{
    m_acquired = m_focused;
    return m_acquired;
}

bool KeyboardState::Read(Keys& keys)
{
    if (!m_acquired || !m_focused)
        return false;
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = m_keys[i] | m_tapped[i];
    m_tapped.fill(0);
    return true;
}

} // namespace platform
