// wf-outdoor-seeds <fuzz seeds folder>: small valid files for fuzz_terrain_load, fuzz_lightmap_load and
// fuzz_sky_load, in their folders below the given one.
#include "tools/fixtures/BinaryWriter.h"
#include "tools/fixtures/SkyWriter.h"
#include "tools/fixtures/TerrainWriter.h"

#include <cstdio>
#include <filesystem>

namespace {

// Puts bytes that are already complete into a BinaryWriter only to use its SaveTo; the result is
// that of SaveTo.
bool Save(const std::filesystem::path& path, const std::string& bytes)
{
    fixtures::BinaryWriter w;
    w.Bytes(bytes);
    return w.SaveTo(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wf-outdoor-seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Every save runs even after a failed one, because &= evaluates its right side each time; the
    // failure is reported once at the end.
    bool ok = true;

    // The heights are whole numbers from 0 to 6 in a repeating pattern: x = 1, z = 1 gives 8 % 7 =
    // 1, and x = 2, z = 3 gives 21 % 7 = 0.
    fixtures::TerrainDesc terrain = fixtures::MakeTerrain(17, [](int x, int z) { return float((x * 3 + z * 5) % 7); });
    // Index 5 * 17 + 6 = 91 is place 6 of row 5 in rows of 17, the size given to MakeTerrain; the
    // two have to change together.
    terrain.vertices[5 * 17 + 6].dwAttr = fixtures::TerrainAttributes(true, 3, 12, 0, 1);
    // Has to agree with the two entries put into tiles below.
    terrain.tileCount = 2;
    terrain.packs = {"tiles.gtt"};
    terrain.tiles = {{0, 0}, {0, 1}};
    terrain.rivers.push_back(fixtures::MakeRiver(10, 3, 10, 6, 3, 5, "water.dxt"));
    terrain.ponds.push_back(fixtures::MakePond(30, 2, 30, 3, 3, 2, ""));
    ok &= Save(folder / "fuzz_terrain_load" / "terrain", fixtures::WriteTerrain(terrain));
    // Changed only after the first save, so the second file holds the same terrain and differs
    // just in being written with header off.
    terrain.header = false;
    ok &= Save(folder / "fuzz_terrain_load" / "terrain-1098", fixtures::WriteTerrain(terrain));

    // The first two entries share their four leading numbers and differ only in the last argument
    // of MakeTexture, so the file holds two pictures under the same numbers; the third differs in
    // all of them.
    ok &= Save(folder / "fuzz_lightmap_load" / "lightmaps",
               fixtures::WriteLightMaps(4, {{1, 1, 2, 3, fixtures::MakeTexture(8, 8, 21, false, 1)},
                                            {1, 1, 2, 3, fixtures::MakeTexture(8, 8, 21, false, 2)},
                                            {3, 0, 7, 7, fixtures::MakeTexture(8, 8, 25, true, 3)}}));

    fixtures::SkyDesc sky;
    sky.sun = "sun.dxt";
    sky.clouds = {"c0.dxt", "c1.dxt", "c2.dxt", "c3.dxt", "c4.dxt", "c5.dxt"};
    sky.moon = "moon.dxt";
    // The list is not sorted by the second argument, which runs 6, 20, 21, 0, 6, 12, 7, and two of
    // the events are given no name, so the seed holds both kinds.
    sky.events = {fixtures::SkyEventAt(SKYEVT_SKY, 6, 0, 0xFF3060C0, 0, 60, "Sky"),
                  fixtures::SkyEventAt(SKYEVT_FOG, 20, 0, 0xFF202030, 0, 60, "Fog"),
                  fixtures::SkyEventAt(SKYEVT_STAR_COUNT, 21, 0, 120, 0, 30),
                  fixtures::SkyEventAt(SKYEVT_MOON_PHASE, 0, 0, 0, 0, 0),
                  fixtures::SkyEventAt(SKYEVT_SUN, 6, 0, 0xFFFFF0C0, 120, 20, "Sun"),
                  fixtures::SkyEventAt(SKYEVT_CLOUD_TEXTURE, 12, 0, 3, 4, 30, "CloudTex"),
                  fixtures::SkyEventAt(SKYEVT_LIGHT1, 7, 0, 0xFFE0E0E0, 0xFF606060, 10, "Light1")};
    ok &= Save(folder / "fuzz_sky_load" / "sky", fixtures::WriteSky(sky));

    if (!ok) {
        std::fprintf(stderr, "wf-outdoor-seeds: could not write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
