#pragma once
// Message boxes shown as SDL2 dialogs over the launcher window.
#include "platform/base/MessageBox.h"

struct SDL_Window;

namespace launcher {

class SdlMessageBoxHost final : public platform::IMessageBoxHost {
public:
    explicit SdlMessageBoxHost(SDL_Window* parent) : m_parent(parent) {}
    int Show(const std::string& text, const std::string& title, unsigned flags) override;

private:
    SDL_Window* m_parent;
};

} // namespace launcher
