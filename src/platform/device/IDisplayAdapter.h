// The display adapter: what exists before a render device does. It lists display modes, answers format
// questions and creates the device for a window.
#pragma once

#include "platform/device/RenderDevice.h"

#include <memory>
#include <vector>

struct SDL_Window;

namespace wf::gfx {

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::Unknown;
};

class IDisplayAdapter {
public:
    virtual ~IDisplayAdapter() = default;

    // Modes of one back-buffer format, in the adapter's order.
    virtual std::vector<DisplayMode> Modes(Format format) const = 0;
    virtual DisplayMode DesktopMode() const = 0;
    // Whether the depth-stencil format works with a back buffer (and render target) of adapterFormat.
    virtual bool CheckDepthStencil(Format depthStencil, Format adapterFormat) const = 0;
    virtual bool CheckTextureFormat(Format texture, Format adapterFormat) const = 0;
    // Creates the device drawing into `window` (null: a window of the device's own). Null with the
    // reason in `result` when it cannot be made with the asked vertex processing.
    virtual std::unique_ptr<RenderDevice> CreateDevice(SDL_Window* window, const PresentParams& params,
                                                       bool hardwareVertexProcessing, DeviceResult* result) = 0;
};

} // namespace wf::gfx
