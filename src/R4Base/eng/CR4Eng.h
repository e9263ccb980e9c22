#pragma once
// The engine object: opens the render device on a display adapter, records what the device can do with
// textures, sets the engine's default device state, clears and presents each frame (surviving a lost
// device), and measures the frame time every per-frame update scales by. One exists for the whole run.
//
// The adapter stands where the program's Direct3D object stood: start-up makes it before Init.
#include "R4Base/base/CR4Base.h"
#include "platform/device/IDisplayAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CR4Eng : public CR4Base {
public:
    CR4Eng();
    ~CR4Eng() override;

    void SetAdapter(std::unique_ptr<wf::gfx::IDisplayAdapter> adapter) { m_pAdapter = std::move(adapter); }
    wf::gfx::IDisplayAdapter* Adapter() const { return m_pAdapter.get(); }
    // The "VSyncEnabled" setting read at start-up.
    void SetVSync(bool on) { m_bVSync = on; }

    // Opens the device for the window. False after logging (and a message box where the failure
    // concerns the player) with the engine released.
    bool Init(bool windowed, SDL_Window* window, int width, int height, int colourDepth);
    // Presents, recovers a lost device (blocking, pumping window messages every 2 s), measures the frame.
    void Present();
    void Clear(std::uint32_t argb);
    void SetDefaultRenderStates();
    bool FindDepthStencilFormat(wf::gfx::Format backBufferFormat, wf::gfx::Format* out) const;
    void Release() override;

    // What Present does while it waits for a lost device: dispatch window messages, then wait. Tests
    // and the window layer replace them.
    void SetRecoveryHooks(std::function<void()> pumpMessages, std::function<void(int milliseconds)> wait);
    // The clock frames are measured with, in seconds (default: the platform's steady clock).
    void SetFrameClock(std::function<double()> seconds) { m_clock = std::move(seconds); }
    // The time measurement of Present on its own.
    void MeasureFrame();

    int DisplayModeIndex() const { return m_iModeIndex; }
    const std::vector<wf::gfx::DisplayMode>& DisplayModes() const { return m_DisplayModes; }

private:
    int m_iModeIndex = -1;
    std::int32_t m_iReserved = 1;
    std::vector<wf::gfx::DisplayMode> m_DisplayModes;
    std::unique_ptr<wf::gfx::IDisplayAdapter> m_pAdapter;
    std::unique_ptr<wf::gfx::RenderDevice> m_pDevice;
    bool m_bVSync = false;
    std::function<void()> m_pump;
    std::function<void(int)> m_wait;
    std::function<double()> m_clock;
    double m_lastFrame = 0.0;
};
