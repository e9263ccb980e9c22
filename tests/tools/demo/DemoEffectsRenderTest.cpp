// The demo effects played on the real OpenGL device, headless: each one is started through the effect
// manager (the weapon glow on a weapon, the aura through its effect plug), played for a few frames and
// read back from the frame; the frame must show it.
#include "tools/demo/DemoEffects.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXBundleGame.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/fx/CR4FXPlug.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/tables/GameTables.h"
#include "platform/device_gl/GlDevice.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/CharacterWriter.h"
#include "tools/fixtures/MeshWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wf::gfx;

namespace {

// The side of the square frame in pixels; LitPixels therefore counts out of 128 x 128 = 16384.
constexpr std::uint32_t kSize = 128;
// Opaque black. A pixel counts as lit when its low 24 bits differ from these, so alpha plays no
// part in the count.
constexpr std::uint32_t kClear = 0xFF000000;

// Holds everything an effect needs to run without the game: its files, tables, host characters,
// device and camera. The globals it replaces are put back in TearDown.
class DemoEffectsRender : public ::testing::Test {
protected:
    // The order matters: the effect files must exist and the base path must point at them before
    // the effects table is read, and the device must be installed before the camera is applied.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(demo::WriteDemoEffects(dir.Path(), &error)) << error;
        savedBase = BasePath;
        SetBasePath(dir.Path().string());
        ASSERT_TRUE(tables.Effects.LoadFromFile(BasePath + "Data\\fx.tbl"));
        previousTables = SetGameTables(&tables);
        previousHost = SetEffectHost(&host);

        GlDeviceConfig cfg;
        cfg.width = cfg.height = kSize;
        cfg.hidden = true;
        device = GlDevice::Create(cfg, &error);
        ASSERT_NE(device, nullptr) << "no OpenGL device: " << error;
        EngineDevice = device.get();
        // The frame time is fixed rather than measured, so 15 frames stand for half a second of
        // play on a fast or a slow machine.
        FrameTime = 1.0f / 30.0f;
        camera.SetEyePos({0, 3, -8});
        camera.SetAtPos({0, 1, 0});
        camera.SetUpVector({0, 1, 0});
        camera.SetFOV(1.0f);
        camera.SetNear(0.5f);
        camera.SetFar(200.0f);
        camera.Tick(0.0f);
        camera.Apply();

        // Character 1 stands left of the camera's aim and character 2 right of it, both in view,
        // so an effect going from one to the other crosses the frame.
        host.MakeOwn(1).position = {-2, 0, 0};
        FakeCharacter& target = host.MakeNpc(2);
        target.position = {2, 0, 0};
        target.boxMin = {1.5f, 0, -0.5f};
        target.boxMax = {2.5f, 2, 0.5f};
    }
    void TearDown() override
    {
        // The effects are dropped and the queued alpha primitives emptied while the device is
        // still installed; only then is the global device pointer cleared.
        mgr.ClearAll();
        CR4AlphaPrimitiveManager::Render();
        EngineDevice = nullptr;
        SetEffectHost(previousHost);
        SetGameTables(previousTables);
        BasePath = savedBase;
    }

    // Plays `frames` frames (each: tick, then draw) and counts the pixels of the last one that are lit.
    int LitPixels(int frames, const std::function<void()>& tick, const std::function<void()>& draw)
    {
        std::vector<std::uint32_t> pixels;
        for (int f = 0; f < frames; ++f) {
            // Colour and depth are both reset each frame, so the final count shows what the last
            // frame drew and not a trail of earlier ones.
            device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
            EXPECT_EQ(device->BeginScene(), DeviceResult::Ok);
            tick();
            draw();
            // Drawing may only queue alpha-sorted primitives; they have to be rendered before
            // EndScene to be in the picture that is read back.
            CR4AlphaPrimitiveManager::Render();
            device->EndScene();
        }
        EXPECT_TRUE(device->ReadBackBuffer(pixels));
        int lit = 0;
        for (std::uint32_t p : pixels)
            lit += (p & 0xFFFFFF) != (kClear & 0xFFFFFF);
        return lit;
    }
    int PlayThroughTheManager(int frames)
    {
        return LitPixels(frames, [this] { mgr.Tick(); }, [this] { mgr.Render(); });
    }

    // Members are destroyed in reverse order: the manager goes before the device, and the folder,
    // declared first, goes last.
    TempDir dir;
    std::string savedBase;
    GameTables tables;
    GameTables* previousTables = nullptr;
    FakeFXHost host;
    FXHost* previousHost = nullptr;
    std::unique_ptr<GlDevice> device;
    CR4Camera camera;
    CR4FXMgr mgr;
};

TEST_F(DemoEffectsRender, EffectsStartedByNumberShowInTheFrame)
{
    // With no effect started the frame must be wholly black. This baseline is what lets the later
    // counts be put down to the effects.
    ASSERT_EQ(PlayThroughTheManager(1), 0) << "an empty frame first";
    mgr.TriggerBundle(1, 0, demo::kFxProjectile, 2, 0, 1, 1);
    EXPECT_GT(PlayThroughTheManager(10), 20) << "projectile";
    // Without clearing between the cases, pixels left by one effect could satisfy the check of the
    // next.
    mgr.ClearAll();
    mgr.TriggerBundleAt(1, 0, demo::kFxHitSpark, {0, 1, 0}, 2, -1);
    EXPECT_GT(PlayThroughTheManager(6), 20) << "hit spark";
    mgr.ClearAll();
    mgr.TriggerBundleAt(1, 0, demo::kFxGroundRing, {0, 0, 0}, 3, -1);
    EXPECT_GT(PlayThroughTheManager(15), 20) << "ground ring";
    mgr.ClearAll();
    mgr.TriggerBundleAt(1, 0, demo::kFxSwirl, {0, 0, 0}, 4, -1);
    EXPECT_GT(PlayThroughTheManager(15), 20) << "swirl";
    mgr.ClearAll();
    EXPECT_EQ(PlayThroughTheManager(2), 0) << "nothing left once cleared";
}

TEST_F(DemoEffectsRender, WeaponGlowsOverItsGlowMesh)
{
    // The plug carries its mesh inside its own file, so one small file in the temporary folder is
    // enough to load it by its bare name.
    fixtures::PlugDesc sword;
    sword.name = "sword";
    sword.embedded = fixtures::MakeFanProgressiveMesh(12);
    fixtures::BinaryWriter w;
    fixtures::WritePlug(w, sword);
    ASSERT_TRUE(w.SaveTo(dir / "sword.r4cplug"));
    CR4CPlug plug;
    ASSERT_TRUE(plug.LoadFromFile("sword.r4cplug"));
    plug.SetEffects("fx\\demo\\weaponglow.fxb", "fx\\demo\\hitspark.fxb", 0xFF6080FF);
    ASSERT_NE(plug.EffectBundle(), nullptr);
    __Matrix44 world = __Matrix44::Identity();
    // Lifts the sword to (0, 1, 0), the very point the camera looks at.
    world.SetPosition({0, 1, 0});
    const __Matrix44 joint = __Matrix44::Identity();
    EXPECT_GT(LitPixels(5, [] {}, [&] { plug.Render(world, joint); }), 20);
}

TEST_F(DemoEffectsRender, AuraHangsOnItsJoint)
{
    CR4FXPlug plug;
    ASSERT_TRUE(plug.LoadFromFile(demo::kDemoFxPlug));
    ASSERT_EQ(plug.EntryCount(), 2);
    // Joint 0 stays at the origin and joint 1 is one unit up, near the middle of the view. The
    // count passed to Tick must match this array.
    __Matrix44 joints[2] = {__Matrix44::Identity(), __Matrix44::Identity()};
    joints[1].SetPosition({0, 1, 0});
    const __Matrix44 world = __Matrix44::Identity();
    EXPECT_GT(LitPixels(10, [&] { plug.Tick(joints, 2, world); }, [&] { plug.Render(); }), 20);
}

} // namespace
