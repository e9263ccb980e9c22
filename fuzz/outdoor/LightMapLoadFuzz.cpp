// Hostile light-map files under a small terrain: every patch of the map is brought near the grid
// centre by camera moves of one patch and by jumps, so every offset and entry of the file is read, and
// the level-1 patches are built and drawn with what was kept.
#include "R4Base/files/FileReader.h"
#include "R4Base/terrain/CR4Terrain.h"
#include "R4Base/terrain/CR4TerrainPatch.h"
#include "OutdoorFuzzSupport.h"

#include <cstring>
#include <vector>

namespace {
// A flat terrain of 4 x 4 patches, written once in memory in the 1098 layout.
std::vector<std::uint8_t> FlatTerrain()
{
    const std::int32_t m = 33;
    std::vector<std::uint8_t> out;
    auto put = [&out](const void* p, std::size_t n) {
        out.insert(out.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
    };
    put(&m, 4);
    const float h = 10.0f;
    const std::uint32_t attr = 1u | (1023u << 11) | (1023u << 21);
    for (int i = 0; i < m * m; ++i) {
        put(&h, 4);
        put(&attr, 4);
    }
    const float patch[2] = {10.0f, 24.0f};
    for (int i = 0; i < 16; ++i)
        put(patch, 8);
    out.resize(out.size() + m * m + 260 + 4 + 4 + 4 + 4, 0); // unused blocks, no tiles, no light maps, water
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wf::gfx::RecordingDevice& device = outdoorfuzz::Device();
    static const std::vector<std::uint8_t> ground = FlatTerrain();
    FileReader groundFile;
    groundFile.OpenMemory(ground.data(), ground.size());
    CR4Terrain terrain;
    if (!terrain.LoadWithVersions(groundFile))
        return 0;
    FileReader file;
    if (!file.OpenMemory(data, size))
        return 0;
    device.ClearLog();
    device.BeginScene();
    for (int px = 0; px < 4; ++px) {
        for (int pz = 0; pz < 4; ++pz) {
            const __Vector3 eye{32.0f * float(px) + 16, 30, 32.0f * float(pz) + 16};
            outdoorfuzz::LookAt(eye, eye + __Vector3{10, -5, 3});
            const int oldX = terrain.GridCentreX(), oldZ = terrain.GridCentreZ();
            terrain.Tick(); // moves the grid; with no file name set, the refill below reads the fuzz input
            terrain.RefillLightMaps(file, CR4Terrain::MoveCode(terrain.GridCentreX() - oldX, terrain.GridCentreZ() - oldZ));
            CR4TerrainPatch& centre = *terrain.Patch(CR4Terrain::GridHalf, CR4Terrain::GridHalf);
            centre.Build();
            centre.Render();
            device.ClearLog();
            for (int x = 8 * px - 8; x < 8 * px + 16; ++x)
                (void)terrain.LightMap(x, 8 * pz + (x & 7));
        }
    }
    device.EndScene();
    return 0;
}
