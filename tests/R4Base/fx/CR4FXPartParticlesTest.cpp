/*
 * Checks the particle parts: emission, ageing, colours, direction spread, drawing and copying.
 * ParticleRig.Load writes and loads a bundle with one particle part, and Start also triggers it,
 * after which each bundle tick emits at most one burst and updates the active particles. Tests
 * follow single particles through the Active() list or count records in the alpha queue and draws
 * on the device. A stopped part emits nothing new but stays alive until its last particle has
 * died.
 */
#include "R4Base/fx/CR4FXPartParticles.h"

#include "R4Base/math/R4Math.h"
#include "tests/R4Base/fx/FxTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fixtures;

namespace {

struct ParticleRig {
    FxScene scene;
    CR4FXBundle bundle;

    // Loads without triggering, for tests that need a resting template.
    CR4FXPartParticles* Load(const FxParticleDesc& p, std::int32_t version = 2)
    {
        FxBundleDesc desc;
        desc.version = version;
        desc.slots = {Slot(p)};
        if (!bundle.LoadFromFile(scene.PutBundle("p.fxb", desc)))
            return nullptr;
        return static_cast<CR4FXPartParticles*>(bundle.Part(0));
    }
    CR4FXPartParticles* Start(const FxParticleDesc& p)
    {
        CR4FXPartParticles* part = Load(p);
        if (part)
            bundle.Trigger(0, 0, 0, -1);
        return part;
    }
};

// One NaN component is enough to fail, and NaN is what an angle taken from a bad cosine gives.
bool Finite(const __Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(CR4FXPartParticles, ActiveLimitThinsWithTheCameraDistance)
{
    ParticleRig rig;
    FxParticleDesc p;
    p.count = 90;
    CR4FXPartParticles* part = rig.Start(p);
    ASSERT_NE(part, nullptr);
    // The limit falls evenly from all 90 at the effect to a third at distance 30, then stays: at
    // 15 it is 90 - 60 × 15 / 30 = 60.
    for (const auto& [eyeZ, limit] : {std::pair{0.0f, 90}, {-15.0f, 60}, {-30.0f, 30}, {-100.0f, 30}}) {
        // The camera moves before the tick because the limit is worked out during the tick.
        rig.scene.LookFrom({0, 0, eyeZ}, {0, 0, eyeZ + 1});
        rig.bundle.Tick();
        EXPECT_EQ(part->ActiveLimit(), limit) << "distance " << -eyeZ;
    }
}

TEST(CR4FXPartParticles, OneBurstAtMostPerTickWhateverTheInterval)
{
    ParticleRig rig;
    FxParticleDesc p;
    p.count = 50;
    // Shorter than a frame, so several bursts would be due at each tick; the part does not catch
    // up on them.
    p.interval = 0.01f;
    // After ten ticks there are 10 particles. Even a limit thinned to a third of 50 leaves room
    // for 16, and a life of 5 s keeps any from dying.
    p.burst = 1;
    p.lifeMin = p.lifeMax = 5.0f;
    CR4FXPartParticles* part = rig.Start(p);
    for (int frame = 1; frame <= 10; ++frame) {
        rig.bundle.Tick();
        EXPECT_EQ(part->NumActive(), frame);
    }
}

TEST(CR4FXPartParticles, ColourTableFollowsTheParticlesOwnLife)
{
    ParticleRig rig;
    // A power of two has no rounding error in binary, so the ages 1.0 and 2.0 are met exactly.
    FrameTime = 1.0f / 32.0f; // ages add up exactly
    FxParticleDesc p;
    p.count = 1;
    p.interval = 100.0f; // only the first tick emits
    p.lifeMin = p.lifeMax = 2.0f;
    for (std::uint32_t i = 0; i < 100; ++i)
        p.colours.push_back(0xFF000000u | i);
    CR4FXPartParticles* part = rig.Start(p);
    rig.bundle.Tick();
    ASSERT_EQ(part->NumActive(), 1);
    // The particle belongs to the part's pool; the pointer is read only while the particle is
    // active.
    const CR4FXParticle* particle = part->Active().front();
    EXPECT_EQ(particle->dwColor & 0xFF, 0u);
    // Each update colours by the age reached before it, then ages the particle by one frame.
    for (int i = 0; i < 32; ++i)
        rig.bundle.Tick();
    // Table position is age / life × 100: 1.0 / 2.0 × 100 = 50.
    EXPECT_EQ(particle->dwColor & 0xFF, 50u) << "coloured at age 1.0";
    for (int i = 0; i < 31; ++i)
        rig.bundle.Tick();
    // 63 / 32 is 1.96875, and half of that × 100 is 98.4, cut to 98.
    EXPECT_EQ(particle->dwColor & 0xFF, 98u) << "coloured at age 63/32";
    rig.bundle.Tick();
    EXPECT_EQ(part->NumActive(), 0) << "dead at age 2.0";
}

TEST(CR4FXPartParticles, WithoutFadeInAlphaIsZeroOnlyAtAgeZero)
{
    ParticleRig rig;
    FxParticleDesc p;
    p.count = 1;
    p.interval = 100.0f;
    p.lifeMin = p.lifeMax = 1.0f;
    CR4FXPartParticles* part = rig.Start(p);
    // The new particle is updated in the same tick, before it has any age, and its alpha is 0
    // there even with no fade-in.
    rig.bundle.Tick(); // emitted and updated at age 0
    const CR4FXParticle* particle = part->Active().front();
    EXPECT_EQ(particle->dwColor >> 24, 0u);
    rig.bundle.Tick();
    EXPECT_EQ(particle->dwColor >> 24, 255u);
}

TEST(CR4FXPartParticles, TurningOntoTheSameOrTheOppositeWayKeepsOrNegates)
{
    const __Vector3 v{0.3f, 0.4f, 0.5f};
    // Parallel vectors have a zero cross product and so give no axis to turn about; both
    // directions need a case of their own.
    EXPECT_EQ(CR4FXPartParticles::Turn(v, {0, 0, 1}, {0, 0, 1}), v);
    // The whole vector is negated. A half turn about an axis would keep the component along that
    // axis.
    EXPECT_EQ(CR4FXPartParticles::Turn(v, {0, 0, 1}, {0, 0, -1}), -v);
    const __Vector3 t = CR4FXPartParticles::Turn({0, 0, 1}, {0, 0, 1}, {1, 0, 0});
    EXPECT_NEAR(t.x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.z, 0.0f, 1e-5f);
    // Nearly opposite vectors whose dot product rounds past -1 still give numbers.
    const __Vector3 u = CR4FXPartParticles::Turn(v, {0, 1e-7f, 1}, {0, -1e-7f, -1.0000001f});
    // The dot product here is below -1, where an arc cosine gives NaN.
    EXPECT_TRUE(Finite(u));
}

TEST(CR4FXPartParticles, SpreadDrawsWholeDegreesAroundTheAxis)
{
    for (const float spread : {0.0f, 0.5f, 30.0f}) {
        ParticleRig rig;
        FxParticleDesc p;
        p.count = 200;
        // One burst holds all 200, so a single tick gives the full sample.
        p.burst = 200;
        p.spread = spread;
        p.speed = 1.0f;
        p.axis = {0, 0, 1};
        CR4FXPartParticles* part = rig.Start(p);
        rig.bundle.Tick();
        ASSERT_EQ(part->NumActive(), 200);
        float lo = 1e9f, hi = -1e9f;
        for (const CR4FXParticle* particle : part->Active()) {
            ASSERT_TRUE(Finite(particle->vVelocity));
            ASSERT_TRUE(Finite(particle->vWorldPos));
            // At speed 1 along z, the z component is the cosine of the angle to the axis. Rounding
            // can push it just past 1, so it is clamped before the arc cosine.
            const float polar = std::acos(std::clamp(particle->vVelocity.z, -1.0f, 1.0f)) * 180.0f / R4_PI;
            lo = std::min(lo, polar);
            hi = std::max(hi, polar);
        }
        if (spread == 0.0f) {
            EXPECT_NEAR(hi, 0.0f, 0.05f) << "along the axis only";
        } else if (spread == 0.5f) {
            // The random part has no whole degree to add below a spread of one, which leaves the
            // fixed half: 0.5 / 2 = 0.25.
            EXPECT_NEAR(lo, 0.25f, 0.05f) << "no whole degree to draw: only the half spread";
            EXPECT_NEAR(hi, 0.25f, 0.05f);
        } else {
            EXPECT_LE(hi, 15.05f); // |a| for a in -15..14
            // Seven of the thirty values, -15 to -12 and 12 to 14, reach 12 degrees or more, so
            // with even draws 200 of them practically cannot all miss.
            EXPECT_GE(hi, 12.0f);
        }
    }
}

TEST(CR4FXPartParticles, ColourCountAboveTheTableKeepsTheFileInStep)
{
    ParticleRig rig;
    FxParticleDesc p;
    // All 150 colours must be read even though the table keeps fewer; otherwise the next slot
    // would be read from the middle of the colours.
    p.colours.assign(150, 0xFF00FF00);
    FxBillboardDesc after; // must still be found behind the 150 colours
    FxBundleDesc desc;
    desc.slots = {Slot(p), Slot(after)};
    ASSERT_TRUE(rig.bundle.LoadFromFile(rig.scene.PutBundle("many.fxb", desc)));
    ASSERT_NE(rig.bundle.Part(1), nullptr);
    EXPECT_EQ(rig.bundle.Part(1)->PartType(), FX_PART_TYPE_BILLBOARD);
}

TEST(CR4FXPartParticles, WithoutTexturesParticlesMoveButAreNeverDrawn)
{
    ParticleRig rig;
    FxParticleDesc p;
    p.count = 4;
    p.header.textureFps = 30.0f;
    CR4FXPartParticles* part = rig.Start(p);
    for (int i = 0; i < 5; ++i)
        rig.bundle.Tick();
    ASSERT_GT(part->NumActive(), 0);
    // The frame number stays at 0 despite 30 frames per second, because there are no frames to
    // step through.
    EXPECT_EQ(part->Active().front()->iCurrFrame, 0);
    rig.bundle.Render();
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 0);
}

TEST(CR4FXPartParticles, StoppedPartLetsItsParticlesFinish)
{
    ParticleRig rig;
    FxParticleDesc p;
    p.count = 8;
    p.lifeMin = p.lifeMax = 0.2f;
    CR4FXPartParticles* part = rig.Start(p);
    for (int i = 0; i < 3; ++i)
        rig.bundle.Tick();
    // A soft stop ends emission and leaves the particles in flight; each has at most its 0.2 s of
    // life left.
    rig.bundle.Stop(false);
    rig.bundle.Tick();
    EXPECT_EQ(part->State(), FX_PART_STATE_STOPPING);
    EXPECT_GT(part->NumActive(), 0);
    for (int i = 0; i < 10; ++i)
        rig.bundle.Tick();
    EXPECT_EQ(part->NumActive(), 0);
    // The bundle becomes idle only after its part has, so it outlives the last particle.
    EXPECT_EQ(rig.bundle.State(), FX_BUNDLE_STATE_IDLE);
}

// Blended particles become alpha records sorted by their plane distance from the eye; the drawing of the
// queue leaves the device as it found it.
TEST(CR4FXPartParticles, BlendedParticlesAreQueuedAndDrawnFarToNear)
{
    ParticleRig rig;
    rig.scene.PutTextures("dot", 1);
    FxParticleDesc p;
    p.header.textureCount = 1;
    p.header.textureName = "dot";
    p.header.textureFps = 0.0f;
    p.count = 2;
    p.burst = 2;
    p.spawnMin = {0, 0, 0};
    // The two particles differ in z alone and, at speed 0, stay where they were spawned, so their
    // order in depth is fixed.
    p.spawnMax = {0, 0, 5};
    p.speed = 0.0f;
    p.lifeMin = p.lifeMax = 5.0f;
    CR4FXPartParticles* part = rig.Start(p);
    rig.bundle.Tick();
    rig.bundle.Tick();
    ASSERT_EQ(part->NumActive(), 2);
    rig.bundle.Render();
    // One record for each particle, so that each can be sorted on its own among everything else in
    // the queue.
    ASSERT_EQ(CR4AlphaPrimitiveManager::Count(), 2);

    wf::gfx::RecordingDevice& device = rig.scene.scope.device;
    const wf::gfx::DeviceState before = device.CaptureState();
    device.ClearLog();
    CR4AlphaPrimitiveManager::Render();
    ASSERT_EQ(device.Draws().size(), 2u);
    for (const auto& draw : device.Draws()) {
        EXPECT_EQ(draw.type, wf::gfx::PrimitiveType::TriangleFan);
        EXPECT_EQ(draw.primCount, 2u);
        EXPECT_EQ(draw.fvf, FVF_XYZCOLORT1);
        EXPECT_EQ(draw.state.renderStates[static_cast<int>(wf::gfx::RenderState::SrcBlend)], 5u);
    }
    // The eye looks along +z, so the larger z is farther away. Blending needs the farther one
    // drawn first.
    EXPECT_GT(device.Draws()[0].Position(0).z, device.Draws()[1].Position(0).z) << "the farther particle first";
    EXPECT_EQ(device.CaptureState().renderStates, before.renderStates);
}

TEST(CR4FXPartParticles, UnblendedParticlesDrawAtOnceAndPutTheStatesBack)
{
    ParticleRig rig;
    rig.scene.PutTextures("dot", 1);
    FxParticleDesc p;
    p.header.textureCount = 1;
    p.header.textureName = "dot";
    p.header.textureFps = 0.0f;
    p.header.renderFlags = 0x40; // not blended, culled, unlit off, z on
    p.count = 3;
    p.burst = 3;
    p.lifeMin = p.lifeMax = 5.0f;
    CR4FXPartParticles* part = rig.Start(p);
    rig.bundle.Tick();
    rig.bundle.Tick();
    ASSERT_EQ(part->NumActive(), 3);
    wf::gfx::RecordingDevice& device = rig.scene.scope.device;
    using wf::gfx::RenderState;
    // Both states are set opposite to what the particles draw with. If they matched, the check at
    // the end would pass even with nothing put back.
    device.SetRenderState(RenderState::CullMode, wf::gfx::Cull::None);
    device.SetRenderState(RenderState::ZWriteEnable, 0);
    const wf::gfx::DeviceState before = device.CaptureState();
    device.ClearLog();
    rig.bundle.Render();
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 0);
    ASSERT_EQ(device.Draws().size(), 3u);
    EXPECT_EQ(device.Draws()[0].state.renderStates[static_cast<int>(RenderState::CullMode)], wf::gfx::Cull::CCW);
    EXPECT_EQ(device.Draws()[0].state.renderStates[static_cast<int>(RenderState::ZWriteEnable)], 1u);
    for (RenderState s : {RenderState::CullMode, RenderState::ZWriteEnable, RenderState::ZEnable, RenderState::Lighting,
                          RenderState::AlphaBlendEnable})
        EXPECT_EQ(device.GetRenderState(s), before.renderStates[static_cast<int>(s)]);
}

TEST(CR4FXPartParticles, CopyHasItsOwnPoolAndPlaysLikeTheTemplate)
{
    ParticleRig rig;
    FxParticleDesc p;
    p.count = 6;
    p.burst = 2;
    p.colours.assign(100, 0xFF123456);
    CR4FXPartParticles* templ = rig.Load(p);
    CR4FXBundle copy;
    // The copy is made from a loaded part that was never triggered, as a template is.
    copy.Duplicate(rig.bundle);
    auto* part = dynamic_cast<CR4FXPartParticles*>(copy.Part(0));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->NumParticles(), 6);
    EXPECT_NE(part->Vertices(), templ->Vertices());
    copy.Trigger(0, 0, 0, -1);
    copy.Tick();
    // The second tick brings the alpha up from the 0 of age zero, which the full 0xFF expected
    // below needs.
    copy.Tick();
    EXPECT_EQ(part->NumActive(), 2);
    EXPECT_EQ(part->Active().front()->dwColor, 0xFF123456u);
    // Playing the copy must not emit into the template, or later copies would share its particles.
    EXPECT_EQ(templ->NumActive(), 0);
}

} // namespace
