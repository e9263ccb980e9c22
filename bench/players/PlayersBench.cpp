// Other characters as play shows them: users and NPCs walking to destinations the server sends, each
// frame updated (moves, ground, facing, animation, cloak, sounds) and drawn far to near, pass by pass, with
// their shadows, names and clan bars on the OpenGL device headless at 1024 x 768; and picking the character
// under the mouse among them.
// "fps" is frames per second of wall time; the CPU column is the main thread's time per frame; "allocs"
// the heap allocations of the calling thread inside the timed frames; "gl_commands", "program_changes" and
// "texture_binds" what the device sent to GL per frame; "shadowed" the characters near enough to cast a
// shadow.
#include "R4Base/base/BasePath.h"
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/GlFrameCounters.h"
#include "client/app/ClientOptions.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "platform/device_gl/GlDevice.h"
#include "tests/support/EmptyWorld.h"
#include "tests/support/HiddenGlDevice.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/TableRecords.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <memory>

namespace {

namespace fs = std::filesystem;

// A flat ground at y = 0.
class FlatWorld : public EmptyWorld {
public:
    float GetHeight(float, float) override { return 0.0f; }
    void GetNormal(float, float, __Vector3& normal) override { normal = {0, 1, 0}; }
};

// The host of the crowd: the flat world, no sound, no connection.
class CrowdHost : public PlayerHost {
public:
    CR4SndObj* CreateSound(int) override { return nullptr; }
    CR4WorldBase* World() override { return &world; }
    FlatWorld world;
};

// The characters on a field before the camera, half users with a clan and half NPCs, the own player in
// their middle; every one walks to a new point whenever it arrives.
class Crowd {
public:
    explicit Crowd(int count)
    {
        m_dir = fs::temp_directory_path() / ("bench_players_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_savedBase = BasePath;
        SetBasePath(m_dir.string());
        fixtures::WriteHumanoid(m_dir, "c", "h", {}, &m_files);
        __TABLE_PLAYER_LOOKS looks;
        looks.dwID = 1;
        TableCol::LooksJointFile(looks) = m_files.joint;
        TableCol::LooksAnimFile(looks) = m_files.anim;
        for (int i = 0; i < 6; ++i)
            TableCol::LooksPartFile(looks, i) = m_files.parts[std::size_t(i)];
        TableCol::LooksRightHandJoint(looks) = fixtures::humanoid::R_HAND;
        TableCol::LooksShieldJoint(looks) = fixtures::humanoid::L_FOREARM;
        fixtures::LoadRows(m_tables.DefaultLooks, {looks});
        m_previousTables = SetGameTables(&m_tables);
        m_previousHost = SetPlayerHost(&m_host);
        TableCol::ItemKind(m_shield) = 60;

        OwnPlayer = &m_own;
        OtherPlayerMgr = &m_others;
        m_own.SetIDAndName(0, "me", 0xFFFFFFFF);
        m_own.m_eNation = 1;
        R4SeedRand(5);
        for (int i = 1; i <= count; ++i) {
            const bool user = i % 2 == 0;
            std::unique_ptr<CPlayerNPC> c = user ? std::make_unique<CPlayerOther>() : std::make_unique<CPlayerNPC>();
            c->m_eKind = user ? CHR_KIND_USER : CHR_KIND_NPC;
            c->m_eRace = 1;
            c->m_eNation = user ? 2 : 0;
            c->SetIDAndName(i, (user ? "User " : "Npc ") + std::to_string(i), 0xFFFFFFFF);
            c->SetPosition(RandomPoint());
            c->InitChr(m_tables.DefaultLooks.Find(1));
            for (int p = 0; p < 6; ++p)
                c->SetPart(p, p == 2 ? "c\\h_face00.r4cpart" : p == 5 ? "c\\h_hair00.r4cpart" : "", nullptr, nullptr);
            c->SetPlug(0, m_files.sword, nullptr, nullptr);
            c->SetPlug(1, m_files.shield, &m_shield, nullptr);
            if (user) {
                c->m_iClanID = 1 + i % 7;
                c->m_iClanBar = 1;
            }
            c->InitSoundsAndFonts(0);
            if (user)
                m_others.AddUser(std::unique_ptr<CPlayerOther>(static_cast<CPlayerOther*>(c.release())));
            else
                m_others.AddNPC(std::move(c));
        }
        for (const auto& [id, npc] : m_others.NPCs())
            m_drawOrder.push_back(npc.get());
        for (const auto& [id, user] : m_others.Users())
            m_drawOrder.push_back(user.get());
    }
    ~Crowd()
    {
        m_others.Release();
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
        SetPlayerHost(m_previousHost);
        SetGameTables(m_previousTables);
        BasePath = m_savedBase;
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // One frame of play for the other characters: new destinations for those that arrived, the update of
    // each, the level-of-detail row from how many are drawn, then each drawn with its shadow and texts.
    void Frame()
    {
        int lodSum = 0;
        const auto update = [&](CPlayerNPC& c) {
            const __Vector3 p = c.Position();
            if (c.m_vPosDest.x == p.x && c.m_vPosDest.z == p.z) {
                const __Vector3 to = RandomPoint();
                c.MoveTo(to.x, 0, to.z, 1.5f + float(R4Rand() % 30) / 10.0f, true);
            }
            c.Tick();
            const int lod = c.Model().ChrLOD();
            if (lod >= 0 && lod <= 3)
                lodSum += 4 - lod;
        };
        for (const auto& [id, npc] : m_others.NPCs())
            update(*npc);
        for (const auto& [id, user] : m_others.Users())
            update(*user);
        CharacterLodRow = lodSum >= 100 ? 3 : lodSum >= 60 ? 2 : lodSum >= 30 ? 1 : 0;
        // Far to near, as play draws them.
        const __Vector3 eye = CurrentCameraData.vEye;
        std::sort(m_drawOrder.begin(), m_drawOrder.end(), [&eye](const CPlayerBase* a, const CPlayerBase* b) {
            return (a->Position() - eye).Length() > (b->Position() - eye).Length();
        });
        RenderCharacters(m_drawOrder.data(), m_drawOrder.size(), 1.2f);
    }

    CPlayerOtherMgr& Others() { return m_others; }
    // The characters drawn at a level of detail that casts a shadow (0 or 1) in the last frame.
    int Shadowed() const
    {
        int n = 0;
        for (const auto& [id, npc] : m_others.NPCs())
            n += npc->Model().ChrLOD() >= 0 && npc->Model().ChrLOD() <= 1;
        for (const auto& [id, user] : m_others.Users())
            n += user->Model().ChrLOD() >= 0 && user->Model().ChrLOD() <= 1;
        return n;
    }

private:
    static __Vector3 RandomPoint() { return {float(R4Rand() % 400) / 10.0f - 20.0f, 0.0f, float(R4Rand() % 300) / 10.0f}; }

    fs::path m_dir;
    std::string m_savedBase;
    fixtures::HumanoidFiles m_files;
    GameTables m_tables;
    GameTables* m_previousTables = nullptr;
    CrowdHost m_host;
    PlayerHost* m_previousHost = nullptr;
    __TABLE_ITEM_BASIC m_shield;
    CPlayerMySelf m_own;
    CPlayerOtherMgr m_others;
    std::vector<CPlayerBase*> m_drawOrder;
};

// The camera of play: behind and above the field, which it sees whole.
void PlaceCamera()
{
    CR4Camera camera;
    camera.SetEyePos({0, 9, -14});
    camera.SetAtPos({0, 0, 10});
    camera.SetUpVector({0, 1, 0});
    camera.SetFOV(1.0f);
    camera.SetNear(0.5f);
    camera.SetFar(256.0f);
    camera.Tick();
    camera.Apply();
}

std::unique_ptr<wf::gfx::GlDevice> OpenDevice(benchmark::State& state, bool batching = true)
{
    std::string error;
    auto gl = OpenHiddenGlDevice(1024, 768, error, batching);
    if (!gl)
        state.SkipWithError(("no OpenGL device: " + error).c_str());
    return gl;
}

// state.range(0): the number of other characters; state.range(1): 1 on the batching device, 0 on a device
// that sends every draw on its own (the same frames, for comparison).
void BM_OtherCharactersFrameOpenGL(benchmark::State& state)
{
    auto gl = OpenDevice(state, state.range(1) != 0);
    if (!gl)
        return;
    EngineDevice = gl.get();
    EngineDeviceCaps = gl->GetCaps();
    Options.ShadowUse = 1;
    {
        Crowd crowd(int(state.range(0)));
        PlaceCamera();
        gl->SetRenderState(wf::gfx::RenderState::Lighting, 1);
        wf::gfx::Light sun;
        sun.direction = {0.3f, -0.7f, 0.6f};
        sun.ambient = {0.3f, 0.3f, 0.3f, 1};
        gl->SetLight(0, sun);
        gl->LightEnable(0, true);
        gl->SetRenderState(wf::gfx::RenderState::ZEnable, 1);
        FrameTime = 1.0f / 60;
        const auto drawFrame = [&] {
            gl->Clear(wf::gfx::ClearFlags::Target | wf::gfx::ClearFlags::ZBuffer, 0xFF405060, 1.0f, 0);
            gl->BeginScene();
            crowd.Frame();
            gl->EndScene();
            gl->Present();
        };
        for (int i = 0; i < 3; ++i)
            drawFrame(); // the first frames make the fonts' and shadows' textures ready
        const bench::GlFrameCounters counters(*gl);
        bench::ResetAllocations();
        bench::CountAllocations(true);
        for (auto _ : state)
            drawFrame();
        bench::CountAllocations(false);
        const auto frames = double(state.iterations());
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["allocs_per_frame"] = double(bench::Allocations()) / frames;
        counters.Report(state, frames);
        state.counters["shadowed"] = crowd.Shadowed();
        FrameTime = 0.0f;
        CharacterLodRow = 0;
    }
    EngineDevice = nullptr;
    EngineDeviceCaps = {};
}
BENCHMARK(BM_OtherCharactersFrameOpenGL)
    ->ArgNames({"characters", "batching"})
    ->ArgsProduct({{200, 300}, {1, 0}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Picking the character under the middle of the screen among 300 (NPCs and users together, the exact
// body test for several coarse hits).
void BM_PickCharacter(benchmark::State& state)
{
    auto gl = OpenDevice(state);
    if (!gl)
        return;
    EngineDevice = gl.get();
    EngineDeviceCaps = gl->GetCaps();
    {
        Crowd crowd(300);
        PlaceCamera();
        FrameTime = 1.0f / 60;
        gl->BeginScene();
        crowd.Frame();
        gl->EndScene();
        // The mouse over the body of the user nearest to the camera, where several boxes overlap.
        const CPlayerBase* nearest = nullptr;
        for (const auto& [id, user] : crowd.Others().Users())
            if (!nearest || user->Position().z < nearest->Position().z)
                nearest = user.get();
        const __CameraData& cam = CurrentCameraData;
        const ScreenPoint at = WorldToScreen(nearest->BoxCenterWorld(), cam.mtxView, cam.mtxProjection,
                                             int(cam.vp.Width), int(cam.vp.Height));
        std::int32_t id = -1;
        __Vector3 hit;
        int found = 0;
        for (auto _ : state) {
            found += crowd.Others().PickCharacter(at.x, at.y, id, &hit) != nullptr;
            benchmark::DoNotOptimize(id);
        }
        state.counters["hits"] = double(found) / double(state.iterations());
        FrameTime = 0.0f;
    }
    EngineDevice = nullptr;
    EngineDeviceCaps = {};
}
BENCHMARK(BM_PickCharacter)->Unit(benchmark::kMicrosecond);

} // namespace
