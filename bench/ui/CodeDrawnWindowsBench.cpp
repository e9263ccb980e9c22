// Two windows drawn by code, each a whole frame through the kit on the OpenGL device (llvmpipe when
// headless) at 1024 x 768: the events panel on its TODAY tab with six events, the nations' score board and
// a quest tracker; and the clan bank open with its 124 cells (28 bag entries, 96 bank slots) full. CPU time
// per frame and the heap allocations of a steady-state frame (there should be none once texts and icons are
// cached).
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/GlFrameCounters.h"
#include "bench/support/HeadlessGlFrame.h"
#include "client/clan/CUIClanBank.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIInventory.h"
#include "client/net/Packet.h"
#include "client/npc/CUIEvents.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"
#include "client/skills/CUIGenie.h"
#include "client/ui/CUIManager.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/device_gl/GlHeaders.h"
#include "tests/support/HiddenGlDevice.h"
#include "tools/fixtures/TableRecords.h"
#include "tools/testserver/WindowStorePackets.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace wf::gfx;
using namespace testserver::play;

namespace {

using Headless = HeadlessGlFrame;

// Times one frame of draw, warmed up first; reports the allocations of the measured frames.
template <typename Draw>
void MeasureFrames(benchmark::State& state, Headless& gl, Draw draw)
{
    // Sixty frames run first with counting off, so what is cached or grown on first use does not
    // show up as allocations of a steady frame.
    for (int i = 0; i < 60; ++i)
        gl.Frame(draw);
    bench::ResetAllocations();
    // Made after the warm-up, because its report subtracts the counts found here from those at the
    // end.
    const bench::GlFrameCounters counters(*gl.device);
    for (auto _ : state)
        gl.Frame([&] {
            // Counting covers the drawing alone. The clear, present and finish of the frame are
            // timed too, but their allocations are left out.
            bench::CountAllocations(true);
            draw();
            bench::CountAllocations(false);
        });
    counters.Report(state, double(state.iterations()));
    state.counters["allocs_per_frame"] = double(bench::Allocations()) / double(state.iterations());
}

// The frame without a window: clear, present and finish, to set the windows' frames against.
void BM_EmptyFrame(benchmark::State& state)
{
    Headless gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    // An empty draw still passes through the same warm-up, clear, present and finish, so the
    // result can be subtracted from a window's time.
    MeasureFrames(state, gl, [] {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Hands a packet to the window as its handler expects it, with the first byte already read.
void Feed(CUIEvents& window, const testserver::Bytes& bytes)
{
    Packet p(bytes.data(), bytes.size());
    p.ReadUInt8();
    window.MsgRecv_Events(p);
}

void BM_EventsTodayFrame(benchmark::State& state)
{
    Headless gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    // Declared before the window that is given its address, so it is destroyed after it.
    CUIManager manager;
    CUIEvents window;
    window.InitWindow(&manager);
    std::vector<EventFields> events;
    // The six events take states 1, 2, 0, 1, 2, 0, so each of the three values is drawn twice, and
    // their times to change run from 600 to 3600.
    for (std::uint8_t i = 1; i <= 6; ++i) {
        EventFields e;
        e.id = i;
        e.state = std::uint8_t(i % 3);
        e.secondsToChange = 600 * i;
        e.name = "Event number " + std::to_string(i);
        e.description = "A long description of what happens in this event, wrapped to the pane";
        e.rewards = "Gold and glory";
        e.starts = {{0x7F, std::uint8_t(2 * i), 0}, {0x41, std::uint8_t(12 + i), 30}, {0x3E, 23, 0}};
        events.push_back(e);
    }
    Feed(window, EventList(3, 11, 0, 0, events));
    Feed(window, EventScores(true, "Border war", 120, 80, 300, "Hold the gate | Take the tower | Win", 900000));
    Feed(window, EventQuest(true, "Wolves", {{"Kill 5 wolves", true}, {"Return to the keeper", false}}, "Almost"));
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {0, 0}, {}); // nothing
    window.Render();
    const UIRect launcher = window.LauncherRect();
    const UIPoint at{launcher.left + 2, launcher.top + 2};
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, at, at); // opens the panel
    // The same point again with no button flags ends the click before the next one begins.
    window.HandleMouse(0, at, at);
    window.Render();
    const UIRect panel = window.PanelRect();
    // The point is taken from the panel's own corner, 146 to the right and 40 down, so it follows
    // the panel wherever it opens.
    const UIPoint tab{panel.left + 12 + 114 + 20, panel.top + 40};
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, tab, tab); // the TODAY tab
    window.HandleMouse(0, tab, tab);
    // The clicks rest on fixed offsets. If the layout moves, this stops the run instead of timing
    // a closed panel or another tab.
    if (!window.IsOpen() || window.Tab() != 1) {
        state.SkipWithError("the panel did not open on TODAY");
        return;
    }
    MeasureFrames(state, gl, [&] { window.Render(); });
}
BENCHMARK(BM_EventsTodayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The host that gives the clan bank the inventory whose bag it shows.
struct BagHost : MainProcHost {
    // Puts itself in place for its lifetime and remembers the host it replaced, so hosts must be
    // destroyed in the reverse order of their making.
    BagHost() { previous = SetMainProcHost(this); }
    ~BagHost() override { SetMainProcHost(previous); }
    const PlayWindows& Windows() const override { return windows; }
    // Windows() returns this by reference, so an inventory set after construction is seen by later
    // callers.
    PlayWindows windows;
    MainProcHost* previous = nullptr;
};

void BM_ClanBankFrame(benchmark::State& state)
{
    Headless gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    GameTables tables;
    std::vector<__TABLE_ITEM_BASIC> basics;
    // Four items, 110000000 to 110003000 in steps of 1000; the bag and the bank both cycle through
    // these ids.
    for (std::uint32_t k = 0; k < 4; ++k) {
        __TABLE_ITEM_BASIC b;
        b.dwID = 110000000 + k * 1000;
        TableCol::ItemName(b) = "item " + std::to_string(k);
        basics.push_back(b);
    }
    __TABLE_ITEM_EXT plain;
    if (!fixtures::LoadRows(tables.ItemBasic, basics) || !fixtures::LoadRows(tables.ItemExt[0], {plain})) {
        state.SkipWithError("tables");
        return;
    }
    // The tables are local to this function, so the earlier ones must be put back before it
    // returns. The inner block makes the windows and host go first, while these rows still exist.
    GameTables* previousTables = SetGameTables(&tables);
    {
        BagHost host;
        CUIInventory inventory;
        host.windows.inventory = &inventory;
        // The bag holds raw pointers, so each entry made here is freed by hand after the
        // measurement. Slot 5 gets item 110001000 with a count of 6.
        for (int i = 0; i < CUIInventory::kBagSlots; ++i) {
            inventory.bag[std::size_t(i)] = new ItemSlot;
            FindItemRows(110000000 + std::uint32_t(i % 4) * 1000, inventory.bag[std::size_t(i)]->basic,
                         inventory.bag[std::size_t(i)]->ext);
            inventory.bag[std::size_t(i)]->count = i + 1;
        }
        CUIManager manager;
        CUIClanBank bank;
        bank.InitWindow(&manager);
        std::vector<ClanBankEntryFields> slots;
        // Bank slot 9 gets item 110001000 (9 % 4 is 1) with a count of 3 (9 % 7 + 1), so counts
        // stay between 1 and 7.
        for (int j = 0; j < CUIClanBank::kSlots; ++j)
            slots.push_back({std::uint8_t(j), 110000000 + std::uint32_t(j % 4) * 1000, 10, std::int16_t(j % 7 + 1)});
        const testserver::Bytes reply = ClanBankReply(1, 1, true, slots);
        Packet p(reply.data(), reply.size());
        // Two bytes are taken off before the handler gets the packet, where the events window's
        // feed takes one.
        p.ReadUInt16();
        bank.MsgRecv_ClanBank(p);
        bank.ToggleOpen();
        const UIPoint cell{bank.WindowPos().x + 305, bank.WindowPos().y + 67};
        bank.HandleMouse(0, cell, cell); // a bank cell hovered: its tip shows
        MeasureFrames(state, gl, [&] { bank.Render(); });
        // Freed only after the last frame, since the bank draws the bag's entries in each one.
        for (ItemSlot*& e : inventory.bag)
            FreeEntry(e);
    }
    SetGameTables(previousTables);
}
BENCHMARK(BM_ClanBankFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The hunting helper running, its panel open on one page (argument: 0 attack, 1 recovery, 2 support,
// 3 other, 4 target) with every slot filled, twelve monster names in view and the cursor on a slot.
void BM_GeniePanelFrame(benchmark::State& state)
{
    Headless gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    GameTables tables;
    std::vector<__TABLE_UPC_SKILL> skills;
    // Ids 101001 to 101004, the ones the helper's slots refer to below.
    for (std::uint32_t k = 0; k < 4; ++k) {
        __TABLE_UPC_SKILL s;
        s.dwID = 101001 + k;
        TableCol::SkillName(s) = "A skill with a rather long name " + std::to_string(k);
        skills.push_back(s);
    }
    __TABLE_ITEM_BASIC potion;
    potion.dwID = 389010000;
    TableCol::ItemName(potion) = "Red Potion";
    if (!fixtures::LoadRows(tables.Skills, skills) || !fixtures::LoadRows(tables.ItemBasic, {potion})) {
        state.SkipWithError("tables");
        return;
    }
    GameTables* previousTables = SetGameTables(&tables);
    {
        // Adds to the bag host only the answer that play exists; the inventory still comes through
        // its windows.
        struct PlayHost : BagHost {
            bool Exists() const override { return true; }
        } host;
        CUIInventory inventory;
        host.windows.inventory = &inventory;
        CPlayerMySelf own;
        own.m_eNation = 1;
        CPlayerOtherMgr others;
        // Both globals point at locals of this block and are cleared at its end, before those are
        // destroyed.
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
        for (int i = 0; i < 12; ++i) {
            auto npc = std::make_unique<CPlayerNPC>();
            npc->m_iID = 100 + i;
            npc->m_szName = "Monster of kind " + std::to_string(i);
            npc->m_iLevel = i;
            others.AddNPC(std::move(npc));
        }
        CUIManager manager;
        CUIGenie genie;
        genie.Init(&manager);
        genie.SetVisible(true);
        // Both lists are filled through a pointer to their first slot, six each; the skills run
        // 101001 to 101004, then 101001 and 101002 again.
        for (auto* list : {genie.AttackSlots().data(), genie.HealSlots().data()})
            for (int i = 0; i < 6; ++i)
                list[i] = {101001 + i % 4, 0, "UI\\skillicon_01_1010.dxt"};
        for (GenieSlot& slot : genie.SupportSlots())
            slot = {101002, 389010000, "item\\potion.dxt"};
        // With targetAll off, the list below names the targets: one name, matching the fourth
        // monster added above.
        genie.Settings().targetAll = false;
        genie.Monsters() = {"Monster of kind 3"};
        genie.Start();
        genie.SetPanelOpen(true);
        genie.SetTab(int(state.range(0)));
        genie.Render();
        // Read after the page has been drawn once. A page without slots gives an empty rectangle
        // instead of calling front() on an empty list.
        const UIRect slot = genie.SlotRects().empty() ? UIRect{} : genie.SlotRects().front().rect;
        const UIPoint cursor{slot.left + 5, slot.top + 5};
        genie.HandleMouse(0, cursor, cursor);
        // A helper that is not running reports an error but does not return, so the globals and
        // tables below are still put back.
        if (genie.IsRunning())
            MeasureFrames(state, gl, [&] { genie.Render(); });
        else
            state.SkipWithError("the helper did not start");
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
    }
    SetGameTables(previousTables);
}
// Registers five runs, one for each page from 0 to 4, each building its own device and data.
BENCHMARK(BM_GeniePanelFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
