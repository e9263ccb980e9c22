// The world's packets through the procedure of play's packet switch, on the demo's outdoor zone:
//  - a region user list of 999 ids against 300 known users (the 699 others asked for): time per packet;
//  - a frame of 300 NPC moves (0x0B), each NPC sent a new destination on the ground: time per frame and
//    "allocs_per_frame" (none once the zone is full);
//  - a user coming into view (0x07) dressed in the demo's items, whose model files are already loaded by
//    another user wearing the same: time per record (the user leaving again is not timed).
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTables.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/DemoFolder.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/procmain/CGameProcMain.h"
#include "client/world/CR4WorldManager.h"
#include "platform/device/RecordingDevice.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/WorldPackets.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace world = testserver::world;

namespace {

constexpr int kUsers = 300, kNPCs = 300, kListed = 999;
constexpr std::int16_t kFirstNPC = 10001;

// Counts what play sends instead of sending it; the world is the demo zone.
class CountingHost : public PlayerHost {
public:
    CR4SndObj* CreateSound(int) override { return nullptr; }
    bool Send(const std::uint8_t*, int) override
    {
        ++sent;
        return true;
    }
    CR4WorldBase* World() override { return WorldManager ? WorldManager->World() : nullptr; }
    long sent = 0;
};

class Zone {
public:
    Zone()
    {
        if (!data.Ready())
            return;
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        LoadGameTables();
        OwnPlayer = &me;
        OtherPlayerMgr = &others;
        WorldManager = &holder;
        previousHost = SetPlayerHost(&host);
        if (!holder.InitWorld(demo::OutdoorZone))
            return;
        me.SetIDAndName(1, "me", 0xFFFFFFFF);
        me.m_eNation = 1;
        proc = std::make_unique<CGameProcMain>();
        ready = true;
    }
    ~Zone()
    {
        proc.reset();
        others.Release();
        SetPlayerHost(previousHost);
        WorldManager = nullptr;
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
        EngineDevice = nullptr;
        EngineDeviceCaps = {};
    }

    // A user of the demo's race in its items, near the start of the zone.
    static world::UserRecordDesc DressedUser(std::int16_t id)
    {
        world::UserRecordDesc u;
        u.id = id;
        u.name = "user" + std::to_string(id);
        u.race = 1;
        u.x10 = std::uint16_t(demo::OutdoorStartX * 10 + (id % 20) * 10);
        u.z10 = std::uint16_t(demo::OutdoorStartZ * 10 + (id / 20) * 10);
        u.equipment[0] = {std::uint32_t(demo::kDemoLongCoat), 100};
        u.equipment[3] = {std::uint32_t(demo::kDemoBoots), 100};
        u.equipment[6] = {std::uint32_t(demo::kDemoSword + demo::kDemoPlus8), 100};
        u.equipment[7] = {std::uint32_t(demo::kDemoShield), 100};
        return u;
    }

    void Feed(const testserver::Bytes& payload)
    {
        Packet p(payload.data(), payload.size());
        proc->ProcessPacket(p);
    }

    bench::DemoFolder data{"world-packets"}; // first made, last gone
    bool ready = false;
    CountingHost host;
    std::unique_ptr<CGameProcMain> proc;

private:
    wf::gfx::RecordingDevice device{1024, 768};
    PlayerHost* previousHost = nullptr;
    CPlayerMySelf me;
    CPlayerOtherMgr others;
    CR4WorldManager holder;
};

void BM_RegionUserList(benchmark::State& state)
{
    Zone zone;
    if (!zone.ready) {
        state.SkipWithError("the demo zone did not load");
        return;
    }
    for (int i = 0; i < kUsers; ++i)
        zone.Feed(world::UserIn(Zone::DressedUser(std::int16_t(2 + i * 3))));
    std::vector<std::int16_t> ids;
    for (int i = 0; i < kListed; ++i)
        ids.push_back(std::int16_t(2 + i));
    const testserver::Bytes list = world::RegionUserList(ids);
    Packet packet(list.data(), list.size());
    zone.proc->ProcessPacket(packet); // the scratch lists grow once
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (auto _ : state) {
        packet.SetReadPosition(0);
        zone.proc->ProcessPacket(packet);
    }
    bench::CountAllocations(false);
    state.counters["known"] = double(OtherPlayerMgr->Users().size());
    state.counters["allocs_per_packet"] = double(bench::Allocations()) / double(state.iterations());
}
BENCHMARK(BM_RegionUserList)->Unit(benchmark::kMicrosecond);

void BM_NPCMoveFrame(benchmark::State& state)
{
    Zone zone;
    if (!zone.ready) {
        state.SkipWithError("the demo zone did not load");
        return;
    }
    std::vector<world::NPCRecordDesc> npcs;
    for (int i = 0; i < kNPCs; ++i) {
        world::NPCRecordDesc n;
        n.id = std::int16_t(kFirstNPC + i);
        n.resourceId = 1;
        n.x10 = std::uint16_t(demo::OutdoorStartX * 10 + (i % 20) * 20);
        n.z10 = std::uint16_t(demo::OutdoorStartZ * 10 + (i / 20) * 20);
        npcs.push_back(n);
    }
    zone.Feed(world::RegionNPCInfo(npcs));
    // Two destinations a step apart for each NPC, sent in turn frame after frame.
    std::vector<Packet> moves[2];
    for (int k = 0; k < 2; ++k)
        for (const world::NPCRecordDesc& n : npcs) {
            const testserver::Bytes b = world::NPCMove(n.id, std::uint16_t(n.x10 + 15 * k), std::uint16_t(n.z10 + 5), 30);
            moves[k].emplace_back(b.data(), b.size());
        }
    int frame = 0;
    const auto run = [&] {
        for (Packet& p : moves[frame % 2]) {
            p.SetReadPosition(0);
            zone.proc->ProcessPacket(p);
        }
        ++frame;
    };
    run();
    bench::ResetAllocations();
    bench::CountAllocations(true);
    for (auto _ : state)
        run();
    bench::CountAllocations(false);
    state.counters["npcs"] = double(OtherPlayerMgr->NPCs().size());
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
    state.counters["requests"] = double(zone.host.sent);
}
BENCHMARK(BM_NPCMoveFrame)->Unit(benchmark::kMicrosecond);

void BM_UserComesIntoView(benchmark::State& state)
{
    Zone zone;
    if (!zone.ready) {
        state.SkipWithError("the demo zone did not load");
        return;
    }
    zone.Feed(world::UserIn(Zone::DressedUser(2))); // keeps the model files loaded
    const testserver::Bytes in = world::UserIn(Zone::DressedUser(3));
    const testserver::Bytes out = world::UserOut(3);
    for (auto _ : state) {
        zone.Feed(in);
        state.PauseTiming();
        zone.Feed(out);
        state.ResumeTiming();
    }
    state.counters["users"] = double(OtherPlayerMgr->Users().size());
}
BENCHMARK(BM_UserComesIntoView)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
