// The hunting helper's step of a frame of play (CUIGenie::GenieTick) through play's own adapter, in a zone of
// 300 monsters and 300 corpses that carry bundles. One benchmark iteration is one search period of 16
// frames of 16 ms, and the time is reported per frame ("us_per_frame"):
// - Searching: each period the monster attacked falls; the corpses are searched every frame for the
//   next 4 s (all lie outside the helper's area) and the monsters once per 0.25 s (all out of reach).
// - Hunting: a monster in reach is attacked with six Attack slots tried every 0.25 s.
// "allocs_per_frame" counts the heap allocations of the frames.
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "bench/support/AllocationCount.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"
#include "client/skills/CUIGenie.h"
#include "tools/fixtures/TableRecords.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCharacters = 300, kFramesPerPeriod = 16;
constexpr std::uint32_t kFrameMs = 16;

std::uint32_t g_now = 1000;
std::uint32_t ManualClock() { return g_now; }

class Play : public MainProcHost {
public:
    bool Exists() const override { return true; }
};

struct Zone {
    Zone()
    {
        previousTables = SetGameTables(&tables);
        std::vector<__TABLE_UPC_SKILL> skills;
        for (std::uint32_t i = 0; i < 6; ++i) {
            __TABLE_UPC_SKILL s;
            s.dwID = 101001 + i;
            TableCol::SkillName(s) = "Slash";
            TableCol::SkillTargetKind(s) = 7;
            TableCol::SkillRange(s) = 20;
            TableCol::SkillHPCost(s) = 10000;
            skills.push_back(s);
        }
        fixtures::LoadRows(tables.Skills, skills);
        previousHost = SetMainProcHost(&host);
        SetTickMillisecondsSource(&ManualClock);
        own.m_iID = 1;
        own.m_eNation = 1;
        own.m_iHP = own.m_iHPMax = own.m_iMSP = own.m_iMSPMax = 100;
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
        for (int i = 0; i < kCharacters; ++i) {
            // Monsters in a ring 30..45 m around the start: in the area, beyond the attack range.
            auto npc = std::make_unique<CPlayerNPC>();
            npc->m_iID = 10000 + i;
            npc->m_szName = i % 3 ? "Boar" : "Hare";
            npc->m_eNation = 0;
            npc->SetPosition({30.0f + float(i % 16), 0, float(i % 7)});
            others.AddNPC(std::move(npc));
            // Corpses with bundles beyond the area.
            auto corpse = std::make_unique<CPlayerNPC>();
            corpse->m_iID = 20000 + i;
            corpse->m_eState = PSA_DEAD;
            corpse->m_iDroppedItemID = 1 + i;
            corpse->SetPosition({-50.0f - float(i % 10), 0, float(i % 5)});
            others.AddCorpse(std::move(corpse));
        }
        auto victim = std::make_unique<CPlayerNPC>();
        victim->m_iID = 30000;
        victim->m_szName = "Wolf";
        victim->m_eNation = 0;
        this->victim = others.AddNPC(std::move(victim));
        genie.SetVisibleQuiet(true);
        genie.Settings().returnToStart = false;
        genie.Start();
    }
    ~Zone()
    {
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
        SetTickMillisecondsSource(nullptr);
        SetMainProcHost(previousHost);
        SetGameTables(previousTables);
    }
    void Frame()
    {
        g_now += kFrameMs;
        genie.GenieTick();
    }

    GameTables tables;
    GameTables* previousTables = nullptr;
    Play host;
    MainProcHost* previousHost = nullptr;
    CPlayerMySelf own;
    CPlayerOtherMgr others;
    CPlayerNPC* victim = nullptr;
    CUIGenie genie;
};

void Report(benchmark::State& state)
{
    const double frames = double(state.iterations()) * kFramesPerPeriod;
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / frames;
    state.counters["us_per_frame"] =
        benchmark::Counter(double(state.iterations()) * kFramesPerPeriod, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["characters"] = 2 * kCharacters;
}

// One search period: the player's own target is attacked for a frame, then falls.
void SearchPeriod(Zone& z)
{
    z.victim->m_eState = PSA_STAND;
    z.own.m_iIDTarget = z.victim->m_iID;
    z.Frame();
    z.victim->m_eState = PSA_DYING;
    for (int f = 1; f < kFramesPerPeriod; ++f)
        z.Frame();
}

void BM_GenieTickSearching(benchmark::State& state)
{
    Zone z;
    SearchPeriod(z);
    bench::ResetAllocations();
    for (auto _ : state) {
        bench::CountAllocations(true);
        SearchPeriod(z);
        bench::CountAllocations(false);
    }
    Report(state);
}
BENCHMARK(BM_GenieTickSearching)->Unit(benchmark::kMicrosecond);

void BM_GenieTickHunting(benchmark::State& state)
{
    Zone z;
    for (int i = 0; i < 6; ++i)
        z.genie.AttackSlots()[std::size_t(i)] = {101001 + i, 0, "slash.dxt"};
    z.victim->SetPosition(z.own.Position());
    z.own.m_iIDTarget = z.victim->m_iID;
    for (int i = 0; i < 4; ++i)
        z.Frame();
    bench::ResetAllocations();
    for (auto _ : state) {
        bench::CountAllocations(true);
        for (int f = 0; f < kFramesPerPeriod; ++f)
            z.Frame();
        bench::CountAllocations(false);
    }
    Report(state);
}
BENCHMARK(BM_GenieTickHunting)->Unit(benchmark::kMicrosecond);

} // namespace
