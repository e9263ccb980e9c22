// Opening an NPC shop whose stock is built from a 100,000-row item table (goal: under 5 ms). The shop's
// 288 items lie at the table's end, so the walk visits every row before it; a second case has them spread
// over the whole table.
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "client/items/CUITransactionDlg.h"
#include "tools/fixtures/TableRecords.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::uint8_t kGroup = 7;
constexpr int kRows = 100000;

// The item table, its extension row 0, and the shop's items every `spread`-th row from `first` on.
void MakeTables(GameTables& tables, int first, int spread)
{
    std::vector<__TABLE_ITEM_BASIC> basics(kRows);
    for (int i = 0; i < kRows; ++i) {
        __TABLE_ITEM_BASIC& b = basics[std::size_t(i)];
        b.dwID = 100000000 + std::uint32_t(i) * 1000;
        b.byExtIndex = 0;
        TableCol::ItemSlot(b) = 10;
        TableCol::ItemMaxDurability(b) = 100;
        TableCol::ItemTradeGroup(b) = (i >= first && (i - first) % spread == 0) ? kGroup : 1;
    }
    __TABLE_ITEM_EXT ext;
    ext.dwID = 0;
    fixtures::LoadRows(tables.ItemBasic, basics);
    fixtures::LoadRows(tables.ItemExt[0], std::vector<__TABLE_ITEM_EXT>{ext});
}

void OpenShop(benchmark::State& state, int first, int spread)
{
    GameTables tables;
    MakeTables(tables, first, spread);
    GameTables* previous = SetGameTables(&tables);
    {
        CUITransactionDlg shop;
        for (auto _ : state) {
            shop.EnterTransactionState(kGroup * 1000);
            benchmark::DoNotOptimize(shop.stock[11][23]);
        }
        if (!shop.stock[11][23])
            state.SkipWithError("the stock did not fill its 12 pages");
    }
    SetGameTables(previous);
}

void BM_OpenShopItemsAtTheEnd(benchmark::State& state) { OpenShop(state, kRows - 288, 1); }
void BM_OpenShopItemsSpread(benchmark::State& state) { OpenShop(state, 0, kRows / 288); }

} // namespace

BENCHMARK(BM_OpenShopItemsAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenShopItemsSpread)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
