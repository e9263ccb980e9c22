#pragma once
// One row of the sound table (Data\sound.tbl).
#include "R4Base/tables/TableLayout.h"

#include <cstdint>
#include <string>

struct __TABLE_SOUND {
    std::uint32_t ID = 0;
    // The sound file, as passed to CR4SndObj::Create.
    std::string fileName;
    // A SoundType in its low byte.
    std::int32_t soundType = 0;
    // Present in the file, not used.
    std::int32_t unused = 0;

    // Key, text, two 4-byte integers in the table format's layout arithmetic.
    static constexpr std::size_t RecordSize = 48;
    static const TableLayout& Layout();
};
