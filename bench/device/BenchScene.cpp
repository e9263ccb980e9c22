/*
 * Builds the benchmark scenes purely by arithmetic, so equal arguments give equal scenes.
 * MakeScene first has MakeSphere make the distinct meshes, then lays out a grid of draws that
 * refer to them by index, and finally adds the lights and the projection. The checked texture is
 * made separately, as it depends on no argument.
 */
#include "bench/device/BenchScene.h"

#include <cmath>

namespace bench {

BenchMesh MakeSphere(int rings, int segments, float r) {
    BenchMesh m;
    const float pi = 3.14159265f;
    for (int i = 0; i <= rings; ++i) {
        const float theta = pi * float(i) / float(rings);
        // Both loops include their end value: the last column repeats the first one's positions so
        // that u can reach 1 at the seam.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * pi * float(j) / float(segments);
            const float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
            m.vertices.push_back({nx * r, ny * r, nz * r, nx, ny, nz, float(j) / float(segments), float(i) / float(rings)});
        }
    }
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // Indices are 16-bit, so (rings + 1) * (segments + 1) must not exceed 65536. With 31
            // segments a row is 32, and i = 1, j = 2 gives 34, 35, 66, 67.
            const auto a = uint16_t(i * row + j), b = uint16_t(a + 1), c = uint16_t(a + row), d = uint16_t(c + 1);
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    return m;
}

BenchScene MakeScene(uint32_t count, uint32_t distinct, uint32_t vertices, uint32_t lights) {
    BenchScene s;
    // For 1000 vertices the root rounds to 32, so side is 31 and the sphere has 32 x 32 = 1024.
    const int side = std::max(2, int(std::lround(std::sqrt(double(vertices)))) - 1);
    for (uint32_t i = 0; i < distinct; ++i)
        s.meshes.push_back(MakeSphere(side, side, 0.4f + 0.05f * float(i % 5)));
    const uint32_t columns = uint32_t(std::ceil(std::sqrt(double(count) * 4.0 / 3.0)));
    const uint32_t rows = (count + columns - 1) / columns;
    for (uint32_t k = 0; k < count; ++k) {
        const float x = (float(k % columns) + 0.5f) / float(columns) * 2 - 1;
        const float y = 1 - (float(k / columns) + 0.5f) / float(rows) * 2;
        const float z = 8.0f + float(k % 7) * 0.1f;
        wf::gfx::Matrix4 w = wf::gfx::Matrix4::Identity();
        const float scale = 4.0f / float(columns);
        w.m[0][0] = w.m[1][1] = w.m[2][2] = scale;
        // Multiplying by z cancels the perspective divide, so a sphere's centre lands on the same
        // screen spot at any depth.
        w.m[3][0] = x * z * 0.55f * 4.0f / 3.0f;
        w.m[3][1] = y * z * 0.55f;
        w.m[3][2] = z;
        s.draws.push_back({k % distinct, w});
    }
    static const BenchLight kLights[3] = {
        {wf::gfx::LightType::Directional, {0.8f, 0.8f, 0.7f}, {0, 0, 0}, {0.3f, -0.5f, 0.812404f}},
        {wf::gfx::LightType::Point, {0.6f, 0.3f, 0.2f}, {-3, 2, 5}, {0, 0, 1}, 30, {1, 0.02f, 0.001f}},
        {wf::gfx::LightType::Directional, {0.1f, 0.2f, 0.4f}, {0, 0, 0}, {-0.6f, 0.0f, 0.8f}},
    };
    for (uint32_t i = 0; i < lights && i < 3; ++i)
        s.lights.push_back(kLights[i]);
    // 45 degrees vertically, near 0.5, far 100, left-handed, depth 0..1.
    const float ys = 1.0f / std::tan(0.3926991f), xs = ys * float(s.height) / float(s.width);
    s.projection = wf::gfx::Matrix4{};
    s.projection.m[0][0] = xs;
    s.projection.m[1][1] = ys;
    // Maps z = 0.5 to depth 0 and z = 100 to depth 1 after the divide by w, which m[2][3] sets to
    // z.
    s.projection.m[2][2] = 100.0f / 99.5f;
    s.projection.m[2][3] = 1;
    s.projection.m[3][2] = -0.5f * 100.0f / 99.5f;
    return s;
}

std::vector<uint32_t> CheckerTexture() {
    std::vector<uint32_t> t(64 * 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            t[y * 64 + x] = ((x / 8 + y / 8) & 1) ? 0xFFE0E0E0u : 0xFF909090u;
    return t;
}

} // namespace bench
