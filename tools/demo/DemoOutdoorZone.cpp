/*
 * Builds the outdoor demo zone entirely from formulas. Ground gives the height at a place, and the
 * terrain mesh, the water levels, the tile choice and the distant colours are all derived from it,
 * so a change there moves them together. The noise comes from a hash with fixed seeds rather than
 * a random generator, so each run yields the same pixels and heights. WriteDemoOutdoorZone runs
 * the writers in turn, terrain, water and sky, stops at the first that fails, and saves the zone
 * table naming their files last.
 */
#include "tools/demo/DemoOutdoorZone.h"

#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoHudLayouts.h"

#include "tools/fixtures/BinaryWriter.h"
#include "tools/fixtures/DibWriter.h"
#include "tools/fixtures/SkyWriter.h"
#include "tools/fixtures/TerrainWriter.h"
#include "tools/fixtures/TextureWriter.h"
#include "tools/fixtures/ZoneTableWriter.h"
#include "platform/base/Paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace demo {
namespace {

namespace fs = std::filesystem;

// One vertex more than cells: 512 cells of 4 m. The cells must divide by 8 for the patches and the
// patches by 4 for the colour maps, or the integer divisions below drop the remainder.
constexpr int kMapSize = 513;                // vertices a side: 2048 m
constexpr int kPatches = (kMapSize - 1) / 8; // 64
constexpr int kColorMaps = kPatches / 4;     // 16 a side, 128 m each
constexpr float kPi = 3.14159265f;
// The format number put in each record ArgbTexture makes; it must agree with the byte order Argb
// packs.
constexpr std::uint32_t kArgb = 21;

// The start of the test server's characters: (815, 432).
constexpr float kStartX = OutdoorStartX, kStartZ = OutdoorStartZ;

// --- noise and ground ---

std::uint32_t Hash(std::int32_t x, std::int32_t z, std::uint32_t seed = 0)
{
    // Converted to unsigned before multiplying, so negative coordinates and overflow wrap around
    // instead of being undefined.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The low 16 bits of the hash scaled to 0..1, both ends included. Callers pass different seeds to
// get unrelated patterns over the same grid.
float Unit(std::int32_t x, std::int32_t z, std::uint32_t seed = 0) { return float(Hash(x, z, seed) & 0xFFFF) / 65535.0f; }

// Smooth value noise, about 0..1, with features `scale` units apart.
float Noise(float x, float z, float scale, std::uint32_t seed)
{
    const float fx = x / scale, fz = z / scale;
    // Floor, not truncation, since the cloud textures ask for negative places: x = -1 at scale 32
    // gives fx = -0.03125, so ix = -1 and tx = 0.96875. Truncating would give cell 0 and a
    // fraction below zero.
    const auto ix = static_cast<std::int32_t>(std::floor(fx)), iz = static_cast<std::int32_t>(std::floor(fz));
    const float tx = fx - float(ix), tz = fz - float(iz);
    // Smoothed weights, flat at 0 and 1, so the slope doesn't jump from one lattice cell to the
    // next: 0.25 becomes 0.156 and 0.5 stays 0.5.
    const float sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
    const float a = Unit(ix, iz, seed), b = Unit(ix + 1, iz, seed), c = Unit(ix, iz + 1, seed), d = Unit(ix + 1, iz + 1, seed);
    return (a * (1 - sx) + b * sx) * (1 - sz) + (c * (1 - sx) + d * sx) * sz;
}

// A round hill of height 1 at its centre. The radius is no edge: the height there is still 0.37,
// and at twice the radius about 0.02.
float Bump(float x, float z, float cx, float cz, float radius)
{
    const float dx = x - cx, dz = z - cz;
    return std::exp(-(dx * dx + dz * dz) / (radius * radius));
}

// The river's centre line, swinging between x = 735 and x = 785. The valley, the sand, the water
// strip and the water test all take it from here, which keeps them on top of each other.
float RiverX(float z) { return 760.0f + 25.0f * std::sin(z / 60.0f); }

// The z range where the river has water. Ground carves its valley 60 m further at both ends.
constexpr float kRiverStart = 250.0f, kRiverEnd = 650.0f;
constexpr float kPondX = 880.0f, kPondZ = 470.0f;

// Ground height at world (x, z): rolling hills, two big hills, the river's valley and the pond's hollow.
float Ground(float x, float z)
{
    float h = 30.0f + 18.0f * std::sin(x / 173.0f) * std::cos(z / 211.0f) + 9.0f * std::sin((x + 1.7f * z) / 97.0f) +
              4.0f * std::sin(x / 31.0f + std::cos(z / 47.0f)) + 6.0f * Noise(x, z, 40.0f, 1);
    h += 38.0f * Bump(x, z, 1050, 520, 150) + 26.0f * Bump(x, z, 640, 300, 120) + 30.0f * Bump(x, z, 1400, 1300, 260);
    if (z > kRiverStart - 60 && z < kRiverEnd + 60) {
        // Fades the valley in and out, so the ground has no step where the condition above begins
        // to hold: 0 at z = 190, 0.5 at z = 220, 1 from 250 to 650, and 0 again at 710.
        const float along = std::clamp(std::min(z - (kRiverStart - 60), (kRiverEnd + 60) - z) / 60.0f, 0.0f, 1.0f);
        // The valley is 10 m deep on the centre line and about 3.7 m deep 22 m to either side.
        const float across = (x - RiverX(z)) / 22.0f;
        h -= 10.0f * along * std::exp(-across * across);
    }
    h -= 7.0f * Bump(x, z, kPondX, kPondZ, 28.0f);
    return h;
}

// Steepness as rise per metre, from the height differences over 8 m along x and z; 1 is 45
// degrees. Each call evaluates Ground four times.
float Slope(float x, float z)
{
    const float dx = Ground(x + 4, z) - Ground(x - 4, z), dz = Ground(x, z + 4) - Ground(x, z - 4);
    return std::sqrt(dx * dx + dz * dz) / 8.0f;
}

// --- textures ---

std::uint32_t Argb(float a, float r, float g, float b)
{
    // Clamping keeps a channel that runs over 1 from spilling into its neighbour, and the added
    // half rounds to nearest: 0.5 gives 128.
    auto c = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// An A8R8G8B8 record from a pixel function, with its mip chain box-filtered from the first level.
fixtures::TextureDesc ArgbTexture(int w, int h, bool mip, const std::function<std::uint32_t(int x, int y)>& pixel)
{
    fixtures::TextureDesc s;
    s.name = "demo";
    s.width = w;
    s.height = h;
    s.format = kArgb;
    s.mip = mip;
    std::vector<std::uint32_t> level(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            level[std::size_t(y) * w + x] = pixel(x, y);
    int lw = w, lh = h;
    // Each pass stores the current level, then halves it. The chain ends before a side would fall
    // under 4 pixels, so a 64 x 64 texture gets 64, 32, 16, 8 and 4; without mip only the first
    // level is stored.
    for (;;) {
        std::string bytes(level.size() * 4, '\0');
        std::memcpy(bytes.data(), level.data(), bytes.size());
        s.levels.push_back(std::move(bytes));
        if (!mip || (lw >> 1) < 4 || (lh >> 1) < 4)
            break;
        const int nw = lw / 2, nh = lh / 2;
        std::vector<std::uint32_t> next(std::size_t(nw) * std::size_t(nh));
        for (int y = 0; y < nh; ++y) {
            for (int x = 0; x < nw; ++x) {
                std::uint32_t sum[4] = {};
                for (int k = 0; k < 4; ++k) {
                    // k walks the 2 x 2 block of source pixels: k % 2 is the column, k / 2 the
                    // row. Sides should halve evenly, as an odd last column or row would be left
                    // out.
                    const std::uint32_t p = level[std::size_t(2 * y + k / 2) * lw + 2 * x + k % 2];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (8 * c)) & 0xFF;
                }
                // Channels are averaged apart so that no carry crosses between them. Adding 2
                // rounds to nearest, and four full channels give (1020 + 2) / 4 = 255, which still
                // fits the byte.
                std::uint32_t out = 0;
                for (int c = 0; c < 4; ++c)
                    out |= ((sum[c] + 2) / 4) << (8 * c);
                next[std::size_t(y) * nw + x] = out;
            }
        }
        level = std::move(next);
        lw = nw;
        lh = nh;
    }
    if (!mip && w >= 512 && h >= 512)
        s.trailer.assign(131072, '\0');
    return s;
}

bool SaveBytes(const fs::path& path, const std::string& bytes)
{
    fixtures::BinaryWriter w;
    w.Bytes(bytes);
    return w.SaveTo(path);
}

// Where a file the game names goes: below the folder, each part of the name matched without regard to
// case to a folder that is already there ("Misc\\Snow.DXT" and "misc\\river\\..." share one folder).
fs::path PathOf(const fs::path& folder, const std::string& name)
{
    return platform::ResolveForCreate(folder / platform::WidenPath(name));
}

bool SaveTexture(const fs::path& folder, const std::string& name, const fixtures::TextureDesc& desc)
{
    return fixtures::SaveTexture(desc, PathOf(folder, name));
}

// The colour of the ground at a place, as the colour maps show it from afar.
void GroundColour(float x, float z, float& r, float& g, float& b)
{
    const float h = Ground(x, z), slope = Slope(x, z), n = Noise(x, z, 9.0f, 7) * 0.25f + 0.85f;
    // Rock starts to show at a slope of 0.35 and covers fully at 0.75; 0.55 gives an even mix.
    // Height changes only the grass share, from 55 m up to 95 m.
    const float rock = std::clamp((slope - 0.35f) * 2.5f, 0.0f, 1.0f);
    const float high = std::clamp((h - 55.0f) / 40.0f, 0.0f, 1.0f);
    r = (0.28f + 0.12f * high) * (1 - rock) + 0.48f * rock;
    g = (0.46f - 0.08f * high) * (1 - rock) + 0.46f * rock;
    b = (0.20f + 0.05f * high) * (1 - rock) + 0.42f * rock;
    r *= n, g *= n, b *= n;
}

// --- the zone's files ---

std::uint32_t Attributes(int cx, int cz)
{
    // Cell indices become metres, 4 to a cell. With the start at (815, 432), the tiled area below
    // runs from x = 555 to 1115 and from z = 202 to 692.
    const float x = 4.0f * float(cx), z = 4.0f * float(cz);
    // Tiles around the start; the colour maps elsewhere.
    if (x < kStartX - 260 || x > kStartX + 300 || z < kStartZ - 230 || z > kStartZ + 260)
        return fixtures::TerrainAttributes(false, 0, 0, 1023, 1023);
    const float slope = Slope(x, z);
    const float valley = std::fabs(x - RiverX(z));
    std::uint32_t tile = 0; // grass
    // Steepness is tested first, so a steep river bank stays rock instead of turning to sand.
    if (slope > 0.45f)
        tile = 2; // rock
    else if (valley < 30.0f && z > kRiverStart && z < kRiverEnd)
        tile = 3; // sand by the river
    // About one cell in three gets tile 1 laid over its base tile; 1023 is given where there is
    // none. The seeds 3, 4 and 5 keep this choice apart from the two values picked below.
    const std::uint32_t second = Hash(cx, cz, 3) % 3 == 0 ? 1u : 1023u; // darker detail here and there
    return fixtures::TerrainAttributes(true, Hash(cx, cz, 4) % 8, Hash(cx, cz, 5) % 8, tile, second);
}

bool WriteTerrainFiles(const fs::path& folder)
{
    // The callback gets vertex indices, not metres, hence the factor 4, the same as in Attributes.
    fixtures::TerrainDesc t = fixtures::MakeTerrain(kMapSize, [](int x, int z) { return Ground(4.0f * x, 4.0f * z); });
    t.name = "zone21";
    for (int x = 0; x < kMapSize; ++x)
        for (int z = 0; z < kMapSize; ++z)
            t.vertices[std::size_t(x) * kMapSize + z].dwAttr = Attributes(x, z);
    // The tile numbers Attributes picks, 0 to 3, index the list below, whose second numbers follow
    // the order in which the textures are packed further down: grass, detail, rock, sand. Adding
    // or moving a tile means changing the count, the list, the pack and Attributes together.
    t.tileCount = 4;
    t.packs = {"terrain\\zone21.gtt"};
    t.tiles = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};

    // The river follows its valley in rows 8 m apart, its water 1.8 m over the valley floor.
    fixtures::RiverDesc river;
    river.texture = "water.dxt";
    for (float z = kRiverStart; z <= kRiverEnd; z += 8.0f) {
        // The height is taken once, on the centre line, and shared by the row's four vertices, so
        // the water lies level from bank to bank while it follows the valley floor downstream.
        const float cx = RiverX(z), y = Ground(cx, z) + 1.8f;
        for (int i = 0; i < 4; ++i) {
            // Four points 9.33 m apart, from 14 m left of the centre line to 14 m right of it.
            const float x = cx - 14.0f + float(i) * 28.0f / 3.0f;
            river.vertices.push_back({x, y, z, 0, 1, 0, 0xFFFFFFFFu, x / 16.0f, z / 16.0f, x / 32.0f, z / 32.0f});
        }
    }
    // Two neighbouring rows enclose three quads of six indices, hence 18. From z = 250 to 650
    // there are 51 rows with 204 vertices, so 18 * 50 = 900 indices.
    river.indexCount = 18 * (static_cast<int>(river.vertices.size()) / 4 - 1);
    t.rivers.push_back(river);

    // The pond is a level square of 11 x 11 points 4 m apart, so 40 m wide and centred on the
    // hollow. Leaving the rolling hills aside, the hollow has risen about 2.8 m at the middle of
    // each side, above the 2.2 m of water, so the ground hides the square's edges.
    const float pondY = Ground(kPondX, kPondZ) + 2.2f;
    fixtures::PondDesc pond = fixtures::MakePond(kPondX - 20, pondY, kPondZ - 20, 11, 11, 4.0f, "pond.dxt");
    pond.waveHeight = 0.15f;
    t.ponds.push_back(pond);
    if (!fixtures::SaveTerrain(t, PathOf(folder, OutdoorTerrainFile)))
        return false;

    // Tile textures: grass, a dark detail added over it, rock and sand.
    auto tile = [](std::uint32_t seed, float r, float g, float b, float spread) {
        // The noise stays within 0..1, so k runs from 1 - spread to 1 + spread around the base
        // colour: a spread of 0.25 gives 0.75 to 1.25. The larger spread of the detail tile makes
        // it patchy.
        return ArgbTexture(64, 64, true, [=](int x, int y) {
            const float n = Noise(float(x), float(y), 4.0f, seed) * 0.6f + Unit(x, y, seed) * 0.4f;
            const float k = 1.0f - spread + 2.0f * spread * n;
            return Argb(1, r * k, g * k, b * k);
        });
    };
    const std::vector<fixtures::TextureDesc> tiles = {tile(11, 0.33f, 0.52f, 0.22f, 0.25f),
                                                      tile(12, 0.05f, 0.06f, 0.02f, 0.9f),
                                                      tile(13, 0.50f, 0.48f, 0.45f, 0.3f),
                                                      tile(14, 0.72f, 0.66f, 0.48f, 0.15f)};
    if (!SaveBytes(PathOf(folder, "terrain\\zone21.gtt"), fixtures::WriteTexturePack(tiles)))
        return false;

    // Colour maps: 16 x 16 of 64 x 64 pixels, two a cell; map (i, j) covers the cells from (32 i, 32 j),
    // its rows running from z = 32 (j + 1) down.
    std::string maps;
    // Maps are appended with j running fastest, so map (1, 0) is the seventeenth; the order of the
    // loops is the order in the data.
    for (int i = 0; i < kColorMaps; ++i) {
        for (int j = 0; j < kColorMaps; ++j) {
            maps += fixtures::WriteTexture(ArgbTexture(64, 64, true, [&](int px, int py) {
                const float x = 4.0f * (32.0f * float(i) + float(px) / 2.0f);
                // Rows run against z: in map (0, 0) the first row lies at z = 128 and the last, py
                // = 63, at z = 2.
                const float z = 4.0f * (32.0f * float(j) + 32.0f - float(py) / 2.0f);
                float r, g, b;
                GroundColour(x, z, r, g, b);
                return Argb(1, r, g, b);
            }));
        }
    }
    if (!SaveBytes(PathOf(folder, "terrain\\zone21.gcm"), maps))
        return false;

    // Light maps: soft shadows in some cells of the 5 x 5 patches around the start.
    std::vector<fixtures::LightMapEntry> lights;
    // A patch is 8 cells of 4 m, so 32 m. The start falls in patch (25, 13), and the loops cover
    // 23 to 27 by 11 to 15, well inside the 64 a side.
    const int spx = static_cast<int>(kStartX) / 32, spz = static_cast<int>(kStartZ) / 32;
    for (int px = spx - 2; px <= spx + 2; ++px) {
        for (int pz = spz - 2; pz <= spz + 2; ++pz) {
            for (int c = 0; c < 64; ++c) {
                // Hashes the cell's place in the whole map, not in its patch, so the pattern
                // doesn't repeat from patch to patch. About one cell in five gets a light map.
                if (Hash(px * 8 + c % 8, pz * 8 + c / 8, 21) % 5 != 0)
                    continue;
                // The dark spot's centre lies 4 to 11 pixels into the 16 pixel map; its alpha
                // falls from 0.55 there to 0 at 6 pixels away.
                const float cx = 4 + float(Hash(px, c, 22) % 8), cy = 4 + float(Hash(pz, c, 23) % 8);
                lights.push_back({px, pz, c % 8, c / 8, ArgbTexture(16, 16, false, [=](int x, int y) {
                                      const float d = std::hypot(float(x) - cx, float(y) - cy) / 6.0f;
                                      return Argb(0.55f * std::max(0.0f, 1.0f - d * d), 0.02f, 0.03f, 0.08f);
                                  })});
            }
        }
    }
    if (!SaveBytes(PathOf(folder, "terrain\\zone21.glm"), fixtures::WriteLightMaps(kPatches, lights)))
        return false;

    // The detail texture laid over the colour maps, light grey noise.
    const std::vector<std::uint8_t> dib = fixtures::MakeDib(64, 64, 24, {}, [](int x, int y) {
        // The parts add up to 255 at most, so the grey value fits one byte before it is copied to
        // the three channels.
        const auto v = std::uint32_t(200 + Unit(x, y, 31) * 40 + Noise(float(x), float(y), 6.0f, 32) * 15);
        return (v << 16) | (v << 8) | v;
    });
    fixtures::BinaryWriter bmp;
    // MakeDib's bytes lack the 14 byte header a bitmap file starts with: the mark, the file size,
    // two reserved words and the offset of the pixels. That offset is 14 + 40 because a 24 bit
    // image has no palette after its info header.
    bmp.Bytes("BM").U32(std::uint32_t(14 + dib.size())).U16(0).U16(0).U32(14 + 40);
    bmp.Bytes(std::string(dib.begin(), dib.end()));
    return bmp.SaveTo(PathOf(folder, "Misc\\Terrain_Base.bmp"));
}

bool WriteWaterTextures(const fs::path& folder)
{
    for (int f = 0; f < 32; ++f) {
        // The 32 frames make one full turn. Phase, u and v enter the sines below only in whole
        // multiples, so the last frame leads back into the first and the picture repeats without a
        // seam.
        const float phase = float(f) / 32.0f * 2.0f * kPi;
        const auto frame = ArgbTexture(32, 32, false, [=](int x, int y) {
            const float u = float(x) / 32.0f * 2 * kPi, v = float(y) / 32.0f * 2 * kPi;
            const float c = 0.5f + 0.25f * std::sin(2 * u + phase) * std::cos(3 * v - phase) +
                            0.25f * std::sin(3 * (u + v) + 2 * phase);
            return Argb(0.62f, 0.55f + 0.45f * c, 0.75f + 0.25f * c, 0.85f + 0.15f * c);
        });
        if (!SaveTexture(folder, fmt::format("misc\\river\\caust{:02}.dxt", f), frame))
            return false;
    }
    auto water = [](float r, float g, float b, std::uint32_t seed) {
        return ArgbTexture(32, 32, true, [=](int x, int y) {
            const float n = 0.85f + 0.3f * Noise(float(x), float(y), 5.0f, seed);
            return Argb(1, r * n, g * n, b * n);
        });
    };
    // The terrain names these two as water.dxt and pond.dxt without a folder, so a new name has to
    // be changed in WriteTerrainFiles as well.
    return SaveTexture(folder, "misc\\river\\water.dxt", water(0.22f, 0.42f, 0.55f, 41)) &&
           SaveTexture(folder, "misc\\river\\pond.dxt", water(0.18f, 0.38f, 0.42f, 42));
}

bool WriteSky(const fs::path& folder)
{
    auto radial = [](int size, float r, float g, float b, float power) {
        return ArgbTexture(size, size, true, [=](int x, int y) {
            // Half a pixel is added to measure from pixel centres, which keeps the disc
            // symmetrical. The clamp below matters because the corners lie beyond the rim, and a
            // negative base with a fractional power gives no number. Halfway out, power 0.6 leaves
            // an alpha of 0.66 and power 2.5 only 0.18.
            const float d = std::hypot(float(x) + 0.5f - size / 2.0f, float(y) + 0.5f - size / 2.0f) / (size / 2.0f);
            return Argb(std::pow(std::max(0.0f, 1.0f - d), power), r, g, b);
        });
    };
    bool ok = SaveTexture(folder, "misc\\sky\\sun.dxt", radial(64, 1, 1, 0.9f, 0.6f)) &&
              SaveTexture(folder, "misc\\sky\\glow.dxt", radial(128, 1, 0.85f, 0.6f, 2.5f)) &&
              SaveTexture(folder, "misc\\sky\\flare.dxt", ArgbTexture(64, 64, true, [](int x, int y) {
                  // The flare is a thin ring, not a disc: alpha peaks at 0.7 of the half width,
                  // about 22 pixels from the centre, and drops quickly on both sides.
                  const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f) / 32.0f;
                  return Argb(0.6f * std::exp(-std::pow((d - 0.7f) / 0.08f, 2.0f)), 0.9f, 0.95f, 1);
              })) &&
              SaveTexture(folder, "Misc\\Snow.DXT", radial(16, 1, 1, 1, 1.2f));
    for (int c = 0; c < 6 && ok; ++c) {
        const float cover = 0.35f + 0.1f * float(c); // later textures are cloudier
        ok = SaveTexture(folder, fmt::format("misc\\sky\\cloud{}.dxt", c), ArgbTexture(128, 128, true, [=](int x, int y) {
                             // Tiling noise: wrap the lattice every 128 pixels.
                             auto wrap = [&](float scale, std::uint32_t seed) {
                                 // Cross-fades four copies of the noise shifted by 128, with
                                 // weights that add up to 1. At x = 0 only the unshifted copy
                                 // counts, and towards x = 128 the shifted one takes over and
                                 // reaches that same value, so opposite edges meet for any scale,
                                 // even 9, which doesn't divide 128.
                                 const float fx = float(x), fy = float(y);
                                 return Noise(fx, fy, scale, seed) * (1 - fx / 128) * (1 - fy / 128) +
                                        Noise(fx - 128, fy, scale, seed) * (fx / 128) * (1 - fy / 128) +
                                        Noise(fx, fy - 128, scale, seed) * (1 - fx / 128) * (fy / 128) +
                                        Noise(fx - 128, fy - 128, scale, seed) * (fx / 128) * (fy / 128);
                             };
                             const float n = 0.6f * wrap(32, 60 + c) + 0.4f * wrap(9, 70 + c);
                             // Only noise above 1 - cover shows, and it is opaque a third further
                             // up. The first texture begins at 0.65, the sixth at 0.15.
                             const float a = std::clamp((n - (1 - cover)) * 3.0f, 0.0f, 1.0f);
                             return Argb(a, 1, 1, 1);
                         }));
    }
    // The moon's 24 phases, 6 x 4 cells of 32 pixels: the lit part moves across the disc.
    ok = ok && SaveTexture(folder, "misc\\sky\\moon.dxt", ArgbTexture(192, 128, false, [](int x, int y) {
             const int phase = (y / 32) * 6 + x / 32;
             const float px = float(x % 32) - 15.5f, py = float(y % 32) - 15.5f;
             // The disc's radius is 14 in a cell that reaches 15.5 from its centre, which leaves a
             // clear border between neighbouring phases.
             const float r = std::hypot(px, py) / 14.0f;
             if (r > 1.0f)
                 return Argb(0, 0, 0, 0);
             // The edge of the shadow on this row: the disc's half width there, scaled by the
             // cosine of the phase. Phase 0 puts it on the right rim, so nothing is lit; phase 6
             // in the middle, so the right half is; phase 12 lights the whole disc; phase 18 the
             // left half.
             const float shadow = std::cos(float(phase) / 24.0f * 2 * kPi) * std::sqrt(std::max(0.0f, 1 - (py / 14) * (py / 14)));
             const bool lit = phase < 12 ? px / 14 > shadow : px / 14 < -shadow;
             return lit ? Argb(1, 0.95f, 0.95f, 0.88f) : Argb(0.15f, 0.3f, 0.3f, 0.35f);
         }));
    if (!ok)
        return false;

    fixtures::SkyDesc sky;
    sky.sun = "misc\\sky\\sun.dxt";
    sky.glow = "misc\\sky\\glow.dxt";
    sky.flare = "misc\\sky\\flare.dxt";
    for (int c = 0; c < 6; ++c)
        sky.clouds[std::size_t(c)] = fmt::format("misc\\sky\\cloud{}.dxt", c);
    sky.moon = "misc\\sky\\moon.dxt";
    using fixtures::SkyEventAt;
    // These colours have their top bit set, which makes the literals unsigned; the casts keep the
    // same 32 bits in the signed type.
    const std::int32_t night = std::int32_t(0xFF101830), dawn = std::int32_t(0xFF2A3060), morning = std::int32_t(0xFF7AA8DA),
                       day = std::int32_t(0xFF5C8FD6), dusk = std::int32_t(0xFFC87858);
    // Entries are grouped by kind, not by the clock: the star count's 19:00 stands before its
    // 5:00. One time of day is spread over several groups, as nightfall at 19:30 sets the sky, the
    // fog, three lights and both cloud colours, so shifting it means editing each of them.
    sky.events = {
        SkyEventAt(SKYEVT_SKY, 4, 30, dawn, 0, 300, "Sky"),
        SkyEventAt(SKYEVT_SKY, 6, 0, morning, 0, 300, "Sky"),
        SkyEventAt(SKYEVT_SKY, 10, 0, day, 0, 600, "Sky"),
        SkyEventAt(SKYEVT_SKY, 18, 0, dusk, 0, 300, "Sky"),
        SkyEventAt(SKYEVT_SKY, 19, 30, night, 0, 300, "Sky"),
        SkyEventAt(SKYEVT_FOG, 4, 30, std::int32_t(0xFF404860), 0, 300, "Fog"),
        SkyEventAt(SKYEVT_FOG, 6, 0, std::int32_t(0xFFB8CCE0), 0, 300, "Fog"),
        SkyEventAt(SKYEVT_FOG, 18, 0, std::int32_t(0xFFD0A088), 0, 300, "Fog"),
        SkyEventAt(SKYEVT_FOG, 19, 30, std::int32_t(0xFF1A2234), 0, 300, "Fog"),
        SkyEventAt(SKYEVT_LIGHT0, 5, 0, std::int32_t(0xFF907060), std::int32_t(0xFF383848), 300, "Light0"),
        SkyEventAt(SKYEVT_LIGHT0, 7, 0, std::int32_t(0xFFF4F0E4), std::int32_t(0xFF686868), 300, "Light0"),
        SkyEventAt(SKYEVT_LIGHT0, 17, 30, std::int32_t(0xFFE8A878), std::int32_t(0xFF584848), 300, "Light0"),
        SkyEventAt(SKYEVT_LIGHT0, 19, 30, std::int32_t(0xFF283858), std::int32_t(0xFF20202C), 300, "Light0"),
        SkyEventAt(SKYEVT_LIGHT1, 7, 0, std::int32_t(0xFF606870), std::int32_t(0xFF404040), 300, "Light1"),
        SkyEventAt(SKYEVT_LIGHT1, 19, 30, std::int32_t(0xFF202838), std::int32_t(0xFF181820), 300, "Light1"),
        SkyEventAt(SKYEVT_LIGHT2, 7, 0, std::int32_t(0xFF404850), std::int32_t(0xFF303030), 300, "Light2"),
        SkyEventAt(SKYEVT_LIGHT2, 19, 30, std::int32_t(0xFF181C28), std::int32_t(0xFF101018), 300, "Light2"),
        SkyEventAt(SKYEVT_STAR_COUNT, 19, 0, 200, 0, 600),
        SkyEventAt(SKYEVT_STAR_COUNT, 5, 0, 0, 0, 300),
        SkyEventAt(SKYEVT_MOON_PHASE, 0, 0, 0, 0, 0),
        SkyEventAt(SKYEVT_SUN, 5, 30, std::int32_t(0xFFFF9850), 130, 300, "Sun"),
        SkyEventAt(SKYEVT_SUN, 8, 0, std::int32_t(0xFFFFFFF0), 100, 300, "Sun"),
        SkyEventAt(SKYEVT_SUN, 17, 30, std::int32_t(0xFFFF7040), 140, 300, "Sun"),
        SkyEventAt(SKYEVT_GLOW, 5, 30, std::int32_t(0xC0FF9040), 320, 300, "Glow"),
        SkyEventAt(SKYEVT_GLOW, 8, 0, std::int32_t(0x90FFF0C0), 250, 300, "Glow"),
        SkyEventAt(SKYEVT_GLOW, 17, 30, std::int32_t(0xC0FF6030), 340, 300, "Glow"),
        SkyEventAt(SKYEVT_FLARE, 8, 0, std::int32_t(0x60FFFFFF), 130, 300, "Flare"),
        SkyEventAt(SKYEVT_CLOUD1_COLOR, 6, 0, std::int32_t(0xFFF8F8FF), 0, 300, "Cloud1Color"),
        SkyEventAt(SKYEVT_CLOUD1_COLOR, 18, 0, std::int32_t(0xFFE0A890), 0, 300, "Cloud1Color"),
        SkyEventAt(SKYEVT_CLOUD1_COLOR, 19, 30, std::int32_t(0xFF303848), 0, 300, "Cloud1Color"),
        SkyEventAt(SKYEVT_CLOUD2_COLOR, 6, 0, std::int32_t(0xFFE0E8F0), 0, 300, "Cloud2Color"),
        SkyEventAt(SKYEVT_CLOUD2_COLOR, 19, 30, std::int32_t(0xFF283040), 0, 300, "Cloud2Color"),
        SkyEventAt(SKYEVT_CLOUD_TEXTURE, 9, 0, 0, 1, 120, "CloudTex"),
        SkyEventAt(SKYEVT_CLOUD_TEXTURE, 14, 0, 2, 3, 120, "CloudTex"),
        SkyEventAt(SKYEVT_CLOUD_TEXTURE, 20, 0, 1, 0, 120, "CloudTex"),
    };
    return fixtures::SaveSky(sky, PathOf(folder, "misc\\sky\\zone21.sky"));
}

} // namespace

// The exact formula. The terrain mesh holds it only at vertices 4 m apart, so between them the
// drawn ground can differ slightly.
float OutdoorGroundHeight(float x, float z) { return Ground(x, z); }

bool OutdoorIsWater(float x, float z)
{
    // Wider than the water drawn: 40 m to each side of the centre line against 14, and 60 m past
    // both ends. The pond's circle of 45 m likewise reaches beyond its square, so places on the
    // banks count as water too.
    const bool river = z > kRiverStart - 60 && z < kRiverEnd + 60 && std::fabs(x - RiverX(z)) < 40.0f;
    const float px = x - kPondX, pz = z - kPondZ;
    return river || px * px + pz * pz < 45.0f * 45.0f;
}

// The file names must match those WriteTerrainFiles and WriteSky save under; the colour map, light
// map and sky names are written out again here rather than shared.
fixtures::ZoneRowDesc OutdoorZoneRow()
{
    fixtures::ZoneRowDesc row;
    row.zone = OutdoorZone;
    row.terrain = OutdoorTerrainFile;
    row.colorMap = "terrain\\zone21.gcm";
    row.lightMap = "terrain\\zone21.glm";
    row.objects = OutdoorObjectsFile;
    row.sky = "misc\\sky\\zone21.sky";
    row.miniMap = kDemoMiniMapFile;
    return row;
}

bool WriteDemoOutdoorZone(const fs::path& folder, std::string* error)
{
    if (!WriteTerrainFiles(folder))
        return Fail(error, "the outdoor zone's terrain files");
    if (!WriteWaterTextures(folder))
        return Fail(error, "the water textures");
    if (!WriteSky(folder))
        return Fail(error, "the outdoor zone's sky");
    // Saved after the files it names, so a failure above returns before this table is written.
    // Files already saved by then stay on disk. The table holds this one zone's row.
    if (!fixtures::MakeZoneTable({OutdoorZoneRow()}).Save(folder / "Data" / "Zones.tbl"))
        return Fail(error, "the Zones table");
    return true;
}

} // namespace demo
