#pragma once
// Test helper for the world classes: a temporary data folder set as the engine base path with writers
// for meshes, textures and shapes, a camera that sets the current camera record, and the recording
// device inside a scene. Header-only so that only the suites that use it link the engine modules.
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/ShapeWriter.h"
#include "tools/fixtures/TextureWriter.h"

#include <string>

class WorldFiles {
public:
    WorldFiles() : m_savedBase(BasePath) { SetBasePath(m_dir.Path().string()); }
    ~WorldFiles()
    {
        CR4Mng<CR4PMesh>::Instance().DeleteAll();
        CR4Mng<CR4VMesh>::Instance().DeleteAll();
        CR4Mng<CR4Texture>::Instance().DeleteAll();
        BasePath = m_savedBase;
    }
    WorldFiles(const WorldFiles&) = delete;
    WorldFiles& operator=(const WorldFiles&) = delete;

    std::string Put(const std::string& name, const fixtures::BinaryWriter& w) const
    {
        w.SaveTo(m_dir / name);
        return name;
    }
    std::string PutBoxMesh(const std::string& name, const __Vector3& lo, const __Vector3& hi) const
    {
        fixtures::BinaryWriter w;
        fixtures::WriteProgressiveMesh(w, fixtures::MakeBoxProgressiveMesh(lo, hi));
        return Put(name, w);
    }
    std::string PutCollisionMesh(const std::string& name, const fixtures::CollisionMeshDesc& mesh) const
    {
        fixtures::BinaryWriter w;
        fixtures::WriteCollisionMesh(w, mesh);
        return Put(name, w);
    }
    std::string PutTexture(const std::string& name, std::uint8_t seed = 1) const
    {
        fixtures::SaveTexture(fixtures::MakeTexture(4, 4, 21, false, seed), m_dir / name);
        return name;
    }
    std::string PutShape(const std::string& name, const fixtures::ShapeDesc& shape) const
    {
        fixtures::BinaryWriter w;
        fixtures::WriteShape(w, shape);
        return Put(name, w);
    }
    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    std::string m_savedBase;
};

// Makes the current camera record look from eye to at (viewport 800 x 600, 60 degrees, far plane far).
inline void LookAt(const __Vector3& eye, const __Vector3& at, float farPlane = 512.0f)
{
    CR4Camera camera;
    camera.SetEyePos(eye);
    camera.SetAtPos(at);
    camera.SetUpVector({0, 1, 0});
    camera.SetFOV(1.0471976f);
    camera.SetNear(0.5f);
    camera.SetFar(farPlane);
    wf::gfx::RecordingDevice* device = nullptr;
    wf::gfx::RecordingDevice local;
    if (!EngineDevice)
        EngineDevice = device = &local;
    camera.Tick(0.0f);
    camera.Apply();
    if (device)
        EngineDevice = nullptr;
}

// The recording device as the engine's device for one test, inside a scene; the frame's alpha
// primitives are emptied at both ends.
class WorldDeviceScope {
public:
    WorldDeviceScope()
    {
        EngineDevice = &device;
        device.BeginScene();
        CR4AlphaPrimitiveManager::Render();
    }
    ~WorldDeviceScope()
    {
        EngineDevice = nullptr;
        CR4AlphaPrimitiveManager::Render();
    }
    wf::gfx::RecordingDevice device;
};
