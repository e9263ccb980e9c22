// Hostile bytes through the terrain loader (height map, patches, tile entries, rivers and ponds), in
// both formats. What loads is then used as in play: heights, normals and picks across the map, grid
// updates from a few camera places, patch builds and draws, and the water's ticks, waves and draws.
#include "R4Base/files/FileReader.h"
#include "R4Base/terrain/CR4Pond.h"
#include "R4Base/terrain/CR4River.h"
#include "R4Base/terrain/CR4Terrain.h"
#include "OutdoorFuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wf::gfx::RecordingDevice& device = outdoorfuzz::Device();
    FileReader reader;
    if (!reader.OpenMemory(data, size))
        return 0;
    CR4Terrain terrain;
    terrain.SetFileName("fuzz.gtd");
    if (!terrain.LoadWithVersions(reader))
        return 0;
    const float w = 4.0f * float(terrain.MapSize() - 1);
    for (float x = -8.0f; x < w + 8.0f; x += 7.3f) {
        (void)terrain.GetHeight(x, w - x);
        (void)terrain.GetNormal(x, x * 0.5f);
    }
    device.ClearLog();
    device.BeginScene();
    for (const __Vector3& eye : {__Vector3{w / 2, 40, w / 2}, __Vector3{40, 200, 40}, __Vector3{w + 50, 30, -20}}) {
        outdoorfuzz::LookAt(eye, {w / 3, 0, w / 2 + 1});
        terrain.Tick();
        terrain.RenderPatches();
        __Vector3 hit;
        terrain.Pick(160, 120, &hit);
        terrain.River()->Tick();
        terrain.Pond()->Tick();
        terrain.Pond()->WaveStep();
        terrain.River()->Render();
        terrain.Pond()->Render();
        device.ClearLog();
    }
    device.EndScene();
    return 0;
}
