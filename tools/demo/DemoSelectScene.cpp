// The character selection's scene for each nation: a floor of flagstones, a landscape under the sky all
// around the back, three armchairs (one behind each place, turned as the place is) and the scene's
// lights. Everything is drawn and built here in code.
#include "tools/demo/DemoAreas.h"

#include "tools/fixtures/HumanoidTextures.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/LightWriter.h"
#include "tools/fixtures/PictureWriter.h"
#include "tools/fixtures/ShapeWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace demo {

namespace fs = std::filesystem;
using fixtures::Picture;

namespace {

constexpr float kPi = 3.14159265f;

bool SaveMesh(const fs::path& folder, const std::string& name, const fixtures::ProgressiveMeshDesc& mesh)
{
    fixtures::BinaryWriter w;
    fixtures::WriteProgressiveMesh(w, mesh);
    return fixtures::SaveDataFile(folder, name, w);
}

bool SavePicture(const fs::path& folder, const std::string& name, const Picture& picture)
{
    fixtures::BinaryWriter w;
    w.Bytes(fixtures::WriteTexture(fixtures::PictureTexture(picture, true)));
    return fixtures::SaveDataFile(folder, name, w);
}

// Flagstones in courses, two by two in a tile that repeats, each stone a little different in tint,
// worn at its edges, with mortar between.
Picture Flagstones(std::uint32_t stone, std::uint32_t mortar)
{
    Picture p(128, 128, mortar);
    constexpr int kStones = 2, kSize = 64;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int row = y / kSize;
            const int sx = (x + (row % 2) * kSize / 2) % p.width; // every other course is set off by half
            const int cell = (sx / kSize) + row * kStones;
            const int lx = sx % kSize, ly = y % kSize;
            const int edge = std::min({lx, ly, kSize - 1 - lx, kSize - 1 - ly});
            const float u = float(x) / float(p.width), v = float(y) / float(p.height);
            const float grain = 0.78f + 0.4f * fixtures::TileFractal(u * 8, v * 8, 8, 91, 4);
            const float tint = 0.88f + 0.08f * float((cell * 37) % 5) / 4.0f;
            if (edge < 2) {
                p.At(x, y) = fixtures::ScaleArgb(mortar, 0.85f + 0.3f * grain);
                continue;
            }
            const float wear = edge < 5 ? 0.82f + 0.036f * float(edge) : 1.0f;
            p.At(x, y) = fixtures::ScaleArgb(stone, grain * tint * wear);
        }
    return p;
}

// Wood with its grain along u.
Picture Wood(std::uint32_t colour)
{
    Picture p(64, 64, colour);
    p.Shade([](int x, int y) {
        const float u = float(x) / 64.0f, v = float(y) / 64.0f;
        const float rings = std::sin(2 * kPi * (v * 6 + 0.8f * fixtures::TileNoise(u * 2, v * 4, 4, 93)));
        return 0.8f + 0.15f * rings + 0.15f * fixtures::TileNoise(u * 32, v * 2, 32, 95);
    });
    return p;
}

// The sky above the landscape: the landscape fills the lower half, the upper half continues its sky
// (darkening upwards), so the wall reaches above what the camera sees. Without pictures (the option
// that screenshot tests use) the plain colour of the other screens.
Picture Backdrop(DemoSky sky, bool pictures)
{
    if (!pictures)
        return Picture(4, 4, kPlainBackground);
    const Picture land = DemoLandscape(sky, 2048, 256);
    Picture p(2048, 512, 0);
    const int join = p.height - land.height;
    for (int x = 0; x < p.width; ++x) {
        const std::uint32_t top = land.At(x, 0);
        for (int y = 0; y < join; ++y)
            p.At(x, y) = fixtures::ScaleArgb(top, 0.7f + 0.3f * float(y) / float(join));
        for (int y = 0; y < land.height; ++y)
            p.At(x, join + y) = land.At(x, y);
    }
    return p;
}

// A wall around the scene, from `from` to `to` radians about the vertical axis (0 looks down -z), facing
// inwards, its texture once across.
fixtures::ProgressiveMeshDesc Wall(float radius, float bottom, float top, float from, float to)
{
    fixtures::ProgressiveMeshDesc m;
    m.name = "backdrop";
    constexpr int kSegments = 48;
    for (int k = 0; k <= kSegments; ++k) {
        const float t = float(k) / float(kSegments), a = from + (to - from) * t;
        const __Vector3 at{radius * std::sin(a), 0, -radius * std::cos(a)};
        const __Vector3 in{-std::sin(a), 0, std::cos(a)};
        m.vertices.push_back({{at.x, top, at.z}, in, t, 0.0f});
        m.vertices.push_back({{at.x, bottom, at.z}, in, t, 1.0f});
    }
    for (int k = 0; k < kSegments; ++k) {
        const auto a = std::uint16_t(2 * k), b = std::uint16_t(a + 1), c = std::uint16_t(a + 2), d = std::uint16_t(a + 3);
        // Clockwise seen from inside, as the boxes are seen from outside.
        const __Vector3 e1 = m.vertices[c].v - m.vertices[a].v, e2 = m.vertices[b].v - m.vertices[a].v;
        const __Vector3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        if (n.Dot(m.vertices[a].n) > 0)
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        else
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
    m.minVertices = std::int32_t(m.vertices.size());
    m.minIndices = std::int32_t(m.indices.size());
    return m;
}

// The floor at y = 0, from -half to half both ways, as a grid of squares of `cell` units facing up, its
// texture repeating every two units. Small squares, so that the fog, worked out at the corners, follows
// the distance across the floor.
fixtures::ProgressiveMeshDesc Floor(float half, float cell)
{
    fixtures::ProgressiveMeshDesc m;
    m.name = "floor";
    const int n = int(std::ceil(2 * half / cell));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -half + float(i) * cell, z = -half + float(j) * cell;
            m.vertices.push_back({{x, 0, z}, {0, 1, 0}, x * 0.5f, z * 0.5f});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const auto a = std::uint16_t(j * (n + 1) + i), b = std::uint16_t(a + 1), c = std::uint16_t(a + n + 1),
                       d = std::uint16_t(c + 1);
            // Clockwise seen from above: (a, c, b) turns from +x through +z, which is clockwise looking down.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    m.minVertices = std::int32_t(m.vertices.size());
    m.minIndices = std::int32_t(m.indices.size());
    return m;
}

// Turns a mesh about the vertical axis by angle and moves it to at.
fixtures::ProgressiveMeshDesc Placed(fixtures::ProgressiveMeshDesc m, float angle, const __Vector3& at)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const auto turn = [&](const __Vector3& v) { return __Vector3{c * v.x + s * v.z, v.y, -s * v.x + c * v.z}; };
    for (auto& v : m.vertices) {
        v.v = turn(v.v) + at;
        v.n = turn(v.n);
    }
    return m;
}

using Boxes = std::vector<std::pair<__Vector3, __Vector3>>;

// An armchair facing +z with its seat 0.5 above the floor: the wooden frame (legs, seat, arms, the
// back's posts and top rail) and its cushions (seat and back).
Boxes ChairFrame()
{
    Boxes b;
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.27f, 0.24f})
            b.push_back({{x - 0.035f, 0, z - 0.035f}, {x + 0.035f, 0.5f, z + 0.035f}}); // legs
    b.push_back({{-0.36f, 0.5f, -0.31f}, {0.36f, 0.57f, 0.3f}});                     // seat
    for (float x : {-0.3f, 0.3f}) {
        b.push_back({{x - 0.04f, 0.57f, -0.31f}, {x + 0.04f, 1.5f, -0.23f}}); // back posts
        b.push_back({{x - 0.03f, 0.57f, 0.2f}, {x + 0.03f, 0.82f, 0.26f}});   // arm posts
        b.push_back({{x - 0.05f, 0.82f, -0.27f}, {x + 0.05f, 0.87f, 0.28f}}); // arms
    }
    b.push_back({{-0.38f, 1.42f, -0.32f}, {0.38f, 1.52f, -0.22f}}); // top rail
    return b;
}

Boxes ChairCushions()
{
    return {{{-0.26f, 0.57f, -0.22f}, {0.26f, 0.65f, 0.27f}}, {{-0.26f, 0.68f, -0.28f}, {0.26f, 1.38f, -0.23f}}};
}

// The scene's three lights: a warm key light from the front left above, so faces and folds show their
// shape; a cooler, weaker fill from the right; a rim light from behind. The second nation's scene is a
// little cooler. The procedure lights the first two.
bool WriteLights(const fs::path& folder, const char* nation, bool cool)
{
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        fixtures::LightDesc l;
        l.light.type = wf::gfx::LightType::Directional;
        const wf::gfx::Vec3F dirs[3] = {{0.55f, -0.55f, -0.63f}, {-0.85f, -0.2f, -0.45f}, {0.0f, -0.4f, 0.9f}};
        const wf::gfx::ColorF key = cool ? wf::gfx::ColorF{0.9f, 0.93f, 1.0f, 1} : wf::gfx::ColorF{1.0f, 0.9f, 0.76f, 1};
        const wf::gfx::ColorF colours[3] = {key, {0.3f, 0.36f, 0.5f, 1}, {0.5f, 0.45f, 0.4f, 1}};
        l.light.direction = dirs[i];
        l.light.diffuse = colours[i];
        l.light.ambient = i == 0 ? wf::gfx::ColorF{0.32f, 0.32f, 0.36f, 1} : wf::gfx::ColorF{0, 0, 0, 1};
        l.light.range = 1000;
        l.on = 1;
        l.index = i;
        l.transform.name = fmt::format("{}_light_{}", nation, i);
        fixtures::BinaryWriter w;
        fixtures::WriteLight(w, l);
        ok &= fixtures::SaveDataFile(folder, fmt::format("ChrSelect\\{}_light_{}.r4light", nation, i), w);
    }
    return ok;
}

struct Scene {
    const char* nation;
    float floorY;
    std::array<float, 3> placeX, placeZ, turn; // the places of the selection, as the procedure puts them
    DemoSky sky;
    std::uint32_t stone, mortar, wood, cushion, trim;
    bool cool;
};

bool WriteScene(const fs::path& folder, const Scene& s, bool pictures)
{
    const std::string dir = "ChrSelect\\";
    const std::string n = s.nation;
    bool ok = SaveMesh(folder, dir + n + "_floor.r4pmesh", Floor(24, 2));
    ok &= SaveMesh(folder, dir + n + "_backdrop.r4pmesh", Wall(22, -0.3f, 24, -2.3f, 2.3f));
    ok &= SavePicture(folder, dir + n + "_floor.dxt", Flagstones(s.stone, s.mortar));
    ok &= SavePicture(folder, dir + n + "_backdrop.dxt", Backdrop(s.sky, pictures));
    ok &= SavePicture(folder, dir + n + "_wood.dxt", Wood(s.wood));
    fixtures::BinaryWriter cushion;
    cushion.Bytes(fixtures::WriteTexture(fixtures::MakeClothTexture(s.cushion, s.trim)));
    ok &= fixtures::SaveDataFile(folder, dir + n + "_cushion.dxt", cushion);

    fixtures::ShapeDesc shape;
    shape.transform.name = n + "_chairs";
    fixtures::ShapePartDesc floor;
    floor.pivot = {0, s.floorY, 0};
    floor.mesh = dir + n + "_floor.r4pmesh";
    floor.textures = {dir + n + "_floor.dxt"};
    shape.parts.push_back(floor);
    // The landscape shows as it was drawn, whatever the lights do.
    fixtures::ShapePartDesc backdrop = floor;
    backdrop.mesh = dir + n + "_backdrop.r4pmesh";
    backdrop.textures = {dir + n + "_backdrop.dxt"};
    backdrop.material.diffuse = {0, 0, 0, 1};
    backdrop.material.ambient = {0, 0, 0, 1};
    backdrop.material.emissive = {1, 1, 1, 1};
    backdrop.material.nRenderFlags = MTL_NOFOG;
    shape.parts.push_back(backdrop);
    for (int i = 0; i < 3; ++i) {
        // Each chair stands behind its place, turned as the place is.
        const float a = s.turn[std::size_t(i)], back = 0.6f;
        const __Vector3 at{s.placeX[std::size_t(i)] - back * std::sin(a), 0, s.placeZ[std::size_t(i)] - back * std::cos(a)};
        const std::string frame = fmt::format("{}{}_chair{}.r4pmesh", dir, n, i);
        const std::string cushions = fmt::format("{}{}_cushions{}.r4pmesh", dir, n, i);
        ok &= SaveMesh(folder, frame, Placed(fixtures::MakeBoxesProgressiveMesh("chair", ChairFrame(), 3.0f), a, at));
        ok &= SaveMesh(folder, cushions,
                       Placed(fixtures::MakeBoxesProgressiveMesh("cushions", ChairCushions(), 1.5f), a, at));
        fixtures::ShapePartDesc part = floor;
        part.mesh = frame;
        part.textures = {dir + n + "_wood.dxt"};
        shape.parts.push_back(part);
        part.mesh = cushions;
        part.textures = {dir + n + "_cushion.dxt"};
        shape.parts.push_back(part);
    }
    fixtures::BinaryWriter w;
    fixtures::WriteShape(w, shape);
    ok &= fixtures::SaveDataFile(folder, dir + n + "_chairs.r4shape", w);
    return ok && WriteLights(folder, s.nation, s.cool);
}

} // namespace

bool WriteSelectionScene(const DemoContext& ctx, std::string* error)
{
    // The places as the selection procedure puts its characters (the second nation's a little lower and
    // further back).
    const Scene scenes[] = {
        {"ka", -1.16f, {0, 1.86f, -1.9f}, {2.72f, 2.1f, 2.1f}, {0, 0.7330383f, -0.7330383f}, DemoSky::Day,
         0xFFA0968Au, 0xFF403A32u, 0xFF6A3E22u, 0xFF8A1E1Eu, 0xFFD8B050u, false},
        {"el", -1.2f, {0, 1.86f, -1.9f}, {2.74f, 2.0f, 2.0f}, {0, 0.7330383f, -0.8028514f}, DemoSky::Dusk,
         0xFF8C929Cu, 0xFF363A44u, 0xFFB08A5Au, 0xFF22407Au, 0xFFC8C8E0u, true},
    };
    for (const Scene& s : scenes)
        if (!WriteScene(ctx.folder, s, ctx.options.pictures))
            return Fail(error, fmt::format("the selection scene of {}", s.nation));
    return true;
}

} // namespace demo
