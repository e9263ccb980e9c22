// Layout loading and mouse routing: a layout of 500 elements, and 10,000 mouse events through a UI
// manager holding 40 windows. Reports the heap allocations made while the mouse hovers (there must be none).
// The frame update (Tick) of managers of 10 to 640 windows: its cost per element must stay flat.
#include "R4Base/files/FileReader.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UITooltip.h"
#include "bench/support/AllocationCount.h"
#include "client/ui/CUIManager.h"
#include "tests/support/FixedFont.h"
#include "tools/fixtures/UifWriter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fixtures;

// One window: a frame with 24 children of mixed kinds (25 elements).
UifElement WindowLayout(int index)
{
    // Windows sit in a grid eight to a row, 100 pixels apart and 90 wide, so neighbours don't
    // touch. Index 9 goes to (100, 100), and indices 0 to 39 fill x 0..790 and y 0..490.
    const int x = (index % 8) * 100, y = (index / 8) * 100;
    UifElement w = UifBase("wnd" + std::to_string(index), {x, y, x + 90, y + 90});
    w.moveRect = {x, y, x + 90, y + 10};
    w.tooltip = "window tooltip";
    for (int i = 0; i < 8; ++i) {
        const int cx = x + (i % 4) * 20, cy = y + 15 + (i / 4) * 35;
        UifElement b = UifButton("btn" + std::to_string(i), {cx, cy, cx + 18, cy + 15});
        b.tooltip = "button";
        // The image is a child of its button, so each pass adds three elements: button, image and
        // string. Eight passes and the frame give the 25 per window that the element counters rely
        // on.
        b.children = {UifImage("n", {cx, cy, cx + 18, cy + 15}, 0)};
        UifElement s = UifString("str" + std::to_string(i), {cx, cy + 16, cx + 18, cy + 30}, "text", 0x100000);
        w.children.push_back(b);
        w.children.push_back(s);
    }
    return w;
}

std::string FiveHundredElements()
{
    UifElement root = UifBase("root", {0, 0, 800, 600});
    for (int i = 0; i < 20; ++i)
        root.children.push_back(WindowLayout(i)); // 20 x 25 elements
    return WriteUif(root);
}

void BM_LoadLayout500(benchmark::State& state)
{
    FixedFont::Install fonts;
    const std::string bytes = FiveHundredElements();
    for (auto _ : state) {
        // The reader and the root are made anew in each iteration, so every load starts at the
        // first byte with an empty tree. Their construction and destruction are part of the
        // measured time.
        FileReader reader;
        reader.OpenMemory(bytes.data(), bytes.size());
        CR4UIBase root;
        root.SetFileName("bench.uif");
        if (!root.LoadWithVersions(reader))
            state.SkipWithError("layout did not load");
        benchmark::DoNotOptimize(root.Children().size());
    }
    // 20 windows of 25 elements, plus the root.
    state.counters["elements"] = 501;
}
BENCHMARK(BM_LoadLayout500)->Unit(benchmark::kMicrosecond);

void BM_Route10000MouseEvents(benchmark::State& state)
{
    FixedFont::Install fonts;
    CUIManager mgr;
    // Declared after the manager, so the windows are destroyed before the manager they were
    // initialised with.
    std::vector<std::unique_ptr<CR4UIBase>> windows;
    for (int i = 0; i < 40; ++i) {
        const std::string bytes = WriteUif(WindowLayout(i));
        FileReader reader;
        reader.OpenMemory(bytes.data(), bytes.size());
        auto w = std::make_unique<CR4UIBase>();
        w->Init(&mgr);
        w->LoadWithVersions(reader);
        windows.push_back(std::move(w));
    }
    UifElement tip = UifBase("tip", {});
    tip.type = 10;
    tip.children = {UifString("s", {})};
    const std::string tipBytes = WriteUif(tip);
    // The tooltip is a static shared by the widgets, not owned by this function, so each run makes
    // one here and ends with DeleteTooltip.
    CR4UIBase::s_pTooltip = new CR4UITooltip();
    CR4UIBase::s_pTooltip->Init(nullptr);
    {
        FileReader reader;
        reader.OpenMemory(tipBytes.data(), tipBytes.size());
        CR4UIBase::s_pTooltip->LoadWithVersions(reader);
    }
    // Warm up once so every buffer has its size.
    for (int i = 0; i < 2000; ++i)
        mgr.HandleMouse(0, {(i * 7) % 800, (i * 13) % 500}, {(i * 7) % 800, (i * 13) % 500});

    long hoverAllocations = 0;
    for (auto _ : state) {
        // The count restarts in each iteration, so the reported figure belongs to the last pass of
        // 10,000 events and isn't divided by the iterations.
        bench::ResetAllocations();
        bench::CountAllocations(true);
        UIPoint prev{0, 0};
        for (int i = 0; i < 10000; ++i) {
            // Half the events rest (the tooltip lays its text out), half move.
            const UIPoint cur = (i & 1) ? prev : UIPoint{(i * 7) % 800, (i * 13) % 500};
            // Even events jump and odd ones repeat the position: i = 2 moves to (14, 26), i = 3
            // rests there, i = 4 moves to (28, 52).
            mgr.HandleMouse(0, cur, prev);
            mgr.Tick();
            prev = cur;
        }
        bench::CountAllocations(false);
        hoverAllocations = bench::Allocations();
    }
    state.counters["hover_allocations"] = double(hoverAllocations);
    CR4UIBase::DeleteTooltip();
}
BENCHMARK(BM_Route10000MouseEvents)->Unit(benchmark::kMicrosecond);

void BM_TickWindows(benchmark::State& state)
{
    FixedFont::Install fonts;
    CUIManager mgr;
    std::vector<std::unique_ptr<CR4UIBase>> windows;
    for (int i = 0; i < state.range(0); ++i) {
        // Layouts repeat after 40, so larger counts stack windows on the same places: 640 windows
        // lie 16 deep.
        const std::string bytes = WriteUif(WindowLayout(i % 40));
        FileReader reader;
        reader.OpenMemory(bytes.data(), bytes.size());
        auto w = std::make_unique<CR4UIBase>();
        w->Init(&mgr);
        w->LoadWithVersions(reader);
        windows.push_back(std::move(w));
    }
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (auto _ : state)
        mgr.Tick();
    bench::CountAllocations(false);
    const auto elements = state.range(0) * 25;
    state.SetComplexityN(elements);
    state.counters["elements"] = double(elements);
    // An inverted rate is time divided by count, here the time of one element in one Tick.
    state.counters["ns_per_element"] =
        benchmark::Counter(double(state.iterations() * elements), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // A total over all iterations of the run, unlike the per-pass count of the mouse benchmark.
    state.counters["allocations"] = double(bench::Allocations());
}
// The window counts are 10, 16, 64, 256 and 640: both ends, and the powers of 4 between them. The
// linear fit uses the elements, 250 to 16,000.
BENCHMARK(BM_TickWindows)->RangeMultiplier(4)->Range(10, 640)->Complexity(benchmark::oN);

} // namespace
