#pragma once
// What the outdoor fuzzers share: a recording device as the engine device and a camera over the ground,
// so that what a loader let through is then updated and drawn as in play.
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "platform/device/RecordingDevice.h"

namespace outdoorfuzz {

inline wf::gfx::RecordingDevice& Device()
{
    static wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    EngineDeviceCaps = device.GetCaps();
    device.SetViewport({0, 0, 320, 240, 0.0f, 1.0f});
    FrameTime = 0.05f;
    FramesPerSecond = 20.0f;
    return device;
}

inline void LookAt(const __Vector3& eye, const __Vector3& at)
{
    CR4Camera camera;
    camera.SetEyePos(eye);
    camera.SetAtPos(at);
    camera.SetUpVector({0, 1, 0});
    camera.SetFOV(1.0f);
    camera.SetNear(0.5f);
    camera.SetFar(96.0f); // a short view keeps the grid small, so a run is quick
    camera.Tick();
    camera.Apply();
}

} // namespace outdoorfuzz
