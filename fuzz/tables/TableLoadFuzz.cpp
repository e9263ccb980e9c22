// Feeds bytes to the table loader as a table of one record layout the game reads (byte 0 picks it, see
// TableRecordKinds.h), unscrambled or as the stored file. An accepted table must answer for every row it
// holds; a refused one must be left empty.
#include "R4Base/files/FileReader.h"
#include "R4Base/tables/CR4TableBase.h"
#include "fuzz/tables/TableRecordKinds.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

template <typename T>
void LoadAs(bool stored, const std::uint8_t* data, std::size_t size)
{
    CR4TableBase<T> table;
    bool loaded = false;
    if (stored) {
        loaded = table.LoadFromStoredBytes(data, size, "fuzz");
    } else {
        FileReader reader;
        reader.OpenMemory(data, size);
        loaded = table.Load(reader);
    }
    if (loaded) {
        for (const auto& [key, row] : table.Rows())
            if (table.Find(key) != &row)
                __builtin_trap();
    } else if (table.Count() != 0) {
        __builtin_trap(); // a refused table must be left empty
    }
}

template <std::size_t... I>
void LoadKind(std::size_t kind, bool stored, const std::uint8_t* data, std::size_t size, std::index_sequence<I...>)
{
    ((kind == I ? LoadAs<std::tuple_element_t<I, FuzzTableRecords>>(stored, data, size) : void()), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    constexpr std::size_t kinds = std::tuple_size_v<FuzzTableRecords>;
    LoadKind((data[0] & ~kStoredTableBit) % kinds, (data[0] & kStoredTableBit) != 0, data + 1, size - 1,
             std::make_index_sequence<kinds>{});
    return 0;
}
