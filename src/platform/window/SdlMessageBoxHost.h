#pragma once
// Message boxes shown as SDL2 dialogs, over a parent window once there is one. Where no dialog can be
// shown (no display), the box goes to standard error with the default answer, as without a host.
#include "platform/base/MessageBox.h"

struct SDL_Window;

namespace platform {

class SdlMessageBoxHost final : public IMessageBoxHost {
public:
    explicit SdlMessageBoxHost(SDL_Window* parent = nullptr) : m_parent(parent) {}
    int Show(const std::string& text, const std::string& title, unsigned flags) override;
    // The window the boxes stand over; null for none. The caller clears it before the window goes.
    void SetParent(SDL_Window* parent) { m_parent = parent; }

private:
    SDL_Window* m_parent;
};

// Installs an SDL host for its lifetime and puts the previous host back at its end.
class ScopedSdlMessageBoxes {
public:
    ScopedSdlMessageBoxes();
    ~ScopedSdlMessageBoxes();
    ScopedSdlMessageBoxes(const ScopedSdlMessageBoxes&) = delete;
    ScopedSdlMessageBoxes& operator=(const ScopedSdlMessageBoxes&) = delete;

    void SetParent(SDL_Window* parent) { m_host.SetParent(parent); }

private:
    SdlMessageBoxHost m_host;
    IMessageBoxHost* m_previous;
};

} // namespace platform
