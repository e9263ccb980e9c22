/*
 * Loads a zone's terrain, a square grid of vertices 4 m apart with its patch data, tile textures,
 * rivers and ponds, and answers questions about its surface. LoadWithVersions empties the object
 * and has PrepareVersion set it up; AfterFailedVersion does so again. Load reads the blocks
 * strictly in file order. GetHeight, GetNormal and Pick all work from the one height map. A cell
 * is split along one of two diagonals, chosen by whether the sum of its indices is even, and these
 * three must agree on that choice.
 */
#include "R4Base/terrain/CR4Terrain.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/terrain/CR4Pond.h"
#include "R4Base/terrain/CR4River.h"
#include "R4Base/terrain/CR4TerrainPatch.h"
#include "R4Base/texture/CR4Texture.h"
#include "R4Base/world/WorldHost.h"
#include "platform/base/Paths.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

constexpr std::int64_t kUnusedTail = 260;
constexpr std::int64_t kPackNameBytes = 260;
constexpr const char* kBaseTexture = "Misc\\Terrain_Base.bmp";

// What Vertex returns off the map: height 0 and NoTile in both tile fields, so that its callers
// need no bounds test of their own.
const __TerrainVertex kOutside{0.0f, 1u | (terrain_attr::NoTile << 11) | (terrain_attr::NoTile << 21)};

// Reads a plain value; throws when the file has fewer bytes left.
template <typename T>
T ReadValue(File& file)
{
    T value{};
    std::int64_t got = 0;
    if (!file.Read(&value, sizeof value, &got) || got != sizeof value)
        throw std::runtime_error("CR4Terrain: unexpected end of file");
    return value;
}

void Require(File& file, std::int64_t bytes)
{
    if (bytes < 0 || file.Remaining() < bytes)
        throw std::runtime_error("CR4Terrain: unexpected end of file");
}

// A front-face hit in front of the origin; only then is the hit point written.
bool HitTriangle(const __Vector3& origin, const __Vector3& dir, const __Vector3& a, const __Vector3& b,
                 const __Vector3& c, __Vector3* hit)
{
    float t, u, v;
    __Vector3 point;
    if (!IntersectTriangle(origin, dir, a, b, c, t, u, v, &point))
        return false;
    if (hit)
        *hit = point;
    return true;
}

void ReadBlock(File& file, void* dst, std::int64_t bytes)
{
    Require(file, bytes);
    if (bytes > 0)
        file.Read(dst, bytes);
}

} // namespace

CR4Terrain::CR4Terrain() : m_pRiver(std::make_unique<CR4River>()), m_pPond(std::make_unique<CR4Pond>())
{
    // Distance in whole steps, rounded up from a fraction of 0.4: (3, 4) gives 5, and (1, 1), at
    // 1.41, gives 2.
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b)
            m_RingTable[a][b] = static_cast<int>(std::sqrt(float(a * a + b * b)) + 0.6f);
    // Corners: top-left (x, z + 1), top-right (x + 1, z + 1), bottom-left (x, z), bottom-right (x + 1, z).
    static constexpr float u[8][4] = {{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0}, {1, 1, 0, 0},
                                      {1, 0, 1, 0}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}};
    // Together with u, each row holds the texture coordinates of the four corners: rows 0 to 3 are
    // the four quarter turns, rows 4 to 7 the mirrored ones.
    static constexpr float v[8][4] = {{0, 0, 1, 1}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 1},
                                      {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}, {1, 0, 1, 0}};
    std::memcpy(m_OrientU, u, sizeof u);
    std::memcpy(m_OrientV, v, sizeof v);
}

CR4Terrain::~CR4Terrain() { Release(); }

void CR4Terrain::Release()
{
    // The water objects stay (emptied), so that a terrain whose load failed still ticks and draws.
    m_pRiver->Release();
    m_pPond->Release();
    m_TileTextures.clear();
    m_ColorMaps.clear();
    m_iColorMapCount = 0;
    m_Patches.clear();
    m_HeightMap.clear();
    m_HeightMap.shrink_to_fit();
    m_PatchCentreHeight.clear();
    m_PatchRadius.clear();
    m_iMapSize = 0;
    m_iPatchCount = 0;
    m_iHeaderVersion = 0;
    for (auto& block : m_LightMaps)
        block.clear();
    CR4BaseFileAccess::Release();
}

// Brings the object to the state Load expects; run again after a failure, it also throws out
// whatever the failed version had read.
void CR4Terrain::PrepareVersion()
{
    m_bTileSupport = true;
    if (EngineDeviceCaps.maxTextureBlendStages < 3 || !EngineDeviceCaps.blendOp) {
        CLogWriter::Write("terrain tile not supported..");
        m_bTileSupport = false;
    }
    m_dwFillMode = 3;
    m_dwShadeMode = 2;

    m_Patches.clear();
    m_Patches.reserve(GridSize * GridSize);
    for (int i = 0; i < GridSize * GridSize; ++i)
        m_Patches.push_back(std::make_unique<CR4TerrainPatch>(this));
    m_iOriginX = m_iOriginZ = m_iPrevOriginX = m_iPrevOriginZ = NoGrid;
    m_iCentreX = m_iCentreZ = NoGrid;
    m_rcVisible = Rect{};
    m_iLOD = 0; // so that the setting below assigns every slot its level
    SetLevelOfDetail(3);

    // The base texture is the same file for every terrain: it is kept once it loaded.
    if (!m_pBaseTexture || !m_pBaseTexture->Texture()) {
        m_pBaseTexture = std::make_unique<CR4Texture>();
        m_pBaseTexture->LoadFromFile(kBaseTexture);
    }
    m_HeightMap.clear();
    m_iMapSize = m_iPatchCount = 0;
    m_TileTextures.clear();
    m_ColorMaps.clear();
    m_iColorMapCount = 0;
    m_pRiver->Release();
    m_pPond->Release();
}

bool CR4Terrain::LoadWithVersions(File& file)
{
    // Release also runs the base class's Release, so the file name is saved and put back around
    // it.
    const std::string name = m_szFileName;
    Release();
    m_szFileName = name;
    // Reset only here, so that a failed allocation ends the whole series of versions and not just
    // one.
    m_bAllocationFailed = false;
    PrepareVersion();
    return LoadWithVersionList(file, "CR4Terrain");
}

void CR4Terrain::AfterFailedVersion() { PrepareVersion(); }

bool CR4Terrain::AllocateHeightMap(std::size_t count)
{
    // Load asks for at most 4097 * 4097 vertices. Only running out of memory is turned into false;
    // other exceptions pass on.
    try {
        m_HeightMap.resize(count);
    } catch (const std::bad_alloc&) {
        m_HeightMap.clear();
        return false;
    }
    return true;
}

bool CR4Terrain::Load(File& file)
{
    // Out of memory once: no other format version is read either.
    if (m_bAllocationFailed)
        return false;

    // Formats below 1264 have no header and stay at 0, which makes CR4Pond::Load take its fixed
    // wave height.
    m_iHeaderVersion = 0;
    if (m_iFileFormatVersion >= 1264) {
        const auto version = ReadValue<std::int32_t>(file);
        if (static_cast<std::uint32_t>(version) > 2)
            throw std::runtime_error("CR4Terrain: invalid version in header");
        const auto length = ReadValue<std::int32_t>(file);
        if (static_cast<std::uint32_t>(length) > 30)
            throw std::runtime_error("CR4Terrain: invalid name length in header");
        std::string objectName(static_cast<std::size_t>(length), '\0');
        ReadBlock(file, objectName.data(), length);
        m_szName = objectName;
        m_iHeaderVersion = version;
    }

    const auto mapSize = ReadValue<std::int32_t>(file);
    if (mapSize < 1 || mapSize - 1 > 4096)
        throw std::runtime_error("CR4Terrain: invalid map size");
    if ((mapSize - 1) % 4 != 0)
        throw std::runtime_error("CR4Terrain: map size must be a multiple of 4");
    // mapSize counts vertices, one more than the cells: 1025 vertices are 1024 cells a side and
    // 128 patches of 8 cells.
    const int patches = (mapSize - 1) / 8;
    const std::int64_t vertexCount = std::int64_t(mapSize) * mapSize;

    TheWorldHost().LoadingProgress("Allocating Terrain...", 0);
    // Checked before the allocation, so that a wrong size in a short file throws and does not
    // claim the memory first.
    Require(file, vertexCount * std::int64_t(sizeof(__TerrainVertex)));
    if (!AllocateHeightMap(static_cast<std::size_t>(vertexCount))) {
        CLogWriter::Write("Terrain Error : MapData Memory Allocation Failed..-.-");
        m_bAllocationFailed = true;
        return false;
    }
    // Set only now that the map has its memory, because Vertex takes its bounds from m_iMapSize.
    m_iMapSize = mapSize;
    m_iPatchCount = patches;
    file.Read(m_HeightMap.data(), vertexCount * std::int64_t(sizeof(__TerrainVertex)));
    TheWorldHost().LoadingProgress("", 100);

    const auto patchCells = static_cast<std::size_t>(patches) * static_cast<std::size_t>(patches);
    Require(file, std::int64_t(patchCells) * 8);
    m_PatchCentreHeight.assign(patchCells, 0.0f);
    m_PatchRadius.assign(patchCells, 0.0f);
    TheWorldHost().LoadingProgress("Loading Terrain Patch Data...", 0);
    for (int x = 0; x < patches; ++x) {
        for (int z = 0; z < patches; ++z) {
            const std::size_t at = static_cast<std::size_t>(x) * patches + z;
            m_PatchCentreHeight[at] = ReadValue<float>(file);
            m_PatchRadius[at] = ReadValue<float>(file);
        }
        const int percent = (x * 100 + 100) / patches;
        TheWorldHost().LoadingProgress(fmt::format("Loading Terrain Patch Data... {} %", percent), percent);
    }

    // One byte per vertex and the tail are stepped over unread; the check keeps the seek inside
    // the file.
    Require(file, vertexCount + kUnusedTail);
    file.Seek(vertexCount + kUnusedTail, FILE_CURRENT_ORIGIN);

    LoadTileTextures(file);

    TheWorldHost().LoadingProgress("Loading Lightmap Data...", 0);
    // Only a count of 0 is accepted, as nothing here reads the entries that would follow another
    // count.
    if (ReadValue<std::int32_t>(file) != 0)
        throw std::runtime_error("CR4Terrain: unexpected lightmap count; this is deprecated");

    TheWorldHost().LoadingProgress("Loading River Data...", 0);
    // The river block stands before the pond block and neither is preceded by its length, so each
    // Load must consume exactly its own bytes.
    m_pRiver->Load(file);
    m_pPond->Load(file, m_iHeaderVersion);
    TheWorldHost().LoadingProgress("", 100);
    ++m_dwLoads;
    return true;
}

void CR4Terrain::LoadTileTextures(File& file)
{
    m_TileTextures.clear();
    TheWorldHost().LoadingProgress("Loading Terrain Tile Data...", 0);
    const auto tileCount = ReadValue<std::int32_t>(file);
    if (static_cast<std::uint32_t>(tileCount) > MaxTileTextures)
        throw std::runtime_error("CR4Terrain: invalid tile texture count");
    // Without tiles the pack count is not in the file either; the lightmap count that Load reads
    // next follows directly.
    if (tileCount == 0)
        return;
    const auto packCount = ReadValue<std::int32_t>(file);
    if (static_cast<std::uint32_t>(packCount) > MaxTexturePacks)
        throw std::runtime_error("CR4Terrain: invalid GTT texture count");
    m_TileTextures.reserve(static_cast<std::size_t>(tileCount));
    for (int k = 0; k < tileCount; ++k)
        m_TileTextures.push_back(std::make_unique<CR4Texture>());
    // The textures stay empty but exist, so TileTexture still gives an object for each index.
    if (packCount == 0)
        return;

    // Covers all the names and the 4-byte pair of pack and index for each tile, so the reads below
    // cannot run short.
    Require(file, packCount * kPackNameBytes + std::int64_t(tileCount) * 4);
    std::vector<std::string> packs(static_cast<std::size_t>(packCount));
    for (std::string& pack : packs) {
        char raw[kPackNameBytes];
        file.Read(raw, kPackNameBytes);
        // strnlen, because a name that fills all 260 bytes has no terminator.
        pack.assign(raw, strnlen(raw, kPackNameBytes));
    }

    for (int k = 0; k < tileCount; ++k) {
        const auto pack = ReadValue<std::int16_t>(file);
        const auto index = ReadValue<std::int16_t>(file);
        if (pack < 0 || pack >= packCount)
            throw std::runtime_error("CR4Terrain: invalid GTT filename index");
        if (index < 0)
            throw std::runtime_error("CR4Terrain: invalid tile texture index");

        FileReader gtt;
        const std::string& packName = packs[static_cast<std::size_t>(pack)];
        if (!gtt.Open(platform::WidenPath(BasePath + packName)))
            continue;
        CR4Texture& tile = *m_TileTextures[static_cast<std::size_t>(k)];
        tile.SetFormatVersion(m_iFileFormatVersion);
        // Textures stand one after another in a pack, so index 3 is reached by skipping three; a
        // pack that ends early ends the loop.
        for (int t = 0; t < index && gtt.Remaining() > 0; ++t)
            CR4Texture::Skip(gtt, packName);
        tile.SetLOD(TheWorldHost().terrainTextureLOD);
        bool loaded = false;
        // A broken texture must not cost the whole terrain, so the error stops here and the test
        // below reports it.
        try {
            loaded = tile.Load(gtt);
        } catch (const std::runtime_error&) {
        }
        if (!loaded || !tile.Texture())
            WriteLog("CR4Terrain: tile texture {} ({}#{}) failed to load", k, packName, index);
        const int percent = (k * 100 + 100) / tileCount;
        TheWorldHost().LoadingProgress(fmt::format("Loading Terrain Tile Data... {} %", percent), percent);
    }
}

const __TerrainVertex& CR4Terrain::Vertex(int x, int z) const
{
    if (x < 0 || z < 0 || x >= m_iMapSize || z >= m_iMapSize)
        return kOutside;
    // x is the outer index: with 1025 vertices a side, (2, 3) is element 2 * 1025 + 3 = 2053.
    return m_HeightMap[static_cast<std::size_t>(x) * m_iMapSize + z];
}

float CR4Terrain::PatchCentreHeight(int px, int pz) const
{
    if (px < 0 || pz < 0 || px >= m_iPatchCount || pz >= m_iPatchCount)
        return 0.0f;
    return m_PatchCentreHeight[static_cast<std::size_t>(px) * m_iPatchCount + pz];
}

float CR4Terrain::PatchRadius(int px, int pz) const
{
    if (px < 0 || pz < 0 || px >= m_iPatchCount || pz >= m_iPatchCount)
        return 0.0f;
    return m_PatchRadius[static_cast<std::size_t>(px) * m_iPatchCount + pz];
}

CR4Texture* CR4Terrain::TileTexture(int index) const
{
    if (index < 0 || index >= TileTextureCount())
        return nullptr;
    return m_TileTextures[static_cast<std::size_t>(index)].get();
}

// Makes perSide * perSide empty textures, 9 for 3. Pointers got earlier from ColorMap are invalid
// afterwards, and a negative perSide counts as 0.
void CR4Terrain::ResetColorMaps(int perSide)
{
    m_ColorMaps.clear();
    m_iColorMapCount = perSide > 0 ? perSide : 0;
    m_ColorMaps.reserve(static_cast<std::size_t>(m_iColorMapCount) * m_iColorMapCount);
    for (int i = 0; i < m_iColorMapCount * m_iColorMapCount; ++i)
        m_ColorMaps.push_back(std::make_unique<CR4Texture>());
}

CR4Texture* CR4Terrain::ColorMap(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_ColorMaps.size()))
        return nullptr;
    return m_ColorMaps[static_cast<std::size_t>(index)].get();
}

float CR4Terrain::GetHeight(float x, float z) const
{
    // The cell is trunc(trunc(x) / 4): points between -4 and 0 still fall in cell 0. The range test comes
    // first so that no float beyond an int is converted.
    const float limit = 4.0f * float(m_iMapSize - 1);
    // Without a map the limit is -4, so no point passes; NaN fails too.
    if (!(x > -4.0f && x < limit && z > -4.0f && z < limit))
        return -FLT_MAX;
    const int cx = static_cast<int>(x) / 4, cz = static_cast<int>(z) / 4;
    // Needed for a map of one vertex: its limit is 0, so x = -1 passes the test above although
    // there is no cell.
    if (cx > m_iMapSize - 2 || cz > m_iMapSize - 2)
        return -FLT_MAX;
    // The position in the cell, from 0 to 1. For points between -4 and 0 it is negative, which
    // carries the plane of the first cell on outwards.
    const float fx = (x - 4.0f * cx) / 4.0f, fz = (z - 4.0f * cz) / 4.0f;
    const float h00 = Vertex(cx, cz).fHeight, h01 = Vertex(cx, cz + 1).fHeight;
    const float h10 = Vertex(cx + 1, cz).fHeight, h11 = Vertex(cx + 1, cz + 1).fHeight;
    // Even cells are split from corner 00 to corner 11. With h00 = 0, h01 = 4, h11 = 8, fx = 0.25
    // and fz = 0.5 the height is 0 + 4 * 0.5 + 4 * 0.25 = 3.
    if ((cx + cz) % 2 == 0) {
        if (fz > fx)
            return h00 + (h01 - h00) * fz + (h11 - h01) * fx;
        return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
    }
    if (fx + fz > 1.0f) // triangle (10, 11, 01)
        return h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
    return h00 + (h10 - h00) * fx + (h01 - h00) * fz; // triangle (00, 10, 01)
}

__Vector3 CR4Terrain::GetNormal(float x, float z) const
{
    const float w = 4.0f * float(m_iMapSize - 1);
    if (!(x >= 10.0f && x <= w - 10.0f && z >= 10.0f && z <= w - 10.0f))
        return {0.0f, 1.0f, 0.0f};
    const int cx = static_cast<int>(x) / 4, cz = static_cast<int>(z) / 4;
    const float fx = (x - 4.0f * cx) / 4.0f, fz = (z - 4.0f * cz) / 4.0f;
    const float h00 = Vertex(cx, cz).fHeight, h01 = Vertex(cx, cz + 1).fHeight;
    const float h10 = Vertex(cx + 1, cz).fHeight, h11 = Vertex(cx + 1, cz + 1).fHeight;
    // Each result is the cross product of two 4 m sides of the triangle, hence 16 for y, and is
    // not brought to length 1: a rise of 2 along x gives (-8, 16, 0).
    if ((cx + cz) % 2 == 0) {
        if (fz > fx)
            return {-4.0f * (h11 - h01), 16.0f, 4.0f * (h00 - h01)};
        return {4.0f * (h00 - h10), 16.0f, -4.0f * (h11 - h10)};
    }
    if (fx + fz < 1.0f)
        return {-4.0f * (h10 - h00), 16.0f, -4.0f * (h01 - h00)};
    return {4.0f * (h01 - h11), 16.0f, 4.0f * (h10 - h11)};
}

// True means that a point was found, not that it lies on the terrain: a ray that misses the ground
// can still end on a cube around the eye.
bool CR4Terrain::Pick(int screenX, int screenY, __Vector3* hit) const
{
    const __CameraData& cam = CurrentCameraData;
    if (cam.vp.Width == 0 || cam.vp.Height == 0 || cam.mtxProjection.m[0][0] == 0.0f ||
        cam.mtxProjection.m[1][1] == 0.0f)
        return false;
    const __Matrix44& inv = cam.mtxViewInverse;
    const __Vector3 right{inv.m[0][0], inv.m[0][1], inv.m[0][2]};
    const __Vector3 up{inv.m[1][0], inv.m[1][1], inv.m[1][2]};
    const __Vector3 forward{inv.m[2][0], inv.m[2][1], inv.m[2][2]};
    // From pixel to view direction: on a screen 800 wide, x = 400 gives 0 and x = 800 gives 1 /
    // m[0][0]. v has the opposite sign because screen y grows downwards.
    const float u = (2.0f * float(screenX) / float(cam.vp.Width) - 1.0f) / cam.mtxProjection.m[0][0];
    const float v = -(2.0f * float(screenY) / float(cam.vp.Height) - 1.0f) / cam.mtxProjection.m[1][1];
    __Vector3 dir = right * u + up * v + forward;
    const float length = dir.Length();
    if (length == 0.0f)
        return false;
    dir = dir / length;
    const __Vector3 eye = cam.vEye;

    auto corner = [this](int i, int j) {
        const float x = 4.0f * float(i), z = 4.0f * float(j);
        return __Vector3{x, GetHeight(x, z), z};
    };
    // The order of the corners decides which side is the front, and HitTriangle takes front faces
    // only. The second triangle is tried only when the first is missed.
    auto tryCell = [&](int i, int j) {
        __Vector3 a, b, c, d, e, f;
        if ((i + j) % 2 != 0) {
            a = corner(i, j), b = corner(i, j + 1), c = corner(i + 1, j);
            d = corner(i + 1, j + 1), e = corner(i + 1, j), f = corner(i, j + 1);
        } else {
            a = corner(i, j + 1), b = corner(i + 1, j + 1), c = corner(i, j);
            d = corner(i + 1, j), e = corner(i, j), f = corner(i + 1, j + 1);
        }
        return HitTriangle(eye, dir, a, b, c, hit) || HitTriangle(eye, dir, d, e, f, hit);
    };

    // March over the map in 4 m steps. A ray without horizontal direction stays on its cell, and a steep
    // one advances slowly: the number of steps is bounded so that every ray ends.
    const float w = 4.0f * float(m_iMapSize - 1);
    if (eye.x >= 0.0f && m_iMapSize > 0) {
        // The cell under the point goes first; its neighbours catch cells that the ray crosses
        // between two points up to 4 m apart.
        static constexpr int kOffsets[10][2] = {{0, 0},  {-1, 0}, {0, -1}, {-1, -1}, {1, -1},
                                                {-1, 1}, {0, 1},  {1, 1},  {1, 0},   {0, 0}};
        const float stepX = 4.0f * dir.x, stepZ = 4.0f * dir.z;
        const int maxSteps = stepX == 0.0f && stepZ == 0.0f ? 1 : 2 * m_iMapSize + 2;
        float px = eye.x, pz = eye.z;
        // The 30 m margin keeps the corners of all cells tried on the map, where GetHeight does
        // not answer -FLT_MAX.
        for (int step = 0; step < maxSteps && px >= 30.0f && px <= w - 30.0f && pz >= 30.0f && pz <= w - 30.0f;
             ++step, px += stepX, pz += stepZ) {
            const int ci = static_cast<int>(px) / 4, cj = static_cast<int>(pz) / 4;
            for (const auto& o : kOffsets)
                if (tryCell(ci + o[0], cj + o[1]))
                    return true;
        }
    }

    if (hit)
        *hit = {0.0f, 0.0f, 0.0f};
    // The cube's faces look inward: the ray leaves the eye through exactly one of them.
    static constexpr float kSigns[8][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1},
                                           {-1, 1, 1},  {1, 1, 1},  {1, 1, -1},  {-1, 1, -1}};
    static constexpr int kFaces[12][3] = {{0, 1, 3}, {2, 3, 1}, {7, 3, 6}, {2, 6, 3}, {4, 0, 7}, {3, 7, 0},
                                          {6, 2, 5}, {1, 5, 2}, {5, 1, 4}, {0, 4, 1}, {7, 6, 4}, {5, 4, 6}};
    // The cube reaches 2000 m to each side of the eye, so a point found on it is between 2000 and
    // about 3464 m away.
    __Vector3 cube[8];
    for (int i = 0; i < 8; ++i)
        cube[i] = eye + __Vector3{kSigns[i][0] * 2000.0f, kSigns[i][1] * 2000.0f, kSigns[i][2] * 2000.0f};
    for (const auto& f : kFaces)
        if (HitTriangle(eye, dir, cube[f[0]], cube[f[1]], cube[f[2]], hit))
            return true;
    return false;
}
