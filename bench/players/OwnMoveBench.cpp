// The own player's move step as play runs it once a frame: running over the demo's outdoor zone among its
// placed objects, every step tested against the map, 300 other characters (half hostile users, half
// monsters, kept around the runner), the objects along the move and the ground and slopes under it. The
// runner heads for one object after the other and turns away when a step is blocked. "allocs_per_frame"
// counts the heap allocations of the timed steps; "blocked" is the share of blocked steps.
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/shape/CR4ClientShapeMgr.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/terrain/CR4TerrainManager.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/DemoFolder.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/world/CR4WorldManager.h"
#include "platform/device/RecordingDevice.h"
#include "tools/demo/DemoOutdoorZone.h"

#include <benchmark/benchmark.h>


#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>


namespace {

constexpr int kOthers = 300;
// The crowd stands between these distances from the runner: all within the range that is tested for
// blocking, none on top of it.
constexpr float kCrowdNear = 5.0f, kCrowdFar = 32.0f;

// The demo's outdoor zone under a device that records instead of drawing (the move step draws nothing).
class WorldHost : public PlayerHost {
public:
    CR4SndObj* CreateSound(int) override { return nullptr; }
    CR4WorldBase* World() override { return world; }
    CR4WorldBase* world = nullptr;
};

class Field {
    bench::DemoFolder data{"own-move"}; // first made, last gone

public:
    Field()
    {
        // The game runs in its data folder; tables and zone files are read from there.
        if (!data.Ready())
            return;
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        LoadGameTables();
        OwnPlayer = &me;
        OtherPlayerMgr = &others;
        previousHost = SetPlayerHost(&host);
        holder = std::make_unique<CR4WorldManager>();
        if (!holder->InitWorld(demo::OutdoorZone))
            return;
        auto* terrain = dynamic_cast<CR4TerrainManager*>(holder->World());
        if (!terrain || !terrain->ShapeMgr())
            return;
        host.world = terrain;

        const __TABLE_PLAYER_LOOKS* looks = Tables().DefaultLooks.Find(1);
        if (!looks)
            return;
        const auto dress = [&](CPlayerBase& c, int race) {
            c.m_eRace = race;
            c.InitChr(looks);
            for (int part = 0; part < 6; ++part)
                c.SetPart(part, "", nullptr, nullptr);
            c.Model().SetAnimation(0, false, 0.0f, 0.0f, true);
            c.Model().Tick();
            c.Model().FindMinMax();
        };
        me.SetIDAndName(1, "me", 0xFFFFFFFF);
        me.m_eNation = 1;
        dress(me, 1);
        start = {demo::OutdoorStartX, 0.0f, demo::OutdoorStartZ};
        start.y = terrain->GetHeight(start.x, start.z);
        me.SetPosition(start);
        R4SeedRand(11);
        for (int i = 0; i < kOthers; ++i) {
            const bool user = i % 2 == 0;
            std::unique_ptr<CPlayerNPC> c = user ? std::make_unique<CPlayerOther>() : std::make_unique<CPlayerNPC>();
            c->m_eKind = user ? CHR_KIND_USER : CHR_KIND_NPC;
            c->m_eNation = user ? 2 : 0;
            c->SetIDAndName(100 + i, "c", 0xFFFFFFFF);
            dress(*c, 1);
            CPlayerBase* placed = user ? static_cast<CPlayerBase*>(others.AddUser(
                                             std::unique_ptr<CPlayerOther>(static_cast<CPlayerOther*>(c.release()))))
                                       : static_cast<CPlayerBase*>(others.AddNPC(std::move(c)));
            crowd.push_back(placed);
            Scatter(*placed);
        }
        // The objects near the start, nearest first: the runner's waypoints.
        for (const CR4Shape* shape : terrain->ShapeMgr()->Shapes()) {
            const __Vector3 p = shape->Position();
            if (std::hypot(p.x - start.x, p.z - start.z) < 200.0f)
                waypoints.push_back(p);
        }
        std::sort(waypoints.begin(), waypoints.end(), [this](const __Vector3& a, const __Vector3& b) {
            return std::hypot(a.x - start.x, a.z - start.z) < std::hypot(b.x - start.x, b.z - start.z);
        });
        if (waypoints.empty())
            waypoints.push_back(start);
        ready = true;
    }
    ~Field()
    {
        others.Release();
        holder.reset();
        SetPlayerHost(previousHost);
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
        EngineDevice = nullptr;
        EngineDeviceCaps = {};
    }

    // A character somewhere around the runner, on the ground.
    void Scatter(CPlayerBase& c)
    {
        const float a = float(R4Rand() % 628) / 100.0f, r = kCrowdNear + float(R4Rand() % 1000) / 1000.0f * (kCrowdFar - kCrowdNear);
        const __Vector3 at = me.Position();
        const float x = at.x + std::cos(a) * r, z = at.z + std::sin(a) * r;
        c.SetPosition({x, host.world->GetHeight(x, z), z});
    }

    // One frame: the step, the runner brought to the ground the step found, then its heading: toward the
    // waypoint, or away when blocked. One character of the crowd moves near the runner again.
    bool Frame()
    {
        me.m_eStateMove = PSM_RUN;
        const bool moved = me.MoveStep() != 0.0f;
        __Vector3 p = me.Position();
        p.y = me.m_fGroundHeight;
        me.SetPosition(p);
        const __Vector3& target = waypoints[next];
        const float dx = target.x - p.x, dz = target.z - p.z;
        if (!moved || --steerIn > 0) {
            if (!moved) {
                yaw += 1.0f;
                steerIn = 40;
            }
        } else {
            yaw = std::atan2(dx, dz);
        }
        if (dx * dx + dz * dz < 16.0f || steerIn == 1)
            next = (next + 1) % waypoints.size();
        me.Model().SetRotation(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f));
        Scatter(*crowd[frame++ % crowd.size()]);
        return moved;
    }

    bool ready = false;

private:
    wf::gfx::RecordingDevice device{1024, 768};
    WorldHost host;
    PlayerHost* previousHost = nullptr;
    CPlayerMySelf me;
    CPlayerOtherMgr others;
    std::unique_ptr<CR4WorldManager> holder;
    std::vector<CPlayerBase*> crowd;
    std::vector<__Vector3> waypoints;
    __Vector3 start{0, 0, 0};
    std::size_t next = 0, frame = 0;
    float yaw = 0.0f;
    int steerIn = 0;
};

void BM_OwnMoveStep(benchmark::State& state)
{
    Field field;
    if (!field.ready) {
        state.SkipWithError("the demo zone did not load");
        return;
    }
    FrameTime = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i)
        field.Frame();
    long blocked = 0;
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (auto _ : state)
        blocked += !field.Frame();
    bench::CountAllocations(false);
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
    state.counters["blocked"] = double(blocked) / double(state.iterations());
    FrameTime = 0.0f;
}
BENCHMARK(BM_OwnMoveStep)->Unit(benchmark::kMicrosecond);

} // namespace
