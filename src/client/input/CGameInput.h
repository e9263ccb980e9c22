#pragma once
// The keyboard and mouse state of this frame and the last one: key bytes by game key code with the
// keys pressed and released this frame, the mouse flags (MOUSE_* of the interface toolkit), the cursor
// position in client coordinates and where the last clicks were. Filled once a frame by the
// procedures' per-frame update; the interface and play read it.
#include "R4Base/ui/UITypes.h"
#include "platform/window/KeyboardState.h"

#include <array>
#include <cstdint>

namespace platform {
struct MouseState;
}

class CGameInput {
public:
    // A release within this time of the previous release of the same button, and within this many pixels of
    // where that one was (each way), is a double click: a click on one control and a quick click on another
    // are two clicks.
    static constexpr std::uint32_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickPixels = 4;

    CGameInput() = default;
    ~CGameInput() { Release(); }

    // Keyboard and mouse of the game window (not owned; both outlive this object). A null keyboard is
    // a machine without one: the key arrays then stay empty. Returns true.
    bool Init(platform::KeyboardState* keyboard, const platform::MouseState* mouse);
    // Acquires the keyboard again; when that works both key arrays are cleared.
    void AcquireKeyboard();
    // Clears both key arrays and lets the keyboard go.
    void Release();

    // The size of the client area the cursor must lie in for mouse changes to count.
    void SetClientSize(int width, int height);

    // One frame's reading: keys (last frame's become the previous ones), then the mouse. nowMs is a
    // millisecond clock for the double clicks.
    void Update(std::uint32_t nowMs);
    void UpdateKeys();
    void UpdateMouse(std::uint32_t nowMs);

    bool IsKeyDown(int key) const { return InRange(key) && m_keys[std::size_t(key)] != 0; }
    bool IsKeyPressed(int key) const { return InRange(key) && m_pressed[std::size_t(key)] != 0; }
    bool IsKeyReleased(int key) const { return InRange(key) && m_released[std::size_t(key)] != 0; }
    bool IsNoKeyDown() const { return m_noKeyDown != 0; }
    // The keys pressed or released this frame, in the order they were pressed or released (a key whose
    // release was only read now, after a tap read last frame, comes after those, by key code).
    int ChangedKeyCount() const { return m_changedCount; }
    int ChangedKey(int i) const { return m_changedKeys[std::size_t(i)]; }

    std::uint32_t MouseFlag() const { return m_mouseFlags; }
    std::uint32_t PrevMouseFlag() const { return m_prevMouseFlags; }
    // The interface may clear the flags once a message box took the mouse.
    void SetMouseFlag(std::uint32_t flags) { m_mouseFlags = flags; }
    const UIPoint& MousePos() const { return m_cursor; }
    // Play puts the cursor of this frame back where it was while the right button turns the view.
    void SetMousePos(const UIPoint& position) { m_cursor = position; }
    const UIPoint& PrevMousePos() const { return m_prevCursor; }
    // Index: 0 left pressed, 1 left held, 2 middle pressed, 3 middle held, 4 right pressed, 5 right held.
    const UIPoint& ClickPos(int index) const { return m_clickPos[std::size_t(index < 0 || index > 5 ? 0 : index)]; }

    platform::KeyboardState* Keyboard() const { return m_keyboard; }

private:
    static bool InRange(int key) { return key >= 0 && key < 256; }

    platform::KeyboardState* m_keyboard = nullptr;
    const platform::MouseState* m_mouse = nullptr;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    std::uint32_t m_mouseFlags = 0;
    std::uint32_t m_prevMouseFlags = 0;
    UIPoint m_cursor;
    UIPoint m_prevCursor;
    std::array<UIPoint, 6> m_clickPos{};
    platform::KeyboardState::Keys m_keys{};
    platform::KeyboardState::Keys m_prevKeys{};
    std::array<std::int32_t, 256> m_pressed{};
    std::array<std::int32_t, 256> m_released{};
    std::int32_t m_noKeyDown = 0;
    platform::KeyboardState::Changes m_changes;
    std::array<std::uint8_t, 256> m_changedKeys{};
    int m_changedCount = 0;
    std::array<std::uint32_t, 3> m_lastRelease{};
    std::array<UIPoint, 3> m_lastReleasePos{};
    std::array<unsigned, 3> m_seenPresses{};
    std::array<bool, 3> m_hadRelease{};
};

// The game's one input state (owned by the game globals; null before start-up).
extern CGameInput* GameInput;
