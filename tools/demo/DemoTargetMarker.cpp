#include "tools/demo/DemoTargetMarker.h"

#include "tools/demo/DemoAreas.h"
#include "R4Base/mesh/__Material.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/PictureWriter.h"
#include "tools/fixtures/ShapeWriter.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

constexpr const char* kPointerMesh = "ui\\demo_targetmarker_pointer.r4pmesh";
constexpr const char* kRingMesh = "ui\\demo_targetmarker_ring.r4pmesh";
constexpr const char* kRingPicture = "ui\\demo_targetmarker_ring.dxt";
constexpr const char* kPointerPicture = "ui\\demo_targetmarker_pointer.dxt";

// Play scales the shape by the target's width in x and z and by 1.3 times its height in y: the pointer hangs
// just over the head, the ring reaches a little past the target's sides.
constexpr float kPointerTop = 0.98f, kPointerTip = 0.84f, kPointerHalf = 0.14f, kRingHalf = 0.75f;

std::uint16_t Add(fixtures::ProgressiveMeshDesc& m, const __Vector3& v, const __Vector3& n, float u, float t)
{
    m.vertices.push_back({v, n, u, t});
    return std::uint16_t(m.vertices.size() - 1);
}

void Finish(fixtures::ProgressiveMeshDesc& m)
{
    m.minVertices = std::int32_t(m.vertices.size());
    m.minIndices = std::int32_t(m.indices.size());
}

// An upside-down four-sided pyramid, its tip pointing down at the target; each face has its own vertices so
// that it is lit as one flat face.
fixtures::ProgressiveMeshDesc Pointer()
{
    fixtures::ProgressiveMeshDesc m;
    m.name = "targetmarker_pointer";
    const __Vector3 tip{0, kPointerTip, 0};
    const __Vector3 corners[4] = {{-kPointerHalf, kPointerTop, -kPointerHalf},
                                  {kPointerHalf, kPointerTop, -kPointerHalf},
                                  {kPointerHalf, kPointerTop, kPointerHalf},
                                  {-kPointerHalf, kPointerTop, kPointerHalf}};
    for (int i = 0; i < 4; ++i) {
        const __Vector3& a = corners[i];
        const __Vector3& b = corners[(i + 1) % 4];
        // The outward normal of the face: away from the axis and downwards.
        const float nx = (a.x + b.x) * 0.5f, nz = (a.z + b.z) * 0.5f;
        const float len = std::sqrt(nx * nx + nz * nz + 0.04f);
        const __Vector3 n{nx / len, -0.2f / len, nz / len};
        const std::uint16_t ia = Add(m, a, n, 0, 0), ib = Add(m, b, n, 1, 0), it = Add(m, tip, n, 0.5f, 1);
        m.indices.insert(m.indices.end(), {ia, ib, it});
    }
    // The lid, facing up.
    std::uint16_t lid[4];
    for (int i = 0; i < 4; ++i)
        lid[i] = Add(m, corners[i], {0, 1, 0}, i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f);
    m.indices.insert(m.indices.end(), {lid[0], lid[3], lid[2], lid[0], lid[2], lid[1]});
    Finish(m);
    return m;
}

// The ground ring: one quad of four vertices at y = 0 (play sets their heights), two triangles facing up.
fixtures::ProgressiveMeshDesc Ring()
{
    fixtures::ProgressiveMeshDesc m;
    m.name = "targetmarker_ring";
    const float h = kRingHalf;
    Add(m, {-h, 0, -h}, {0, 1, 0}, 0, 1);
    Add(m, {-h, 0, h}, {0, 1, 0}, 0, 0);
    Add(m, {h, 0, h}, {0, 1, 0}, 1, 0);
    Add(m, {h, 0, -h}, {0, 1, 0}, 1, 1);
    m.indices = {0, 1, 2, 0, 2, 3};
    Finish(m);
    return m;
}

// A gold ring on a transparent ground, its edges soft.
fixtures::Picture RingPicture()
{
    constexpr int kSize = 64;
    fixtures::Picture p(kSize, kSize, 0x00000000u);
    const float c = (kSize - 1) * 0.5f, outer = kSize * 0.47f, inner = kSize * 0.36f, soft = 2.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(float(x) - c, float(y) - c);
            const float a = std::clamp(std::min(outer - d, d - inner) / soft, 0.0f, 1.0f);
            p.At(x, y) = (std::uint32_t(a * 230.0f) << 24) | 0x00FFC844u;
        }
    return p;
}

bool Save(const DemoContext& ctx, const std::string& name, const fixtures::ProgressiveMeshDesc& m)
{
    fixtures::BinaryWriter w;
    fixtures::WriteProgressiveMesh(w, m);
    return fixtures::SaveDataFile(ctx.folder, name, w);
}

bool Save(const DemoContext& ctx, const std::string& name, const fixtures::Picture& p)
{
    fixtures::BinaryWriter w;
    w.Bytes(fixtures::WriteTexture(fixtures::PictureTexture(p)));
    return fixtures::SaveDataFile(ctx.folder, name, w);
}

} // namespace

bool WriteTargetMarker(const DemoContext& ctx, std::string* error)
{
    fixtures::ShapeDesc shape;
    shape.transform.name = "targetmarker";
    // Both parts glow in their own colours whatever the lights, and blend over what lies behind them.
    fixtures::ShapePartDesc pointer;
    pointer.mesh = kPointerMesh;
    pointer.textures = {kPointerPicture};
    pointer.material.diffuse = {0, 0, 0, 1};
    pointer.material.ambient = {0, 0, 0, 1};
    pointer.material.emissive = {1, 1, 1, 1};
    pointer.material.nRenderFlags = MTL_NOFOG;
    fixtures::ShapePartDesc ring = pointer;
    ring.mesh = kRingMesh;
    ring.textures = {kRingPicture};
    ring.material.nRenderFlags = MTL_NOFOG | MTL_ALPHABLEND | MTL_TWOSIDED;
    shape.parts = {pointer, ring};

    fixtures::Picture pointerPicture(8, 8, 0xFFFFB020u);
    pointerPicture.Frame(1, 0xFFFF6A20u);
    fixtures::BinaryWriter w;
    fixtures::WriteShape(w, shape);
    if (!Save(ctx, kPointerMesh, Pointer()) || !Save(ctx, kRingMesh, Ring()) ||
        !Save(ctx, kPointerPicture, pointerPicture) || !Save(ctx, kRingPicture, RingPicture()) ||
        !fixtures::SaveDataFile(ctx.folder, kTargetMarkerFile, w))
        return Fail(error, "the target marker");
    return true;
}

} // namespace demo
