#pragma once
// Test helper: a temporary data folder set as the engine base path, into which fixtures are written
// and from which objects load by relative name (so the failure lines name the file).
#include "R4Base/base/BasePath.h"
#include "R4Base/engine/EngineGlobals.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/BinaryWriter.h"

#include <string>

class MeshFiles {
public:
    MeshFiles() : m_savedBase(BasePath) { SetBasePath(m_dir.Path().string()); }
    ~MeshFiles() { BasePath = m_savedBase; }

    // Writes the bytes as name and gives back the name to load.
    std::string Put(const std::string& name, const fixtures::BinaryWriter& w) const
    {
        w.SaveTo(m_dir / name);
        return name;
    }

private:
    TempDir m_dir;
    std::string m_savedBase;
};

// The recording device as the engine's device for one test, inside a scene.
class DeviceScope {
public:
    DeviceScope()
    {
        EngineDevice = &device;
        device.BeginScene();
    }
    ~DeviceScope() { EngineDevice = nullptr; }
    wf::gfx::RecordingDevice device;
};
