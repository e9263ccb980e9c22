/*
 * Answers height, picking and collision queries for an indoor zone and draws it, all on the
 * volumes kept by m_Pvs. Tick refreshes the current volume and the visibility marks, and the
 * queries depend on that state: some go through the links of the current volume, others through
 * the volumes marked visible. Ray queries share one pattern, a best distance that starts at the
 * length allowed and shrinks with each nearer hit. Shapes are put in place from their placement
 * before they are picked or drawn.
 */
#include "R4Base/dungeon/CDungeonManager.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/dungeon/CPortalVolume.h"
#include "R4Base/dungeon/CollisionLists.h"
#include "R4Base/dungeon/DungeonGeometry.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/mesh/MeshRender.h"
#include "R4Base/shape/CR4SPart.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/world/WorldHost.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace wf::gfx;

namespace {

// The faces of a collision mesh moved by offset along their unit normals; f(A', B', C', unit normal)
// until it returns true.
template <typename F>
bool ForEachMovedTriangle(const CR4VMesh& mesh, const __Matrix44& m, float offset, F&& f)
{
    // The callback's result is passed on, so returning true ends the walk over the mesh. The
    // normal handed over is that of the unmoved face, which a shift does not change.
    return dungeon::ForEachTriangle(mesh, m, [&](const __Vector3& A, const __Vector3& B, const __Vector3& C) {
        const __Vector3 n = dungeon::UnitNormal(A, B, C);
        const __Vector3 shift = n * offset;
        return f(A + shift, B + shift, C + shift, n);
    });
}

// The nearest hit of the ray from origin along the unit direction u on the faces of the whole shapes
// of volume, when nearer than best; best and the outputs follow it.
bool NearestShapeHit(const CPortalVolume& volume, const __Vector3& origin, const __Vector3& u, float& best,
                     __Vector3* hit, __Vector3* normal, __Vector3* triangle)
{
    // The caller's u may have another length, and the sphere test below needs a unit vector to
    // measure distances along the ray. The hits themselves are measured from the points, so they
    // do not depend on the length of u.
    __Vector3 unit = u;
    Vec3Normalize(&unit);
    bool found = false;
    for (const auto& placement : volume.m_Shapes) {
        const CR4VMesh* mesh = placement->m_pShape ? placement->m_pShape->CollisionMesh() : nullptr;
        if (!mesh)
            continue;
        // Shapes whose sphere the ray passes by within the distance still searched are not looked into.
        __Vector3 centre;
        float radius;
        placement->CollisionSphere(centre, radius);
        // The faces are moved by this offset before the test, so the sphere has to take it in as
        // well; otherwise a ray touching only a moved face could be skipped.
        radius += volume.m_fFaceOffset;
        // The point of the searched stretch closest to the centre. With best at 10, a centre 14
        // along the ray is measured from 10 and one behind the origin from 0.
        const float along = std::clamp((centre - origin).Dot(unit), 0.0f, best);
        if ((origin + unit * along - centre).LengthSquared() > radius * radius)
            continue;
        ForEachMovedTriangle(*mesh, placement->Matrix(), volume.m_fFaceOffset,
                             [&](const __Vector3& A, const __Vector3& B, const __Vector3& C, const __Vector3& n) {
                                 float t, tu, tv;
                                 __Vector3 at;
                                 if (!IntersectTriangle(origin, u, A, B, C, t, tu, tv, &at))
                                     return false;
                                 const float d = (at - origin).Length();
                                 // With best at 10 and faces at 7, 9 and 4, the 7 is taken, the 9
                                 // is rejected and the 4 replaces the 7. At equal distance the
                                 // earlier face stays.
                                 if (d >= best)
                                     return false;
                                 best = d;
                                 found = true;
                                 if (hit)
                                     *hit = at;
                                 if (normal)
                                     *normal = n;
                                 if (triangle) {
                                     triangle[0] = A;
                                     triangle[1] = B;
                                     triangle[2] = C;
                                 }
                                 // Goes on even after a hit, since a later face may be nearer.
                                 return false;
                             });
    }
    return found;
}

} // namespace

CDungeonManager::CDungeonManager() : m_Pvs("R4Indoor\\") {}

CDungeonManager::~CDungeonManager() = default;

void CDungeonManager::InitZone(int zone)
{
    // The row comes from the host's own zone; the argument appears only in the log message.
    // Without a row, the volumes loaded before stay as they are.
    const __TABLE_ZONE* row = Tables().Zones.Find(static_cast<std::uint32_t>(TheWorldHost().OwnZone()));
    if (!row) {
        WriteLog("Null Zone data : {}", zone);
        return;
    }
    m_Pvs.LoadFromFile(row->szCol1);
}

void CDungeonManager::Tick() { m_Pvs.FindCurrentVolume(false, nullptr); }

CPortalVolume* CDungeonManager::EnsureCurrentVolume()
{
    // The search can still end without a volume, so callers have to test the result for null. A
    // volume already found is kept until the next search, even if the player has moved since.
    if (!m_Pvs.CurrentVolume())
        m_Pvs.FindCurrentVolume(false, nullptr);
    return m_Pvs.CurrentVolume();
}

float CDungeonManager::GetHeight(float x, float z)
{
    CPortalVolume* current = EnsureCurrentVolume();
    // This is the answer when there is no current volume.
    float height = NO_INDOOR_HEIGHT;
    if (current)
        current->GetHeight(x, z, height);
    return height;
}

bool CDungeonManager::IsInMap(float x, float z)
{
    CPortalVolume* current = EnsureCurrentVolume();
    float height = 0.0f;
    return current && current->GetHeight(x, z, height);
}

float CDungeonManager::GetShapeHeight(const __Vector3& position, __Vector3* normal)
{
    float best = NO_INDOOR_HEIGHT;
    for (const auto& v : m_Pvs.Volumes()) {
        if (!v->m_bVisible)
            continue;
        // Starting from NO_INDOOR_HEIGHT, the highest shape of the visible volumes wins, and that
        // value comes back when none is visible.
        best = std::max(best, v->GetShapeHeight(position, normal));
    }
    return best;
}

float CDungeonManager::GetShapeHeightAt(float x, float z, __Vector3*)
{
    float best = NO_INDOOR_HEIGHT;
    CPortalVolume* where = nullptr;
    // Looks at every volume, visible or not, because the point asked about may lie away from the
    // player.
    for (const auto& v : m_Pvs.Volumes()) {
        const float h = v->GetShapeHeight({x, NO_INDOOR_HEIGHT, z}, nullptr);
        if (h > best) {
            best = h;
            where = v.get();
        }
    }
    // The best height lies in a volume that is not marked visible, so the current volume is
    // searched again around that point. This query can therefore change what later queries look at
    // and what is drawn.
    if (where && !where->m_bVisible) {
        const __Vector3 p{x, best, z};
        m_Pvs.FindCurrentVolume(true, &p);
    }
    return best;
}

bool CDungeonManager::CheckShapeCollisionAlongMove(const __Vector3& start, const __Vector3& direction, float distance,
                                                   __Vector3* hit, __Vector3* normal, __Vector3* triangle)
{
    CPortalVolume* current = EnsureCurrentVolume();
    if (!current)
        return false;
    // The length of the whole move, whatever the length of direction: a direction 2 long and a
    // distance of 3 allow hits nearer than 6.
    float best = (direction * distance).Length();
    bool found = false;
    for (const PortalLink& link : current->m_Links)
        if (link.value <= 1)
            found |= NearestShapeHit(*link.volume, start, direction, best, hit, normal, triangle);
    return found;
}

bool CDungeonManager::CheckShapeCollision(__Vector3& end, const __Vector3& start, float)
{
    const float length = (end - start).Length();
    __Vector3 u = end - start;
    Vec3Normalize(&u);
    float best = length;
    bool found = false;
    // The same best goes through all the volumes, so a later one counts only with a nearer hit.
    // The |= does not short-circuit, so each visible volume is searched even after a hit.
    for (const auto& v : m_Pvs.Volumes())
        if (v->m_bVisible)
            found |= NearestShapeHit(*v, start, u, best, nullptr, nullptr, nullptr);
    // For a start at x = 0, an end at x = 10 and a face crossing at x = 4, end moves back to x =
    // 4. Without a hit it keeps its value.
    if (found && best < length)
        end = start + u * best;
    return found;
}

bool CDungeonManager::PushAboveGround(__Vector3& point, const __Vector3& second, float)
{
    const float length = (second - point).Length();
    // The ray runs from second to point, so the hit kept is the one nearest to second and point
    // ends on the near side of whatever lies between them.
    __Vector3 u = point - second;
    Vec3Normalize(&u);
    float best = length;
    bool found = false;
    for (const auto& v : m_Pvs.Volumes()) {
        if (!v->m_bVisible)
            continue;
        const __Vector3 lift{0, v->m_fFloorLift, 0};
        dungeon::ForEachListedTriangle(m_Pvs, *v, [&](const __Vector3& A0, const __Vector3& B0, const __Vector3& C0) {
            // The lift is straight up and the shift follows the face's normal. For a level face at
            // height 0 facing up, a lift of 0.25 and an offset of 0.25 put it at 0.5; with second
            // at height 5 and point at -1 directly below, best becomes 4.5 and point ends at 0.5.
            const __Vector3 A = A0 + lift, B = B0 + lift, C = C0 + lift;
            const __Vector3 shift = dungeon::UnitNormal(A, B, C) * v->m_fFaceOffset;
            float t, tu, tv;
            __Vector3 at;
            if (IntersectTriangle(second, u, A + shift, B + shift, C + shift, t, tu, tv, &at)) {
                const float d = (at - second).Length();
                if (d < best) {
                    best = d;
                    found = true;
                }
            }
            return false;
        });
    }
    if (found && best < length)
        point = second + u * best;
    return found;
}

bool CDungeonManager::PickGround(int x, int y, __Vector3& hit)
{
    if (m_Pvs.Volumes().empty())
        return false;
    __Vector3 origin, dir;
    if (!CR4Shape::CameraRay(x, y, origin, dir))
        return false;
    Vec3Normalize(&dir);
    const __Vector3 eye = CurrentCameraData.vEye;
    // A pick has no range limit, so the first floor hit is always accepted.
    float best = FLT_MAX;
    bool found = false;
    for (const auto& v : m_Pvs.Volumes()) {
        if (!v->m_bVisible)
            continue;
        // The first floor face the ray meets in a volume ends that volume's search.
        dungeon::ForEachListedTriangle(m_Pvs, *v, [&](const __Vector3& A, const __Vector3& B, const __Vector3& C) {
            float t, tu, tv;
            __Vector3 at;
            if (!IntersectTriangle(origin, dir, A, B, C, t, tu, tv, &at))
                return false;
            const __Vector3 n = dungeon::UnitNormal(A, B, C);
            // The horizontal part of the unit normal is 0 for a level face and 1 for a wall. A
            // normal of (0.6, 0.8, 0) gives 0.6 and counts as floor only if the volume's limit is
            // above that. Steeper faces do not stop the ray.
            if (std::sqrt(n.x * n.x + n.z * n.z) >= v->m_fFloorSlope)
                return false;
            // Volumes are compared by distance from the eye, and hit is written only for an
            // accepted face, so it keeps the caller's value on failure.
            const float d = (at - eye).Length();
            if (d <= best) {
                best = d;
                hit = at;
                found = true;
            }
            return true;
        });
    }
    return found;
}

CR4Shape* CDungeonManager::GetShapeById(int objectId)
{
    CPortalVolume* current = EnsureCurrentVolume();
    if (!current)
        return nullptr;
    // Only volumes linked from the current one are searched, so an object elsewhere in the zone
    // gives null.
    for (const PortalLink& link : current->m_Links) {
        for (const auto& placement : link.volume->m_Shapes) {
            if (placement->m_iObjectId != objectId || !placement->m_pShape)
                continue;
            // Done before returning, so that the caller finds this placement's object values on
            // the shape.
            placement->CopyObjectValuesToShape();
            return placement->m_pShape;
        }
    }
    return nullptr;
}

CR4Shape* CDungeonManager::PickShape(int x, int y, bool onlyWithId, __Vector3* hit)
{
    CPortalVolume* current = EnsureCurrentVolume();
    if (!current)
        return nullptr;
    const __CameraData& cam = CurrentCameraData;
    __Vector3 origin, dir;
    ScreenToWorldRay(x, y, cam.mtxView, cam.mtxProjection, static_cast<int>(cam.vp.Width),
                     static_cast<int>(cam.vp.Height), origin, dir);
    for (const PortalLink& link : current->m_Links) {
        for (const auto& placement : link.volume->m_Shapes) {
            if (!placement->m_pShape || (onlyWithId && placement->m_iObjectId <= 0))
                continue;
            // The shape has to stand where this placement puts it before the ray is tested against
            // its mesh.
            placement->PlaceShape();
            // A negative result is a miss. The first placement hit ends the search, so the order
            // of links and placements decides between shapes that lie behind one another.
            if (placement->m_pShape->PickMesh(false, origin, dir, hit, nullptr) < 0)
                continue;
            placement->CopyObjectValuesToShape();
            return placement->m_pShape;
        }
    }
    return nullptr;
}

void CDungeonManager::RenderTerrain()
{
    for (const auto& v : m_Pvs.Volumes())
        if (v->m_bVisible)
            RenderVolume(*v);
}

void CDungeonManager::RenderVolume(CPortalVolume& volume)
{
    RenderDevice* device = meshrender::Device();
    if (!device)
        return;
    const RenderState switched[] = {RenderState::FogEnable, RenderState::AlphaBlendEnable, RenderState::Lighting};
    bool wasOn[3];
    for (int i = 0; i < 3; ++i) {
        wasOn[i] = device->GetRenderState(switched[i]) != 0;
        // Only states that were on are switched off, and wasOn lets the end of the method switch
        // on just those.
        if (wasOn[i])
            device->SetRenderState(switched[i], 0);
    }
    // Saved here and written back after the draws, so a change made while drawing does not outlast
    // this volume.
    const std::uint32_t pointSize = device->GetRenderState(RenderState::PointSize);
    device->SetTransform(TransformType::World, Matrix4::Identity());
    device->SetTexture(0, nullptr);

    for (const auto& placement : volume.m_Shapes) {
        CR4Shape* shape = placement->m_pShape;
        if (!shape)
            continue;
        placement->PlaceShape();
        shape->Tick(dungeon::IndoorFrame);
        // Visibility has been decided by volume, so a culling mark left on the shape must not
        // suppress the draw.
        shape->m_bCulled = false;
        shape->Render();
    }
    for (const PortalPartList& list : volume.m_PartLists) {
        // Looked up by id among all placements of m_Pvs, not just those of this volume; a list
        // whose shape is not found is skipped.
        const tagShapeInfo* placement = m_Pvs.FindPlacement(list.shapeId);
        if (!placement || !placement->m_pShape)
            continue;
        placement->PlaceShape();
        for (const PortalPartEntry& entry : list.entries) {
            CR4SPart* part = placement->m_pShape->Part(entry.part);
            if (!part)
                continue;
            // Cleared for the same reason as the culling mark above. Only the triangles in the
            // entry's index list are drawn, not the whole part.
            part->m_bOutOfCameraRange = 0;
            if (part->m_PMInst.NumVertices() >= 1)
                part->RenderTriangles(entry.indices.data(), static_cast<int>(entry.indices.size()));
        }
    }

    device->SetRenderState(RenderState::PointSize, pointSize);
    for (int i = 0; i < 3; ++i)
        if (wasOn[i])
            device->SetRenderState(switched[i], 1);
}
