// Feeds bytes to the table loader as an unscrambled table (what every stored file becomes) for
// records of each kind: texts only, mixed widths with texts, and fixed widths only.
#include "R4Base/files/FileReader.h"
#include "R4Base/tables/CR4TableBase.h"
#include "R4Base/tables/GameTableRecords.h"

#include <cstddef>
#include <cstdint>

namespace {

template <typename T>
void LoadAs(const std::uint8_t* data, std::size_t size)
{
    FileReader reader;
    reader.OpenMemory(data, size);
    CR4TableBase<T> table;
    if (table.Load(reader)) {
        for (const auto& [key, row] : table.Rows())
            if (table.Find(key) != &row)
                __builtin_trap();
    } else if (table.Count() != 0) {
        __builtin_trap();  // a refused table must be left empty
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadAs<__TABLE_TEXTS>(data, size);
    LoadAs<__TABLE_ITEM_BASIC>(data, size);
    LoadAs<__TABLE_FX>(data, size);
    LoadAs<__TABLE_UPC_SKILL_TYPE_3>(data, size);
    // The stored form goes through the unscrambling first.
    CR4TableBase<__TABLE_TEXTS> texts;
    texts.LoadFromStoredBytes(data, size, "fuzz");
    return 0;
}
