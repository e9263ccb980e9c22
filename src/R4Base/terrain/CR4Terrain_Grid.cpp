// The patch grid of the terrain: levels of detail, the grid that follows the camera, the visible
// rectangle, visibility and the rebuild of the slots when something that shapes them changed.
#include "R4Base/terrain/CR4Terrain.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/terrain/CR4TerrainPatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// trunc(v) as an int, with values beyond any map held far outside it (no float beyond an int is
// converted).
int TruncClamped(float v)
{
    // Written as a negated comparison so that a NaN, which fails every comparison, also lands here
    // instead of reaching the cast.
    if (!(v > -1.0e8f))
        return -100000000;
    if (v > 1.0e8f)
        return 100000000;
    return static_cast<int>(v);
}

} // namespace

CR4TerrainPatch* CR4Terrain::Patch(int gridX, int gridZ) const
{
    // Callers that use the result unchecked must stay within the grid and run after the patches
    // are made.
    if (gridX < 0 || gridZ < 0 || gridX >= GridSize || gridZ >= GridSize || m_Patches.empty())
        return nullptr;
    return m_Patches[static_cast<std::size_t>(gridX) * GridSize + gridZ].get();
}

// Returns true when the setting changed, which makes Tick rebuild the visible slots, since
// SetLevel may have dropped their buffers.
bool CR4Terrain::SetLevelOfDetail(int value)
{
    const int setting = std::max(value, 2);
    if (setting == m_iLOD)
        return false;
    m_iLOD = setting;
    if (m_Patches.empty())
        return true;
    std::array<std::uint8_t, GridSize * GridSize> levels;
    for (int i = 0; i < GridSize; ++i) {
        for (int j = 0; j < GridSize; ++j) {
            // The ring number depends on the distance from the middle slot in both directions.
            // With a setting of 3, rings up to 3 get level 1, rings 4 to 6 level 2 and the rest
            // level 3.
            const int d = m_RingTable[std::abs(GridHalf - i)][std::abs(GridHalf - j)];
            const int level = d <= setting ? 1 : d <= setting + 3 ? 2 : 3;
            levels[static_cast<std::size_t>(i * GridSize + j)] = static_cast<std::uint8_t>(level);
            m_Patches[static_cast<std::size_t>(i * GridSize + j)]->SetLevel(level);
        }
    }
    // The neighbour offsets follow the order of the patch's sides. This second pass needs the
    // finished level table, because a slot's sides depend on neighbours on both sides of it.
    static constexpr int kSide[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (int i = 0; i < GridSize; ++i) {
        for (int j = 0; j < GridSize; ++j) {
            const int own = levels[static_cast<std::size_t>(i * GridSize + j)];
            CR4TerrainPatch& p = *m_Patches[static_cast<std::size_t>(i * GridSize + j)];
            p.sides = {1, 1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                const int ni = i + kSide[k][0], nj = j + kSide[k][1];
                const bool exists = ni >= 0 && nj >= 0 && ni < GridSize && nj < GridSize;
                const int other = exists ? levels[static_cast<std::size_t>(ni * GridSize + nj)] : 0;
                // Level 2 adds edge vertices toward level 1. Level 3 does so toward any neighbour
                // in the grid, so two level-3 patches both carry the shared midpoint. Level 2
                // leaves the side toward level 3 plain, since the coarser patch supplies the
                // matching vertex. Level 1 clears its flags too, but its build does not read them.
                if (own == 1 || (exists && own == 2 && other < 2) || (exists && own != 2 && other <= own))
                    p.sides[k] = 0;
            }
        }
    }
    return true;
}

CR4Terrain::Rect CR4Terrain::ComputeVisibleRect() const
{
    const __CameraData& cam = CurrentCameraData;
    // The rows of the inverse view matrix are the camera's right, up and forward axes and its
    // position in the world.
    const __Matrix44& world = cam.mtxViewInverse;
    const __Vector3 right{world.m[0][0], world.m[0][1], world.m[0][2]};
    const __Vector3 up{world.m[1][0], world.m[1][1], world.m[1][2]};
    const __Vector3 forward{world.m[2][0], world.m[2][1], world.m[2][2]};
    const __Vector3 eye{world.m[3][0], world.m[3][1], world.m[3][2]};
    const float far = cam.fFP;
    const float h = std::sin(cam.fFOV / 2.0f) * far;
    const __Vector3 centre = eye + forward * far;
    const __Vector3 sideways = right * (h * cam.fAspect), upward = up * h;
    // The eye and four points at the far distance enclose the view; their extent in x and z gives
    // the patches to consider.
    const __Vector3 points[5] = {eye, centre + sideways + upward, centre + sideways - upward,
                                 centre - sideways + upward, centre - sideways - upward};
    int minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int i = 0; i < 5; ++i) {
        const int px = TruncClamped(points[i].x) / 32, pz = TruncClamped(points[i].z) / 32;
        minX = i == 0 ? px : std::min(minX, px);
        maxX = i == 0 ? px : std::max(maxX, px);
        minZ = i == 0 ? pz : std::min(minZ, pz);
        maxZ = i == 0 ? pz : std::max(maxZ, pz);
    }
    auto clampGrid = [](long long v) { return static_cast<int>(std::clamp<long long>(v, 0, GridSize - 1)); };
    Rect r;
    // One patch is added on each side before clamping. With patches 3 to 28 in view and an origin
    // of 10, left is 3 - 10 - 1 = -8 and becomes 0, and right is 19 if the grid reaches that far.
    // Clamping keeps the indices usable with Patch.
    r.left = clampGrid(static_cast<long long>(minX) - m_iOriginX - 1);
    r.right = clampGrid(static_cast<long long>(maxX) - m_iOriginX + 1);
    r.top = clampGrid(static_cast<long long>(minZ) - m_iOriginZ - 1);
    r.bottom = clampGrid(static_cast<long long>(maxZ) - m_iOriginZ + 1);
    return r;
}

bool CR4Terrain::Visible(int gridX, int gridZ) const
{
    const int px = gridX + m_iOriginX, pz = gridZ + m_iOriginZ;
    // Slots beyond the map are rejected first, because Tick does not update their start cells and
    // the centre below would belong to an earlier place.
    if (px < 0 || pz < 0 || px >= m_iPatchCount || pz >= m_iPatchCount)
        return false;
    const CR4TerrainPatch& p = *Patch(gridX, gridZ);
    // The centre lies 4 cells into the patch, at 4 m a cell. Doubling the radius keeps patches
    // near the edge of the view.
    const __Vector3 centre{float(p.startX + 4) * 4.0f, PatchCentreHeight(px, pz), float(p.startZ + 4) * 4.0f};
    return !IsOutOfFrustum(CurrentCameraData, centre, 2.0f * PatchRadius(px, pz));
}

void CR4Terrain::Tick()
{
    if (m_Patches.empty())
        return;
    const __CameraData& cam = CurrentCameraData;
    const bool lodChanged = SetLevelOfDetail(TruncClamped(cam.fFP * 3.0f / 512.0f));

    m_iPrevOriginX = m_iOriginX;
    m_iPrevOriginZ = m_iOriginZ;
    // A patch is 32 m wide, so an eye at x = 1000 stands in patch 31 and the origin is 31 -
    // GridHalf, keeping that patch in the middle slot.
    m_iOriginX = TruncClamped(cam.vEye.x) / 32 - GridHalf;
    m_iOriginZ = TruncClamped(cam.vEye.z) / 32 - GridHalf;
    const bool moved = m_iOriginX != m_iPrevOriginX || m_iOriginZ != m_iPrevOriginZ;

    if (moved || lodChanged) {
        const int n = m_iColorMapCount;
        for (int i = 0; i < GridSize; ++i) {
            for (int j = 0; j < GridSize; ++j) {
                const int px = i + m_iOriginX, pz = j + m_iOriginZ;
                if (px < 0 || pz < 0 || px >= m_iPatchCount || pz >= m_iPatchCount)
                    continue;
                CR4TerrainPatch& p = *Patch(i, j);
                p.startX = 8 * px;
                p.startZ = 8 * pz;
                // A colour map covers 4 x 4 patches and the maps are stored x first: with n = 8,
                // patch (9, 2) uses map 2 * 8 + 0 = 16. Patches past the last map get none.
                p.colorMap = px / 4 < n && pz / 4 < n ? ColorMap((px / 4) * n + pz / 4) : nullptr;
            }
        }
        // The old centre is kept to work out the step of this move; after a change of detail alone
        // the step is zero. The refill comes before the builds below, which read the light maps
        // cell by cell.
        const int prevX = m_iCentreX, prevZ = m_iCentreZ;
        m_iCentreX = m_iOriginX + GridHalf;
        m_iCentreZ = m_iOriginZ + GridHalf;
        RefillLightMaps(MoveCode(m_iCentreX - prevX, m_iCentreZ - prevZ));
    }

    const Rect rect = ComputeVisibleRect();
    bool changed = false;
    for (int i = rect.left; i <= rect.right; ++i) {
        for (int j = rect.top; j <= rect.bottom; ++j) {
            CR4TerrainPatch& p = *Patch(i, j);
            const bool was = p.valid;
            p.valid = Visible(i, j);
            changed |= was != p.valid;
        }
    }
    // Slots outside the rectangle keep stale flags and vertices, which is harmless as long as the
    // rectangle limits drawing. A slot that enters it changes the rectangle, and so is built
    // before it is drawn.
    if (changed || !(rect == m_rcVisible) || moved || lodChanged) {
        for (int i = rect.left; i <= rect.right; ++i)
            for (int j = rect.top; j <= rect.bottom; ++j)
                Patch(i, j)->Build();
        ++m_dwRebuilds;
    }
    m_rcVisible = rect;
}

void CR4Terrain::RenderPatches()
{
    // Pass by pass over the visible patches, so draws of one kind reach the device together: the level-1
    // cells kind by kind, the coarser patches, then the light maps. Only the blended light maps need the
    // cells under them first, and they get them, so the picture is that of drawing each patch in turn.
    const auto each = [this](auto&& draw) {
        // Uses the rectangle stored by the last Tick, so the slots drawn are those that Tick
        // checked and built.
        for (int i = std::max(m_rcVisible.left, 0); i <= m_rcVisible.right; ++i)
            for (int j = std::max(m_rcVisible.top, 0); j <= m_rcVisible.bottom; ++j)
                if (CR4TerrainPatch* p = Patch(i, j))
                    draw(*p);
    };
    for (int kind = 0; kind < CR4TerrainPatch::CellKinds; ++kind)
        each([kind](const CR4TerrainPatch& p) { p.RenderCells(CR4TerrainPatch::CellKind(kind)); });
    each([](const CR4TerrainPatch& p) {
        // Render on a level-1 patch would draw its cells a second time and its light maps too
        // early.
        if (p.Level() != 1)
            p.Render();
    });
    each([](const CR4TerrainPatch& p) { p.RenderLightMaps(); });
}
