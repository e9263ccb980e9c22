// The OpenGL device against a plain-GL program of our own (bench/device/PlainGlReference) drawing the
// same scene in the same run, headless on whatever GL the machine has (llvmpipe in CI). Each iteration
// draws one frame on each, alternately, and waits for it to finish; the counters give the median frame
// of each and their ratio (device / reference), and the C-heap allocations per draw on each side.
#include "bench/device/BenchScene.h"
#include "bench/device/PlainGlReference.h"
#include "platform/device_gl/GlDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>

// Counts the C heap calls of the process (the GL driver allocates through it), forwarding to glibc.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_cAllocations{0};
} // namespace
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" void* malloc(size_t n) {
    if (g_counting.load(std::memory_order_relaxed))
        g_cAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_cAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    if (g_counting.load(std::memory_order_relaxed))
        g_cAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
#endif

namespace {

// Compiles are measured as a first run pays them: without the driver's shader cache on disk.
const bool g_noDiskCache = setenv("MESA_SHADER_CACHE_DISABLE", "true", 1) == 0;

using namespace wf::gfx;
using namespace bench;
using Clock = std::chrono::steady_clock;

ColorF Colour(const float* rgb) {
    return {rgb[0], rgb[1], rgb[2], 1.0f};
}

uint32_t Argb(const float* rgb) {
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xFF000000u | c(rgb[0]) << 16 | c(rgb[1]) << 8 | c(rgb[2]);
}

enum class Source { Buffers, Memory };

// The scene on the device: the same static meshes in device buffers, the same lights and texture.
class DeviceScene {
public:
    bool Open(const BenchScene& scene, std::string* error) {
        scene_ = &scene;
        GlDeviceConfig cfg;
        cfg.width = scene.width;
        cfg.height = scene.height;
        cfg.hidden = true;
        dev_ = GlDevice::Create(cfg, error);
        if (!dev_)
            return false;
        for (const BenchMesh& m : scene.meshes) {
            auto vb = dev_->CreateVertexBuffer(uint32_t(m.vertices.size() * sizeof(MeshVertex)));
            std::memcpy(vb->Lock(0, 0), m.vertices.data(), m.vertices.size() * sizeof(MeshVertex));
            vb->Unlock();
            auto ib = dev_->CreateIndexBuffer(uint32_t(m.indices.size() * 2));
            std::memcpy(ib->Lock(0, 0), m.indices.data(), m.indices.size() * 2);
            ib->Unlock();
            vbs_.push_back(std::move(vb));
            ibs_.push_back(std::move(ib));
        }
        texture_ = dev_->CreateTexture(64, 64, 1, Format::A8R8G8B8);
        LockedRect lr;
        texture_->LockRect(0, lr);
        const std::vector<uint32_t> checker = CheckerTexture();
        for (uint32_t y = 0; y < 64; ++y)
            std::memcpy(lr.bits + y * lr.pitch, &checker[y * 64], 64 * 4);
        texture_->UnlockRect(0);

        RenderDevice& d = *dev_;
        d.SetRenderState(RenderState::Lighting, scene.lights.empty() ? 0 : 1);
        d.SetRenderState(RenderState::CullMode, Cull::None);
        d.SetRenderState(RenderState::SpecularEnable, 0);
        d.SetRenderState(RenderState::Ambient, Argb(scene.ambient));
        Material mat;
        mat.diffuse = mat.ambient = {1, 1, 1, 1};
        d.SetMaterial(mat);
        for (uint32_t i = 0; i < scene.lights.size(); ++i) {
            const BenchLight& bl = scene.lights[i];
            Light l;
            l.type = bl.type;
            l.diffuse = Colour(bl.diffuse);
            l.position = {bl.position[0], bl.position[1], bl.position[2]};
            l.direction = {bl.direction[0], bl.direction[1], bl.direction[2]};
            l.range = bl.range;
            l.attenuation0 = bl.attenuation[0];
            l.attenuation1 = bl.attenuation[1];
            l.attenuation2 = bl.attenuation[2];
            d.SetLight(i, l);
            d.LightEnable(i, true);
        }
        d.SetTexture(0, texture_.get());
        d.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
        d.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
        d.SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
        d.SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
        d.SetFVF(kMeshFvf);
        d.SetTransform(TransformType::View, Matrix4::Identity());
        d.SetTransform(TransformType::Projection, scene.projection);
        return true;
    }

    void DrawFrame(Source source) {
        RenderDevice& d = *dev_;
        dev_->MakeCurrent();
        d.Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF1A1A33u, 1.0f, 0);
        d.BeginScene();
        for (const BenchScene::Draw& draw : scene_->draws) {
            const BenchMesh& m = scene_->meshes[draw.mesh];
            d.SetTransform(TransformType::World, draw.world);
            const auto vertices = uint32_t(m.vertices.size()), triangles = uint32_t(m.indices.size() / 3);
            if (source == Source::Buffers) {
                d.SetStreamSource(vbs_[draw.mesh].get(), 0, sizeof(MeshVertex));
                d.SetIndices(ibs_[draw.mesh].get());
                d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, vertices, 0, triangles);
            } else {
                d.DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, vertices, triangles, m.indices.data(),
                                         m.vertices.data(), sizeof(MeshVertex));
            }
        }
        d.EndScene();
        glFinish();
    }

    std::vector<uint32_t> Read() {
        dev_->MakeCurrent();
        std::vector<uint32_t> argb;
        dev_->ReadBackBuffer(argb);
        return argb;
    }

    GlDevice& Device() { return *dev_; }

private:
    const BenchScene* scene_ = nullptr;
    std::unique_ptr<GlDevice> dev_;
    std::vector<std::unique_ptr<IBuffer>> vbs_, ibs_;
    std::unique_ptr<ITexture> texture_;
};

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Share of pixels of `a` with no pixel within one step in `b` whose channels are all within 24: the two
// pictures must show the same scene (the device puts pixel centres half a pixel from GL's).
double DifferentPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t width) {
    if (a.size() != b.size() || a.empty())
        return 1.0;
    const auto height = uint32_t(a.size() / width);
    auto close = [](uint32_t p, uint32_t q) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 24)
                return false;
        return true;
    };
    size_t differ = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = int(x) + dx, ny = int(y) + dy;
                    if (nx >= 0 && ny >= 0 && nx < int(width) && ny < int(height))
                        found = close(a[size_t(y) * width + x], b[size_t(ny) * width + size_t(nx)]);
                }
            differ += !found;
        }
    return double(differ) / double(a.size());
}

void RunPair(benchmark::State& state, const BenchScene& scene, Source source) {
    std::string error;
    DeviceScene device;
    PlainGlReference reference;
    if (!device.Open(scene, &error) || !reference.Open(scene, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Warm-up frames: programs, driver variants and uploads happen here.
    for (int i = 0; i < 3; ++i) {
        device.DrawFrame(source);
        reference.DrawFrame();
    }
    const double differ = DifferentPixels(device.Read(), reference.Read(), scene.width);
    if (differ > 0.01) {
        state.SkipWithError(("the device and the reference draw different pictures: " + std::to_string(differ)).c_str());
        return;
    }
    std::vector<double> deviceMs, referenceMs;
    long deviceAllocs = 0, referenceAllocs = 0;
    for (auto _ : state) {
        g_cAllocations = 0;
        g_counting = true;
        auto t0 = Clock::now();
        device.DrawFrame(source);
        auto t1 = Clock::now();
        g_counting = false;
        deviceAllocs += g_cAllocations.exchange(0);
        g_counting = true;
        reference.DrawFrame();
        auto t2 = Clock::now();
        g_counting = false;
        referenceAllocs += g_cAllocations.exchange(0);
        deviceMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        referenceMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double frames = double(deviceMs.size()), draws = frames * double(scene.draws.size());
    state.counters["device_ms"] = Median(deviceMs);
    state.counters["reference_ms"] = Median(referenceMs);
    state.counters["ratio"] = Median(deviceMs) / Median(referenceMs);
    state.counters["device_mallocs_per_draw"] = double(deviceAllocs) / draws;
    state.counters["reference_mallocs_per_draw"] = double(referenceAllocs) / draws;
    state.counters["programs"] = double(device.Device().ProgramCount());
    state.counters["pixels_differing"] = differ;
}

// 200 lit meshes of about 1,000 vertices; the argument is the number of lights.
void BM_LitMeshes(benchmark::State& state) {
    const BenchScene scene = MakeScene(200, 200, 1000, uint32_t(state.range(0)));
    RunPair(state, scene, Source::Buffers);
}
BENCHMARK(BM_LitMeshes)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// 5,000 small draws from 100 small meshes; the argument is the number of lights (0: unlit).
void BM_SmallDraws(benchmark::State& state) {
    const BenchScene scene = MakeScene(5000, 100, 25, uint32_t(state.range(0)));
    RunPair(state, scene, Source::Buffers);
}
BENCHMARK(BM_SmallDraws)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The first frame that draws with states no frame used before: without preparing, that frame compiles the
// program (and the driver its code); prepared while loading, it draws at the usual cost. Each iteration
// uses a texture operation and light count not used before in the run; the driver's disk cache is off.
void BM_FirstFrameOfNewStates(benchmark::State& state) {
    const bool prepare = state.range(0) != 0;
    const BenchScene scene = MakeScene(50, 10, 200, 1);
    DeviceScene device;
    std::string error;
    if (!device.Open(scene, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    device.DrawFrame(Source::Buffers);
    RenderDevice& d = device.Device();
    static const uint32_t kOps[] = {TexOp::Modulate2x, TexOp::Modulate4x, TexOp::Add, TexOp::AddSigned,
                                    TexOp::AddSigned2x, TexOp::Subtract, TexOp::AddSmooth, TexOp::BlendDiffuseAlpha,
                                    TexOp::BlendTextureAlpha, TexOp::BlendFactorAlpha, TexOp::BlendCurrentAlpha,
                                    TexOp::ModulateAlphaAddColor, TexOp::ModulateColorAddAlpha, TexOp::Lerp};
    uint32_t variant = 0;
    std::vector<double> firstMs, prepareMs;
    for (auto _ : state) {
        // A state combination no frame of this run has drawn with.
        const uint32_t op = kOps[variant % std::size(kOps)], lights = 1 + (variant / std::size(kOps)) % 3;
        ++variant;
        d.SetTextureStageState(0, TextureStageState::ColorOp, op);
        for (uint32_t i = 1; i < 3; ++i)
            d.LightEnable(i, i < lights);
        const auto t0 = Clock::now();
        if (prepare) {
            d.BeginPrepare();
            device.DrawFrame(Source::Buffers);
            d.EndPrepare();
        }
        const auto t1 = Clock::now();
        device.DrawFrame(Source::Buffers);
        const auto t2 = Clock::now();
        prepareMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        firstMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["first_frame_ms"] = Median(firstMs);
    state.counters["prepare_ms"] = Median(prepareMs);
}
// 40 of the 42 combinations.
BENCHMARK(BM_FirstFrameOfNewStates)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The same 5,000 small draws handed over from memory each frame.
void BM_SmallDrawsFromMemory(benchmark::State& state) {
    const BenchScene scene = MakeScene(5000, 100, 25, uint32_t(state.range(0)));
    RunPair(state, scene, Source::Memory);
}
BENCHMARK(BM_SmallDrawsFromMemory)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
