/*
 * Reads an animation table from a file and hands out its entries by index. Load replaces the whole
 * table, and GetData returns addresses inside the vector, so a later Load, Release or reallocating
 * Add makes pointers taken earlier invalid.
 */
#include "R4Base/chr/CR4AnimControl.h"

#include "R4Base/files/File.h"
#include "R4Base/mesh/LoadChecks.h"

namespace {

constexpr const char* kClass = "CR4AnimControl";

// The eight floats of an entry in file order.
struct EntryTimes {
    float start, end, fps, traceStart, traceEnd, sound0, sound1, blend;
};
static_assert(sizeof(EntryTimes) == 32);

} // namespace

CR4AnimControl::CR4AnimControl() { m_dwType |= OBJ_ANIM_CONTROL; }

void CR4AnimControl::Release()
{
    m_Datas.clear();
    CR4BaseFileAccess::Release();
}

bool CR4AnimControl::Load(File& file)
{
    // A table loaded again starts empty; its file name stays, as the manager keys it by that name.
    m_Datas.clear();
    const std::int32_t count = loadcheck::ReadInt32(file, kClass);
    // A zero or negative count is accepted as an empty table.
    if (count <= 0)
        return true;
    // An entry takes at least 52 bytes, so a count of 1000 needs 52000 bytes left; this is checked
    // before reserve allocates for the count.
    loadcheck::CheckFits(file, count, MinEntryBytes, kClass);
    m_Datas.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        __AnimEntry e;
        loadcheck::ReadInt32(file, kClass);
        EntryTimes t{};
        loadcheck::ReadExact(file, &t, sizeof t, kClass);
        e.fFrmStart = t.start;
        e.fFrmEnd = t.end;
        e.fFrmPerSec = t.fps;
        e.fFrmPlugTraceStart = t.traceStart;
        e.fFrmPlugTraceEnd = t.traceEnd;
        e.fFrmSound0 = t.sound0;
        e.fFrmSound1 = t.sound1;
        e.fTimeBlend = t.blend;
        e.iFlags = loadcheck::ReadInt32(file, kClass);
        loadcheck::ReadExact(file, &e.fFrmStrike0, sizeof(float), kClass);
        loadcheck::ReadExact(file, &e.fFrmStrike1, sizeof(float), kClass);
        const std::int32_t length = loadcheck::ReadInt32(file, kClass);
        // A length of 0 or less leaves the name empty and reads no bytes.
        if (length >= 1) {
            loadcheck::CheckFits(file, length, 1, kClass);
            e.szName.resize(static_cast<std::size_t>(length));
            loadcheck::ReadExact(file, e.szName.data(), length, kClass);
        }
        m_Datas.push_back(std::move(e));
    }
    return true;
}

__AnimEntry* CR4AnimControl::GetData(int index)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && index < Count() ? &m_Datas[static_cast<std::size_t>(index)] : nullptr;
}

const __AnimEntry* CR4AnimControl::GetData(int index) const
{
    return index >= 0 && index < Count() ? &m_Datas[static_cast<std::size_t>(index)] : nullptr;
}
