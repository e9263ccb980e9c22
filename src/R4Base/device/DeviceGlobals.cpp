/*
 * Defines the shared device values with defaults until they are filled.
 */
#include "R4Base/device/DeviceGlobals.h"

std::uint32_t EngineTextureSupport = 0;
wf::gfx::DeviceCaps EngineDeviceCaps;
wf::gfx::PresentParams EnginePresentParams;
SDL_Window* EngineWindow = nullptr;
float FramesPerSecond = 0.0f;
