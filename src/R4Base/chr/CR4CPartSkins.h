#pragma once
// The four skinned meshes of one body part, one per level of detail (0 finest .. 3), shared by every
// part that names the same file through CR4Mng<CR4CPartSkins>.
//
// .R4CSkins: object-name record, then four skin records (see CR4Skin) for levels 0, 1, 2 and 3.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/mesh/CR4Skin.h"

#include <array>
#include <cstdint>

enum : std::uint32_t { OBJ_CHARACTER_PART_SKINS = 0x4000000 };

class CR4CPartSkins : public CR4BaseFileAccess {
public:
    static constexpr int LODCount = 4;

    CR4CPartSkins();
    ~CR4CPartSkins() override = default;

    void Release() override;
    bool Load(File& file) override;

    // Null for a level outside 0..3.
    CR4Skin* Skin(int lod) { return lod >= 0 && lod < LODCount ? &m_Skins[std::size_t(lod)] : nullptr; }
    const CR4Skin* Skin(int lod) const { return lod >= 0 && lod < LODCount ? &m_Skins[std::size_t(lod)] : nullptr; }

private:
    std::array<CR4Skin, LODCount> m_Skins;
};
