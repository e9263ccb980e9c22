// Hostile bytes through the effect loaders: bundle files with their parts, effect mesh objects, effect
// progressive meshes and effect plugs. The first byte picks the format; whatever loads is then played
// the way the game plays it (copied, triggered, ticked through its timelines, drawn into the alpha
// queue and onto a recording device), so that a value the loader let through would show as a crash,
// a read out of bounds or undefined behaviour. A refused file is an exception that the file-access
// layer turns into a failure line.
#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/CR4FXBundleGame.h"
#include "R4Base/fx/CR4FXPMesh.h"
#include "R4Base/fx/CR4FXPMeshInstance.h"
#include "R4Base/fx/CR4FXPlug.h"
#include "R4Base/fx/CR4FXShape.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "fuzz/support/LoadFromBytes.h"
#include "platform/device/RecordingDevice.h"

#include <cstdint>

namespace {

wf::gfx::RecordingDevice& Device()
{
    static wf::gfx::RecordingDevice device;
    static const bool started = [] {
        device.BeginScene();
        EngineDevice = &device;
        FrameTime = 1.0f / 30.0f;
        CurrentCameraData.vEye = {0, 2, -10};
        CurrentCameraData.vAt = {0, 0, 0};
        CurrentCameraData.fNP = 0.5f;
        CurrentCameraData.fFP = 500.0f;
        CurrentCameraData.fFOV = 1.0f;
        return true;
    }();
    (void)started;
    return device;
}

// Draws what was queued and forgets what the device recorded.
void EndFrame()
{
    CR4AlphaPrimitiveManager::Render();
    Device().ClearLog();
}

void Play(CR4FXBundle& bundle)
{
    bundle.SetPosition({0, 0, 5});
    bundle.Trigger(0, 0, 0, -1);
    for (int frame = 0; frame < 40; ++frame) {
        bundle.Tick();
        bundle.Render();
        EndFrame();
    }
    bundle.Stop(false);
    bundle.Tick();
    bundle.Render();
    EndFrame();
}

void UseBundle(const std::uint8_t* data, std::size_t size)
{
    CR4FXBundle bundle;
    if (!LoadInto(bundle, data, size))
        return;
    Play(bundle);
    CR4FXBundleGame copy;
    copy.Duplicate(bundle);
    for (int mode : {-1, 3}) {
        copy.SetMoveType(mode);
        copy.TriggerAt(-1, {1, 2, 30}, -1);
        for (int frame = 0; frame < 10; ++frame) {
            copy.Tick();
            copy.Render();
            EndFrame();
        }
    }
}

void UseShape(const std::uint8_t* data, std::size_t size)
{
    CR4FXShape shape;
    if (!LoadInto(shape, data, size))
        return;
    CR4FXShape copy;
    copy.Duplicate(&shape);
    copy.SetRenderFlags(1, 5, 2, 1, 0, 0, 1);
    for (float frame : {0.0f, 2.5f, -1.0f, 1e7f}) {
        copy.SetFrame(frame);
        copy.Tick(FRAME_ADVANCE);
        copy.FindMinMax();
    }
}

void UseMesh(const std::uint8_t* data, std::size_t size)
{
    CR4FXPMesh mesh;
    if (!LoadInto(mesh, data, size))
        return;
    CR4FXPMeshInstance instance; // destroyed before the mesh; the mesh is not registered, so nothing is given back
    instance.Create(&mesh);
    for (int n : {mesh.NumVertices(), 0, mesh.NumVertices() / 2, 1 << 30, -5})
        instance.SetLODByNumVertices(n);
    for (float d : {-1.0f, 0.0f, 5.0f, 50.0f, 1e9f})
        instance.SetLOD(d);
}

void UsePlug(const std::uint8_t* data, std::size_t size)
{
    CR4FXPlug plug;
    if (!LoadInto(plug, data, size))
        return;
    const __Matrix44 joints[4] = {__Matrix44::Identity(), __Matrix44::Identity(), __Matrix44::Identity(),
                                  __Matrix44::Identity()};
    for (int frame = 0; frame < 5; ++frame) {
        plug.Tick(joints, 4, joints[0]);
        plug.Render();
        EndFrame();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Device();
    const std::uint8_t kind = data[0] % 4;
    ++data;
    --size;
    switch (kind) {
    case 0: UseBundle(data, size); break;
    case 1: UseShape(data, size); break;
    case 2: UseMesh(data, size); break;
    default: UsePlug(data, size); break;
    }
    return 0;
}
