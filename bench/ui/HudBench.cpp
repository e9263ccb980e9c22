// The head-up display of play on the OpenGL device (llvmpipe when headless) at 1024 x 768, from the demo's
// layouts: a full frame (state bar with 300 minimap markers and 20 buff icons, chat with 255 messages,
// message window, command and target bars, character window open) against an empty frame (clear and
// present), with the heap allocations of a steady-state frame (there must be none); and adding one line
// to a full chat window, wrapped and trimmed, with the engine's fonts and with fixed-width ones.
#include "bench/support/AllocationCount.h"
#include "bench/support/GlFrameCounters.h"
#include "bench/support/HeadlessGlFrame.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/device_gl/GlHeaders.h"
#include "tests/support/DemoHud.h"
#include "tests/support/FixedFont.h"
#include "tests/support/HiddenGlDevice.h"
#include "tests/support/WidgetTree.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace wf::gfx;

namespace {

using Headless = HeadlessGlFrame;

fs::path Folder(const char* what) { return fs::temp_directory_path() / (std::string("wf-bench-") + what + "-" + std::to_string(getpid())); }

void BM_EmptyFrame(benchmark::State& state)
{
    Headless gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i)
        gl.Frame([] {});
    for (auto _ : state)
        gl.Frame([] {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_HudFrame(benchmark::State& state)
{
    Headless gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const fs::path dir = Folder("hud");
    {
        DemoHud hud(dir);
        if (!hud.Ready()) {
            state.SkipWithError(hud.error.c_str());
            return;
        }
        // Warm-up: texts laid out, programs made, buffers and lists at their sizes.
        for (int i = 0; i < 120; ++i)
            gl.Frame([&] {
                hud.Tick();
                hud.Render();
            });
        bench::ResetAllocations();
        const bench::GlFrameCounters counters(*gl.device);
        for (auto _ : state)
            gl.Frame([&] {
                bench::CountAllocations(true);
                hud.Tick();
                hud.Render();
                bench::CountAllocations(false);
            });
        counters.Report(state, double(state.iterations()));
        state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
        state.counters["draws_per_frame"] = double(gl.device->DrawCount()) / double(state.iterations() + 120);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A line of about 80 characters: two display lines in the demo chat's text area.
const std::string kLine = "Player7: anyone selling stone giant armour near the market square? paying well";

void BM_AddLineToFullChat(benchmark::State& state)
{
    Headless gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const fs::path dir = Folder("chat");
    {
        DemoHud hud(dir); // its chat is full: 255 messages
        if (!hud.Ready()) {
            state.SkipWithError(hud.error.c_str());
            return;
        }
        bench::ResetAllocations();
        for (auto _ : state) {
            bench::CountAllocations(true);
            hud.chat.AddChatMsg(ChatNormal, kLine, 0xFFFFFFFF);
            bench::CountAllocations(false);
        }
        state.counters["allocs_per_line"] = double(bench::Allocations()) / double(state.iterations());
        state.counters["display_lines"] = double(hud.chat.View().DisplayLines().size());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_AddLineToFullChat)->Unit(benchmark::kMicrosecond);

// The same with fixed-width fonts: the window's own work (wrap, trim, scroll, moving the rows).
void BM_AddLineToFullChatFixedFont(benchmark::State& state)
{
    FixedFont::Install fonts;
    fixtures::UifElement root = widgets::WidgetTree("chat", {0, 0, 424, 248}, {{6, "text0", {10, 52, 394, 212}, 0, "face", 16}});
    fixtures::UifElement scroll = fixtures::UifBase("scroll", {400, 52, 416, 212});
    scroll.type = 5;
    fixtures::UifElement track = fixtures::UifBase("track", {400, 68, 416, 196});
    track.type = 7;
    scroll.children.push_back(track);
    root.children.push_back(scroll);
    CUIChat chat;
    if (!widgets::LoadWidgetTree(chat, root)) {
        state.SkipWithError("no chat layout");
        return;
    }
    for (int i = 0; i < 255; ++i)
        chat.AddChatMsg(ChatNormal, kLine, 0xFFFFFFFF);
    for (auto _ : state)
        chat.AddChatMsg(ChatNormal, kLine, 0xFFFFFFFF);
    state.counters["rows"] = double(chat.View().VisibleLineCount());
}
BENCHMARK(BM_AddLineToFullChatFixedFont)->Unit(benchmark::kMicrosecond);

} // namespace
