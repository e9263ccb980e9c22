// Seeds of fuzz_table_load: for every record layout the game reads, a table of its own columns with two
// rows, unscrambled and as the stored file, from the table writer.
#include "fuzz/seedwriter/SeedFolder.h"
#include "fuzz/tables/TableRecordKinds.h"
#include "tools/fixtures/TableWriter.h"

#include <string>
#include <utility>

namespace {

// Column 0 takes the row's key whatever its code is; the other cells follow their column's code
// and index. At index 3 a text column gets "text 3" and a float column 1.5 in both rows, while any
// other column gets 3 in row 7 and -9 in row 1000.
template <typename T>
void WriteTable(const SeedFolder& out, std::uint8_t kind)
{
    std::vector<std::int32_t> codes;
    for (const TableColumn& c : T::Layout().columns)
        codes.push_back(c.code);
    fixtures::TableWriter table(codes);
    for (std::int64_t key : {7, 1000}) {
        std::vector<fixtures::TableCell> row;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (i == 0)
                row.emplace_back(key);
            else if (codes[i] == TBL_TEXT)
                row.emplace_back("text " + std::to_string(i));
            else if (codes[i] == TBL_FLOAT)
                row.emplace_back(0.5 * double(i));
            else
                row.emplace_back(std::int64_t(i) * (key == 7 ? 1 : -3));
        }
        table.Row(row);
    }
    const std::string name = "kind_" + std::to_string(kind);
    // The selector goes in front as exactly one byte, so kind 0 is kept as a zero byte. Kind 2
    // starts its two files with 0x02 and 0x82.
    out.Write("fuzz_table_load", name, std::string(1, char(kind)) + table.Plain());
    out.Write("fuzz_table_load", name + "_stored", std::string(1, char(kind | kStoredTableBit)) + table.Stored());
}

// The tuple index serves as the selector, so reordering FuzzTableRecords changes which layout each
// kind_N seed holds.
template <std::size_t... I>
void WriteAll(const SeedFolder& out, std::index_sequence<I...>)
{
    (WriteTable<std::tuple_element_t<I, FuzzTableRecords>>(out, std::uint8_t(I)), ...);
}

} // namespace

void WriteTableSeeds(const SeedFolder& out)
{
    WriteAll(out, std::make_index_sequence<std::tuple_size_v<FuzzTableRecords>>{});
}
