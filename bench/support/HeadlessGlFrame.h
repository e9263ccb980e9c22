#pragma once
// The OpenGL device of the benchmarks, headless at 1024 x 768 (llvmpipe without a display), put in place as
// the engine's device for the object's life, and one frame on it: clear, what draws between the scene's
// begin and end, present, and the work finished.
#include "R4Base/engine/EngineGlobals.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/device_gl/GlHeaders.h"
#include "tests/support/HiddenGlDevice.h"

#include <cstdlib>
#include <memory>
#include <string>

struct HeadlessGlFrame {
    HeadlessGlFrame()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        device = OpenHiddenGlDevice(1024, 768, error);
        EngineDevice = device.get();
        FrameTime = 1.0f / 60.0f;
    }
    ~HeadlessGlFrame() { EngineDevice = nullptr; }
    HeadlessGlFrame(const HeadlessGlFrame&) = delete;
    HeadlessGlFrame& operator=(const HeadlessGlFrame&) = delete;

    template <typename Draw>
    void Frame(Draw draw)
    {
        using namespace wf::gfx;
        device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        device->Present();
        glFinish();
    }

    std::string error;
    std::unique_ptr<wf::gfx::GlDevice> device;
};
