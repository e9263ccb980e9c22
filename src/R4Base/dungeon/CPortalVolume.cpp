/*
 * Reads one volume's record and answers point and height questions about it. Load needs m_pOwner
 * set and the manager's placement list complete, because part and collision lists are checked
 * against placements found there by id. Links stay as id pairs in m_LinkIds until the manager
 * turns them into m_Links, so GetHeight finds nothing before that. GetHeight walks the collision
 * lists of linked volumes, while GetShapeHeight walks the volume's own whole shapes, and both add
 * m_fHeightOffset to what they find.
 */
#include "R4Base/dungeon/CPortalVolume.h"

#include "R4Base/dungeon/CPvsMgr.h"
#include "R4Base/dungeon/CollisionLists.h"
#include "R4Base/dungeon/DungeonGeometry.h"
#include "R4Base/files/File.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/shape/CR4SPart.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/world/CR4WorldBase.h"

#include <algorithm>

namespace {
constexpr const char* kClass = "CPortalVolume";
constexpr std::int64_t kMinPlacementBytes = 4 + 4 + 20 + 56;

// Bounds a count before memory is reserved or a loop runs on it. The comparison here is with the
// upper limit only, so callers treat a negative count as empty: their loops run zero times and
// their vector sizes are clamped to 0.
std::int32_t ReadCount(File& file, std::int64_t elementBytes)
{
    const std::int32_t n = loadcheck::ReadInt32(file, kClass);
    if (n > CPortalVolume::MaxCount)
        loadcheck::Refuse(file, kClass, "count " + std::to_string(n));
    loadcheck::CheckFits(file, n, elementBytes, kClass);
    return n;
}

// Keeps the triangles whose three indices lie in 0..vertices-1.
template <typename T>
std::vector<T> ValidTriangles(const std::vector<std::int32_t>& indices, int vertices)
{
    std::vector<T> kept;
    kept.reserve(indices.size() - indices.size() % 3);
    // With 4 vertices, {0,1,2, 1,2,4, 3} keeps only 0,1,2: the second triangle names vertex 4, and
    // the lone last index forms no triangle.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::int32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertices || b >= vertices || c >= vertices)
            continue;
        kept.insert(kept.end(), {static_cast<T>(a), static_cast<T>(b), static_cast<T>(c)});
    }
    return kept;
}
} // namespace

// Corners 0 to 3 form the bottom face and 4 to 7 lie above them in the same order. Contains relies
// on this numbering.
const __Vector3 CPortalVolume::BoxCorners[8] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1},
                                                {-1, 1, 1},  {1, 1, 1},  {1, 1, -1},  {-1, 1, -1}};
const std::uint16_t CPortalVolume::BoxTriangles[36] = {0, 1, 3, 2, 3, 1, 7, 3, 6, 2, 6, 3, 4, 0, 7, 3, 7, 0,
                                                       6, 2, 5, 1, 5, 2, 5, 1, 4, 0, 4, 1, 4, 7, 5, 6, 5, 7};

CPortalVolume::CPortalVolume() = default;
CPortalVolume::~CPortalVolume() = default;

bool CPortalVolume::Load(File& file)
{
    CR4Transform::Load(file);
    const std::int32_t unused = ReadCount(file, 8);
    // Three pairs move the position by 24 bytes; without the skip the shape count would be read
    // from this data.
    if (unused > 0 && !file.Seek(static_cast<std::int64_t>(unused) * 8, FILE_CURRENT_ORIGIN))
        loadcheck::Refuse(file, kClass, "unexpected end of file");

    const std::int32_t shapes = ReadCount(file, kMinPlacementBytes);
    for (std::int32_t i = 0; i < shapes; ++i)
        m_Shapes.push_back(m_pOwner->ReadPlacement(file, true));

    const std::int32_t links = ReadCount(file, 8);
    for (std::int32_t i = 0; i < links; ++i) {
        std::int32_t pair[2];
        loadcheck::ReadExact(file, pair, sizeof pair, kClass);
        m_LinkIds.emplace_back(pair[0], pair[1]);
    }
    ReadPartLists(file);
    ReadCollisionLists(file);
    return true;
}

void CPortalVolume::ReadPartLists(File& file)
{
    const std::int32_t records = ReadCount(file, 8);
    for (std::int32_t r = 0; r < records; ++r) {
        PortalPartList list;
        list.shapeId = loadcheck::ReadInt32(file, kClass);
        const tagShapeInfo* placement = m_pOwner->FindPlacement(list.shapeId);
        const CR4Shape* shape = placement ? placement->m_pShape : nullptr;
        const std::int32_t entries = ReadCount(file, 8);
        for (std::int32_t e = 0; e < entries; ++e) {
            const std::int32_t part = loadcheck::ReadInt32(file, kClass);
            const std::int32_t count = ReadCount(file, 4);
            // A negative count cast straight to size_t would ask for an enormous vector.
            std::vector<std::int32_t> indices(static_cast<std::size_t>(std::max(count, 0)));
            loadcheck::ReadArray(file, indices.data(), count, kClass);
            // The part is looked up after its indices are read, so a dropped entry still leaves
            // the file at the start of the next one.
            const CR4SPart* p = shape ? shape->Part(part) : nullptr;
            if (!p || !p->Mesh())
                continue;
            // An entry whose triangles all fail the check stays in the list with no indices.
            list.entries.push_back({part, ValidTriangles<std::uint16_t>(indices, p->Mesh()->NumVertices())});
        }
        if (!list.entries.empty())
            m_PartLists.push_back(std::move(list));
    }
}

void CPortalVolume::ReadCollisionLists(File& file)
{
    const std::int32_t records = ReadCount(file, 8);
    for (std::int32_t r = 0; r < records; ++r) {
        PortalCollisionList list;
        list.shapeId = loadcheck::ReadInt32(file, kClass);
        const std::int32_t count = ReadCount(file, 4);
        std::vector<std::int32_t> indices(static_cast<std::size_t>(std::max(count, 0)));
        loadcheck::ReadArray(file, indices.data(), count, kClass);
        const tagShapeInfo* placement = m_pOwner->FindPlacement(list.shapeId);
        const CR4VMesh* mesh = placement && placement->m_pShape ? placement->m_pShape->CollisionMesh() : nullptr;
        if (!mesh)
            continue;
        list.indices = ValidTriangles<std::int32_t>(indices, mesh->VertexCount());
        // Unlike a part entry, a collision list is left out when no valid triangle remains.
        if (!list.indices.empty())
            m_CollisionLists.push_back(std::move(list));
    }
}

__Vector3 CPortalVolume::Corner(int k) const { return Vec3TransformCoord(BoxCorners[k], m_Matrix); }

// Takes the x range from corners 0 and 1, y from 0 and 4, and z from 2 and 0, borders included.
// This describes the box only while the transform keeps it axis-aligned with positive scales: x
// scale 5 at position 10 gives 5..15.
bool CPortalVolume::Contains(const __Vector3& p) const
{
    const __Vector3 c0 = Corner(0), c1 = Corner(1), c2 = Corner(2), c4 = Corner(4);
    return c0.x <= p.x && p.x <= c1.x && c0.y <= p.y && p.y <= c4.y && c2.z <= p.z && p.z <= c0.z;
}

bool CPortalVolume::GetHeight(float x, float z, float& height) const
{
    for (const PortalLink& link : m_Links) {
        // The volume's own collision lists count only if it links to itself with a value of at
        // most 1.
        if (link.value > 1)
            continue;
        const bool found = dungeon::ForEachListedTriangle(
            *m_pOwner, *link.volume, [&](const __Vector3& A, const __Vector3& B, const __Vector3& C) {
                if (!dungeon::FloorUnder(A, B, C, x, z))
                    return false;
                // FloorUnder has already required a positive y in the face normal, so PlaneHeight
                // does not divide by zero.
                height = dungeon::PlaneHeight(A, B, C, x, z) + m_fHeightOffset;
                return true;
            });
        if (found)
            return true;
    }
    return false;
}

// The first matching face wins, not the highest or the nearest, and p.y plays no part. Without a
// match, normal is left as it was.
float CPortalVolume::GetShapeHeight(const __Vector3& p, __Vector3* normal) const
{
    float result = NO_INDOOR_HEIGHT;
    for (const auto& placement : m_Shapes) {
        const CR4VMesh* mesh = placement->m_pShape ? placement->m_pShape->CollisionMesh() : nullptr;
        if (!mesh)
            continue;
        __Vector3 centre;
        float radius;
        // The mesh test above ensures that this call fills both values.
        placement->CollisionSphere(centre, radius);
        const float dx = p.x - centre.x, dz = p.z - centre.z;
        if (dx * dx + dz * dz > radius * radius)
            continue; // no face of this shape lies under the point
        // The placement's own matrix is used, so the shared shape need not be moved here first.
        const bool found = dungeon::ForEachTriangle(
            *mesh, placement->Matrix(), [&](const __Vector3& A, const __Vector3& B, const __Vector3& C) {
                if (!dungeon::FloorUnder(A, B, C, p.x, p.z))
                    return false;
                result = dungeon::PlaneHeight(A, B, C, p.x, p.z) + m_fHeightOffset;
                if (normal)
                    *normal = dungeon::UnitNormal(A, B, C);
                return true;
            });
        if (found)
            break;
    }
    return result;
}
