// One frame of 100 live effects, each a bundle of a particle emitter (40 particles), a camera-facing
// billboard and a ground quad: the effect manager's tick and its drawing, which queues the alpha records
// of the frame; and the frame's full alpha queue (1,024 records) filled, sorted and handed to a device.
// The device keeps the device contract but submits nothing, so the figures are the engine's work alone.
// The counter "allocs" reports the heap allocations made inside the timed frames (there should be none).
#include "bench/support/AllocationCount.h"
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXBundleGame.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/fx/FXHost.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/tables/GameTables.h"
#include "platform/device/RecordingDevice.h"
#include "tools/fixtures/EffectWriter.h"
#include "tools/fixtures/TableWriter.h"
#include "tools/fixtures/TextureWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
constexpr int kEffects = 100;
constexpr int kEffectId = 7;

// Validates every call as a device does and draws nothing.
class SilentDevice : public wf::gfx::RecordingDevice {
public:
    long draws = 0;

protected:
    void SubmitDraw(const wf::gfx::DrawBatch&) override { ++draws; }
};

// The effect's files in a temporary data folder, its table row, and the device and camera it plays under.
class EffectScene {
public:
    // Puts the data folder, device and tables in place through globals, which the destructor
    // undoes. The files must be on disk before anything plays the effect.
    EffectScene()
    {
        // The process id keeps parallel runs apart. Two scenes in one process would share the
        // folder, so one must be destroyed before the next is made.
        m_dir = fs::temp_directory_path() / ("bench_fx_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_savedBase = BasePath;
        SetBasePath(m_dir.string());
        EngineDevice = &m_device;
        m_device.BeginScene();
        for (const char* name : {"spark0000.dxt", "spark0001.dxt", "ring0000.dxt"})
            fixtures::SaveTexture(fixtures::MakeTexture(8, 8, 21, false), m_dir / name);

        using namespace fixtures;
        // The names and texture counts of the three parts match the files saved above: two frames
        // of spark, one of ring.
        FxParticleDesc sparks;
        sparks.header.textureName = "spark";
        sparks.header.textureCount = 2;
        sparks.header.textureFps = 8.0f;
        sparks.count = 40;
        sparks.burst = 2;
        sparks.interval = 0.03f;
        sparks.lifeMin = 0.5f;
        sparks.lifeMax = 0.8f;
        sparks.spread = 60.0f;
        sparks.gravity = 2.0f;
        FxBillboardDesc core;
        core.header.textureName = "spark";
        core.header.textureCount = 2;
        core.loop = true;
        core.header.rotation = {2.0f, 0, 0};
        FxBottomBoardDesc ring;
        ring.header.textureName = "ring";
        ring.header.textureCount = 1;
        ring.header.textureFps = 0.0f;
        ring.header.rotation = {0, 1.0f, 0};
        FxBundleDesc desc;
        // Each part gets a slot of its own; the explicit conversion gives the three different
        // types one common type for the list.
        for (const FxSlotDesc::Part& part : {FxSlotDesc::Part(sparks), FxSlotDesc::Part(core), FxSlotDesc::Part(ring)})
            desc.slots.push_back(FxSlotDesc{part});
        BinaryWriter w;
        WriteFxBundle(w, desc);
        w.SaveTo(m_dir / "fx.fxb");

        TableWriter table({6, 7, 7, 5, 2});
        // The first value is the id that TriggerBundleAt is given, and the third names the bundle
        // file just written.
        table.Row({std::int64_t{kEffectId}, std::string("bench"), std::string("fx.fxb"), std::int64_t{-1},
                   std::int64_t{0}});
        const std::string stored = table.Stored();
        m_tables.Effects.LoadFromStoredBytes(stored.data(), stored.size(), "fx");
        m_previousTables = SetGameTables(&m_tables);

        // The camera ends with the constructor, so only what Tick and Apply leave elsewhere
        // reaches the benchmarks.
        CR4Camera camera;
        camera.SetEyePos({0, 10, -20});
        camera.SetAtPos({0, 0, 10});
        camera.SetUpVector({0, 1, 0});
        camera.SetFOV(1.0f);
        camera.SetNear(0.5f);
        camera.SetFar(300.0f);
        camera.Tick();
        camera.Apply();
        // A fixed step keeps the simulated time per frame independent of how fast the benchmark
        // runs.
        FrameTime = 1.0f / 30;
    }
    ~EffectScene()
    {
        // Must come first, while EngineDevice still points at the device. The globals are then
        // detached before the members they point to are destroyed.
        CR4AlphaPrimitiveManager::Render();
        SetGameTables(m_previousTables);
        EngineDevice = nullptr;
        BasePath = m_savedBase;
        // With an error code remove_all reports a failed delete without throwing a filesystem
        // error, which would end the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    SilentDevice& Device() { return m_device; }

private:
    fs::path m_dir;
    std::string m_savedBase;
    SilentDevice m_device;
    GameTables m_tables;
    GameTables* m_previousTables = nullptr;
};

// Times one whole frame: tick, queueing, and handing the queue to the device. The inner block
// destroys the manager while its host and scene are still in place.
void BM_HundredEffectsFrame(benchmark::State& state)
{
    EffectScene scene;
    FXHost host;
    FXHost* previous = SetEffectHost(&host);
    {
        CR4FXMgr mgr;
        // Lays the effects out on a 10 by 10 grid, 3 units apart, x from -15 to 12 and z from 0 to
        // 27. Effect 57 stands at x = 7 * 3 - 15 = 6 and z = 5 * 3 = 15; i / 10 must stay an
        // integer division for that.
        for (int i = 0; i < kEffects; ++i)
            mgr.TriggerBundleAt(-1, 0, kEffectId, {float(i % 10) * 3.0f - 15.0f, 0, float(i / 10) * 3.0f}, i, -1);
        int queued = 0;
        const auto frame = [&] {
            mgr.Tick();
            mgr.Render();
            // Taken between queueing and drawing, so it holds the records this frame queued; the
            // last frame's value is reported.
            queued = CR4AlphaPrimitiveManager::Count();
            CR4AlphaPrimitiveManager::Render();
        };
        for (int i = 0; i < 60; ++i) // two seconds: every pool in use, every part running
            frame();
        // Read after the warm-up, so first-use allocations are left out. The counter is the total
        // over all timed frames, not a figure per frame.
        const long before = bench::Allocations();
        bench::CountAllocations(true);
        for (auto _ : state)
            frame();
        // Counting stops before the counters are stored, since adding to their map can itself
        // allocate.
        bench::CountAllocations(false);
        state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
        state.counters["live_effects"] = static_cast<double>(mgr.Bundles().size());
        state.counters["alpha_records"] = queued;
    }
    SetEffectHost(previous);
}
BENCHMARK(BM_HundredEffectsFrame)->Unit(benchmark::kMillisecond);

// The field order is the vertex layout that dwFVF has to describe, and its 24 bytes are what
// dwPrimitiveSize carries.
struct V {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

void BM_AlphaQueueFullFrame(benchmark::State& state)
{
    EffectScene scene;
    // Records keep only a pointer to these vertices, so they must stay alive until Render. All
    // records share this one quad.
    static V quad[4] = {{-1, 1, 0, 0x80FFFFFF, 0, 0}, {1, 1, 0, 0x80FFFFFF, 1, 0}, {1, -1, 0, 0x80FFFFFF, 1, 1},
                        {-1, -1, 0, 0x80FFFFFF, 0, 1}};
    std::uint32_t seed = 1;
    // Adds exactly MaxPrimitives records and then renders them, so each round needs the queue
    // empty at its start.
    const auto fill = [&] {
        for (int i = 0; i < CR4AlphaPrimitiveManager::MaxPrimitives; ++i) {
            __AlphaPrimitive* p = CR4AlphaPrimitiveManager::Add();
            // Unsigned wrap-around makes this a repeatable pseudo-random sequence. The seed
            // carries over between rounds, so each sort meets new distances.
            seed = seed * 1664525u + 1013904223u;
            *p = __AlphaPrimitive{};
            // The upper 24 bits fit a float exactly and give distances from 0 to just under 256.
            // The first seed, 1015568748, gives 3967065 / 65536, about 60.53.
            p->fCameraDistance = static_cast<float>(seed >> 8) / 65536.0f;
            p->dwBlendSrc = 5;
            p->dwBlendDest = 2;
            p->dwRenderFlags = 0x1C6;
            p->dwFVF = 0x142;
            p->ePrimitiveType = static_cast<std::uint32_t>(wf::gfx::PrimitiveType::TriangleFan);
            // A fan of n vertices makes n - 2 triangles, so the four corners give two.
            p->nPrimitiveCount = 2;
            p->dwPrimitiveSize = sizeof(V);
            p->pVertices = quad;
            p->nVertexCount = 4;
            p->MtxWorld = __Matrix44::Identity();
        }
        CR4AlphaPrimitiveManager::Render();
    };
    // One untimed round lets first-use allocations happen before counting starts.
    fill();
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    for (auto _ : state)
        fill();
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
    // Counts records, not rounds, so the reported rate is alpha records per second.
    state.SetItemsProcessed(state.iterations() * CR4AlphaPrimitiveManager::MaxPrimitives);
}
BENCHMARK(BM_AlphaQueueFullFrame)->Unit(benchmark::kMicrosecond);

} // namespace
