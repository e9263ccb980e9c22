// The usable-marks check of the skill tree (a full tree: five categories of 42 skills) and of the hot-key
// bar (all 64 slots), which runs on every MP change, and a frame of the hot-key bar with a cooldown fan
// running over each of the shown page's eight skills, on the recording device and on the OpenGL device.
// "allocs_per_frame" counts the heap allocations of the drawn frames; the recording device keeps a copy of
// every draw's vertices, so each of "draws_per_frame" that passes vertices from memory costs it one there,
// while the OpenGL frame counts only what the bar and the device itself allocate.
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/HeadlessGlFrame.h"
#include "client/entries/ItemSlot.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/skills/SkillIcons.h"
#include "platform/device/RecordingDevice.h"
#include "tools/fixtures/TableRecords.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kClass = 105;

class SkillHost : public MainProcHost {
public:
    CMagicSkillMng* MagicSkillMng() override { return mng; }
    const PlayWindows& Windows() const override { return windows; }
    CMagicSkillMng* mng = nullptr;
    PlayWindows windows;
};

// A character of class 105 at level 60 with every tree filled, the skill table of its 210 skills, both
// windows filled, and the skill manager; drawn on the recording device, or on drawOn (which then runs its
// own frames).
struct Skills {
    explicit Skills(wf::gfx::RenderDevice* drawOn = nullptr) : other(drawOn)
    {
        EngineDevice = other ? other : &device;
        EngineDeviceCaps = EngineDevice->GetCaps();
        previousTables = SetGameTables(&tables);
        std::vector<__TABLE_UPC_SKILL> rows;
        int n = 1;
        for (int tree : {0, 5, 6, 7, 8})
            for (int i = 0; i < 42; ++i, ++n) {
                __TABLE_UPC_SKILL s;
                s.dwID = std::uint32_t(kClass * 1000 + n);
                TableCol::SkillName(s) = "skill";
                TableCol::SkillNeedClass(s) = kClass * 10 + tree;
                TableCol::SkillRequiredValue(s) = 1;
                TableCol::SkillMPCost(s) = n % 7 * 10;
                TableCol::SkillHPCost(s) = n % 3 == 0 ? 50 : 10000;
                TableCol::SkillNeedWeapon(s) = 9;
                TableCol::SkillCooldown(s) = 100;
                rows.push_back(s);
            }
        fixtures::LoadRows(tables.Skills, rows);
        own.m_eClass = kClass;
        own.m_eNation = 1;
        own.m_iLevel = 60;
        own.m_iMSP = 30;
        own.m_iHP = own.m_iHPMax = 100;
        OwnPlayer = &own;
        mng = std::make_unique<CMagicSkillMng>();
        host.mng = mng.get();
        host.windows.skillTree = &tree;
        host.windows.hotKey = &bar;
        previousHost = SetMainProcHost(&host);

        tree.skillPoints.fill(60);
        tree.InitIconUpdate();
        for (int page = 0; page < CUIHotKeyDlg::kPages; ++page) {
            bar.SetHotKeyPage(page);
            for (int slot = 0; slot < CUIHotKeyDlg::kSlots; ++slot) {
                const __TABLE_UPC_SKILL* skill = tables.Skills.Find(std::uint32_t(kClass * 1000 + 1 + page * 8 + slot));
                g_SkillIconDrag.entry = skill_icons::MakeEntry(skill, "UI\\skill.dxt", &bar, 0x20,
                                                               {100 + 40 * slot, 700, 132 + 40 * slot, 732});
                bar.PlaceDraggedSkill(slot);
            }
        }
        g_SkillIconDrag.entry = nullptr;
        bar.SetHotKeyPage(0);
        for (int slot = 0; slot < CUIHotKeyDlg::kSlots; ++slot)
            mng->StartCooldown(CUIHotKeyDlg::SkillRow(bar.entries[0][std::size_t(slot)]));
        if (!other)
            device.BeginScene();
    }
    ~Skills()
    {
        if (!other)
            device.EndScene();
        SetMainProcHost(previousHost);
        OwnPlayer = nullptr;
        SetGameTables(previousTables);
        EngineDevice = nullptr;
    }

    wf::gfx::RenderDevice* other = nullptr;
    wf::gfx::RecordingDevice device{1024, 768};
    GameTables tables;
    GameTables* previousTables = nullptr;
    CPlayerMySelf own;
    std::unique_ptr<CMagicSkillMng> mng;
    SkillHost host;
    MainProcHost* previousHost = nullptr;
    CUISkillTreeDlg tree;
    CUIHotKeyDlg bar;
};

void BM_SkillTreeUpdateDisableCheck(benchmark::State& state)
{
    Skills s;
    for (auto _ : state) {
        s.own.m_iMSP = s.own.m_iMSP == 30 ? 31 : 30;
        s.tree.UpdateDisableCheck();
    }
    state.counters["entries"] = 5 * 42;
}
BENCHMARK(BM_SkillTreeUpdateDisableCheck)->Unit(benchmark::kMicrosecond);

void BM_HotKeyUpdateDisableCheck(benchmark::State& state)
{
    Skills s;
    for (auto _ : state) {
        s.own.m_iMSP = s.own.m_iMSP == 30 ? 31 : 30;
        s.bar.UpdateDisableCheck();
    }
    state.counters["entries"] = 64;
}
BENCHMARK(BM_HotKeyUpdateDisableCheck)->Unit(benchmark::kMicrosecond);

void BM_HotKeyFrameWithCooldowns(benchmark::State& state)
{
    Skills s;
    s.bar.Render(); // texts laid out once
    bench::ResetAllocations();
    const auto drawsBefore = s.device.DrawCount();
    for (auto _ : state) {
        bench::CountAllocations(true);
        s.bar.Render();
        bench::CountAllocations(false);
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
    state.counters["draws_per_frame"] = double(s.device.DrawCount() - drawsBefore) / double(state.iterations());
}
BENCHMARK(BM_HotKeyFrameWithCooldowns)->Unit(benchmark::kMicrosecond);

void BM_HotKeyFrameWithCooldownsOnGl(benchmark::State& state)
{
    HeadlessGlFrame gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    Skills s(gl.device.get());
    gl.Frame([&] { s.bar.Render(); }); // texts laid out and buffers made once
    bench::ResetAllocations();
    for (auto _ : state)
        gl.Frame([&] {
            bench::CountAllocations(true);
            s.bar.Render();
            bench::CountAllocations(false);
        });
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
}
BENCHMARK(BM_HotKeyFrameWithCooldownsOnGl)->Unit(benchmark::kMicrosecond);

} // namespace
