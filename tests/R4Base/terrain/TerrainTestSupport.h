#pragma once
// What the terrain suites share: a recording device as the engine device, a working folder that the
// zone's files are written into, the log, and a camera placed by eye and look-at point.
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/terrain/CR4Terrain.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/TerrainWriter.h"

#include <gtest/gtest.h>

class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        EngineTextureSupport = 0x1F | TEX_SUPPORT_MIPMAP;
        device.SetViewport({0, 0, 800, 600, 0.0f, 1.0f});
        FrameTime = 1.0f / 60.0f;
        FramesPerSecond = 60.0f;
    }
    void TearDown() override
    {
        EngineDevice = nullptr;
        CurrentCameraData = __CameraData::Default();
    }

    // Places the current camera (60 degrees, near 0.5) at eye looking at `at`.
    void LookAt(const __Vector3& eye, const __Vector3& at, float far = 512.0f, const __Vector3& up = {0, 1, 0})
    {
        CR4Camera camera;
        camera.SetEyePos(eye);
        camera.SetAtPos(at);
        camera.SetUpVector(up);
        camera.SetFOV(1.0471976f);
        camera.SetNear(0.5f);
        camera.SetFar(far);
        camera.Tick();
        camera.Apply();
    }

    // Writes the terrain into the working folder and loads it.
    bool LoadTerrain(CR4Terrain& terrain, const fixtures::TerrainDesc& desc, const std::string& name = "zone.gtd")
    {
        dir.WriteFile(name, fixtures::WriteTerrain(desc));
        return terrain.LoadFromFile(name);
    }

    TempDir dir{true};
    wf::gfx::RecordingDevice device;
    LogCapture log;
};

// Heights of a gently rolling ground, different at every vertex.
inline float RollingHeight(int x, int z) { return 10.0f + float((x * 7 + z * 3) % 11) * 0.5f; }
