// The demo's outdoor zone on the OpenGL device, headless: one frame of sky, terrain, water, shapes and
// birds drawn through the engine on a device that sends every draw on its own, and the same frame on the
// device that batches draws into few commands; the two pictures agree.
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/log/Clock.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/sky/CR4SkyMng.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/terrain/CR4TerrainManager.h"
#include "client/app/ClientOptions.h"
#include "client/players/CPlayerMySelf.h"
#include "client/world/CR4WorldManager.h"
#include "platform/device_gl/GlAdapter.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/window/GameWindow.h"
#include "tests/support/HiddenGlDevice.h"
#include "tests/support/PlainGlAdapter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFrame.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoOutdoorZone.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wf::gfx;

namespace {

// Each DrawWorld call builds its own window, engine and world, draws one rainy frame and takes
// everything down again, handing back only pixels and counters. What the two calls share is
// global: the base path, the options, the loaded tables, the frame time and the tick clock. The
// test therefore sets these before the first call and puts the path, options, frame time and clock
// back only after the second. The random seed, game time, camera and number of ticks are the same
// in both calls, so only the adapter can make the frames differ.
constexpr int kWidth = 320, kHeight = 240;

// When the window, engine or world fails to come up, pixels stays empty and both counters stay 0.
struct Frame {
    std::vector<std::uint32_t> pixels;
    std::size_t commands = 0, programChanges = 0;
};

Frame DrawWorld(bool batched)
{
    Frame frame;
    std::string error;
    auto window = platform::GameWindow::Create({"world", kWidth, kHeight, true, true}, &error);
    EXPECT_NE(window, nullptr) << error;
    if (!window)
        return frame;
    // The adapter goes in before Init, because the device that Init leaves in EngineDevice is the
    // one drawn on below.
    GameEngine = new CGameEng();
    if (batched)
        GameEngine->SetAdapter(std::make_unique<GlAdapter>());
    else
        GameEngine->SetAdapter(std::make_unique<PlainGlAdapter>());
    // OwnPlayer will point at this local object, so it has to be cleared again before the function
    // returns.
    CPlayerMySelf me;
    if (GameEngine->Init(true, window->Handle(), kWidth, kHeight, 32)) {
        OwnPlayer = &me;
        auto holder = std::make_unique<CR4WorldManager>();
        // A failed InitWorld and a world of another type both end as null here: the drawing is
        // skipped, but the teardown below still runs.
        auto* world = holder->InitWorld(demo::OutdoorZone) ? dynamic_cast<CR4TerrainManager*>(holder->World()) : nullptr;
        EXPECT_NE(world, nullptr);
        if (world) {
            // The same seed before each run gives both worlds the same random numbers, for
            // instance for whatever the rain draws from them.
            R4SeedRand(7);
            world->SetGameTime(1203, 5, 12, 10, 30);
            world->SetWeather(CR4SkyMng::WEATHER_RAIN, 60);
            CR4Camera camera;
            camera.SetFOV(1.0471976f);
            camera.SetNear(0.5f);
            camera.SetFar(512.0f);
            // The eye stands 10 above the ground or above height 0, whichever is higher: ground at
            // -3 gives y 10, ground at 4 gives y 14. This keeps the camera out of the water where
            // the ground lies below it.
            const __Vector3 eye{815.0f, std::max(world->GetHeight(815.0f, 528.0f), 0.0f) + 10.0f, 528.0f};
            camera.SetEyePos(eye);
            camera.SetAtPos({eye.x + 36.0f, eye.y - 6.0f, eye.z + 17.0f});
            camera.SetUpVector({0, 1, 0});
            camera.Tick();
            camera.Apply();
            // At a FrameTime of 1/60 these 120 ticks make two seconds of frame time before the
            // picture is taken.
            for (int i = 0; i < 120; ++i)
                world->Tick();

            auto& dev = static_cast<GlDevice&>(*EngineDevice);
            Light sun;
            sun.type = LightType::Directional;
            sun.direction = {-0.5f, -0.7f, 0.3f};
            sun.diffuse = {0.9f, 0.9f, 0.8f, 1};
            sun.ambient = {0.4f, 0.4f, 0.45f, 1};
            dev.SetLight(0, sun);
            dev.LightEnable(0, true);
            dev.SetRenderState(RenderState::Lighting, 1);
            dev.SetRenderState(RenderState::FogColor, world->GetFogColour());
            // The device counts on from its creation, so the values before the frame are taken off
            // afterwards. Clear falls inside the measured span.
            const std::size_t commands = dev.Submissions(), programs = dev.ProgramChanges();
            GameEngine->Clear(world->GetSkyColour());
            dev.BeginScene();
            DrawWorldPasses(*world);
            dev.EndScene();
            EXPECT_TRUE(dev.ReadBackBuffer(frame.pixels));
            frame.commands = dev.Submissions() - commands;
            frame.programChanges = dev.ProgramChanges() - programs;
        }
        // The world goes first, while the engine and its device still exist; deleting the engine
        // before it would leave the world's destructor without them.
        holder.reset();
    }
    OwnPlayer = nullptr;
    delete GameEngine;
    GameEngine = nullptr;
    return frame;
}

// The sky's hour runs on the tick clock: both frames stand at the same moment however long each takes to draw.
std::uint32_t FrozenClock() { return 5000; }

TEST(DemoWorldPicture, TheBatchedFrameShowsWhatTheFrameOfSingleDrawsShowed)
{
    // The guard below restores the clock on each way out, including a failed ASSERT, which returns
    // from the test at once.
    SetTickMillisecondsSource(&FrozenClock);
    struct ClockBack {
        ~ClockBack() { SetTickMillisecondsSource(nullptr); }
    } clockBack;
    TempDir dir{true};
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.Path(), demo::DemoOptions{}, &error)) << error;
    const std::string savedBase = BasePath;
    SetBasePath(dir.Path().string());
    const ClientOptions savedOptions = Options;
    Options = ClientOptions();
    // The tables load only after the base path points at the folder the demo data was written to.
    LoadGameTables();
    FrameTime = 1.0f / 60.0f;

    const Frame plain = DrawWorld(false);
    const Frame batched = DrawWorld(true);
    FrameTime = 0.0f;
    Options = savedOptions;
    BasePath = savedBase;

    // Without this check two failed setups would compare as two equal, empty pictures.
    ASSERT_EQ(plain.pixels.size(), std::size_t(kWidth) * kHeight);
    // With 320 x 240 = 76800 pixels, the whole-number division below allows 76 of them to differ.
    ASSERT_EQ(batched.pixels.size(), plain.pixels.size());
    // A few pixels may differ where two surfaces lie at the same depth.
    EXPECT_LE(DifferingPixels(plain.pixels, batched.pixels, 2), kWidth * kHeight / 1000);
    // std::unique drops only neighbouring duplicates, so the copy is sorted first. The count
    // guards against two blank pictures that agree with each other.
    std::vector<std::uint32_t> colours = plain.pixels;
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 200) << "sky, ground, trees and rain show";
    // Batching must more than halve the commands: 1000 single draws would allow at most 499.
    EXPECT_LT(batched.commands * 2, plain.commands);
    EXPECT_LE(batched.programChanges, plain.programChanges);
}

} // namespace
