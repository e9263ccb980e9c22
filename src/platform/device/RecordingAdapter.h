// A display adapter for tests: its modes, format answers and device creation are set by the test; the
// devices it makes are RecordingDevices.
#pragma once

#include "platform/device/IDisplayAdapter.h"
#include "platform/device/RecordingDevice.h"

#include <map>
#include <set>

namespace wf::gfx {

class RecordingAdapter : public IDisplayAdapter {
public:
    RecordingAdapter();

    std::vector<DisplayMode> Modes(Format format) const override;
    DisplayMode DesktopMode() const override { return desktop_; }
    bool CheckDepthStencil(Format depthStencil, Format adapterFormat) const override;
    bool CheckTextureFormat(Format texture, Format adapterFormat) const override;
    std::unique_ptr<RenderDevice> CreateDevice(SDL_Window* window, const PresentParams& params,
                                               bool hardwareVertexProcessing, DeviceResult* result) override;

    // --- set by the test ---
    std::vector<DisplayMode> modes;        // all formats together
    std::set<Format> depthFormats;         // accepted depth-stencil formats
    std::set<Format> textureFormats;       // accepted texture formats
    bool failHardware = false;             // hardware vertex processing fails
    bool failSoftware = false;             // software vertex processing fails
    DeviceResult failure = DeviceResult::InvalidCall;
    DeviceCaps caps;                       // caps of the devices made
    void SetDesktop(const DisplayMode& mode) { desktop_ = mode; }

    // --- what happened ---
    RecordingDevice* lastDevice = nullptr; // owned by whoever took the device
    PresentParams lastParams;
    std::vector<bool> attempts;            // vertex processing asked for, per creation

private:
    DisplayMode desktop_;
};

} // namespace wf::gfx
