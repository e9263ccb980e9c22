#pragma once
// An adapter whose OpenGL devices send every draw on its own and give every texture a GL texture of its
// own, as a plain device hands draws to the driver: the same pictures as the batching device, for tests
// and benchmarks that compare the two.
#include "platform/device_gl/GlAdapter.h"
#include "platform/device_gl/GlDevice.h"

#include <memory>
#include <string>

class PlainGlAdapter : public wf::gfx::GlAdapter {
public:
    std::unique_ptr<wf::gfx::RenderDevice> CreateDevice(SDL_Window* window, const wf::gfx::PresentParams& params,
                                                        bool, wf::gfx::DeviceResult* result) override
    {
        wf::gfx::GlDeviceConfig config;
        config.window = window;
        config.width = params.width;
        config.height = params.height;
        config.batching = false;
        std::string error;
        auto device = wf::gfx::GlDevice::Create(config, &error);
        if (result)
            *result = device ? wf::gfx::DeviceResult::Ok : wf::gfx::DeviceResult::Fail;
        return device;
    }
};
