/*
 * Answers questions about display 0 through SDL and builds GlDevice objects. The constructor
 * starts SDL's video subsystem, and video_ records whether that worked; the mode queries depend on
 * it. Device creation reuses the desktop query to fill in sizes left at zero.
 */
#include "platform/device_gl/GlAdapter.h"

#include "platform/device_gl/GlDevice.h"

#include <SDL2/SDL.h>

namespace wf::gfx {
namespace {

// The bit count leaves out padding: SDL's RGB888 has 24 bits in 4 bytes, so it fails the 3-byte
// test and becomes X8R8G8B8.
Format FormatOf(Uint32 pixelFormat) {
    const int bits = SDL_BITSPERPIXEL(pixelFormat);
    if (bits == 16 || bits == 15)
        return Format::R5G6B5;
    if (bits == 24 && SDL_BYTESPERPIXEL(pixelFormat) == 3)
        return Format::R8G8B8;
    return Format::X8R8G8B8;
}

} // namespace

GlAdapter::GlAdapter() : video_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

GlAdapter::~GlAdapter() {
    // SDL counts the users of a subsystem, so only a successful start is paid back; a GlDevice
    // holds a count of its own.
    if (video_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<DisplayMode> GlAdapter::Modes(Format format) const {
    std::vector<DisplayMode> out;
    if (!video_)
        return out;
    const int n = SDL_GetNumDisplayModes(0);
    // A failed count is negative, so the loop is skipped.
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0 && FormatOf(m.format) == format)
            out.push_back({uint32_t(m.w), uint32_t(m.h), uint32_t(m.refresh_rate), format});
    }
    if (out.empty() && format == Format::X8R8G8B8) {
        // Drivers without a mode list (the off-screen one) still draw: offer the desktop.
        const DisplayMode d = DesktopMode();
        if (d.width && d.height)
            out.push_back(d);
    }
    return out;
}

DisplayMode GlAdapter::DesktopMode() const {
    SDL_DisplayMode m;
    if (!video_ || SDL_GetDesktopDisplayMode(0, &m) != 0)
        return {1024, 768, 60, Format::X8R8G8B8};
    return {uint32_t(m.w), uint32_t(m.h), uint32_t(m.refresh_rate), FormatOf(m.format)};
}

bool GlAdapter::CheckDepthStencil(Format depthStencil, Format) const {
    // The device always draws into a 24-bit depth, 8-bit stencil buffer of its own.
    return depthStencil == Format::D24S8 || depthStencil == Format::D24X8 || depthStencil == Format::D16;
}

bool GlAdapter::CheckTextureFormat(Format texture, Format) const {
    return IsTextureFormat(texture);
}

std::unique_ptr<RenderDevice> GlAdapter::CreateDevice(SDL_Window* window, const PresentParams& params, bool,
                                                      DeviceResult* result) {
    GlDeviceConfig cfg;
    cfg.window = window;
    // Width and height fall back separately: 0 by 600 on a 1920 by 1080 desktop gives 1920 by 600.
    cfg.width = params.width ? params.width : DesktopMode().width;
    cfg.height = params.height ? params.height : DesktopMode().height;
    cfg.windowed = params.windowed;
    cfg.vsync = params.vsync;
    cfg.hidden = window == nullptr;
    // Create writes the message only on failure, so error_ keeps an older one after a later
    // success.
    auto dev = GlDevice::Create(cfg, &error_);
    if (result)
        *result = dev ? DeviceResult::Ok : DeviceResult::Fail;
    return dev;
}

} // namespace wf::gfx
