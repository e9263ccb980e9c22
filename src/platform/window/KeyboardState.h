#pragma once
// The keyboard as the game reads it once a frame: 256 bytes by key code (DikCodes.h), 0x80 for a key
// that is down. It is fed by the event pump's key events and behaves as a foreground keyboard device:
// while the window has no keyboard focus the device is lost, reading fails and Acquire fails, so a key
// that was down when the focus went never stays down. A key that goes down and up again between two
// reads is still read as down once, so a quick tap is never lost between frames. Each read also gives
// the keys that changed since the last one in the order their first change came in, and the keys that
// went from up to down since then, so that a second tap of a key read as down last time is not lost
// either (the state alone would show it down twice in a row).
#include <array>
#include <cstdint>

namespace platform {

class KeyboardState {
public:
    using Keys = std::array<std::uint8_t, 256>;
    // What happened since the last read: the key codes in the order their first change came in
    // (count entries are used), and 0x80 in pressed for every key that went from up to down.
    struct Changes {
        std::array<std::uint8_t, 256> keys{};
        int count = 0;
        Keys pressed{};
    };

    // A key went down or up (code 0 is ignored).
    void OnKey(std::uint8_t dik, bool down);
    // The window gained or lost the keyboard focus. Losing it drops every key and the acquisition.
    void SetFocus(bool focused);
    bool HasFocus() const { return m_focused; }

    // True when the keyboard is usable again (the window has the focus); reading then works.
    bool Acquire();
    // Copies the state and forgets the taps it reported; changes, when given, gets what happened since
    // the last read. False (keys and changes untouched) while the keyboard is not acquired.
    bool Read(Keys& keys, Changes* changes = nullptr);

    bool IsDown(std::uint8_t dik) const { return m_keys[dik] != 0; }

private:
    Keys m_keys{};
    Keys m_tapped{}; // went down since the last read
    Keys m_changed{}; // went down or up since the last read: listed in m_changes
    Changes m_changes;
    bool m_focused = false;
    bool m_acquired = false;
};

} // namespace platform
