#pragma once
// One whole frame on the screen, as every screen of the client draws it: clear to black, begin the
// scene, draw, end the scene and present. Whatever part of the engine is missing is skipped.
// PrepareScreenFrame goes through the same frame with the device preparing (RenderDevice::BeginPrepare):
// nothing shows, but the programs, buffers and textures the frame needs are made ready, so a screen that
// has just loaded does not pay for them in its first frame.
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "platform/device/RenderDevice.h"

template <typename Draw>
void DrawScreenFrame(Draw&& draw)
{
    if (GameEngine)
        GameEngine->Clear(0);
    wf::gfx::RenderDevice* device = EngineDevice;
    if (device)
        device->BeginScene();
    draw();
    if (device)
        device->EndScene();
    if (GameEngine)
        GameEngine->Present();
}

template <typename Draw>
void PrepareScreenFrame(Draw&& draw)
{
    wf::gfx::RenderDevice* device = EngineDevice;
    if (!device || device->InScene())
        return;
    device->BeginPrepare();
    DrawScreenFrame(draw);
    device->EndPrepare();
}
