// The display adapter of the OpenGL device: display modes from SDL, devices made by GlDevice.
#pragma once

#include "platform/device/IDisplayAdapter.h"

namespace wf::gfx {

class GlAdapter : public IDisplayAdapter {
public:
    GlAdapter();
    ~GlAdapter() override;

    // Modes are reported as X8R8G8B8 (32-bit) and R5G6B5 (16-bit) by their pixel depth.
    std::vector<DisplayMode> Modes(Format format) const override;
    DisplayMode DesktopMode() const override;
    bool CheckDepthStencil(Format depthStencil, Format adapterFormat) const override;
    bool CheckTextureFormat(Format texture, Format adapterFormat) const override;
    // The kind of vertex processing makes no difference here.
    std::unique_ptr<RenderDevice> CreateDevice(SDL_Window* window, const PresentParams& params,
                                               bool hardwareVertexProcessing, DeviceResult* result) override;

    // Why the last device creation failed.
    const std::string& LastError() const { return error_; }

private:
    bool video_ = false;
    std::string error_;
};

} // namespace wf::gfx
