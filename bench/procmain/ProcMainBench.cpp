// The procedure of play on the demo data:
//  - dispatch: a stream of the short packets that play handles itself, alone and in bundles of ten,
//    through ProcessPacket: packets per second and "allocs_per_packet";
//  - the update of play on the demo's outdoor zone with 300 users around the own character: time per
//    frame and "allocs_per_frame"; the procedure's own steps (minimap markers, target bar, music,
//    listener, timers, half turn) timed apart as BM_PlayUpdateOwnSteps;
//  - entering play on the OpenGL device headless, from the selection's answer to the first frame drawn,
//    once, with "world_s", "prepared_frame_s" and "preload_s" beside the whole;
//  - a frame of play on the OpenGL device at 1024 x 768: the HUD of the demo layouts, the outdoor zone
//    at far 512 and 200 users around the own character, update and drawing: time per frame, the
//    characters' share of it ("characters_share": the same frames drawn without the others, compared),
//    what reached GL, "allocs_per_frame", the resident memory and the mappings of font files; one frame is
//    written to wf-play-frame.png in the folder the benchmark runs in;
//  - the same frame on a window of the display (under xvfb-run; skipped without a display): shown
//    against hidden, where nothing is sent to the window, in turn, with their ratio; and shown under the
//    program's frame cap at 60, with the frame rate reached and the cores busy.
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/base/BasePath.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/EngineUIResources.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/DemoFolder.h"
#include "bench/support/GlFrameCounters.h"
#include "client/app/ClientOptions.h"
#include "client/chat/CUIHelp.h"
#include "client/hud/CUIStateBar.h"
#include "client/net/CAPISocket.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/procmain/CGameProcMain.h"
#include "client/startup/FrameCap.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "client/world/CR4WorldManager.h"
#include "platform/base/Clock.h"
#include "platform/device/RecordingDevice.h"
#include "platform/device_gl/GlAdapter.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/net/SocketPump.h"
#include "platform/window/GameWindow.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/picture_fixtures/PictureWriter.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/TestServer.h"
#include "tools/testserver/WorldPackets.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace play = testserver::play;
namespace world = testserver::world;
using testserver::Bytes;

// Runs the procedure's own steps of the update one by one.
struct PlayUpdateSteps {
    static void Run(CGameProcMain& p)
    {
        p.UpdateMiniMapMarkers();
        p.UpdateTargetBar();
        p.TickBattleMusic();
        CR4SndObj::UpdateListenerPosition(OwnPlayer->Position());
        CR4SndObj::UpdateListenerOrientation(OwnPlayer->ForwardDirection(), {0, 1, 0});
        p.TickTimers();
        p.TickHalfTurn();
    }
};

namespace {

// Sends nothing (counting what play would send); the world is the holder's.
class QuietHost : public PlayerHost {
public:
    CR4SndObj* CreateSound(int) override { return nullptr; }
    bool Send(const std::uint8_t*, int) override
    {
        ++sent;
        return true;
    }
    long sent = 0;
};

float g_Clock = 100.0f;

// The demo data as the working folder, its tables, the globals of play and the procedure, in the demo's
// outdoor zone at the starting place; with gl the engine draws on the OpenGL device of a hidden window
// (headless), or with shown of a window on the display.
class DemoPlay {
public:
    explicit DemoPlay(bool gl, bool shown = false)
    {
        setenv("SDL_VIDEODRIVER", shown ? "x11" : "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!folder.Ready())
            return;
        Options = ClientOptions();
        engine = std::make_unique<CGameEng>();
        GameEngine = engine.get();
        if (gl) {
            std::string error;
            window = platform::GameWindow::Create({"bench", 1024, 768, true, !shown}, &error);
            engine->SetAdapter(std::make_unique<wf::gfx::GlAdapter>());
            if (!window || !engine->Init(true, window->Handle(), 1024, 768, 32))
                return;
        } else {
            EngineDevice = &recording;
            EngineDeviceCaps = recording.GetCaps();
        }
        LoadGameTables();
        OwnPlayer = &me;
        OtherPlayerMgr = &others;
        WorldManager = holder.get();
        UIManager = &ui;
        MessageBoxManager = &boxes;
        previousHost = SetPlayerHost(&host);
        SetTimeSecondsSource([] { return g_Clock; });
        server.Start(0, 0);
        GameSocket = &socket;
        if (socket.Connect(&pump, "127.0.0.1", server.GamePort()) != 0)
            return;
        me.SetIDAndName(1, "me", 0xFFFFFFFF);
        me.m_eNation = 1;
        me.m_eRace = 1;
        me.m_iLevel = 30;
        me.m_iZone = demo::OutdoorZone;
        me.SetPosition({demo::OutdoorStartX, 0, demo::OutdoorStartZ});
        CGameProcMain::s_iLastZone = -1;
        proc = std::make_unique<CGameProcMain>();
        ActiveProcedure = ProcMain = proc.get();
        ready = true;
    }
    ~DemoPlay()
    {
        if (proc)
            proc->Release();
        proc.reset();
        ActiveProcedure = ProcMain = nullptr;
        others.Release();
        // The world goes while the device it drew on is still there.
        holder.reset();
        socket.Release();
        GameSocket = nullptr;
        SetTimeSecondsSource(nullptr);
        SetPlayerHost(previousHost);
        MessageBoxManager = nullptr;
        UIManager = nullptr;
        WorldManager = nullptr;
        OtherPlayerMgr = nullptr;
        OwnPlayer = nullptr;
        GameEngine = nullptr;
        engine.reset();
        EngineDevice = nullptr;
        EngineDeviceCaps = {};
    }

    void Feed(const Bytes& payload)
    {
        Packet p(payload.data(), payload.size());
        proc->ProcessPacket(p);
    }

    SDL_Window* Window() const { return window ? window->Handle() : nullptr; }

    bool ready = false;
    std::unique_ptr<CGameProcMain> proc;
    QuietHost host;
    CPlayerMySelf me;

private:
    bench::DemoFolder folder{"procmain"};
    std::unique_ptr<platform::GameWindow> window;
    std::unique_ptr<CGameEng> engine;
    wf::gfx::RecordingDevice recording{1024, 768};
    CPlayerOtherMgr others;
    std::unique_ptr<CR4WorldManager> holder = std::make_unique<CR4WorldManager>();
    CUIManager ui;
    CUIMessageBoxManager boxes;
    PlayerHost* previousHost = nullptr;
    testserver::TestServer server;
    platform::SocketPump pump;
    CAPISocket socket;
};

// The short packets of play that change no window text: time, weather, unchanged HP, MP and
// experience, zone abilities, and the two opcodes play takes without reading.
std::vector<Bytes> InlinePackets(const CPlayerMySelf& me)
{
    return {play::Time(2024, 6, 1, 12, 0),
            play::Weather(1, 20),
            play::MyInfoHP(std::int16_t(me.m_iHPMax), std::int16_t(me.m_iHP)),
            play::MyInfoMP(std::int16_t(me.m_iMSPMax), std::int16_t(me.m_iMSP)),
            play::MyInfoExp(std::uint32_t(me.m_iExp)),
            play::ZoneAbility(0, 1, 0, 0),
            {0x5F, 1, 2, 3},
            {0x69}};
}

void BM_DispatchInline(benchmark::State& state)
{
    DemoPlay demo(false);
    if (!demo.ready || !demo.proc->InitZone(demo::OutdoorZone, demo.me.Position())) {
        state.SkipWithError("the demo zone did not load");
        return;
    }
    const bool bundled = state.range(0) != 0;
    const std::vector<Bytes> singles = InlinePackets(demo.me);
    std::vector<Packet> stream;
    int perPass = 0;
    if (bundled) {
        // Bundles of ten, taken from the singles in turn.
        for (int b = 0; b < 8; ++b) {
            std::vector<Bytes> ten;
            for (int i = 0; i < 10; ++i)
                ten.push_back(singles[std::size_t(b * 10 + i) % singles.size()]);
            const Bytes bundle = play::Bundle(ten);
            stream.emplace_back(bundle.data(), bundle.size());
            perPass += 10;
        }
    } else {
        for (const Bytes& b : singles)
            stream.emplace_back(b.data(), b.size());
        perPass = int(singles.size());
    }
    const auto pass = [&] {
        for (Packet& p : stream) {
            p.SetReadPosition(0);
            demo.proc->ProcessPacket(p);
        }
    };
    pass();
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (auto _ : state)
        pass();
    bench::CountAllocations(false);
    state.SetItemsProcessed(state.iterations() * perPass);
    state.counters["allocs_per_packet"] = double(bench::Allocations()) / double(state.iterations() * perPass);
}
BENCHMARK(BM_DispatchInline)->Arg(0)->Arg(1)->ArgName("bundled")->Unit(benchmark::kNanosecond);

// count dressed users around the own character, 20 to a row 1.5 m apart.
void AddUsers(DemoPlay& demo, int count)
{
    for (int i = 0; i < count; ++i) {
        world::UserRecordDesc u;
        u.id = std::int16_t(2 + i);
        u.name = "user" + std::to_string(i);
        u.race = 1;
        u.nation = std::uint8_t(1 + i % 2);
        u.x10 = std::uint16_t(demo::OutdoorStartX * 10 + (i % 20) * 15 - 150);
        u.z10 = std::uint16_t(demo::OutdoorStartZ * 10 + (i / 20) * 15 - 100);
        u.equipment[0] = {std::uint32_t(demo::kDemoLongCoat), 100};
        u.equipment[3] = {std::uint32_t(demo::kDemoBoots), 100};
        demo.Feed(world::UserIn(u));
    }
}

// The outdoor zone with 300 dressed users around the own character and the state bar's minimap shown.
bool Populate(DemoPlay& demo)
{
    if (!demo.ready || !demo.proc->InitZone(demo::OutdoorZone, demo.me.Position()))
        return false;
    AddUsers(demo, 300);
    demo.proc->m_pUIStateBarAndMiniMap->SetVisible(true);
    return OtherPlayerMgr->Users().size() == 300;
}

void Frame(DemoPlay& demo)
{
    g_Clock += 1.0f / 60.0f;
    FrameTime = 1.0f / 60.0f;
    demo.proc->Tick();
}

void BM_PlayUpdate(benchmark::State& state)
{
    DemoPlay demo(false);
    if (!Populate(demo)) {
        state.SkipWithError("the demo zone or its users did not load");
        return;
    }
    for (int i = 0; i < 3; ++i)
        Frame(demo);
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (auto _ : state)
        Frame(demo);
    bench::CountAllocations(false);
    state.counters["users"] = double(OtherPlayerMgr->Users().size());
    state.counters["detail_row"] = double(CharacterLodRow);
    state.counters["markers"] = double(demo.proc->m_pUIStateBarAndMiniMap->Markers(false).size()
                                       + demo.proc->m_pUIStateBarAndMiniMap->Markers(true).size());
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
}
BENCHMARK(BM_PlayUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlayUpdateOwnSteps(benchmark::State& state)
{
    DemoPlay demo(false);
    if (!Populate(demo)) {
        state.SkipWithError("the demo zone or its users did not load");
        return;
    }
    Frame(demo);
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (auto _ : state) {
        g_Clock += 1.0f / 60.0f;
        PlayUpdateSteps::Run(*demo.proc);
    }
    bench::CountAllocations(false);
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
}
BENCHMARK(BM_PlayUpdateOwnSteps)->Unit(benchmark::kMicrosecond);

void BM_EnterPlay(benchmark::State& state)
{
    for (auto _ : state) {
        DemoPlay demo(true);
        if (!demo.ready) {
            state.SkipWithError("no OpenGL device or demo data");
            return;
        }
        // The selection's answer as the character selection receives it, then the switch to play.
        const Bytes reply = play::CharacterSelectReply(1, std::uint8_t(demo::OutdoorZone / 10),
                                                       std::uint16_t(demo::OutdoorStartX * 10),
                                                       std::uint16_t(demo::OutdoorStartZ * 10), 0);
        Packet packet(reply.data(), reply.size());
        packet.ReadUInt8();
        const double start = platform::SecondsSinceStart();
        demo.proc->CGameProcedure::MsgRecv_CharacterSelect(packet);
        demo.proc->Init();
        demo.proc->Tick();
        demo.proc->Render();
        const double whole = platform::SecondsSinceStart() - start;
        state.SetIterationTime(whole);
        const CGameProcMain::EntryTimes& t = demo.proc->LastEntryTimes();
        state.counters["whole_s"] = whole;
        state.counters["world_s"] = t.world;
        state.counters["prepared_frame_s"] = t.preparedFrame;
        state.counters["preload_s"] = t.preload;
        state.counters["drawn"] = demo.proc->m_iZoneReady;
    }
}
BENCHMARK(BM_EnterPlay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The resident memory of the process in megabytes, and the mappings of font files (a file mapped for each
// font object once cost most of it).
void ReportMemory(benchmark::State& state)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            state.counters["resident_mb"] = std::stod(line.substr(6)) / 1024.0;
    std::ifstream maps("/proc/self/maps");
    int fonts = 0;
    for (std::string line; std::getline(maps, line);)
        fonts += line.find(".ttf") != std::string::npos || line.find(".otf") != std::string::npos;
    state.counters["font_mappings"] = fonts;
}

// Writes the frame on the device's back buffer as a PNG file.
void SaveFrame(const std::filesystem::path& file)
{
    std::vector<std::uint32_t> pixels;
    if (!EngineDevice || !EngineDevice->ReadBackBuffer(pixels) || pixels.size() != std::size_t(1024) * 768)
        return;
    const std::string png = fixtures::WritePicture(fixtures::PictureFormat::Png, 1024, 768,
                                                   [&](int x, int y) { return pixels[std::size_t(y) * 1024 + x]; },
                                                   false);
    std::ofstream(file, std::ios::binary).write(png.data(), std::streamsize(png.size()));
}

// Play entered on the outdoor zone at far 512 with the windows' fonts and textures of the engine and
// `users` users around the own character, the help window put away and the first frames drawn.
class PlayScene {
public:
    PlayScene(DemoPlay& demo, int users) : m_demo(demo)
    {
        GameEngine->SetViewDistance(512);
        // The windows' fonts and textures come from the engine, as the program installs them at its start.
        InstallEngineUIResources();
        const Bytes reply = play::CharacterSelectReply(1, std::uint8_t(demo::OutdoorZone / 10),
                                                       std::uint16_t(demo::OutdoorStartX * 10),
                                                       std::uint16_t(demo::OutdoorStartZ * 10), 0);
        Packet packet(reply.data(), reply.size());
        packet.ReadUInt8();
        demo.proc->CGameProcedure::MsgRecv_CharacterSelect(packet);
        demo.proc->Init();
        if (!demo.proc->m_iZoneReady)
            return;
        // The help window that a first entry shows is put away, as a player does.
        if (demo.proc->m_pUIHelp)
            demo.proc->m_pUIHelp->SetVisible(false);
        AddUsers(demo, users);
        // The first frames load what the view shows (parts, textures, the fonts of the names).
        for (int i = 0; i < 30; ++i)
            Frame();
        ready = true;
    }
    ~PlayScene()
    {
        SetUIFontFactory({});
        SetUITextureSource(nullptr);
    }
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    // One frame of play, a sixtieth of a second on.
    void Frame()
    {
        g_Clock += 1.0f / 60.0f;
        FrameTime = 1.0f / 60.0f;
        m_demo.proc->Tick();
        m_demo.proc->Render();
    }

    bool ready = false;

private:
    DemoPlay& m_demo;
};

void BM_PlayFrame(benchmark::State& state)
{
    const std::filesystem::path resultFolder = std::filesystem::current_path();
    DemoPlay demo(true);
    if (!demo.ready) {
        state.SkipWithError("no OpenGL device or demo data");
        return;
    }
    PlayScene scene(demo, int(state.range(0)));
    if (!scene.ready) {
        state.SkipWithError("play was not entered");
        return;
    }
    const auto frame = [&] { scene.Frame(); };
    auto& gl = static_cast<wf::gfx::GlDevice&>(*EngineDevice);
    const bench::GlFrameCounters counters(gl);
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (auto _ : state)
        frame();
    bench::CountAllocations(false);
    const double frames = double(state.iterations());
    counters.Report(state, frames);
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / frames;
    state.counters["users"] = double(OtherPlayerMgr->Users().size());
    ReportMemory(state);
    SaveFrame(resultFolder / "wf-play-frame.png");

    // The same frames drawn without the others: the update is the same, the drawing leaves them out.
    const int compared = std::max(10, int(std::min<std::int64_t>(state.iterations(), 120)));
    double with = 0, without = 0;
    for (int round = 0; round < 2; ++round) {
        CPlayerOtherMgr* others = OtherPlayerMgr;
        const double start = platform::SecondsSinceStart();
        for (int i = 0; i < compared; ++i) {
            g_Clock += 1.0f / 60.0f;
            FrameTime = 1.0f / 60.0f;
            demo.proc->Tick();
            if (round == 1)
                OtherPlayerMgr = nullptr;
            demo.proc->Render();
            OtherPlayerMgr = others;
        }
        (round == 0 ? with : without) = platform::SecondsSinceStart() - start;
    }
    state.counters["characters_share"] = with > 0 ? std::max(0.0, 1.0 - without / with) : 0.0;
}
BENCHMARK(BM_PlayFrame)->ArgName("users")->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// BM_PlayFrame's scene on a window of the display (Xvfb), shown and hidden in turn: each iteration is a
// round of frames on the shown window and one with it hidden, where the device sends nothing to the window
// (as offscreen). The time is the shown window's per frame; "offscreen_ms" the hidden one's and "ratio"
// the one over the other, over all rounds. Without a display it is skipped.
constexpr int kRoundFrames = 60;

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void BM_PlayFrameOnWindow(benchmark::State& state)
{
    if (!HasDisplay()) {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    DemoPlay demo(true, true);
    if (!demo.ready) {
        state.SkipWithError("no OpenGL device on the display or no demo data");
        return;
    }
    PlayScene scene(demo, int(state.range(0)));
    if (!scene.ready) {
        state.SkipWithError("play was not entered");
        return;
    }
    SDL_Window* window = demo.Window();
    const auto round = [&](bool shown) {
        shown ? SDL_ShowWindow(window) : SDL_HideWindow(window);
        // The first frames after the switch settle the window and the frame in flight.
        for (int i = 0; i < 3; ++i) {
            SDL_PumpEvents();
            scene.Frame();
        }
        const double start = platform::SecondsSinceStart();
        for (int i = 0; i < kRoundFrames; ++i) {
            SDL_PumpEvents();
            scene.Frame();
        }
        return (platform::SecondsSinceStart() - start) / kRoundFrames;
    };
    double shownTotal = 0, hiddenTotal = 0;
    for (auto _ : state) {
        const double shown = round(true);
        const double hidden = round(false);
        shownTotal += shown;
        hiddenTotal += hidden;
        state.SetIterationTime(shown);
    }
    const double rounds = double(state.iterations());
    state.counters["window_fps"] = shownTotal > 0 ? rounds / shownTotal : 0.0;
    state.counters["offscreen_ms"] = hiddenTotal * 1000.0 / rounds;
    state.counters["ratio"] = hiddenTotal > 0 ? shownTotal / hiddenTotal : 0.0;
    ReportMemory(state);
}
BENCHMARK(BM_PlayFrameOnWindow)->ArgName("users")->Arg(200)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same scene on the shown window with the program's frame cap at 60 frames per second: "fps" reached
// and "cores" busy (the process's processor time over the wall time, the driver's threads included).
void BM_PlayFrameOnWindowCapped(benchmark::State& state)
{
    if (!HasDisplay()) {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    DemoPlay demo(true, true);
    if (!demo.ready) {
        state.SkipWithError("no OpenGL device on the display or no demo data");
        return;
    }
    PlayScene scene(demo, int(state.range(0)));
    if (!scene.ready) {
        state.SkipWithError("play was not entered");
        return;
    }
    FrameCap cap(60);
    cap.Start();
    const double wallStart = platform::SecondsSinceStart(), cpuStart = bench::GlFrameCounters::ProcessSeconds();
    for (auto _ : state) {
        SDL_PumpEvents();
        scene.Frame();
        cap.Wait();
    }
    const double wall = platform::SecondsSinceStart() - wallStart, cpu = bench::GlFrameCounters::ProcessSeconds() - cpuStart;
    state.counters["fps"] = wall > 0 ? double(state.iterations()) / wall : 0.0;
    state.counters["cores"] = wall > 0 ? cpu / wall : 0.0;
}
BENCHMARK(BM_PlayFrameOnWindowCapped)->ArgName("users")->Arg(200)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
