#pragma once
// One slot of the terrain's patch grid: the 8 x 8 cells (32 m) of the map patch under it, built into
// vertices at its level of detail. Level 1 draws every cell as its own quad with tile textures, the
// colour map and light maps; levels 2 and 3 draw blocks of 4 x 4 or 8 x 8 cells as fans over the colour
// map, adding edge vertices on the sides whose flag is cleared so that a finer neighbour leaves no crack.
// A level-1 patch draws its cells grouped by how they are drawn (two tiles, one tile, the colour map) and
// by their tiles, an order kept from the build, then its light maps; the cells are opaque and do not
// overlap, so the picture is that of drawing them in map order.
#include "platform/device/IBuffer.h"

#include <array>
#include <cstdint>
#include <memory>

class CR4Terrain;
class CR4Texture;

// Vertex of a level-1 patch: position, normal, tile (or colour-map) and second coordinates.
struct __VertexTerrainT2 {
    float x, y, z;
    float nx, ny, nz;
    float u1, v1, u2, v2;
};
static_assert(sizeof(__VertexTerrainT2) == 40);

// Vertex of levels 2 and 3 and of the light maps.
struct __VertexTerrainT1 {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(__VertexTerrainT1) == 32);

class CR4TerrainPatch {
public:
    static constexpr std::uint32_t FvfT2 = 0x212; // XYZ | NORMAL | TEX2
    static constexpr std::uint32_t FvfT1 = 0x112; // XYZ | NORMAL | TEX1
    static constexpr int Level1Vertices = 256, Level2Vertices = 56, Level3Vertices = 10;
    static constexpr int Cells = 64;
    // How a level-1 cell is drawn.
    enum class CellKind : std::uint8_t { TwoTiles, OneTile, ColourMap };
    static constexpr int CellKinds = 3;

    explicit CR4TerrainPatch(CR4Terrain* terrain);
    ~CR4TerrainPatch();

    // Changes the level (1, 2 or 3): step and blocks; the buffers of the old level go. Nothing when it is
    // the current one.
    void SetLevel(int level);
    // Rebuilds the vertices of the bound map patch; an unbound or invalid slot builds nothing.
    void Build();
    void Render() const;
    // The passes of Render for a level-1 patch, for drawing many patches pass by pass (the light maps
    // after the cells of every patch): the cells of one kind, and the light maps. Nothing at other levels.
    void RenderCells(CellKind kind) const;
    void RenderLightMaps() const;

    bool valid = false;
    int startX = -1, startZ = -1; // map start in cells, multiples of 8
    // Sides toward grid x - 1, z + 1, x + 1, z - 1; a cleared side gets the extra edge vertices.
    std::array<std::uint8_t, 4> sides{1, 1, 1, 1};
    CR4Texture* colorMap = nullptr;

    int Level() const { return m_iLevel; }
    int Step() const { return m_iStep; }
    int BlocksPerSide() const { return m_iBlocks; }
    int FanCount() const { return m_iFanCount; }
    // Vertex count of fan i.
    int FanVertices(int i) const { return m_Fans[i].second; }
    int LightMapCount() const { return m_iLightMapCount; }
    const wf::gfx::IBuffer* MainBuffer() const { return m_pMain.get(); }
    const wf::gfx::IBuffer* LightMapBuffer() const { return m_pLightMap.get(); }

private:
    // The buffers of the level, made by the first build after a level change (most slots of the grid
    // are never drawn at their level).
    bool MakeBuffers();
    void BuildLevel1();
    void BuildFans();
    void RenderFans() const;
    // Orders the cells by kind and tiles.
    void SortCells();

    CR4Terrain* m_pTerrain;
    int m_iStep = 0;
    int m_iBlocks = 0;
    int m_iLevel = 0;
    std::unique_ptr<wf::gfx::IBuffer> m_pMain;
    std::array<std::pair<int, int>, 4> m_Fans{}; // primitive count, vertex count
    int m_iFanCount = 0;
    std::array<std::int32_t, Cells> m_Tile1{};
    std::array<std::int32_t, Cells> m_Tile2{};
    std::array<std::uint8_t, Cells> m_TileFlag{};
    std::array<std::uint8_t, Cells> m_CellOrder{};          // cells by kind, then tiles
    std::array<std::uint8_t, CellKinds + 1> m_KindStart{}; // where each kind starts in m_CellOrder
    std::unique_ptr<wf::gfx::IBuffer> m_pLightMap;
    std::array<CR4Texture*, Cells> m_LightMaps{};
    int m_iLightMapCount = 0;
};
