// Loading a large item table: the unscrambling alone (reported as bytes per second) and the whole
// load of a stored file (open, unscramble, parse, build the map).
#include "R4Base/tables/CR4TableBase.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/TableScrambler.h"
#include "tools/fixtures/TableWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int Rows = 100000;

// A generated __TABLE_ITEM_BASIC table of Rows rows with short texts in both text columns.
const std::string& StoredItems()
{
    // Built once, on the first call, then shared by both benchmarks; each makes that call before
    // its timed loop, so generating the rows is not measured.
    static const std::string stored = [] {
        std::vector<std::int32_t> codes;
        for (const TableColumn& c : __TABLE_ITEM_BASIC::Layout().columns)
            codes.push_back(c.code);
        fixtures::TableWriter w(codes);
        for (int r = 0; r < Rows; ++r) {
            std::vector<fixtures::TableCell> cells;
            for (std::size_t i = 0; i < codes.size(); ++i) {
                // The first column is the key: row 7 gets 7000. Keys are distinct, which the
                // Count() check of the load relies on. Text in column 2 is the plain name, and
                // text elsewhere gets " description" added.
                if (i == 0)
                    cells.emplace_back(std::int64_t{r} * 1000);
                else if (codes[i] == TBL_TEXT)
                    cells.emplace_back("Item name " + std::to_string(r) + (i == 2 ? "" : " description"));
                else
                    cells.emplace_back(std::int64_t{r + static_cast<std::int64_t>(i)});
            }
            w.Row(std::move(cells));
        }
        return w.Stored();
    }();
    return stored;
}

void BM_Unscramble(benchmark::State& state)
{
    const std::string& stored = StoredItems();
    // The result goes to a second buffer made before the loop, so the stored bytes stay scrambled
    // and each pass does the same work without allocating.
    std::vector<std::uint8_t> plain(stored.size());
    for (auto _ : state) {
        TableScrambler::Unscramble(reinterpret_cast<const std::uint8_t*>(stored.data()), plain.data(), stored.size());
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stored.size()));
}
BENCHMARK(BM_Unscramble)->Unit(benchmark::kMillisecond);

void BM_LoadItemTable(benchmark::State& state)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_items_" + std::to_string(::getpid()) + ".tbl");
    {
        // The inner block closes the stream, so the file is completely written before the first
        // load opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(StoredItems().data(), static_cast<std::streamsize>(StoredItems().size()));
    }
    for (auto _ : state) {
        CR4TableBase<__TABLE_ITEM_BASIC> items;
        if (!items.LoadFromFile(path.string()) || items.Count() != Rows)
            state.SkipWithError("load failed");
        // Key 5000 belongs to row 5, so the lookup finds a row; using its result keeps the load
        // from being optimised away.
        benchmark::DoNotOptimize(items.Find(5000));
        state.PauseTiming();  // freeing the map is not part of the load
        // Emptied while the clock is stopped, because the destructor at the end of the pass runs
        // with it going again.
        items.Clear();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(StoredItems().size()) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadItemTable)->Unit(benchmark::kMillisecond);

} // namespace
