#pragma once
// Where a narrow interface to the game finds the host the game installed: the installed host when there is
// one, else a base host whose answers are "nothing" (tests and tools that install none).
#include <utility>

template <typename Host>
class HostSlot {
public:
    Host& Current() { return m_installed ? *m_installed : m_base; }
    // Installs `host` (null: the base host again) and gives the one installed before.
    Host* Install(Host* host) { return std::exchange(m_installed, host); }

private:
    Host m_base;
    Host* m_installed = nullptr;
};
