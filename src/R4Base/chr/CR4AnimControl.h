#pragma once
// The animation table of a skeleton: each entry is a frame range of the skeleton's key timeline (frames
// are thirtieths of a second) with its playback rate, blend time, flags and the moments the character
// code acts on. Shared through CR4Mng<CR4AnimControl>; entries never change after loading, so models keep
// pointers to the entries they play.
//
// .r4anim (little-endian, no object-name record): int32 entry count N; N entries of: int32 (not used);
// float32 frame start, frame end, frames per second, trace start, trace end, sound frame 1, sound
// frame 2, blend time; int32 flags; float32 strike frame 1, strike frame 2; int32 name length L and, for
// L >= 1, L bytes of name. A count or a name the bytes left cannot hold refuses the file.
#include "R4Base/base/CR4BaseFileAccess.h"

#include <cstdint>
#include <string>
#include <vector>

enum : std::uint32_t { OBJ_ANIM_CONTROL = 0x40000000 };

// Bits of __AnimEntry::iFlags.
enum : std::int32_t {
    // After its end the animation stays on its last frame for one tick, then blends back to its start.
    ANIM_FLAG_BLEND_TO_START = 0x1,
};

struct __AnimEntry {
    std::string szName;
    float fFrmStart = 0.0f;
    float fFrmEnd = 0.0f;
    float fFrmPerSec = 30.0f;
    float fFrmPlugTraceStart = 0.0f;
    float fFrmPlugTraceEnd = 0.0f; // equal to the start: no trace
    float fFrmSound0 = 0.0f;       // 0: none
    float fFrmSound1 = 0.0f;
    float fTimeBlend = 0.25f;      // seconds
    std::int32_t iFlags = 0;
    float fFrmStrike0 = 0.0f;      // 0: none
    float fFrmStrike1 = 0.0f;
};

class CR4AnimControl : public CR4BaseFileAccess {
public:
    // The fewest bytes an entry takes: everything but the name.
    static constexpr int MinEntryBytes = 4 + 32 + 4 + 8 + 4;

    CR4AnimControl();
    ~CR4AnimControl() override = default;

    void Release() override;
    bool Load(File& file) override;

    // Null for an index outside the table.
    __AnimEntry* GetData(int index);
    const __AnimEntry* GetData(int index) const;
    int Count() const { return static_cast<int>(m_Datas.size()); }
    void Add(const __AnimEntry& entry) { m_Datas.push_back(entry); }

private:
    std::vector<__AnimEntry> m_Datas;
};
