#pragma once
// The screen's width and height in pixels as the item windows place themselves by them: the back buffer
// of the engine's device (1024 x 768 while there is none).
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/UITypes.h"
#include "platform/device/RenderDevice.h"

inline UIPoint ScreenExtent()
{
    if (const wf::gfx::RenderDevice* device = EngineDevice)
        return {int(device->BackBufferWidth()), int(device->BackBufferHeight())};
    return {1024, 768};
}
