#pragma once
// The ground of an outdoor zone: a square height map of 4 m cells with tile information per vertex,
// its tile textures (from texture packs), colour maps, streamed light maps, rivers and ponds, and the
// grid of 67 x 67 patch slots that follows the camera and draws the ground in three levels of detail.
//
// Terrain file (little-endian, after the header of format 1264; format 1098 starts at the map size):
//   [int32 header version 0..2, int32 name length 0..30, name]
//   int32 map size M (M - 1 a multiple of 4, at most 4096), M x M vertex records {float height,
//   uint32 attributes} with vertex (x, z) at x * M + z, P x P patch records {float centre height,
//   float radius} with P = (M - 1) / 8 (patch x outer), M x M + 260 unused bytes,
//   int32 tile count W (at most 4096); when W != 0: int32 texture-pack count T (at most 1024);
//   when T != 0: T names of 260 bytes and W tile entries {int16 pack index, int16 texture index};
//   int32 light-map count (always 0), then the rivers and the ponds (CR4River, CR4Pond).
//
// Attribute word: bit 0 tile flag, bits 1-5 and 6-10 the orientations of the two tile textures,
// bits 11-20 and 21-30 their indices (1023 or any index at or above the tile count: none).
//
// Light-map file: int32 unused, P x P int32 offsets (patch (px, pz) at px + P * pz, from the start of
// the file; 0 or below: none); at an offset int32 count, then count entries {int32 cell x 0..7,
// int32 cell z 0..7, one texture record}.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Vector3.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CR4Texture;
class CR4River;
class CR4Pond;
class CR4TerrainPatch;

// One vertex of the height map, as the file stores it.
struct __TerrainVertex {
    float fHeight;
    std::uint32_t dwAttr;
};
static_assert(sizeof(__TerrainVertex) == 8);

// Fields of the attribute word.
namespace terrain_attr {
constexpr bool TileFlag(std::uint32_t a) { return (a & 1u) != 0; }
constexpr std::uint32_t Orient1(std::uint32_t a) { return (a >> 1) & 31u; }
constexpr std::uint32_t Orient2(std::uint32_t a) { return (a >> 6) & 31u; }
constexpr std::uint32_t Tile1(std::uint32_t a) { return (a >> 11) & 1023u; }
constexpr std::uint32_t Tile2(std::uint32_t a) { return (a >> 21) & 1023u; }
constexpr std::uint32_t NoTile = 1023;
} // namespace terrain_attr

class CR4Terrain : public CR4BaseFileAccess {
public:
    static constexpr int GridSize = 67;
    static constexpr int GridHalf = 33;
    static constexpr int MaxTileTextures = 4096;
    static constexpr int MaxTexturePacks = 1024;
    static constexpr int NoGrid = -100; // grid origin and centre before the first update

    struct Rect {
        int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
        bool operator==(const Rect&) const = default;
    };

    CR4Terrain();
    ~CR4Terrain() override;

    void Release() override;
    // Tries the formats 1264 and 1098; each try starts from an emptied terrain with its defaults.
    bool LoadWithVersions(File& file) override;
    bool Load(File& file) override;

    // --- the model ---
    int MapSize() const { return m_iMapSize; }
    int PatchCount() const { return m_iPatchCount; }
    // Vertex (x, z); outside the map one shared record with height 0 and no tiles.
    const __TerrainVertex& Vertex(int x, int z) const;
    // Height of the ground; -FLT_MAX outside the cells of the map.
    float GetHeight(float x, float z) const;
    // Unnormalised normal of the triangle under the point (y = 16); (0, 1, 0) within 10 m of the edge.
    __Vector3 GetNormal(float x, float z) const;
    // The ground point under a screen pixel of the current camera; without ground, a point of the
    // 2000 m cube around the eye. False when the ray meets neither.
    bool Pick(int screenX, int screenY, __Vector3* hit) const;
    float PatchCentreHeight(int px, int pz) const;
    float PatchRadius(int px, int pz) const;

    // --- textures ---
    int TileTextureCount() const { return static_cast<int>(m_TileTextures.size()); }
    CR4Texture* TileTexture(int index) const;
    // Empties the colour maps and makes n x n empty textures for them.
    void ResetColorMaps(int perSide);
    int ColorMapCount() const { return m_iColorMapCount; }
    // Colour map i * n + j, covering the 4 x 4 patches from patch (4i, 4j); null outside.
    CR4Texture* ColorMap(int index) const;
    CR4Texture* BaseTexture() const { return m_pBaseTexture.get(); }
    bool TileSupport() const { return m_bTileSupport; }
    std::uint32_t FillMode() const { return m_dwFillMode; }
    std::uint32_t ShadeMode() const { return m_dwShadeMode; }

    CR4River* River() const { return m_pRiver.get(); }
    CR4Pond* Pond() const { return m_pPond.get(); }

    // --- patch grid and level of detail ---
    // Stores max(value, 2) and gives every slot its level; false when the setting did not change.
    bool SetLevelOfDetail(int value);
    // Once a frame: level of detail from the camera's far distance, grid origin, light-map streaming,
    // visible rectangle, visibility and the rebuild of what changed.
    void Tick();
    // Draws the slots of the visible rectangle; the caller has set the terrain pass's states.
    void RenderPatches();
    int LevelOfDetail() const { return m_iLOD; }
    int GridOriginX() const { return m_iOriginX; }
    int GridOriginZ() const { return m_iOriginZ; }
    int GridCentreX() const { return m_iCentreX; }
    int GridCentreZ() const { return m_iCentreZ; }
    const Rect& VisibleRect() const { return m_rcVisible; }
    CR4TerrainPatch* Patch(int gridX, int gridZ) const;
    // Ring distance of a slot offset from the grid centre: trunc(sqrt(a^2 + b^2) + 0.6).
    int RingDistance(int a, int b) const { return m_RingTable[a][b]; }
    // Texture coordinates of orientation code o at corner c (0 top-left (x, z + 1), 1 top-right,
    // 2 bottom-left (x, z), 3 bottom-right). Codes 8 to 31 take the low three bits.
    float OrientU(std::uint32_t o, int corner) const { return m_OrientU[o & 7][corner]; }
    float OrientV(std::uint32_t o, int corner) const { return m_OrientV[o & 7][corner]; }
    // Successful loads so far: a new count means a new height map.
    std::uint32_t LoadCount() const { return m_dwLoads; }
    // Frames whose grid update rebuilt the patches (for the benchmark and the diagnostics).
    std::uint32_t RebuildCount() const { return m_dwRebuilds; }

    // --- light maps ---
    // The zone's light-map file, read by the streaming of the grid update.
    void SetLightMapFile(const std::string& name) { m_szLightMapFile = name; }
    const std::string& LightMapFile() const { return m_szLightMapFile; }
    // The light map of a cell of the 3 x 3 patches around the grid centre; null for others.
    CR4Texture* LightMap(int cellX, int cellZ) const;
    // Shifts the nine blocks by the centre's move code (4 no move, 9 reload all) and loads the new ones
    // from the light-map file.
    void RefillLightMaps(int moveCode);
    // The same from an open light-map file.
    void RefillLightMaps(File& file, int moveCode);
    std::size_t LightMapBlockSize(int a, int b) const { return m_LightMaps[a * 3 + b].size(); }
    // The move code of a centre move: 3 (1 - dz) + (dx + 1) when both lie in -1..1, else 9.
    static int MoveCode(int dx, int dz);

protected:
    // Makes room for count height-map records; false when the memory cannot be had.
    virtual bool AllocateHeightMap(std::size_t count);
    void AfterFailedVersion() override;

private:
    void PrepareVersion();
    void LoadTileTextures(File& file);
    using LightMapBlock = std::map<int, std::unique_ptr<CR4Texture>>;
    void LoadLightMapBlock(File& file, int a, int b, LightMapBlock& block) const;
    bool Visible(int gridX, int gridZ) const;
    Rect ComputeVisibleRect() const;

    int m_iMapSize = 0;
    int m_iPatchCount = 0;
    bool m_bAllocationFailed = false;
    std::int32_t m_iHeaderVersion = 0;
    std::vector<__TerrainVertex> m_HeightMap;
    std::vector<float> m_PatchCentreHeight; // [px * P + pz]
    std::vector<float> m_PatchRadius;
    std::vector<std::unique_ptr<CR4Texture>> m_TileTextures;
    std::vector<std::unique_ptr<CR4Texture>> m_ColorMaps;
    int m_iColorMapCount = 0;
    std::unique_ptr<CR4Texture> m_pBaseTexture;
    bool m_bTileSupport = false;
    std::uint32_t m_dwFillMode = 3;
    std::uint32_t m_dwShadeMode = 2;
    std::unique_ptr<CR4River> m_pRiver;
    std::unique_ptr<CR4Pond> m_pPond;

    int m_iOriginX = NoGrid, m_iOriginZ = NoGrid;
    int m_iPrevOriginX = NoGrid, m_iPrevOriginZ = NoGrid;
    int m_iCentreX = NoGrid, m_iCentreZ = NoGrid;
    int m_iLOD = 3;
    std::array<std::array<int, 64>, 64> m_RingTable{};
    Rect m_rcVisible;
    std::vector<std::unique_ptr<CR4TerrainPatch>> m_Patches; // [gridX * GridSize + gridZ]
    float m_OrientU[8][4]{};
    float m_OrientV[8][4]{};
    std::uint32_t m_dwRebuilds = 0;
    std::uint32_t m_dwLoads = 0;

    std::string m_szLightMapFile;
    std::array<LightMapBlock, 9> m_LightMaps; // block (a, b) at a * 3 + b
};
