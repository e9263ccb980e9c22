// 200 characters of about 4,000 skinned vertices each: one frame of all of them on the processor
// (ticked, animated on the main layer with the upper-body layer starting, playing and ending its blends
// over it, posed and skinned), and the same crowd drawn on the OpenGL device headless. The counter
// "allocs" reports the heap allocations made inside the timed frames (there should be none).
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/mesh/CR4Skin.h"
#include "bench/support/AllocationCount.h"
#include "platform/device/RecordingDevice.h"
#include "platform/device_gl/GlDevice.h"
#include "tests/support/HiddenGlDevice.h"
#include "tools/fixtures/HumanoidWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace fixtures::humanoid;

constexpr int kCrowd = 200;

// The crowd's files, written once, and the models built from them.
class Crowd {
public:
    Crowd()
    {
        m_dir = fs::temp_directory_path() / ("bench_chr_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_savedBase = BasePath;
        SetBasePath(m_dir.string());
        fixtures::HumanoidLook look;
        look.sides = 12;
        look.rings = 14;
        fixtures::WriteHumanoid(m_dir, "c", "h", look, &m_files);
    }
    ~Crowd()
    {
        m_models.clear();
        BasePath = m_savedBase;
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Builds the models (textures need the device that will draw them) on a grid in front of the camera.
    void Build()
    {
        m_models.clear();
        for (int i = 0; i < kCrowd; ++i) {
            auto chr = std::make_unique<CR4Chr>();
            chr->SetJoint(m_files.joint);
            chr->SetAnimControl(m_files.anim);
            chr->m_nJointRangeStart = {16, 1};
            chr->m_nJointRangeEnd = {23, 15};
            chr->AllocParts(PART_COUNT);
            for (int p = 0; p < PART_COUNT; ++p)
                chr->SetPart(p, p == FACE ? "c\\h_face00.r4cpart" : p == HAIR ? "c\\h_hair00.r4cpart" : m_files.parts[std::size_t(p)]);
            chr->AllocPlugs(2);
            chr->SetPlug(0, m_files.sword);
            chr->SetPlug(1, m_files.shield);
            chr->SetPosition(float(i % 20) * 1.2f - 12.0f, 0.0f, float(i / 20) * 1.5f);
            chr->SetAnimation(1 + i % 2, false, 0.0f, 0.0f, true); // walking or running
            m_models.push_back(std::move(chr));
        }
    }

    // One frame of the crowd: every model advances; every 40th frame of its own it starts an upper-body
    // swing, so the upper layers start, play and end their blends over the main layers all the time.
    enum class Work { Animate, Skin, Draw };
    void Frame(int frame, Work work)
    {
        for (int i = 0; i < kCrowd; ++i) {
            CR4Chr& chr = *m_models[std::size_t(i)];
            if ((frame + i) % 40 == 0)
                chr.SetUpperAnimation(14 + (frame / 40 + i) % 2, 0.0f);
            chr.Tick(FRAME_ADVANCE);
            // The whole crowd in view is what is measured: every model at its finest level.
            if (chr.ChrLOD() >= 0)
                chr.SetChrLOD(0);
            if (work == Work::Draw) {
                chr.Render();
            } else {
                chr.UpdateJoints();
                if (work == Work::Skin)
                    chr.SkinParts();
            }
        }
    }

    int SkinnedVertices() const
    {
        int n = 0;
        for (int p = 0; p < PART_COUNT; ++p)
            if (const CR4Skin* s = m_models.front()->Part(p)->Skin(0))
                n += s->VertexCount();
        return n;
    }
    // Models in view (the others are neither animated nor drawn).
    int InView() const
    {
        int n = 0;
        for (const auto& m : m_models)
            n += m->ChrLOD() >= 0;
        return n;
    }

private:
    fs::path m_dir;
    std::string m_savedBase;
    fixtures::HumanoidFiles m_files;
    std::vector<std::unique_ptr<CR4Chr>> m_models;
};

// The camera over the crowd, which it sees whole.
void PlaceCamera()
{
    CR4Camera camera;
    camera.SetEyePos({0, 8, -12});
    camera.SetAtPos({0, 0, 7});
    camera.SetUpVector({0, 1, 0});
    camera.SetFOV(1.0f);
    camera.SetNear(0.5f);
    camera.SetFar(200.0f);
    camera.Tick();
    camera.Apply();
}

// state.range(0): 1 with skinning, 0 the animation and pose alone.
void BM_CrowdFrameCpu(benchmark::State& state)
{
    const Crowd::Work work = state.range(0) ? Crowd::Work::Skin : Crowd::Work::Animate;
    wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    EngineDeviceCaps = device.GetCaps();
    Crowd crowd;
    crowd.Build();
    PlaceCamera();
    EngineDevice = nullptr; // nothing is drawn: the frame is the processor's work only
    FrameTime = 1.0f / 30;
    int frame = 0;
    crowd.Frame(frame++, work); // the first frame may size what it keeps
    const long before = bench::Allocations();
    bench::CountAllocations(true);
    for (auto _ : state)
        crowd.Frame(frame++, work);
    bench::CountAllocations(false);
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
    state.counters["vertices_per_character"] = crowd.SkinnedVertices();
    state.counters["characters_in_view"] = crowd.InView();
    state.SetItemsProcessed(state.iterations() * kCrowd);
    EngineDevice = &device;
    FrameTime = 0.0f;
}
BENCHMARK(BM_CrowdFrameCpu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CrowdFrameOpenGL(benchmark::State& state)
{
    std::string error;
    auto gl = OpenHiddenGlDevice(1024, 768, error);
    if (!gl) {
        state.SkipWithError(("no OpenGL device: " + error).c_str());
        return;
    }
    EngineDevice = gl.get();
    EngineDeviceCaps = gl->GetCaps();
    {
        Crowd crowd;
        crowd.Build();
        PlaceCamera();
        gl->SetRenderState(wf::gfx::RenderState::Lighting, 1);
        wf::gfx::Light sun;
        sun.direction = {0.3f, -0.7f, 0.6f};
        sun.ambient = {0.3f, 0.3f, 0.3f, 1};
        gl->SetLight(0, sun);
        gl->LightEnable(0, true);
        gl->SetRenderState(wf::gfx::RenderState::ZEnable, 1);
        FrameTime = 1.0f / 30;
        int frame = 0;
        const auto drawFrame = [&] {
            gl->Clear(wf::gfx::ClearFlags::Target | wf::gfx::ClearFlags::ZBuffer, 0xFF203040, 1.0f, 0);
            gl->BeginScene();
            crowd.Frame(frame++, Crowd::Work::Draw);
            gl->EndScene();
            gl->Present();
        };
        drawFrame();
        for (auto _ : state)
            drawFrame();
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["characters_in_view"] = crowd.InView();
        FrameTime = 0.0f;
    }
    EngineDevice = nullptr;
    EngineDeviceCaps = {};
}
BENCHMARK(BM_CrowdFrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
