// The light maps of the terrain: only the 3 x 3 patches around the grid centre are resident, in nine
// blocks that are shifted and refilled from the zone's light-map file as the centre moves.
#include "R4Base/terrain/CR4Terrain.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/base/Paths.h"

#include <stdexcept>

namespace {
// A light-map entry is at least two int32 offsets, an empty name record and a texture header.
constexpr std::int64_t kMinEntryBytes = 8 + 4 + 20;
} // namespace

int CR4Terrain::MoveCode(int dx, int dz)
{
    if (dx < -1 || dx > 1 || dz < -1 || dz > 1)
        return 9;
    return 3 * (1 - dz) + (dx + 1);
}

CR4Texture* CR4Terrain::LightMap(int cellX, int cellZ) const
{
    const int a = cellX / 8 - m_iCentreX + 1, b = cellZ / 8 - m_iCentreZ + 1;
    if (a < 0 || a > 2 || b < 0 || b > 2)
        return nullptr;
    const LightMapBlock& block = m_LightMaps[static_cast<std::size_t>(a * 3 + b)];
    auto it = block.find(cellX * 10000 + cellZ);
    return it == block.end() ? nullptr : it->second.get();
}

void CR4Terrain::RefillLightMaps(int moveCode)
{
    if (moveCode == 4 || m_szLightMapFile.empty())
        return;
    FileReader file;
    if (!file.Open(platform::WidenPath(BasePath + m_szLightMapFile)))
        return;
    RefillLightMaps(file, moveCode);
}

void CR4Terrain::RefillLightMaps(File& file, int moveCode)
{
    if (moveCode == 4)
        return;
    const std::int64_t patches = m_iPatchCount;
    if (file.Size() < 4 + 4 * patches * patches) {
        WriteLog("CR4Terrain: light-map file {} is too short for its patch table", m_szLightMapFile);
        return;
    }

    std::array<LightMapBlock, 9> next;
    const int dx = moveCode % 3 - 1, dz = 1 - moveCode / 3;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const int oa = a + dx, ob = b + dz;
            if (moveCode != 9 && oa >= 0 && oa <= 2 && ob >= 0 && ob <= 2)
                next[static_cast<std::size_t>(a * 3 + b)] = std::move(m_LightMaps[static_cast<std::size_t>(oa * 3 + ob)]);
            else
                LoadLightMapBlock(file, a, b, next[static_cast<std::size_t>(a * 3 + b)]);
        }
    }
    m_LightMaps = std::move(next); // blocks that left the 3 x 3 go with their textures
}

void CR4Terrain::LoadLightMapBlock(File& file, int a, int b, LightMapBlock& block) const
{
    block.clear();
    const int px = m_iCentreX + a - 1, pz = m_iCentreZ + b - 1;
    if (px < 0 || pz < 0 || px >= m_iPatchCount || pz >= m_iPatchCount)
        return;
    std::int32_t offset = 0;
    file.Seek(4 + 4 * (std::int64_t(px) + std::int64_t(m_iPatchCount) * pz), FILE_BEGIN_ORIGIN);
    file.Read(&offset, sizeof offset);
    if (offset <= 0)
        return;
    if (offset > file.Size() - 4) {
        WriteLog("CR4Terrain: light-map offset {} of patch ({}, {}) lies beyond the end of {}", offset, px, pz,
                 m_szLightMapFile);
        return;
    }
    file.Seek(offset, FILE_BEGIN_ORIGIN);
    std::int32_t count = 0;
    file.Read(&count, sizeof count);
    if (count <= 0)
        return;
    if (std::int64_t(count) * kMinEntryBytes > file.Remaining()) {
        WriteLog("CR4Terrain: light-map count {} of patch ({}, {}) is more than {} holds", count, px, pz,
                 m_szLightMapFile);
        return;
    }
    for (std::int32_t n = 0; n < count; ++n) {
        std::int32_t cell[2] = {};
        std::int64_t got = 0;
        if (!file.Read(cell, sizeof cell, &got) || got != sizeof cell)
            return;
        auto texture = std::make_unique<CR4Texture>();
        texture->SetFormatVersion(m_iFileFormatVersion);
        texture->SetLOD(0);
        bool loaded = false;
        try {
            loaded = texture->Load(file);
        } catch (const std::runtime_error&) {
        }
        if (!loaded)
            return; // where the next entry starts is unknown
        if (cell[0] < 0 || cell[0] > 7 || cell[1] < 0 || cell[1] > 7)
            continue;
        // A second texture for a cell is not kept; it goes with the unique pointer.
        block.try_emplace((8 * px + cell[0]) * 10000 + 8 * pz + cell[1], std::move(texture));
    }
}
