#include "platform/window/KeyboardState.h"

namespace platform {

void KeyboardState::OnKey(std::uint8_t dik, bool down)
{
    if (dik == 0 || !m_focused)
        return;
    if (down && !m_keys[dik])
        m_changes.pressed[dik] = 0x80; // a new press, not the key repeating
    m_keys[dik] = down ? 0x80 : 0;
    if (down)
        m_tapped[dik] = 0x80;
    if (!m_changed[dik]) {
        m_changed[dik] = 1;
        m_changes.keys[std::size_t(m_changes.count++)] = dik;
    }
}

void KeyboardState::SetFocus(bool focused)
{
    m_focused = focused;
    if (!focused) {
        m_keys.fill(0);
        m_tapped.fill(0);
        m_changed.fill(0);
        m_changes.count = 0;
        m_changes.pressed.fill(0);
        m_acquired = false;
    }
}

bool KeyboardState::Acquire()
{
    m_acquired = m_focused;
    return m_acquired;
}

bool KeyboardState::Read(Keys& keys, Changes* changes)
{
    if (!m_acquired || !m_focused)
        return false;
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = m_keys[i] | m_tapped[i];
    if (changes)
        *changes = m_changes;
    // A tap read as down now is read as up next time: its change stays listed, in its place.
    int kept = 0;
    for (int i = 0; i < m_changes.count; ++i) {
        const std::uint8_t key = m_changes.keys[std::size_t(i)];
        if (m_tapped[key] && !m_keys[key])
            m_changes.keys[std::size_t(kept++)] = key;
        else
            m_changed[key] = 0;
    }
    m_changes.count = kept;
    m_changes.pressed.fill(0);
    m_tapped.fill(0);
    return true;
}

} // namespace platform
