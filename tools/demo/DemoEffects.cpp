/*
 * Writes the demo's effects as a chain of files that find each other by name. The table fx.tbl
 * leads from an effect number to a bundle, a bundle's parts name texture series or a shape, and
 * the shape names its mesh and texture. These links are plain strings repeated in the builders and
 * in WriteDemoEffects, so a renamed file has to be changed at both ends. The small builder
 * functions only fill descriptions; WriteDemoEffects saves everything, textures first and the
 * table last, and stops at the first failure.
 */
#include "tools/demo/DemoEffects.h"

#include "tools/demo/DemoAreas.h"

#include "tools/fixtures/EffectWriter.h"
#include "tools/fixtures/MeshWriter.h"
#include "tools/fixtures/TableWriter.h"
#include "tools/fixtures/TextureWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace demo {
namespace fs = std::filesystem;
using namespace fixtures;

namespace {

// An even size puts the centre between four pixels, so none sits at distance 0. The nearest are
// about 0.09 away, and a spot of radius 0.5 peaks at alpha 209, not 255.
constexpr int kTextureSize = 16;

// A soft round spot of the colour (A8R8G8B8), alpha falling to 0 at `radius` (0..1 of the half size); with
// `ring` the spot is a band around that radius instead.
bool SpotTexture(const fs::path& path, std::uint32_t rgb, float radius, bool ring)
{
    TextureDesc desc = MakeTexture(kTextureSize, kTextureSize, 21, false);
    std::string pixels;
    const float half = kTextureSize / 2.0f;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float d = std::hypot((x + 0.5f - half) / half, (y + 0.5f - half) / half);
            // The factor 4 makes the ring reach 0.25 to each side: radius 0.7 covers 0.45 to 0.95
            // and so ends just inside the picture. A spot divides by the radius, which must not be
            // 0.
            const float strength = ring ? 1.0f - std::fabs(d - radius) * 4.0f : 1.0f - d / radius;
            // The clamp has to come before the cast: in the corners strength is negative (about
            // -1.65 for radius 0.5), and converting a negative float to an unsigned type is
            // undefined.
            const auto alpha = static_cast<std::uint32_t>(std::clamp(strength, 0.0f, 1.0f) * 255.0f);
            // The colour stays in pixels whose alpha is 0, so filtering at the rim does not pull
            // in black. The bytes then go out lowest first: blue, green, red, alpha.
            const std::uint32_t argb = (alpha << 24) | (rgb & 0xFFFFFF);
            for (int b = 0; b < 4; ++b)
                pixels.push_back(static_cast<char>((argb >> (8 * b)) & 0xFF));
        }
    desc.levels = {pixels};
    return SaveTexture(desc, path);
}

// No caller here passes a start, so the parts of each bundle begin together.
std::optional<FxSlotDesc> Slot(const FxSlotDesc::Part& part, float start = 0.0f)
{
    FxSlotDesc s{part};
    s.start = start;
    return s;
}

FxPartHeaderDesc Header(const std::string& textures, int count, float fps, float life, float fadeIn, float fadeOut)
{
    FxPartHeaderDesc h;
    h.textureName = textures;
    h.textureCount = count;
    h.textureFps = fps;
    h.life = life;
    h.fadeIn = fadeIn;
    h.fadeOut = fadeOut;
    // Source times alpha is added to what is there: 0.5 at alpha 0.5 adds 0.25, and alpha 0 adds
    // nothing. A sum does not depend on the drawing order, so these parts need no sorting among
    // themselves.
    h.srcBlend = 5;          // source alpha
    h.destBlend = 2;         // one: the effects add light
    h.renderFlags = 0x1C7;   // blended, no fog, both sides, unlit, vertex alpha, no depth writes
    return h;
}

bool SaveBundle(const fs::path& folder, const std::string& name, const FxBundleDesc& desc, std::string* error)
{
    BinaryWriter w;
    WriteFxBundle(w, desc);
    // Fail returns false, so a failed save gives false with the reason set, and a good one never
    // reaches Fail.
    return w.SaveTo(folder / "fx" / "demo" / name) || Fail(error, name);
}

// A spell projectile: a trail of sparks behind a glowing core, flying at 12 units per second.
FxBundleDesc Projectile()
{
    FxParticleDesc trail;
    trail.header = Header("fx\\demo\\spark", 4, 8.0f, 0.0f, 0.0f, 0.3f);
    trail.count = 80;
    trail.sizeMin = 0.25f;
    trail.sizeMax = 0.5f;
    trail.lifeMin = 0.3f;
    trail.lifeMax = 0.6f;
    trail.interval = 0.02f;
    trail.burst = 2;
    trail.spread = 40.0f;
    trail.axis = {0, 0, -1};
    trail.speed = 1.5f;
    trail.spawnMin = {-0.1f, -0.1f, -0.1f};
    trail.spawnMax = {0.1f, 0.1f, 0.1f};
    FxBillboardDesc core;
    core.header = Header("fx\\demo\\glow", 3, 10.0f, 0.0f, 0.1f, 0.2f);
    core.loop = true;
    core.width = core.height = 1.0f;
    core.header.rotation = {3.0f, 0, 0};
    FxBundleDesc b;
    b.life = 3.0f;
    // With a life of 3 the flight covers at most 12 * 3 = 36 units.
    b.speed = 12.0f;
    b.slots = {Slot(trail), Slot(core)};
    return b;
}

// A hit: one burst of falling sparks and a flash that grows and fades.
FxBundleDesc HitSpark()
{
    FxParticleDesc burst;
    burst.header = Header("fx\\demo\\spark", 4, 12.0f, 0.2f, 0.0f, 0.3f);
    burst.count = 24;
    burst.burst = 24;
    // Longer than the bundle's life of 1.2, so a second burst never comes. The count equals the
    // burst, which leaves room for all 24 sparks at once.
    burst.interval = 10.0f;
    burst.sizeMin = 0.2f;
    burst.sizeMax = 0.4f;
    burst.lifeMin = 0.4f;
    burst.lifeMax = 0.7f;
    burst.spread = 170.0f;
    burst.axis = {0, 1, 0};
    burst.speed = 4.0f;
    burst.gravity = 9.0f;
    FxBillboardDesc flash;
    flash.header = Header("fx\\demo\\glow", 3, 10.0f, 0.15f, 0.05f, 0.25f);
    flash.loop = true;
    flash.width = flash.height = 0.6f;
    flash.sizeSpeed[0] = flash.sizeSpeed[1] = 6.0f;
    flash.pull = 0.5f;
    FxBundleDesc b;
    b.life = 1.2f;
    b.slots = {Slot(burst), Slot(flash)};
    return b;
}

// A ring on the ground that spreads, turns and fades.
FxBundleDesc GroundRing()
{
    FxBottomBoardDesc ring;
    ring.header = Header("fx\\demo\\ring", 1, 0.0f, 1.0f, 0.2f, 0.6f);
    ring.header.rotation = {0, 1.5f, 0};
    ring.sizeX = ring.sizeZ = 1.0f;
    ring.sizeSpeedX = ring.sizeSpeedZ = 3.0f;
    // Lifted slightly, since a board exactly level with flat ground would flicker against it.
    ring.groundOffset = 0.02f;
    FxBundleDesc b;
    b.life = 2.0f;
    b.slots = {Slot(ring)};
    return b;
}

// The glow of an enchanted weapon: a looping billboard whose frames and blending the weapon's glow
// copies take (it is never drawn itself on a weapon; played alone it shows as a pulsing spot).
FxBundleDesc WeaponGlow()
{
    FxBillboardDesc glow;
    glow.header = Header("fx\\demo\\glow", 3, 6.0f, 0.0f, 0.0f, 0.3f);
    glow.loop = true;
    FxBundleDesc b;
    b.slots = {Slot(glow)};
    return b;
}

// A turning, scrolling cone of the swirl mesh.
FxBundleDesc Swirl()
{
    FxMeshPartDesc mesh;
    mesh.header = Header("", 0, 0.0f, 1.5f, 0.3f, 0.5f);
    mesh.header.rotation = {0, 4.0f, 0};
    // Must match the path under which WriteDemoEffects saves the shape.
    mesh.shapeName = "fx\\demo\\swirl.fxshape";
    mesh.scroll = 1;
    mesh.scrollU = 0.5f;
    mesh.scaleSpeed = {0.4f, 0.4f, 0.4f};
    FxBundleDesc b;
    b.life = 2.5f;
    b.slots = {Slot(mesh)};
    return b;
}

// The swirl's mesh: a cone of `sides` triangles round the +y axis, its tip at height 1.5.
ProgressiveMeshDesc SwirlMesh(int sides)
{
    // Needs at least one side, as the angle is divided by it. 24 sides give 26 vertices and 72
    // indices: the tip, then 25 rim points. The last rim point repeats the first one's place with
    // u = 1 instead of 0, so the texture closes without a seam running backwards.
    ProgressiveMeshDesc m;
    m.name = "swirl";
    m.vertices.push_back({{0, 1.5f, 0}, {0, 1, 0}, 0.5f, 0.0f});
    for (int i = 0; i <= sides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        m.vertices.push_back({{std::cos(a), 0, std::sin(a)}, {std::cos(a), 0.5f, std::sin(a)},
                              static_cast<float>(i) / static_cast<float>(sides), 1.0f});
    }
    // A fan round vertex 0: the first triangle is 0, 1, 2 and the last of 24 is 0, 24, 25, which
    // is the repeated rim point.
    for (int i = 0; i < sides; ++i)
        for (int v : {0, i + 1, i + 2})
            m.indices.push_back(static_cast<std::uint16_t>(v));
    // The minimum equals the full count, so the mesh has no coarser level to shrink to.
    m.minVertices = static_cast<std::int32_t>(m.vertices.size());
    m.minIndices = static_cast<std::int32_t>(m.indices.size());
    return m;
}

} // namespace

bool WriteDemoEffects(const fs::path& folder, std::string* error)
{
    const fs::path dir = folder / "fx" / "demo";
    for (int i = 0; i < 4; ++i)
        if (!SpotTexture(dir / fmt::format("spark{:04}.dxt", i), 0xFFE080, 0.5f + 0.15f * i, false))
            return Fail(error, "spark texture");
    // The radii 0.7, 0.85 and 1.0 make the glow swell as its frames play.
    for (int i = 0; i < 3; ++i)
        if (!SpotTexture(dir / fmt::format("glow{:04}.dxt", i), 0x60A0FF, 0.7f + 0.15f * i, false))
            return Fail(error, "glow texture");
    // The ring carries a frame number because its header names a series of one; the swirl has none
    // because the shape names the file itself.
    if (!SpotTexture(dir / "ring0000.dxt", 0xFF8030, 0.7f, true) || !SpotTexture(dir / "swirl.dxt", 0x80FF60, 1.0f, false))
        return Fail(error, "ring texture");

    BinaryWriter mesh;
    WriteProgressiveMesh(mesh, SwirlMesh(24));
    if (!mesh.SaveTo(dir / "swirl.fxpmesh"))
        return Fail(error, "swirl.fxpmesh");
    FxShapeDesc shape;
    shape.transform.name = "swirl";
    FxShapePartDesc part;
    part.meshName = "swirl.fxpmesh";
    part.textures = {"swirl.dxt"};
    shape.parts = {part};
    BinaryWriter object;
    WriteFxShape(object, shape);
    if (!object.SaveTo(dir / "swirl.fxshape"))
        return Fail(error, "swirl.fxshape");

    const std::pair<const char*, FxBundleDesc> bundles[] = {
        {"projectile.fxb", Projectile()}, {"hitspark.fxb", HitSpark()}, {"groundring.fxb", GroundRing()},
        {"weaponglow.fxb", WeaponGlow()}, {"swirl.fxb", Swirl()},
    };
    for (const auto& [name, desc] : bundles)
        if (!SaveBundle(folder, name, desc, error))
            return false;

    FxPlugDesc plug{"aura",
                    {{"glow", "fx\\demo\\weaponglow.fxb", 1, {0, 0.2f, 0}, {0, 1, 0}},
                     {"sparks", "fx\\demo\\projectile.fxb", 1, {0, 0, 0}, {0, 1, 0}}}};
    BinaryWriter plugFile;
    WriteFxPlug(plugFile, plug);
    if (!plugFile.SaveTo(dir / "aura.fxplug"))
        return Fail(error, "aura.fxplug");

    // Five column codes, so every row below must bring five cells in the same order.
    TableWriter table({6, 7, 7, 5, 2});
    // Ten numbers share five bundles: both level-ups and the class change play swirl, both
    // revivals play groundring. Each name must be one of the bundles saved above, since the path
    // is built from it.
    const std::pair<int, const char*> rows[] = {
        {kFxProjectile, "projectile"}, {kFxHitSpark, "hitspark"}, {kFxGroundRing, "groundring"},
        {kFxWeaponGlow, "weaponglow"}, {kFxSwirl, "swirl"},
        {kFxLevelUpNation1, "swirl"}, {kFxLevelUpNation2, "swirl"}, {kFxReviveNation2, "groundring"},
        {kFxReviveNation1, "groundring"}, {kFxClassChange, "swirl"},
    };
    for (const auto& [id, name] : rows)
        table.Row({std::int64_t{id}, std::string(name), fmt::format("fx\\demo\\{}.fxb", name), std::int64_t{-1},
                   std::int64_t{0}});
    if (!table.Save(folder / "Data" / "fx.tbl"))
        return Fail(error, "Data/fx.tbl");
    return true;
}

} // namespace demo
