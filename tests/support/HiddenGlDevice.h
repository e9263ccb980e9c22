#pragma once
// An OpenGL device without a visible window, for tests that compare what reaches the screen. The test's
// target links platform_device_gl.
#include "platform/device_gl/GlDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Null with `error` set when no device can be made. Without batching the device sends every draw on its
// own (for comparisons).
inline std::unique_ptr<wf::gfx::GlDevice> OpenHiddenGlDevice(std::uint32_t width, std::uint32_t height,
                                                             std::string& error, bool batching = true)
{
    wf::gfx::GlDeviceConfig config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.batching = batching;
    return wf::gfx::GlDevice::Create(config, &error);
}

// The frame `draw` makes between BeginScene and EndScene on a target cleared to `clearArgb`, as ARGB
// pixels; empty when it cannot be read back.
template <typename Draw>
std::vector<std::uint32_t> DrawnPixels(wf::gfx::GlDevice& gl, std::uint32_t clearArgb, Draw draw)
{
    gl.Clear(wf::gfx::ClearFlags::Target | wf::gfx::ClearFlags::ZBuffer, clearArgb, 1.0f, 0);
    gl.BeginScene();
    draw();
    gl.EndScene();
    std::vector<std::uint32_t> pixels;
    if (!gl.ReadBackBuffer(pixels))
        pixels.clear();
    return pixels;
}

// Pixels of two frames of the same size whose red, green or blue differ by more than `tolerance`.
inline int DifferingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift : {16, 8, 0}) {
            const int ca = int((a[i] >> shift) & 0xFF), cb = int((b[i] >> shift) & 0xFF);
            if (ca - cb > tolerance || cb - ca > tolerance) {
                ++differing;
                break;
            }
        }
    return differing;
}
