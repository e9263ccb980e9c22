/*
 * Turns one 8 x 8 block of height-map cells into vertex buffers and issues the draw calls for it.
 * The owner sets the level, start cell, side flags, colour map and valid flag, then calls Build,
 * which creates missing buffers and fills them from the terrain; the draw methods read what that
 * build left behind. At level 1 the tile arrays, the cell order and the vertex offsets share the
 * cell number k = 8 * i + j, so they must change together. Coarser levels keep a list of fans
 * whose sizes vary with the side flags. Changing the level drops the buffers, so a Build must
 * follow before drawing.
 */
#include "R4Base/terrain/CR4TerrainPatch.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/terrain/CR4Terrain.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

using namespace wf::gfx;

namespace {

// A null texture object becomes a null device texture, so binding a missing colour map or tile
// clears the stage instead of leaving the previous cell's texture on it.
wf::gfx::ITexture* DeviceTexture(const CR4Texture* t) { return t ? t->Texture() : nullptr; }

// A tile index names a texture when it is not 1023 and below the tile count.
bool IsTile(std::int32_t index, int count) { return index >= 0 && index != int(terrain_attr::NoTile) && index < count; }

// Corner index of the orientation tables for a vertex at (x + dx, z + dz) of cell (x, z).
int Corner(int dx, int dz) { return dz ? (dx ? 1 : 0) : (dx ? 3 : 2); }

// The position of vertex (x, z) of the height map, with the normal every terrain vertex has.
template <typename Vertex>
void Place(Vertex& v, const CR4Terrain& t, int x, int z)
{
    v.x = 4.0f * float(x);
    v.y = t.Vertex(x, z).fHeight;
    v.z = 4.0f * float(z);
    // The normal points straight up whatever the slope, so relief does not change how the device
    // lights the ground.
    v.nx = 0.0f, v.ny = 1.0f, v.nz = 0.0f;
}

// The four corners of a cell in fan order: the fan's diagonal follows the height function's split.
constexpr int kEvenOrder[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// Here the fan starts at (0, 1) and splits the cell from (0, 1) to (1, 0), while the even order
// splits it from (0, 0) to (1, 1). Both go round the corners in the same direction, so the winding
// is the same for either.
constexpr int kOddOrder[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// Touches the colour operation and its arguments; the stage's alpha states stay as they were.
void SetStage(RenderDevice& dev, std::uint32_t stage, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2)
{
    dev.SetTextureStageState(stage, TextureStageState::ColorOp, op);
    dev.SetTextureStageState(stage, TextureStageState::ColorArg1, arg1);
    dev.SetTextureStageState(stage, TextureStageState::ColorArg2, arg2);
}

void DisableStage(RenderDevice& dev, std::uint32_t stage)
{
    dev.SetTextureStageState(stage, TextureStageState::ColorOp, TexOp::Disable);
}

// Saves the three blend states and puts them back when it goes.
class BlendStates {
public:
    // The states are read here, before Set changes them, so the object must be created ahead of
    // the blended draws and live until the last of them.
    explicit BlendStates(RenderDevice& dev)
        : m_dev(dev), m_enable(dev.GetRenderState(RenderState::AlphaBlendEnable)),
          m_src(dev.GetRenderState(RenderState::SrcBlend)), m_dest(dev.GetRenderState(RenderState::DestBlend))
    {
    }
    ~BlendStates()
    {
        m_dev.SetRenderState(RenderState::AlphaBlendEnable, m_enable);
        m_dev.SetRenderState(RenderState::SrcBlend, m_src);
        m_dev.SetRenderState(RenderState::DestBlend, m_dest);
    }
    void Set(std::uint32_t src, std::uint32_t dest)
    {
        m_dev.SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_dev.SetRenderState(RenderState::SrcBlend, src);
        m_dev.SetRenderState(RenderState::DestBlend, dest);
    }

private:
    RenderDevice& m_dev;
    std::uint32_t m_enable, m_src, m_dest;
};

} // namespace

CR4TerrainPatch::CR4TerrainPatch(CR4Terrain* terrain) : m_pTerrain(terrain)
{
    // Until the first level-1 build the tile numbers are -1, which IsTile rejects.
    m_Tile1.fill(-1);
    m_Tile2.fill(-1);
    m_TileFlag.fill(0xFF);
}

CR4TerrainPatch::~CR4TerrainPatch() = default;

void CR4TerrainPatch::SetLevel(int level)
{
    if (level == m_iLevel)
        return;
    m_iLevel = level;
    m_iStep = 1 << level;
    m_iBlocks = 8 / m_iStep;
    // The fan list and light-map count describe the contents of the old buffers, so they are
    // cleared along with them. The new buffers are left to the next Build.
    m_iFanCount = 0;
    m_pMain.reset();
    m_pLightMap.reset();
    m_LightMaps.fill(nullptr);
    m_iLightMapCount = 0;
}

bool CR4TerrainPatch::MakeBuffers()
{
    if (m_pMain)
        return true;
    RenderDevice* dev = EngineDevice;
    // A slot whose level was never set is still at 0 and gets no buffers.
    if (!dev || m_iLevel < 1)
        return false;
    if (m_iLevel == 1) {
        m_pMain = dev->CreateVertexBuffer(Level1Vertices * sizeof(__VertexTerrainT2));
        m_pLightMap = dev->CreateVertexBuffer(Level1Vertices * sizeof(__VertexTerrainT1));
    } else {
        m_pMain = dev->CreateVertexBuffer((m_iLevel == 2 ? Level2Vertices : Level3Vertices) * sizeof(__VertexTerrainT1));
    }
    return m_pMain != nullptr;
}

void CR4TerrainPatch::Build()
{
    const int last = m_pTerrain->MapSize() - 1;
    // A start at the last vertex row or column has no cell beyond it, so the slot is marked
    // invalid and the draw methods skip it.
    if (startX < 0 || startZ < 0 || startX >= last || startZ >= last) {
        valid = false;
        return;
    }
    if (!valid || !MakeBuffers())
        return;
    if (m_iLevel == 1)
        BuildLevel1();
    else
        BuildFans();
}

void CR4TerrainPatch::BuildLevel1()
{
    // The counts go to zero before the lock, so a failed lock leaves no light maps to draw from an
    // earlier build.
    m_iFanCount = 0;
    m_iLightMapCount = 0;
    if (!m_pMain)
        return;
    auto* out = static_cast<__VertexTerrainT2*>(m_pMain->Lock(0, 0));
    if (!out)
        return;
    __VertexTerrainT1* lightOut = nullptr;
    const CR4Terrain& t = *m_pTerrain;
    const int tileCount = t.TileTextureCount();

    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            const int k = 8 * i + j;
            const int c = startX + i, e = startZ + j;
            const std::uint32_t attr = t.Vertex(c, e).dwAttr;
            m_Tile1[k] = static_cast<std::int32_t>(terrain_attr::Tile1(attr));
            m_Tile2[k] = static_cast<std::int32_t>(terrain_attr::Tile2(attr));
            m_TileFlag[k] = terrain_attr::TileFlag(attr) ? 1 : 0;
            // SortCells repeats this test to choose the cell's kind. The two must agree, because a
            // tiled cell gets orientation coordinates and the others get colour-map coordinates in
            // the same fields.
            const bool tiled = m_TileFlag[k] && IsTile(m_Tile1[k], tileCount);
            const std::uint32_t o1 = terrain_attr::Orient1(attr), o2 = terrain_attr::Orient2(attr);
            // The parity of the map cell picks the diagonal, so neighbouring cells alternate. Cell
            // (8, 3) has the sum 11 and takes the odd order.
            const auto& order = (c + e) % 2 == 0 ? kEvenOrder : kOddOrder;
            for (int n = 0; n < 4; ++n) {
                const int dx = order[n][0], dz = order[n][1];
                __VertexTerrainT2& v = out[4 * k + n];
                Place(v, t, c + dx, e + dz);
                if (tiled) {
                    const int corner = Corner(dx, dz);
                    v.u1 = t.OrientU(o1, corner), v.v1 = t.OrientV(o1, corner);
                    v.u2 = t.OrientU(o2, corner), v.v2 = t.OrientV(o2, corner);
                } else {
                    // A colour map spans 32 cells, with v running against z. Cell (33, 1) starts
                    // at u = 1/32, v = 31/32, and its far corner is at 2/32, 30/32. Adding dx
                    // after the remainder lets cell 31 end at 1.0 instead of wrapping to 0. The
                    // second pair covers the cell once for the base texture.
                    v.u1 = float(c % 32) / 32.0f + float(dx) / 32.0f;
                    v.v1 = float(32 - e % 32) / 32.0f - float(dz) / 32.0f;
                    v.u2 = float(dx), v.v2 = float(dz);
                }
            }

            CR4Texture* lightMap = t.LightMap(c, e);
            if (!lightMap)
                continue;
            // The light-map buffer is locked at the first cell that has a light map, so a patch
            // without one leaves it alone.
            if (!lightOut) {
                lightOut = m_pLightMap ? static_cast<__VertexTerrainT1*>(m_pLightMap->Lock(0, 0)) : nullptr;
                if (!lightOut) {
                    m_pMain->Unlock();
                    return;
                }
            }
            // Light-map quads are packed in the order found, not placed by cell number: quad i
            // starts at vertex 4 * i and belongs to m_LightMaps[i].
            const int at = m_iLightMapCount++;
            m_LightMaps[at] = lightMap;
            for (int n = 0; n < 4; ++n) {
                const int dx = order[n][0], dz = order[n][1];
                __VertexTerrainT1& v = lightOut[4 * at + n];
                Place(v, t, c + dx, e + dz);
                // The coordinates stay 1/16 inside the texture's borders, and v falls as z grows,
                // as it does for the colour map.
                v.u = dx ? 15.0f / 16.0f : 1.0f / 16.0f;
                v.v = dz ? 1.0f / 16.0f : 15.0f / 16.0f;
            }
        }
    }
    if (lightOut)
        m_pLightMap->Unlock();
    m_pMain->Unlock();
    SortCells();
}

void CR4TerrainPatch::SortCells()
{
    const int tileCount = m_pTerrain->TileTextureCount();
    std::array<std::uint32_t, Cells> keys{};
    std::array<int, CellKinds> counts{};
    for (int k = 0; k < Cells; ++k) {
        const bool tiled = m_TileFlag[k] && IsTile(m_Tile1[k], tileCount);
        const CellKind kind = !tiled ? CellKind::ColourMap
                              : IsTile(m_Tile2[k], tileCount) ? CellKind::TwoTiles
                                                              : CellKind::OneTile;
        ++counts[std::size_t(kind)];
        const auto tile = [](std::int32_t t) { return std::uint32_t(t) & 0x3FF; };
        // The key holds the kind from bit 26, the first tile in bits 16 to 25, the second in bits
        // 6 to 15 and the cell in the low 6 bits. OneTile with tiles 5 and 1023 in cell 9 gives
        // 67502025, whose low bits return 9. Having the cell in the key makes keys unique and
        // keeps map order among equal tiles.
        keys[std::size_t(k)] = std::uint32_t(kind) << 26 | tile(m_Tile1[k]) << 16 | tile(m_Tile2[k]) << 6 | std::uint32_t(k);
    }
    std::sort(keys.begin(), keys.end());
    for (int k = 0; k < Cells; ++k)
        m_CellOrder[std::size_t(k)] = std::uint8_t(keys[std::size_t(k)] & 0x3F);
    // Running totals turn the counts into ranges: 40, 10 and 14 cells give starts 0, 40, 50 and
    // 64. The extra last entry lets RenderCells read the end of a kind from the next start.
    m_KindStart[0] = 0;
    for (int kind = 0; kind < CellKinds; ++kind)
        m_KindStart[std::size_t(kind + 1)] = std::uint8_t(m_KindStart[std::size_t(kind)] + counts[std::size_t(kind)]);
}

void CR4TerrainPatch::BuildFans()
{
    m_iFanCount = 0;
    if (!m_pMain)
        return;
    auto* out = static_cast<__VertexTerrainT1*>(m_pMain->Lock(0, 0));
    if (!out)
        return;
    const CR4Terrain& t = *m_pTerrain;
    const int s = m_iStep, b = m_iBlocks;
    const bool fine = m_iLevel == 2;
    // Half a block expressed in colour-map coordinates: (s / 2) / 32, which is 2/32 at level 2 and
    // 4/32 at level 3.
    const float e = float(s) / 64.0f;
    const int capacity = static_cast<int>(m_pMain->Size() / sizeof(__VertexTerrainT1));
    int written = 0;
    auto put = [&](int x, int z, float u, float v) {
        if (written >= capacity)
            return;
        __VertexTerrainT1& o = out[written++];
        Place(o, t, x, z);
        o.u = u, o.v = v;
    };
    auto edgeU = [](int x) { return float(x % 32) / 32.0f; };
    auto edgeV = [](int z) { return float(32 - z % 32) / 32.0f; };

    for (int bi = 0; bi < b; ++bi) {
        for (int bj = 0; bj < b; ++bj) {
            const int first = written;
            const int x0 = startX + s * bi, z0 = startZ + s * bj, h = s / 2;
            // Corner coordinates are taken from the block's centre, which avoids the wrap at a map
            // border. For x0 = 28 at level 2 the centre is 30/32 and the right edge 32/32, where
            // the remainder of 32 would give 0.
            const float uc = float((x0 + h) % 32) / 32.0f, vc = float(32 - (z0 + h) % 32) / 32.0f;
            // Level 2 adds the three cell vertices between two corners; level 3 adds just the
            // midpoint, 4 cells along. That midpoint lines up with the centre, so it can reuse uc
            // or vc.
            const int tFirst = fine ? 1 : h, tLast = fine ? 3 : h;
            // The centre is the fan's hub and must come first. The rim then runs round the block,
            // with extra vertices slotted in between the corners they lie between; putting them
            // elsewhere would fold the fan.
            put(x0 + h, z0 + h, uc, vc);
            put(x0, z0, uc - e, vc + e);
            // Extra vertices go on the patch's outer rim. Borders between two blocks of the same
            // patch already share their corners.
            if (bi == 0 && !sides[0])
                for (int d = tFirst; d <= tLast; ++d)
                    put(x0, z0 + d, uc - e, fine ? edgeV(z0 + d) : vc);
            put(x0, z0 + s, uc - e, vc - e);
            if (bj == b - 1 && !sides[1])
                for (int d = tFirst; d <= tLast; ++d)
                    put(x0 + d, z0 + s, fine ? edgeU(x0 + d) : uc, vc - e);
            put(x0 + s, z0 + s, uc + e, vc - e);
            if (bi == b - 1 && !sides[2])
                for (int d = tFirst; d <= tLast; ++d)
                    put(x0 + s, z0 + s - d, uc + e, fine ? edgeV(z0 + s - d) : vc);
            put(x0 + s, z0, uc + e, vc + e);
            if (bj == 0 && !sides[3])
                for (int d = tFirst; d <= tLast; ++d)
                    put(x0 + s - d, z0, fine ? edgeU(x0 + s - d) : uc, vc + e);
            // The first corner is repeated to close the last triangle.
            put(x0, z0, uc - e, vc + e);
            // A fan of n vertices has n - 2 triangles: 6 and 4 for a plain block, 12 and 10 for a
            // level-2 block with two cleared outer sides.
            const int count = written - first;
            m_Fans[static_cast<std::size_t>(m_iFanCount++)] = {count - 2, count};
        }
    }
    m_pMain->Unlock();
}

void CR4TerrainPatch::Render() const
{
    if (!valid || !m_pMain || !EngineDevice)
        return;
    if (m_iLevel != 1) {
        RenderFans();
        return;
    }
    // Light maps are blended over the cells, so they come last.
    for (int kind = 0; kind < CellKinds; ++kind)
        RenderCells(CellKind(kind));
    RenderLightMaps();
}

void CR4TerrainPatch::RenderFans() const
{
    RenderDevice& dev = *EngineDevice;
    SetStage(dev, 0, TexOp::Modulate, TexArg::Texture, TexArg::Diffuse);
    DisableStage(dev, 1);
    DisableStage(dev, 2);
    dev.SetTexture(1, nullptr);
    dev.SetTexture(2, nullptr);
    dev.SetFVF(FvfT1);
    dev.SetStreamSource(m_pMain.get(), 0, sizeof(__VertexTerrainT1));
    dev.SetTexture(0, DeviceTexture(colorMap));
    // Fans differ in length, so each start is the sum of the earlier vertex counts. With just side
    // 0 cleared at level 2 the counts are 9, 9, 6 and 6, and the starts 0, 9, 18 and 24.
    std::uint32_t start = 0;
    for (int i = 0; i < m_iFanCount; ++i) {
        dev.DrawPrimitive(PrimitiveType::TriangleFan, start, static_cast<std::uint32_t>(m_Fans[i].first));
        start += static_cast<std::uint32_t>(m_Fans[i].second);
    }
}

void CR4TerrainPatch::RenderCells(CellKind kind) const
{
    const int first = m_KindStart[std::size_t(kind)], last = m_KindStart[std::size_t(kind) + 1];
    if (!valid || !m_pMain || m_iLevel != 1 || !EngineDevice || first == last)
        return;
    RenderDevice& dev = *EngineDevice;
    const CR4Terrain& t = *m_pTerrain;
    const int tileCount = t.TileTextureCount();
    const bool support = t.TileSupport();
    dev.SetFVF(FvfT2);
    dev.SetStreamSource(m_pMain.get(), 0, sizeof(__VertexTerrainT2));
    dev.SetTextureStageState(0, TextureStageState::TexCoordIndex, 0);
    dev.SetTextureStageState(1, TextureStageState::TexCoordIndex, 1);

    for (int n = first; n < last; ++n) {
        const int k = m_CellOrder[std::size_t(n)];
        const std::int32_t tile1 = m_Tile1[k], tile2 = m_Tile2[k];
        // The stages are set again for each cell because the second lighting pass below leaves
        // them changed.
        SetStage(dev, 0, TexOp::SelectArg1, TexArg::Texture, TexArg::Diffuse);
        dev.SetTexture(2, nullptr);
        if (kind != CellKind::ColourMap) {
            dev.SetTexture(0, DeviceTexture(t.TileTexture(tile1)));
            if (kind == CellKind::TwoTiles) {
                dev.SetTexture(1, DeviceTexture(t.TileTexture(tile2)));
                // The two tiles are added together first and lit afterwards, so the light applies
                // to their sum.
                SetStage(dev, 1, TexOp::Add, TexArg::Texture, TexArg::Current);
                if (support)
                    SetStage(dev, 2, TexOp::Modulate, TexArg::Current, TexArg::Diffuse);
                else
                    DisableStage(dev, 2);
            } else {
                SetStage(dev, 0, TexOp::Modulate, TexArg::Texture, TexArg::Diffuse);
                dev.SetTexture(1, nullptr);
                DisableStage(dev, 1);
                DisableStage(dev, 2);
            }
        } else {
            dev.SetTexture(0, DeviceTexture(colorMap));
            // The colour map uses the first coordinates and the base texture the second; their
            // product is then lit in the third stage.
            dev.SetTexture(1, DeviceTexture(t.BaseTexture()));
            SetStage(dev, 1, TexOp::Modulate, TexArg::Texture, TexArg::Current);
            SetStage(dev, 2, TexOp::Modulate, TexArg::Current, TexArg::Diffuse);
        }
        dev.DrawPrimitive(PrimitiveType::TriangleFan, static_cast<std::uint32_t>(4 * k), 2);

        // Without the third stage the lighting is multiplied into the frame by a second pass.
        if (!support && kind == CellKind::TwoTiles && IsTile(tile2, tileCount)) {
            BlendStates blend(dev);
            // Zero and SrcColor multiply the frame by the vertex light: a tile sum of 0.8 under
            // light 0.5 becomes 0.4. The draw reuses the same four vertices, so it covers the same
            // pixels.
            blend.Set(Blend::Zero, Blend::SrcColor);
            dev.SetTexture(0, nullptr);
            dev.SetTexture(1, nullptr);
            dev.SetTexture(2, nullptr);
            SetStage(dev, 0, TexOp::SelectArg1, TexArg::Diffuse, TexArg::Diffuse);
            DisableStage(dev, 1);
            DisableStage(dev, 2);
            dev.DrawPrimitive(PrimitiveType::TriangleFan, static_cast<std::uint32_t>(4 * k), 2);
        }
    }
}

void CR4TerrainPatch::RenderLightMaps() const
{
    if (!valid || m_iLevel != 1 || m_iLightMapCount == 0 || !m_pLightMap || !EngineDevice)
        return;
    RenderDevice& dev = *EngineDevice;
    dev.SetFVF(FvfT1);
    dev.SetStreamSource(m_pLightMap.get(), 0, sizeof(__VertexTerrainT1));
    DisableStage(dev, 1);
    DisableStage(dev, 2);
    SetStage(dev, 0, TexOp::Modulate, TexArg::Texture, TexArg::Diffuse);
    // Restores the blend states when the method returns, after the last light map.
    BlendStates blend(dev);
    blend.Set(Blend::SrcAlpha, Blend::InvSrcAlpha);
    for (int i = 0; i < m_iLightMapCount; ++i) {
        dev.SetTexture(0, DeviceTexture(m_LightMaps[static_cast<std::size_t>(i)]));
        dev.DrawPrimitive(PrimitiveType::TriangleFan, static_cast<std::uint32_t>(4 * i), 2);
    }
}
