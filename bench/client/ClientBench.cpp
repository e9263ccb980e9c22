// Start-up time of the program (launch to the log-in window's server-list request, which its first frame
// follows at once) on the demo data, headless; and frames per second of the log-in screen on the OpenGL
// device (llvmpipe when headless), with the heap allocations our code makes in a steady-state frame (there
// must be none; the driver's own C allocations are not counted).
#include "R4Base/base/BasePath.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/EngineUIResources.h"
#include "bench/support/AllocationCount.h"
#include "client/app/ClientOptions.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/device_gl/GlAdapter.h"
#include "platform/net/SocketPump.h"
#include "platform/window/GameWindow.h"
#include "tools/demo/DemoData.h"
#include "tools/testserver/TestServer.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;
namespace fs = std::filesystem;

namespace {

// The server must already be started, because the ports it reports go into the demo data. The
// process id in the name keeps two runs of the bench apart, while the benchmarks within one run
// use the same folder in turn, each removing it at its end.
fs::path DemoFolder(testserver::TestServer& server)
{
    const fs::path dir = fs::temp_directory_path() / ("wf-bench-client-" + std::to_string(getpid()));
    demo::DemoOptions options;
    options.loginPort = server.LoginPort();
    options.gamePort = server.GamePort();
    demo::WriteDemoData(dir, options, nullptr);
    return dir;
}

// Counts every matching packet since the server started, not just new ones, so the caller passes
// the number of launches so far: on the third launch it waits for a third packet starting with
// 0xF5.
bool ServerListAsked(const testserver::TestServer& server, std::size_t count)
{
    std::size_t n = 0;
    // The empty check comes first because payload[0] may not be read on an empty payload.
    for (const auto& r : server.ReceivedPackets())
        n += !r.payload.empty() && r.payload[0] == 0xF5;
    return n >= count;
}

void BM_StartUpToLogInWindow(benchmark::State& state)
{
    // Set before the spawn, since the child gets its environment from environ.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    testserver::TestServer server;
    server.Start(0, 0);
    const fs::path dir = DemoFolder(server);
    std::size_t runs = 0;
    for (auto _ : state) {
        // The clock starts before the spawn is prepared, so creating the process is part of the
        // measured time.
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Changes the working directory of the child only; the bench stays where it is.
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        char* argv[] = {const_cast<char*>(WYRMFALL_PROGRAM), nullptr};
        posix_spawn(&pid, WYRMFALL_PROGRAM, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ++runs;
        // Polling every 200 microseconds bounds how finely the end is seen. After 10 seconds the
        // wait gives up, and that iteration is recorded at about 10 seconds.
        while (!ServerListAsked(server, runs) && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        // The time is already taken, so ending the program costs the result nothing. Waiting for
        // the child reaps it and makes sure it is gone before the next launch competes for the
        // processor.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartUpToLogInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LogInScreenFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    testserver::TestServer server;
    server.Start(0, 0);
    const fs::path dir = DemoFolder(server);
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so the old one is kept and put back
    // before the folder is removed.
    fs::current_path(dir);
    SetBasePath(dir.string());
    Options = ClientOptions();
    Options.LogInPort = server.LoginPort();
    std::string error;
    auto window = platform::GameWindow::Create({"bench", 1024, 768, true, true}, &error);
    GameEngine = new CGameEng();
    GameEngine->SetAdapter(std::make_unique<wf::gfx::GlAdapter>());
    if (!window || !GameEngine->Init(true, window->Handle(), 1024, 768, 32)) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    InstallEngineUIResources();
    LoadGameTables();
    platform::SocketPump pump;
    CAPISocket socket;
    // The globals point at objects on this function's stack, so they are valid only until it
    // returns and are cleared during the teardown below.
    GameSocket = &socket;
    GameSocketPump = &pump;
    CPlayerMySelf me;
    OwnPlayer = &me;
    UIManager = new CUIManager();
    MessageBoxManager = new CUIMessageBoxManager();
    CGameProcLogIn login;
    ProcLogIn = &login;
    ActiveProcedure = &login;
    login.Init();
    // Warm-up: texts laid out, programs made, buffers at their sizes.
    for (int i = 0; i < 30; ++i) {
        pump.Pump(0);
        login.Tick();
        login.Render();
    }
    // Drops whatever was counted earlier, so the total divided by the iterations covers the timed
    // frames alone.
    bench::ResetAllocations();
    for (auto _ : state) {
        // Counting is on only around the frame itself, which keeps the benchmark loop's own work
        // out of the total.
        bench::CountAllocations(true);
        pump.Pump(0);
        login.Tick();
        login.Render();
        bench::CountAllocations(false);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
    // The log-in procedure is released first, while the managers, socket and engine it ran with
    // still exist. The window goes after the engine, which was initialised with its handle.
    login.Release();
    ActiveProcedure = nullptr;
    ProcLogIn = nullptr;
    delete MessageBoxManager;
    MessageBoxManager = nullptr;
    delete UIManager;
    UIManager = nullptr;
    socket.Release();
    GameSocket = nullptr;
    OwnPlayer = nullptr;
    delete GameEngine;
    GameEngine = nullptr;
    window.reset();
    fs::current_path(previous);
    fs::remove_all(dir);
}
// Wall time is what the fps rate is divided by; processor time of this thread would miss work done
// on other threads.
BENCHMARK(BM_LogInScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
