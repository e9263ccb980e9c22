// Hostile bytes through the texture record reader, on a recording device. The first byte picks the
// device's block-compression support and the level of detail, so every reading path is reached; the
// loaded levels are then decoded, as drawing would read them.
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/MemoryTexture.h"
#include "platform/device/RecordingDevice.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    EngineDeviceCaps = device.GetCaps();
    EngineTextureSupport = (data[0] & 1 ? 0x1F : 0) | TEX_SUPPORT_MIPMAP;
    CR4Texture tex;
    tex.SetLOD((data[0] >> 1) & 3);
    FileReader reader;
    if (!reader.OpenMemory(data + 1, size - 1))
        return 0;
    try {
        if (tex.Load(reader) && tex.Texture()) {
            const auto* mem = static_cast<const wf::gfx::MemoryTexture*>(tex.Texture());
            for (std::uint32_t level = 0; level < mem->LevelCount(); ++level)
                (void)mem->DecodeLevel(level);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
