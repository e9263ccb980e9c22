/*
 * Holds the shapes and collision triangles of a map in a square grid of cells, each split into 4
 * by 4 sub-cells, and uses the grid to limit work to what is near. Load reads the map triangles,
 * then the cells, then the shapes, because cells refer to triangle vertices by index. In a frame,
 * TickShapesInView updates the shapes of the cells around the eye and fills m_RenderList, and
 * CheckMoveCollision tests a move against map triangles first and then the shapes of that list.
 * The manager owns the shapes; the other lists borrow their pointers.
 */
#include "R4Base/shape/CR4ShapeMgr.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/files/File.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/shape/CR4ShapeExtra.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace {
constexpr const char* kClass = "CR4ShapeMgr";
// The smallest shape entry: type bits and a shape record without keys, meshes or parts.
constexpr std::int64_t kMinShapeBytes = 4 + 56 + 8 + 4 + 20;
constexpr std::uint32_t kTypeShapeExtra = 0x1000;
constexpr int kSubCellsPerAxis = CR4ShapeMgr::CellCount * 4;

[[noreturn]] void RefuseWith(const char* text) { throw std::runtime_error(text); }

// trunc(v) clamped to lo..hi; NaN gives lo.
int TruncClamped(float v, int lo, int hi)
{
    // Written as a negated comparison so that NaN lands here too. Both limits are tested before
    // the cast, because casting a float that int cannot hold is undefined.
    if (!(v >= static_cast<float>(lo)))
        return lo;
    if (v >= static_cast<float>(hi))
        return hi;
    return static_cast<int>(v);
}

bool Finite(const __Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

CR4ShapeMgr::CR4ShapeMgr() : m_Cells(static_cast<std::size_t>(CellCount) * CellCount) {}

CR4ShapeMgr::~CR4ShapeMgr() { ReleaseShapes(); }

// The object, render and candidate lists hold borrowed pointers and must be emptied together with
// the shapes.
void CR4ShapeMgr::ReleaseShapes()
{
    for (CR4Shape* s : m_Shapes)
        delete s;
    m_Shapes.clear();
    m_ObjectList.clear();
    m_RenderList.clear();
    m_Candidates.clear();
    m_TickedInFrame.clear();
}

void CR4ShapeMgr::Release()
{
    ReleaseShapes();
    m_fMapWidth = m_fMapLength = 0.0f;
    m_iCollisionTriangles = 0;
    m_CollisionVertices = {};
    for (auto& cell : m_Cells)
        cell.reset();
    CR4BaseFileAccess::Release();
}

bool CR4ShapeMgr::LoadWithVersions(File& file) { return LoadWithVersionList(file, kClass); }

void CR4ShapeMgr::ReadHeader(File& file)
{
    std::uint32_t version = 0;
    loadcheck::ReadExact(file, &version, sizeof version, kClass);
    if (version > 2)
        RefuseWith("CR4ShapeMgr: invalid version in header");
    std::uint32_t length = 0;
    std::int64_t got = 0;
    if (file.Remaining() < 4 || !file.Read(&length, 4, &got) || got != 4 || length > 30)
        RefuseWith("CR4ShapeMgr: invalid name length in header");
    if (length > 0) {
        std::string name(length, '\0');
        loadcheck::ReadExact(file, name.data(), length, kClass);
        m_szName = name;
    }
}

bool CR4ShapeMgr::Load(File& file)
{
    if (m_iFileFormatVersion >= 1264)
        ReadHeader(file);

    float size[2];
    loadcheck::ReadExact(file, size, sizeof size, kClass);
    // The negated test also refuses NaN, which fails both comparisons.
    for (float s : size)
        if (!(s > 0.0f && s <= 4096.0f))
            RefuseWith("CR4ShapeMgr: invalid map size");
    if (static_cast<int>(size[0]) % 4 != 0)
        RefuseWith("CR4ShapeMgr: invalid map size; must be multiple of 4");
    m_fMapWidth = size[0];
    m_fMapLength = size[1];

    const std::int32_t triangles = loadcheck::ReadInt32(file, kClass);
    if (triangles > MaxTriangles)
        loadcheck::Refuse(file, kClass, "collision triangle count " + std::to_string(triangles));
    m_CollisionVertices = {};
    m_iCollisionTriangles = 0;
    if (triangles > 0) {
        loadcheck::CheckFits(file, triangles, 36, kClass);
        m_CollisionVertices.resize(static_cast<std::size_t>(triangles) * 3);
        loadcheck::ReadArray(file, m_CollisionVertices.data(), static_cast<std::int64_t>(triangles) * 3, kClass);
        m_iCollisionTriangles = triangles;
    }

    const int cellsZ = static_cast<int>(m_fMapLength / CellSize);
    const int cellsX = static_cast<int>(m_fMapWidth / CellSize);
    // Cells are stored row by row along z. They come after the vertices, since ReadCell compares
    // triangle indices with the vertex count.
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i)
            ReadCell(file, i, j);

    ReadShapes(file);
    return true;
}

void CR4ShapeMgr::ReadCell(File& file, int x, int z)
{
    auto& slot = m_Cells[CellIndex(x, z)];
    slot.reset();
    // A zero marks an empty cell: its slot stays null and nothing more follows for it in the file.
    if (loadcheck::ReadInt32(file, kClass) == 0)
        return;
    slot = std::make_unique<__ShapeCell>();
    __ShapeCell& cell = *slot;
    const std::int32_t shapes = loadcheck::ReadInt32(file, kClass);
    if (shapes > MaxShapes)
        loadcheck::Refuse(file, kClass, "cell shape count " + std::to_string(shapes));
    if (shapes > 0) {
        loadcheck::CheckFits(file, shapes, 2, kClass);
        cell.shapes.resize(static_cast<std::size_t>(shapes));
        loadcheck::ReadArray(file, cell.shapes.data(), shapes, kClass);
    }
    const auto vertices = static_cast<std::int32_t>(m_CollisionVertices.size());
    // The file runs through x within z, while subCells is indexed x first, as FindSubCell does.
    for (int b = 0; b < 4; ++b) {
        for (int a = 0; a < 4; ++a) {
            const std::int32_t count = loadcheck::ReadInt32(file, kClass);
            if (count > MaxTriangles)
                loadcheck::Refuse(file, kClass, "sub-cell triangle count " + std::to_string(count));
            if (count <= 0)
                continue;
            loadcheck::CheckFits(file, count, 12, kClass);
            std::vector<std::int32_t>& tris = cell.subCells[a][b].triangles;
            tris.resize(static_cast<std::size_t>(count) * 3);
            loadcheck::ReadArray(file, tris.data(), static_cast<std::int64_t>(count) * 3, kClass);
            // Triangles naming a vertex the file does not hold are dropped here, once.
            std::size_t kept = 0;
            // Valid triangles are moved forward over dropped ones: with the second of three
            // invalid, the third moves from offset 6 to 3 and the size falls from 9 to 6. This
            // lets CheckMoveCollision use the indices without a check.
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const bool valid = std::all_of(tris.begin() + static_cast<std::ptrdiff_t>(t),
                                               tris.begin() + static_cast<std::ptrdiff_t>(t + 3),
                                               [vertices](std::int32_t i) { return i >= 0 && i < vertices; });
                if (!valid)
                    continue;
                std::copy_n(tris.begin() + static_cast<std::ptrdiff_t>(t), 3, tris.begin() + static_cast<std::ptrdiff_t>(kept));
                kept += 3;
            }
            tris.resize(kept);
            tris.shrink_to_fit();
        }
    }
}

void CR4ShapeMgr::ReadShapes(File& file)
{
    if (!m_Shapes.empty())
        ReleaseShapes();
    m_ObjectList.clear();
    const std::int32_t count = loadcheck::ReadInt32(file, kClass);
    if (count > MaxShapes)
        loadcheck::Refuse(file, kClass, "shape count " + std::to_string(count));
    loadcheck::CheckFits(file, count, kMinShapeBytes, kClass);
    if (count > 0)
        m_Shapes.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n) {
        const std::int32_t type = loadcheck::ReadInt32(file, kClass);
        CR4Shape* shape = (static_cast<std::uint32_t>(type) & kTypeShapeExtra) ? new CR4ShapeExtra() : new CR4Shape();
        shape->SetFormatVersion(m_iFileFormatVersion);
        // Stored before it reads, so a shape whose load throws is still freed by ReleaseShapes.
        m_Shapes.push_back(shape);
        shape->Load(file);
        // A shape with an object id gets a collision mesh made from its parts, where they have
        // geometry, in place of the one from its record, and starts visible only for kinds 0 and
        // 5.
        if (shape->m_iObjectId != 0) {
            m_ObjectList.push_back(shape);
            shape->BuildCollisionMeshFromParts();
            shape->m_bVisible = shape->m_iObjectKind == 0 || shape->m_iObjectKind == 5;
        }
        if (n % 64 == 0)
            OnLoadProgress(n, count);
    }
    // The cells were read before the shape count was known, so their indices are checked now.
    DropMissingShapeIndices();
    // Mark 0 means not yet ticked: the first frame counts up to 1, so no shape looks done already.
    m_TickedInFrame.assign(m_Shapes.size(), 0);
    m_iFrame = 0;
    m_RenderList.reserve(m_Shapes.size());
    m_Candidates.reserve(m_Shapes.size());
}

void CR4ShapeMgr::DropMissingShapeIndices()
{
    const std::size_t count = m_Shapes.size();
    for (auto& cell : m_Cells)
        if (cell)
            std::erase_if(cell->shapes, [count](std::uint16_t i) { return i >= count; });
}

__ShapeSubCell* CR4ShapeMgr::FindSubCell(float x, float z) const
{
    if (!(x >= 0.0f && z >= 0.0f) || x >= CellSize * CellCount || z >= CellSize * CellCount)
        return nullptr;
    // Cells are 16 units wide here and sub-cells 4: x = 37 falls in cell 2 (37 / 16) and, with 5
    // left over, in sub-cell 1.
    __ShapeCell* cell = Cell(static_cast<int>(x * 0.0625f), static_cast<int>(z * 0.0625f));
    if (!cell)
        return nullptr;
    return &cell->subCells[(static_cast<int>(x) % 16) / 4][(static_cast<int>(z) % 16) / 4];
}

int CR4ShapeMgr::GatherSubCellsOnSegment(const __Vector3& s, const __Vector3& e, __ShapeSubCell** out) const
{
    if (!out || !Finite(s) || !Finite(e))
        return 0;
    // Squares outside the grid are never listed, so the ranges are cut to it.
    const int aLo = TruncClamped(std::fmin(s.x, e.x) / SubCellSize, 0, kSubCellsPerAxis - 1);
    // The upper ends may go down to -1 while the lower ends stop at 0, so a segment well below the
    // grid gives an empty range instead of square 0.
    const int aHi = TruncClamped(std::fmax(s.x, e.x) / SubCellSize, -1, kSubCellsPerAxis - 1);
    const int bLo = TruncClamped(std::fmin(s.z, e.z) / SubCellSize, 0, kSubCellsPerAxis - 1);
    const int bHi = TruncClamped(std::fmax(s.z, e.z) / SubCellSize, -1, kSubCellsPerAxis - 1);
    int n = 0;
    for (int b = bLo; b <= bHi; ++b) {
        const float z0 = SubCellSize * static_cast<float>(b), z1 = z0 + SubCellSize;
        for (int a = aLo; a <= aHi; ++a) {
            const float x0 = SubCellSize * static_cast<float>(a), x1 = x0 + SubCellSize;
            const auto code = [&](const __Vector3& p) {
                return (p.z > z1 ? 0xF000u : 0u) | (p.z < z0 ? 0x0F00u : 0u) | (p.x > x1 ? 0x00F0u : 0u) |
                       (p.x < x0 ? 0x000Fu : 0u);
            };
            const unsigned cs = code(s), ce = code(e);
            // Each side of the square has its own bits. A bit shared by both ends puts the whole
            // segment beyond that side, so the square is skipped.
            if (cs & ce)
                continue;
            if (cs && ce) {
                const float x = (e.x - s.x) * (z1 - s.z) / (e.z - s.z) + s.x;
                if (x0 > x)
                    continue;
            }
            __ShapeCell* cell = Cell(a / 4, b / 4);
            if (!cell)
                continue;
            out[n++] = const_cast<__ShapeSubCell*>(&cell->subCells[a % 4][b % 4]);
            // out needs room for MaxSegmentSubCells entries; a longer segment is cut short here,
            // keeping the squares found first.
            if (n == MaxSegmentSubCells)
                return n;
        }
    }
    return n;
}

void CR4ShapeMgr::GatherSubCellsAround(const __Vector3& p, __ShapeSubCell** out) const
{
    static constexpr int kSteps[9][2] = {{0, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
    const bool inside = p.x >= 0.0f && p.z >= 0.0f && p.x < CellSize * CellCount && p.z < CellSize * CellCount;
    const int a = inside ? static_cast<int>(p.x) / 4 : 0;
    const int b = inside ? static_cast<int>(p.z) / 4 : 0;
    for (int k = 0; k < 9; ++k) {
        out[k] = nullptr;
        if (!inside)
            continue;
        const int sa = a + kSteps[k][0], sb = b + kSteps[k][1];
        // Negative squares are stopped before the division: -1 / 4 is 0 and would pick a cell
        // inside the grid, with -1 % 4 as a bad index.
        if (sa < 0 || sb < 0)
            continue;
        if (__ShapeCell* cell = Cell(sa / 4, sb / 4))
            out[k] = &cell->subCells[sa % 4][sb % 4];
    }
}

int CR4ShapeMgr::CompareCameraDistance(const CR4Shape* const* a, const CR4Shape* const* b)
{
    const __Vector3& eye = CurrentCameraData.vEye;
    const float da = (eye - (*a)->Position()).Length();
    const float db = (eye - (*b)->Position()).Length();
    return da < db ? -1 : (db < da ? 1 : 0);
}

bool CR4ShapeMgr::CheckMoveCollision(const __Vector3& s, const __Vector3& d, float distance, __Vector3* hit,
                                     __Vector3* normal, __Vector3* triangle) const
{
    if (!(distance > 0.0f))
        return false;
    const __Vector3 end = s + d * distance;
    __ShapeSubCell* cells[MaxSegmentSubCells];
    // Moves shorter than 4 still gather squares along 4 times d, so squares just ahead are listed
    // too; the hit test below keeps the true end.
    const int n = GatherSubCellsOnSegment(s, distance < 4.0f ? s + d * 4.0f : end, cells);
    if (n == 0)
        return false;

    float best = FLT_MAX;
    const __Vector3* v = m_CollisionVertices.data();
    for (int c = 0; c < n; ++c) {
        const std::vector<std::int32_t>& tris = cells[c]->triangles;
        for (std::size_t k = 0; k + 2 < tris.size(); k += 3) {
            const __Vector3 &A = v[tris[k]], &B = v[tris[k + 1]], &C = v[tris[k + 2]];
            float t, u, w;
            __Vector3 at;
            // A triangle counts when the ray meets it from s but no longer from the end, which
            // means the move passes through it. With distance 5, a wall 3 ahead counts; one 7
            // ahead is met from both points and is skipped.
            if (!IntersectTriangle(s, d, A, B, C, t, u, w, &at) || CheckIntersectTriangle(end, d, A, B, C))
                continue;
            const float along = (s - at).Length();
            if (along >= best)
                continue;
            // hit, normal and triangle are rewritten when a nearer triangle turns up, so they end
            // with the nearest.
            best = along;
            if (hit)
                *hit = at;
            if (normal) {
                *normal = (B - A).Cross(C - A);
                Vec3Normalize(normal);
            }
            if (triangle) {
                triangle[0] = A;
                triangle[1] = B;
                triangle[2] = C;
            }
        }
    }
    if (best < FLT_MAX)
        return true;

    // Shapes are tried only when no map triangle was hit, and only those the last TickShapesInView
    // found in view. m_Candidates is a shared buffer written in a const method, so calls on one
    // manager must not overlap.
    m_Candidates.clear();
    for (CR4Shape* shape : m_RenderList) {
        if (!shape->CollisionMesh() || shape->m_iObjectState == -1)
            continue;
        if ((shape->Position() - s).Length() <= 2.0f * shape->Radius() * shape->Scale().y)
            m_Candidates.push_back(shape);
    }
    if (m_Candidates.size() >= 2)
        std::sort(m_Candidates.begin(), m_Candidates.end(),
                  [](CR4Shape* a, CR4Shape* b) { return CompareCameraDistance(&a, &b) < 0; });
    // The first shape hit in order of distance from the camera, not from s, gives the result;
    // triangle is not written on this path.
    for (CR4Shape* shape : m_Candidates)
        if (shape->CollisionMesh()->CheckCollision(shape->Matrix(), s, end, hit, normal))
            return true;
    return false;
}

void CR4ShapeMgr::TickShapesInView(const __Vector3& eye, float farDistance)
{
    m_RenderList.clear();
    if (++m_iFrame == 0) { // after 2^32 frames the marks start again
        std::fill(m_TickedInFrame.begin(), m_TickedInFrame.end(), 0);
        m_iFrame = 1;
    }
    // The upper limit is CellCount, one past the last cell, since the loops stop before x1 and z1.
    const int x0 = TruncClamped((eye.x - farDistance) / CellSize, 0, CellCount);
    const int x1 = TruncClamped((eye.x + farDistance) / CellSize, 0, CellCount);
    const int z0 = TruncClamped((eye.z - farDistance) / CellSize, 0, CellCount);
    const int z1 = TruncClamped((eye.z + farDistance) / CellSize, 0, CellCount);
    for (int z = z0; z < z1; ++z) {
        for (int x = x0; x < x1; ++x) {
            const __ShapeCell* cell = m_Cells[CellIndex(x, z)].get();
            if (!cell)
                continue;
            for (std::uint16_t index : cell->shapes) {
                // The cells outlive ReleaseShapes: an index that names no shape any more is passed over.
                if (index >= m_Shapes.size() || index >= m_TickedInFrame.size())
                    continue;
                // A shape that spans several cells can be listed in each of them; the frame mark
                // lets it tick once.
                if (m_TickedInFrame[index] == m_iFrame)
                    continue;
                m_TickedInFrame[index] = m_iFrame;
                CR4Shape* shape = m_Shapes[index];
                shape->Tick(FRAME_ADVANCE);
                // Tick sets m_bCulled, so the test has to follow it.
                if (shape->m_bVisible && !shape->m_bCulled)
                    m_RenderList.push_back(shape);
            }
        }
    }
}
