// The scenes the device benchmark draws, as plain data both renderers take: meshes of the engine's
// render vertex (position, normal, one texture set) with 16-bit indices, and where each draw puts them.
#pragma once

#include "platform/device/DeviceTypes.h"

#include <cstdint>
#include <vector>

namespace bench {

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr uint32_t kMeshFvf = wf::gfx::Fvf::Xyz | wf::gfx::Fvf::Normal | wf::gfx::Fvf::Tex1;

struct BenchMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// A sphere of (rings + 1) x (segments + 1) vertices and radius r, wound clockwise seen from outside.
BenchMesh MakeSphere(int rings, int segments, float r);

struct BenchLight {
    wf::gfx::LightType type = wf::gfx::LightType::Directional;
    float diffuse[3] = {1, 1, 1};
    float position[3] = {0, 0, 0};  // world space (the view is the identity)
    float direction[3] = {0, 0, 1}; // world space, unit length
    float range = 1000;
    float attenuation[3] = {1, 0, 0};
};

struct BenchScene {
    std::vector<BenchMesh> meshes;
    struct Draw {
        uint32_t mesh;
        wf::gfx::Matrix4 world;
    };
    std::vector<Draw> draws;
    std::vector<BenchLight> lights; // empty: unlit, the vertex colour white
    float ambient[3] = {0.2f, 0.2f, 0.2f};
    uint32_t width = 800, height = 600;
    wf::gfx::Matrix4 projection;
};

// `count` draws of one of `distinct` spheres of about `vertices` vertices each, spread over the view.
BenchScene MakeScene(uint32_t count, uint32_t distinct, uint32_t vertices, uint32_t lights);

// The texture both renderers modulate by the lit colour: 64 x 64 A8R8G8B8 checks.
std::vector<uint32_t> CheckerTexture();

} // namespace bench
