// The two code-drawn panels of play on the OpenGL device (llvmpipe when headless) at 1024 x 768: the rankings
// window open on 25 rows with grade and clan symbols, and the drop finder's panel open on 17 result rows
// and 10 drop rows, each drawn alone through the kit every frame, with the heap allocations of a
// steady-state frame (there must be none once the texts are cached). The CPU time is the main thread's
// for the whole frame (clear, the panel, present); draw_cpu_ms is the main thread's CPU time of the
// panel's drawing alone: the kit's work and the driver's submission.
#include "bench/support/AllocationCount.h"
#include "bench/support/GlFrameCounters.h"
#include "bench/support/HeadlessGlFrame.h"
#include "tests/support/CodeDrawnPanels.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <time.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The calling thread's CPU time in seconds.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename Render>
void PanelFrames(benchmark::State& state, const char* what, Render render)
{
    HeadlessGlFrame gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const fs::path dir = fs::temp_directory_path() / (std::string("wf-bench-") + what + "-" + std::to_string(getpid()));
    {
        CodeDrawnPanels panels(dir);
        if (!panels.Ready()) {
            state.SkipWithError(panels.error.c_str());
        } else {
            double drawSeconds = 0.0;
            const auto frame = [&](bool count) {
                gl.Frame([&] {
                    const double before = ThreadSeconds();
                    bench::CountAllocations(count);
                    render(panels);
                    bench::CountAllocations(false);
                    drawSeconds += ThreadSeconds() - before;
                });
            };
            // Warm-up: fonts and texts cached, textures loaded, buffers at their sizes.
            for (int i = 0; i < 60; ++i)
                frame(false);
            bench::ResetAllocations();
            drawSeconds = 0.0;
            const bench::GlFrameCounters counters(*gl.device);
            for (auto _ : state)
                frame(true);
            counters.Report(state, double(state.iterations()));
            state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
            state.counters["draw_cpu_ms"] = drawSeconds * 1000.0 / double(state.iterations());
        }
    }
    fs::remove_all(dir);
}

void BM_RankingsFrame(benchmark::State& state)
{
    PanelFrames(state, "rankings", [](CodeDrawnPanels& p) { p.RenderRankings(); });
}
BENCHMARK(BM_RankingsFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DropFinderFrame(benchmark::State& state)
{
    PanelFrames(state, "dropfinder", [](CodeDrawnPanels& p) { p.RenderDropFinder(); });
}
BENCHMARK(BM_DropFinderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
