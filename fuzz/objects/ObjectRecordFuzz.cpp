// Records of placed objects, read as the scene code reads them and then used: byte 0 picks a camera
// (ticked and applied to the device), a light (ticked) or a transform with collision meshes (bounds,
// picking through a camera, animation). The collision meshes are files of the data folder: "box.r4vmesh"
// is there, any other name is missing.
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/CR4Light.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/transform/CR4TransformCollision.h"
#include "fuzz/support/LoadFromBytes.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/MeshWriter.h"
#include "tools/fixtures/ShapeWriter.h"

#include <cstddef>
#include <cstdint>

namespace {

struct DataFolder {
    DataFolder()
    {
        SetBasePath(dir.Path().string());
        fixtures::BinaryWriter w;
        fixtures::WriteCollisionMesh(w, fixtures::MakeBoxCollisionMesh({-1, 0, -1}, {1, 2, 1}));
        w.SaveTo(dir / "box.r4vmesh");
        const __Vector3 eye{10, 1, -10}, at{10, 1, 0}, up{0, 1, 0};
        MatrixLookAt(&pick.view, &eye, &at, &up);
        MatrixPerspectiveFov(&pick.proj, 1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
        pick.width = 800;
        pick.height = 600;
        CR4TransformCollision::CurrentPickCamera = &pick;
        device.SetViewport({0, 0, 800, 600, 0.0f, 1.0f});
        EngineDevice = &device;
    }
    TempDir dir;
    __PickCamera pick{};
    wf::gfx::RecordingDevice device{800, 600};
};

void UseCamera(const std::uint8_t* data, std::size_t size)
{
    CR4Camera camera;
    if (!LoadInto(camera, data, size))
        return;
    for (float frame : {0.0f, 0.5f, 40.0f})
        camera.Tick(frame);
    camera.Apply();
}

void UseLight(const std::uint8_t* data, std::size_t size)
{
    CR4Light light;
    if (!LoadInto(light, data, size))
        return;
    for (float frame : {0.0f, 0.5f, 40.0f})
        light.Tick(frame);
}

void UseCollisionTransform(const std::uint8_t* data, std::size_t size)
{
    CR4TransformCollision object;
    if (!LoadInto(object, data, size))
        return;
    object.FindMinMax();
    object.Tick(0.5f);
    __Vector3 hit{}, normal{};
    object.Pick(0, 400, 300, &hit, &normal);
    object.Pick(0, -5, 1 << 20);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CLogWriter::SetCaptureSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static DataFolder folder;
    if (size < 1)
        return 0;
    switch (data[0] % 3) {
    case 0: UseCamera(data + 1, size - 1); break;
    case 1: UseLight(data + 1, size - 1); break;
    default: UseCollisionTransform(data + 1, size - 1); break;
    }
    return 0;
}
