#pragma once
// What the engine learned about its device, read by every drawing class. The engine object fills them
// when it opens the device; tests set them directly. EngineDevice and FrameTime live with the other
// engine globals (R4Base/engine/EngineGlobals.h).
#include "platform/device/DeviceTypes.h"
#include "platform/device/RenderDevice.h"

#include <cstdint>

// Bits of EngineTextureSupport.
enum : std::uint32_t {
    TEX_SUPPORT_DXT1 = 0x01,
    TEX_SUPPORT_DXT2 = 0x02,
    TEX_SUPPORT_DXT3 = 0x04,
    TEX_SUPPORT_DXT4 = 0x08,
    TEX_SUPPORT_DXT5 = 0x10,
    TEX_SUPPORT_SQUARE_ONLY = 0x20,
    TEX_SUPPORT_MIPMAP = 0x40,
    TEX_SUPPORT_POW2_ONLY = 0x80,
};

struct SDL_Window;

extern std::uint32_t EngineTextureSupport;
extern wf::gfx::DeviceCaps EngineDeviceCaps;
extern wf::gfx::PresentParams EnginePresentParams;
extern SDL_Window* EngineWindow;
extern float FramesPerSecond;
