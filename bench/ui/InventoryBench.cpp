// An open inventory on the OpenGL device (llvmpipe when headless) at 1024 x 768: 14 equipment and 28 bag
// icons, a third of them upgraded so that they glow, the bag counts, and the item tooltip while the
// cursor sweeps across the icons a few pixels a frame. Reports the frame time, the heap allocations of a
// frame (none in a frame whose hovered item stays; a new hovered item builds the tooltip's lines) and how
// often the tooltip's lines were built per frame (only when the hovered item changes).
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/HeadlessGlFrame.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUIInventory.h"
#include "tests/support/InventoryLayout.h"
#include "tests/support/WidgetTree.h"
#include "tools/fixtures/TableRecords.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::uint32_t kFirstItem = 110000000;
// Extension ids: plain, and the upgrade levels 7, 8, 9 and 10.
constexpr std::uint32_t kExts[5] = {0, 7, 8, 9, 20};

// 42 items of equip kinds 0..14, a few countable, each with the five extension rows of table 0.
struct ItemWorld {
    ItemWorld()
    {
        std::vector<__TABLE_ITEM_BASIC> basics;
        for (int i = 0; i < 42; ++i) {
            __TABLE_ITEM_BASIC b;
            b.dwID = kFirstItem + std::uint32_t(i) * 1000;
            b.byExtIndex = 0;
            b.iIconNumber = 100000 + i;
            TableCol::ItemName(b) = "item " + std::to_string(i);
            TableCol::ItemSlot(b) = std::uint8_t(i % 15);
            TableCol::ItemMaxDurability(b) = 100;
            TableCol::ItemPrice(b) = 1000 + i;
            TableCol::ItemCountKind(b) = i % 7 == 3 ? 1 : 0;
            TableCol::ItemDescription(b) = "a sturdy thing made for the long road ahead";
            basics.push_back(b);
        }
        std::vector<__TABLE_ITEM_EXT> exts;
        for (std::uint32_t id : kExts) {
            __TABLE_ITEM_EXT e;
            e.dwID = id;
            TableCol::ExtGrade(e) = id == 0 ? 0 : 5;
            TableCol::ExtPriceFactor(e) = 1;
            exts.push_back(e);
        }
        ok = fixtures::LoadRows(tables.ItemBasic, basics) && fixtures::LoadRows(tables.ItemExt[0], exts);
        previous = SetGameTables(&tables);
    }
    ~ItemWorld() { SetGameTables(previous); }
    GameTables tables;
    GameTables* previous = nullptr;
    bool ok = false;
};

void BM_InventoryFrameWithTooltipSweep(benchmark::State& state)
{
    HeadlessGlFrame gl;
    if (!gl.device) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    {
        ItemWorld items;
        CUIInventory inv;
        if (!items.ok || !widgets::LoadWidgetTree(inv, inventory_layout::Layout())) {
            state.SkipWithError("the inventory's layout or rows did not load");
            return;
        }
        inv.InitIconWnd(WndKindInventory);
        if (CUIImageTooltipDlg* tip = inv.ItemTooltip()) {
            widgets::LoadWidgetTree(*tip, inventory_layout::TooltipLayout());
            tip->InitControls();
        }
        for (int i = 0; i < 42; ++i) {
            const std::uint32_t id = kFirstItem + std::uint32_t(i) * 1000 + kExts[i % 3 == 0 ? 1 + i % 4 : 0];
            if (i < CUIInventory::kEquipmentSlots)
                inv.SetSlotItem(CUIInventory::kAreaEquipment, i, 1, id, 80);
            else
                inv.SetSlotItem(CUIInventory::kAreaBag, i - CUIInventory::kEquipmentSlots, 1 + i, id, 80);
        }
        inv.SetPos(1024 - 600, 10);

        // The cursor walks along the bag rows and the equipment row, 3 pixels a frame.
        std::vector<UIPoint> path;
        for (int row = 0; row < 4; ++row)
            for (int x = 10; x < 290; x += 3)
                path.push_back({1024 - 600 + x, 10 + 100 + 40 * row + 16});
        for (int x = 10; x < 570; x += 3)
            path.push_back({1024 - 600 + x, 10 + 26});
        std::size_t step = 0;
        UIPoint previous = path[0];
        const auto frame = [&] {
            const UIPoint cursor = path[step++ % path.size()];
            gl.Frame([&] {
                inv.HandleMouse(0, cursor, previous);
                inv.Tick();
                inv.Render();
            });
            previous = cursor;
        };
        for (std::size_t i = 0; i < path.size(); ++i) // warm-up: every tooltip and text laid out once
            frame();
        const int builds = inv.ItemTooltip() ? inv.ItemTooltip()->BuildCount() : 0;
        const auto buildCount = [&] { return inv.ItemTooltip() ? inv.ItemTooltip()->BuildCount() : 0; };
        bench::ResetAllocations();
        long steadyAllocs = 0, steadyFrames = 0;
        for (auto _ : state) {
            const long allocsBefore = bench::Allocations();
            const int buildsBefore = buildCount();
            bench::CountAllocations(true);
            frame();
            bench::CountAllocations(false);
            if (buildCount() == buildsBefore) { // the hovered item stayed: nothing may be allocated
                steadyAllocs += bench::Allocations() - allocsBefore;
                ++steadyFrames;
            }
        }
        const double frames = double(state.iterations());
        state.counters["allocs_per_frame"] = double(bench::Allocations()) / frames;
        state.counters["allocs_per_steady_frame"] = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0;
        state.counters["tooltip_builds_per_frame"] =
            double((inv.ItemTooltip() ? inv.ItemTooltip()->BuildCount() : 0) - builds) / frames;
    }
}
BENCHMARK(BM_InventoryFrameWithTooltipSweep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

