// The outdoor world on the OpenGL device (llvmpipe when headless) at 1024 x 768: the demo's outdoor zone
// loaded through the world holder's zone change, then frames of a camera flying over it at far 512 with
// sky, terrain, water, shapes, birds and rain drawn as the game's frame draws them. Counters: frames per
// second, the zone's load time and its first frame, the engine's draws per frame, what the device sent to
// GL per frame (draw commands, program changes, texture binds), and the heap allocations of the world's
// update per frame (only frames that cross into another patch make any: the light maps coming into reach
// and the buffers of slots drawn for the first time). One rendered frame is written to wf-world-frame.png
// in the folder the benchmark runs in.
//
// The terrain's own costs: the grid rebuild when the camera crosses into another patch, and the height
// and normal queries per call.
#include "bench/support/AllocationCount.h"
#include "bench/support/GlFrameCounters.h"
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/sky/CR4SkyMng.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/terrain/CR4Terrain.h"
#include "R4Base/terrain/CR4TerrainManager.h"
#include "client/app/ClientOptions.h"
#include "client/players/CPlayerMySelf.h"
#include "client/world/CR4WorldManager.h"
#include "platform/device_gl/GlAdapter.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/window/GameWindow.h"
#include "tests/support/PlainGlAdapter.h"
#include "tests/support/WorldFrame.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/picture_fixtures/PictureWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using namespace wf::gfx;

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// The demo folder, the window, the engine and the world, made once for the benchmarks of this program.
class WorldScene {
public:
    // The scene on the batching device, or on a device that sends every draw on its own (the same frames,
    // for comparison); asking for the other kind ends the scene and makes it again.
    static WorldScene& Get(bool batching = true)
    {
        static std::unique_ptr<WorldScene> scene;
        if (!scene || scene->batching != batching) {
            scene.reset();
            scene.reset(new WorldScene(batching));
        }
        return *scene;
    }

    bool Ready() const { return world != nullptr; }
    CR4TerrainManager* World() const { return world; }
    double LoadSeconds() const { return loadSeconds; }
    double FirstFrameSeconds() const { return firstFrameSeconds; }
    GlDevice* Device() const { return static_cast<GlDevice*>(EngineDevice); }

    // Places the camera at step t of a loop over the zone, 10 m above the ground, looking ahead.
    void Fly(float t)
    {
        const float a = t * 0.004f;
        const __Vector3 at2{815.0f + 260.0f * std::sin(a), 0, 432.0f + 200.0f * std::sin(a * 0.7f + 0.5f)};
        const __Vector3 ahead{815.0f + 260.0f * std::sin(a + 0.05f), 0, 432.0f + 200.0f * std::sin((a + 0.05f) * 0.7f + 0.5f)};
        __Vector3 dir = ahead - at2;
        const float len = std::max(dir.Length(), 0.001f);
        dir = dir / len;
        const __Vector3 eye{at2.x, std::max(world->GetHeight(at2.x, at2.z), 0.0f) + 10.0f, at2.z};
        const __Vector3 look{eye.x + dir.x * 40.0f, eye.y - 6.0f, eye.z + dir.z * 40.0f};
        camera.SetEyePos(eye);
        camera.SetAtPos(look);
        camera.SetUpVector({0, 1, 0});
        camera.Tick();
        camera.Apply();
    }

    // One frame as the game's frame draws the world: update, then sky, terrain, shapes, birds, the
    // alpha primitives and the weather. The update is counted for heap allocations when asked.
    void Frame(bool countUpdate)
    {
        bench::CountAllocations(countUpdate);
        world->Tick();
        bench::CountAllocations(false);
        RenderDevice& dev = *EngineDevice;
        // The scene lights from the sky, as the game's light update sets them.
        const float sun = world->GetSunAngle();
        Light light;
        light.type = LightType::Directional;
        light.direction = {-std::cos(sun), -std::max(std::sin(sun), 0.2f), 0.3f};
        auto colour = [](std::uint32_t c) {
            return ColorF{float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f, 1};
        };
        light.diffuse = colour(world->GetLightDiffuse(0));
        light.ambient = colour(world->GetLightAmbient(0));
        dev.SetLight(0, light);
        dev.LightEnable(0, true);
        dev.SetRenderState(RenderState::Lighting, 1);
        dev.SetRenderState(RenderState::FogColor, world->GetFogColour());
        GameEngine->Clear(world->GetSkyColour());
        dev.BeginScene();
        DrawWorldPasses(*world);
        dev.EndScene();
        dev.Present();
    }

private:
    friend struct std::default_delete<WorldScene>;
    explicit WorldScene(bool batching) : batching(batching)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        resultFolder = fs::current_path();
        folder = fs::temp_directory_path() / ("wf-bench-world-" + std::to_string(getpid()));
        if (!demo::WriteDemoData(folder, demo::DemoOptions{}, nullptr))
            return;
        fs::current_path(folder);
        SetBasePath(folder.string());
        Options = ClientOptions();
        std::string error;
        window = platform::GameWindow::Create({"bench", kWidth, kHeight, true, true}, &error);
        GameEngine = new CGameEng();
        if (batching)
            GameEngine->SetAdapter(std::make_unique<GlAdapter>());
        else
            GameEngine->SetAdapter(std::make_unique<PlainGlAdapter>());
        if (!window || !GameEngine->Init(true, window->Handle(), kWidth, kHeight, 32))
            return;
        LoadGameTables();
        OwnPlayer = &me;
        holder = std::make_unique<CR4WorldManager>();
        const auto start = std::chrono::steady_clock::now();
        if (!holder->InitWorld(demo::OutdoorZone))
            return;
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        world = dynamic_cast<CR4TerrainManager*>(holder->World());
        if (!world)
            return;
        camera.SetFOV(1.0471976f);
        camera.SetNear(0.5f);
        camera.SetFar(512.0f);
        FrameTime = 1.0f / 60.0f;
        FramesPerSecond = 60.0f;
        // The first frame uploads what the zone's first view shows (textures, buffers, programs).
        const auto first = std::chrono::steady_clock::now();
        Fly(0);
        Frame(false);
        firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
        world->SetGameTime(1203, 5, 12, 10, 30);
        world->SetWeather(CR4SkyMng::WEATHER_RAIN, 60);
        // The rain fades in over 10 s: the frames measured show all of it.
        for (int i = 0; i < 660; ++i) {
            Fly(float(i));
            world->Tick();
        }
        Fly(0);
        Frame(false);
        if (batching)
            SaveFrame();
    }
    ~WorldScene()
    {
        holder.reset();
        OwnPlayer = nullptr;
        delete GameEngine;
        GameEngine = nullptr;
        window.reset();
        std::error_code ec;
        fs::current_path(resultFolder, ec);
        fs::remove_all(folder, ec);
    }

    void SaveFrame()
    {
        std::vector<std::uint32_t> pixels;
        if (!EngineDevice->ReadBackBuffer(pixels))
            return;
        const std::string png = fixtures::WritePicture(fixtures::PictureFormat::Png, kWidth, kHeight,
                                                       [&](int x, int y) { return pixels[std::size_t(y) * kWidth + x]; },
                                                       false);
        std::ofstream(resultFolder / "wf-world-frame.png", std::ios::binary).write(png.data(), std::streamsize(png.size()));
    }

    bool batching = true;
    fs::path folder, resultFolder;
    std::unique_ptr<platform::GameWindow> window;
    CPlayerMySelf me;
    std::unique_ptr<CR4WorldManager> holder;
    CR4TerrainManager* world = nullptr;
    CR4Camera camera;
    double loadSeconds = 0;
    double firstFrameSeconds = 0;
};

// state.range(0): 1 on the batching device, 0 on the device that sends every draw on its own.
void BM_WorldFrame(benchmark::State& state)
{
    WorldScene& scene = WorldScene::Get(state.range(0) != 0);
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL device or no demo zone");
        return;
    }
    GlDevice& dev = *scene.Device();
    float t = 0;
    // Warm-up: programs made, buffers at their sizes.
    for (int i = 0; i < 20; ++i) {
        scene.Fly(t++);
        scene.Frame(false);
    }
    bench::ResetAllocations();
    const std::uint64_t draws = dev.DrawCount();
    const bench::GlFrameCounters counters(dev);
    for (auto _ : state) {
        scene.Fly(t++);
        scene.Frame(true);
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draws_per_frame"] = double(dev.DrawCount() - draws) / frames;
    counters.Report(state, frames);
    state.counters["update_allocs_per_frame"] = double(bench::Allocations()) / frames;
    state.counters["zone_load_ms"] = scene.LoadSeconds() * 1000.0;
    state.counters["first_frame_ms"] = scene.FirstFrameSeconds() * 1000.0;
}
BENCHMARK(BM_WorldFrame)->ArgName("batching")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The world's update with the camera standing still (the rain falling, the sky running, the ponds
// rippling): the steady state, which must allocate nothing.
void BM_WorldUpdateStill(benchmark::State& state)
{
    WorldScene& scene = WorldScene::Get();
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL device or no demo zone");
        return;
    }
    scene.Fly(5000);
    scene.World()->Tick();
    bench::ResetAllocations();
    for (auto _ : state) {
        bench::CountAllocations(true);
        scene.World()->Tick();
        bench::CountAllocations(false);
    }
    state.counters["allocs_per_update"] = double(bench::Allocations()) / double(state.iterations());
}
BENCHMARK(BM_WorldUpdateStill)->Unit(benchmark::kMicrosecond);

// The grid update of a frame whose camera crossed into the next patch: the slots rebound, the light maps
// shifted and every slot of the visible rectangle rebuilt.
void BM_TerrainPatchCrossing(benchmark::State& state)
{
    WorldScene& scene = WorldScene::Get();
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL device or no demo zone");
        return;
    }
    CR4Terrain& terrain = *scene.World()->GetTerrain();
    CR4Camera camera;
    camera.SetFOV(1.0471976f);
    camera.SetNear(0.5f);
    camera.SetFar(512.0f);
    int step = 0;
    const std::uint32_t before = terrain.RebuildCount();
    for (auto _ : state) {
        const float x = 700.0f + float(step++ % 2) * 32.0f; // one patch east, then back
        camera.SetEyePos({x, 60, 432});
        camera.SetAtPos({x + 40, 50, 452});
        camera.SetUpVector({0, 1, 0});
        camera.Tick();
        camera.Apply();
        terrain.Tick();
    }
    state.counters["rebuilds"] = double(terrain.RebuildCount() - before);
}
BENCHMARK(BM_TerrainPatchCrossing)->Unit(benchmark::kMicrosecond);

void BM_TerrainHeightAndNormal(benchmark::State& state)
{
    WorldScene& scene = WorldScene::Get();
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL device or no demo zone");
        return;
    }
    const CR4Terrain& terrain = *scene.World()->GetTerrain();
    float x = 100.0f, z = 200.0f, sum = 0.0f;
    for (auto _ : state) {
        x = x > 1900.0f ? 100.0f : x + 3.7f;
        z = z > 1900.0f ? 100.0f : z + 1.3f;
        sum += terrain.GetHeight(x, z) + terrain.GetNormal(z, x).y;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["calls_per_iteration"] = 2;
}
BENCHMARK(BM_TerrainHeightAndNormal);

} // namespace
