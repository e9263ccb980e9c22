/*
 * Joins the ground, placed shapes, sky and birds of the current zone behind one object that loads,
 * ticks, queries and draws them. InitZone turns one zone table row into the files of each part,
 * with the terrain first because the colour maps take their count and format from it. Tick then
 * advances the parts against the current camera, and the render passes draw the result. Ground
 * queries go to the height map, while shape queries work on collision triangles or on the shape
 * manager's lists. Many entry points accept a part that is gone and answer with a fallback value,
 * but InitZone and Tick need all of them to exist.
 */
#include "R4Base/terrain/CR4TerrainManager.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/bird/CBirdMng.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/log/Clock.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/shape/CR4ClientShapeMgr.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/sky/CR4SkyMng.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/terrain/CR4Pond.h"
#include "R4Base/terrain/CR4River.h"
#include "R4Base/terrain/CR4Terrain.h"
#include "R4Base/terrain/CR4TerrainPatch.h"
#include "R4Base/texture/CR4Texture.h"
#include "R4Base/world/WorldHost.h"
#include "platform/base/Paths.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace wf::gfx;

namespace {

constexpr std::uint32_t kReportInterval = 5000; // ms
constexpr int kReportLines = 3;

// Calls visit(point, unit normal) for every collision face of the 4 m sub-cell under (x, z) that a ray
// straight down from 5000 m meets.
template <typename Visit>
void ForFacesUnder(const CR4ShapeMgr& shapes, float x, float z, Visit visit)
{
    // Visits come in the order the triangles are stored, not by height, so a visitor has to
    // compare hits itself. Without a sub-cell or a hit it is never called, and the caller's
    // starting values stand as the result.
    const __ShapeSubCell* cell = shapes.FindSubCell(x, z);
    if (!cell)
        return;
    const std::vector<__Vector3>& v = shapes.CollisionVertices();
    const __Vector3 origin{x, 5000.0f, z}, down{0.0f, -1.0f, 0.0f};
    // Three indices make one face. Testing i + 2 against the size drops an incomplete last group
    // (with 7 indices only i = 0 and 3 run) and cannot underflow on an empty list, as size() - 2
    // would.
    for (std::size_t i = 0; i + 2 < cell->triangles.size(); i += 3) {
        const auto ia = static_cast<std::size_t>(cell->triangles[i]), ib = static_cast<std::size_t>(cell->triangles[i + 1]),
                   ic = static_cast<std::size_t>(cell->triangles[i + 2]);
        // A negative index would become a huge size_t in the casts above, so this one test rejects
        // indices off either end of the vertex list.
        if (ia >= v.size() || ib >= v.size() || ic >= v.size())
            continue;
        float t, u, w;
        __Vector3 point;
        if (!IntersectTriangle(origin, down, v[ia], v[ib], v[ic], t, u, w, &point))
            continue;
        __Vector3 n = (v[ib] - v[ia]).Cross(v[ic] - v[ia]);
        Vec3Normalize(&n);
        visit(point, n);
    }
}

} // namespace

CR4TerrainManager::CR4TerrainManager()
    : m_pTerrain(std::make_unique<CR4Terrain>()), m_pShapeMgr(std::make_unique<CR4ClientShapeMgr>()),
      m_pSkyMng(std::make_unique<CR4SkyMng>()), m_pBirdMng(std::make_unique<CBirdMng>())
{
}

// A reset pointer is already null while its object is being destroyed, so a guarded query arriving
// during teardown takes its fallback branch instead of reaching a dead object.
CR4TerrainManager::~CR4TerrainManager()
{
    m_pTerrain.reset();
    m_pShapeMgr.reset();
    m_pSkyMng.reset();
    m_pBirdMng.reset();
}

void CR4TerrainManager::InitZone(int zone)
{
    // Without a row nothing below runs, so whatever was loaded before stays in place.
    const __TABLE_ZONE* row = Tables().Zones.Find(static_cast<std::uint32_t>(TheWorldHost().OwnZone()));
    if (!row) {
        WriteLog("Null Zone Data : {}", zone);
        return;
    }
    // Must come before LoadColorMaps, which reads the patch count and the format version of the
    // terrain. The light-map name is only stored here; the terrain's grid update opens that file
    // later.
    m_pTerrain->LoadFromFile(row->szCol1);
    m_pTerrain->SetLightMapFile(row->szCol4);
    LoadColorMaps(row->szCol3);

    m_pShapeMgr->Release();
    m_pShapeMgr->LoadFromFile(row->szCol5);

    m_pBirdMng->Release();
    m_pBirdMng->Load(CBirdMng::ListPathForTerrain(row->szCol1));

    m_pSkyMng->LoadFromFile(row->szCol8);
    m_pSkyMng->SetFixedHour(row->iCol10);
}

void CR4TerrainManager::LoadColorMaps(const std::string& fileName)
{
    // One colour map covers 4 x 4 patches (128 m).
    const int n = m_pTerrain->PatchCount() * 32 / 128;
    // Done before the file is opened, so a missing file leaves n x n empty maps rather than those
    // of the previous zone. With 1025 vertices per side there are 128 patches per side, and n =
    // 128 * 32 / 128 = 32.
    m_pTerrain->ResetColorMaps(n);
    FileReader file;
    if (!file.Open(platform::WidenPath(BasePath + fileName))) {
        WriteLog("Failed to load ColorMap - {}", fileName);
        return;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The records follow each other in one file in the order of this index, i outer and j
            // inner, so swapping the loops would put maps in the wrong places. The dereference
            // relies on ResetColorMaps having made all n x n textures.
            CR4Texture& map = *m_pTerrain->ColorMap(i * n + j);
            map.SetFormatVersion(m_pTerrain->FormatVersion());
            map.SetLOD(TheWorldHost().terrainTextureLOD);
            try {
                map.Load(file);
            } catch (const std::runtime_error&) {
                // a broken record leaves its map empty; the ones after it read on from there
            }
        }
        // Reported once per row. The colour maps own the stretch from 60 up to, but not including,
        // 75 of the loading bar: with n = 32, row 16 shows 50 % and position 67. When n is 0 the
        // loop does not run, so there is no division by zero.
        TheWorldHost().LoadingProgress(fmt::format("Loading colormap {} %", i * 100 / n), 60 + i * 15 / n);
    }
}

void CR4TerrainManager::Tick()
{
    // The terrain's grid update and the shape pass both read the current camera, so the camera has
    // to be set for this frame before Tick is called.
    m_pTerrain->Tick();
    m_pTerrain->River()->Tick();
    m_pTerrain->Pond()->Tick();
    m_pShapeMgr->TickShapesInView(CurrentCameraData.vEye, CurrentCameraData.fFP);
    m_pSkyMng->Tick();
    m_pBirdMng->Tick();
}

// --- ground queries ---

bool CR4TerrainManager::PushAboveGround(__Vector3& point, const __Vector3&, float offset)
{
    // The lift that puts the point exactly offset above the ground: ground 10, y 9.5 and offset 1
    // give 1.5, so y becomes 11. Off the map the height is -FLT_MAX, which makes the lift hugely
    // negative and leaves the point alone.
    const float a = GetHeight(point.x, point.z) - point.y + offset;
    // Written as a negated >= so that a NaN also returns false. A lift of exactly 0 returns true
    // without moving the point.
    if (!(a >= 0.0f))
        return false;
    point.y += a;
    return true;
}

float CR4TerrainManager::GetHeight(float x, float z) { return m_pTerrain ? m_pTerrain->GetHeight(x, z) : NO_GROUND_HEIGHT; }

bool CR4TerrainManager::PickGround(int x, int y, __Vector3& hit) { return m_pTerrain && m_pTerrain->Pick(x, y, &hit); }

bool CR4TerrainManager::CheckGroundHit(const __Vector3& p, __Vector3& d, float speed, __Vector3& hit)
{
    if (!m_pTerrain)
        return false;
    // Normalises the caller's vector in place, so d is of unit length afterwards, whether or not
    // there is a hit.
    Vec3Normalize(&d);
    const float s = speed * FrameTime;
    const float above = p.y - GetHeight(p.x, p.z);
    const float ahead = GetHeight(p.x + s * d.x, p.z + s * d.z);
    // No hit only if the point is above the ground both now and after this frame's step, since the
    // product of the two clearances is then positive. With clearances 2 and -1 the product is -2
    // and the step hits; a start on or under the ground hits at once.
    if (above > 0.0f && (p.y + s * d.y - ahead) * above > 0.0f)
        return false;
    // The hit is placed at the start position, 0.1 above its ground, and not where the path
    // crosses the surface.
    hit = {p.x, GetHeight(p.x, p.z) + 0.1f, p.z};
    return true;
}

// The result is not of unit length away from the map edge (its y is 16), so callers that need a
// unit normal must scale it. Without a terrain, normal keeps its old value.
void CR4TerrainManager::GetNormal(float x, float z, __Vector3& normal)
{
    if (m_pTerrain)
        normal = m_pTerrain->GetNormal(x, z);
}

// M vertices span M - 1 cells of 4 m, so 1025 vertices give 4096 m.
float CR4TerrainManager::GetWidth() { return m_pTerrain ? float(m_pTerrain->MapSize() - 1) * 4.0f : -FLT_MAX; }

bool CR4TerrainManager::IsInMap(float x, float z)
{
    if (!m_pTerrain)
        return false;
    const float w = float(m_pTerrain->MapSize() - 1) * 4.0f;
    // Keeps a 30 m border out of bounds, its inner line still counting as inside. Before a map is
    // loaded the size is 0 and w is -4, so no position passes.
    return x >= 30.0f && x <= w - 30.0f && z >= 30.0f && z <= w - 30.0f;
}

bool CR4TerrainManager::CheckIncline(const __Vector3& p, const __Vector3& m, float limit)
{
    if (!m_pTerrain)
        return false;
    __Vector3 n = m_pTerrain->GetNormal(p.x, p.z);
    const float len = n.Length();
    // Only x and z are scaled, because y is not used again. A zero normal is left as it is, giving
    // slope 0.
    if (len != 0.0f) {
        n.x /= len;
        n.z /= len;
    }
    // The horizontal part of a unit normal is the sine of the slope angle, so limit is a sine, not
    // degrees. A rise of 4 m over a 4 m cell gives the normal (-16, 16, 0) and slope 0.707.
    const float slope = std::sqrt(n.x * n.x + n.z * n.z);
    // The horizontal normal points downhill, so a dot product of 0 or less means moving uphill or
    // along the slope. Walking down a steep face therefore returns false, while a zero move on it
    // returns true.
    return slope > limit && n.x * m.x + n.z * m.z <= 0.0f;
}

// --- shape queries ---

bool CR4TerrainManager::CheckShapeCollision(__Vector3& end, const __Vector3& start, float radius)
{
    if (!m_pShapeMgr)
        return false;
    const __Vector3 d = end - start;
    const float dist = d.Length();
    // A move of zero length keeps the zero vector as its direction instead of dividing by 0.
    const __Vector3 u = dist != 0.0f ? d / dist : d;
    __Vector3 c{};
    if (!m_pShapeMgr->CheckMoveCollision(start, u, dist, &c, nullptr, nullptr))
        return false;
    // How far the end lies beyond the contact point. Moving from 0 to 10 with contact at 6 gives k
    // = 4: radius 1 pulls the end back to 6, while radius 3 (2 * 3 > 4) returns false with the end
    // unchanged.
    const float k = (end - c).Length();
    if (2.0f * radius > k)
        return false;
    end = end - u * k;
    return true;
}

float CR4TerrainManager::GetShapeHeight(const __Vector3& p, __Vector3* normal)
{
    if (!m_pShapeMgr)
        return NO_GROUND_HEIGHT;
    // Two candidates are kept in one pass: the highest face under p.y + 0.5, and the closest face
    // of all as the fallback. With p.y = 10, faces at 3, 10.4 and 14 give 10.4, since the half
    // metre lets a low step count as floor; faces at 12 and 14 only give 12.
    bool lower = false, nearest = false;
    __Vector3 lowerHit{}, lowerNormal{}, nearHit{}, nearNormal{};
    float nearDistance = 0.0f;
    ForFacesUnder(*m_pShapeMgr, p.x, p.z, [&](const __Vector3& hit, const __Vector3& n) {
        if (hit.y < p.y + 0.5f && (!lower || hit.y > lowerHit.y)) {
            lower = true;
            lowerHit = hit;
            lowerNormal = n;
        }
        const float d = (hit - p).Length();
        if (!nearest || d < nearDistance) {
            nearest = true;
            nearDistance = d;
            nearHit = hit;
            nearNormal = n;
        }
    });
    // Any hit sets nearest, so this is the case of no face in the column. The normal is then not
    // written.
    if (!lower && !nearest)
        return NO_GROUND_HEIGHT;
    if (normal)
        *normal = lower ? lowerNormal : nearNormal;
    return lower ? lowerHit.y : nearHit.y;
}

float CR4TerrainManager::GetShapeHeightAt(float x, float z, __Vector3* normal)
{
    if (!m_pShapeMgr)
        return NO_GROUND_HEIGHT;
    // Takes the top face whatever lies below it, so under a roof this gives the roof, where
    // GetShapeHeight can give the floor. The normal is rewritten with each higher hit and so ends
    // up matching the returned height.
    float best = NO_GROUND_HEIGHT;
    ForFacesUnder(*m_pShapeMgr, x, z, [&](const __Vector3& hit, const __Vector3& n) {
        if (hit.y > best) {
            best = hit.y;
            if (normal)
                *normal = n;
        }
    });
    return best;
}

// A linear search: the first shape in the list with the id wins, and null means none has it.
CR4Shape* CR4TerrainManager::GetShapeById(int objectId)
{
    if (!m_pShapeMgr)
        return nullptr;
    for (CR4Shape* s : m_pShapeMgr->ObjectList())
        if (s->m_iObjectId == objectId)
            return s;
    return nullptr;
}

CR4Shape* CR4TerrainManager::PickShape(int x, int y, bool onlyWithId, __Vector3* hit)
{
    if (!m_pShapeMgr || m_pShapeMgr->RenderList().empty())
        return nullptr;
    const __CameraData& cam = CurrentCameraData;
    __Vector3 origin, dir;
    ScreenToWorldRay(x, y, cam.mtxView, cam.mtxProjection, static_cast<int>(cam.vp.Width),
                     static_cast<int>(cam.vp.Height), origin, dir);
    // Sorts a copy, so the order in which RenderShapes draws is not disturbed. Keeping the copy in
    // a member lets later picks reuse its memory.
    m_PickOrder.assign(m_pShapeMgr->RenderList().begin(), m_pShapeMgr->RenderList().end());
    std::sort(m_PickOrder.begin(), m_PickOrder.end(), [](const CR4Shape* a, const CR4Shape* b) {
        // The comparison function takes pointers to the list elements and returns a signed result,
        // as qsort expects; std::sort needs a strict "comes before", hence < 0 and not <= 0.
        return CR4ShapeMgr::CompareCameraDistance(&a, &b) < 0;
    });
    for (CR4Shape* s : m_PickOrder) {
        if (onlyWithId && s->m_iObjectId < 1)
            continue;
        // The first shape in the sorted order whose mesh the ray meets ends the search, so the
        // sort decides between overlapping shapes.
        if (s->PickMesh(false, origin, dir, hit, nullptr) >= 0)
            return s;
    }
    return nullptr;
}

bool CR4TerrainManager::CheckShapeCollisionAlongMove(const __Vector3& start, const __Vector3& direction, float distance,
                                                     __Vector3* hit, __Vector3* normal, __Vector3* triangle)
{
    return m_pShapeMgr && m_pShapeMgr->CheckMoveCollision(start, direction, distance, hit, normal, triangle);
}

void CR4TerrainManager::RenderShapeCollision(const __Vector3& position)
{
    RenderDevice* dev = EngineDevice;
    if (!dev || !m_pShapeMgr)
        return;
    // Entries can stay null after gathering, and the drawing loop skips those.
    __ShapeSubCell* cells[9] = {};
    m_pShapeMgr->GatherSubCellsAround(position, cells);
    struct Vertex {
        float x, y, z;
        std::uint32_t color;
    };
    // Only the fill mode and the lighting are put back at the end; the world transform, stage 0,
    // texture and vertex format set below stay for whatever is drawn next.
    const std::uint32_t fill = dev->GetRenderState(RenderState::FillMode);
    const std::uint32_t lighting = dev->GetRenderState(RenderState::Lighting);
    dev->SetTransform(TransformType::World, Matrix4::Identity());
    dev->SetRenderState(RenderState::FillMode, Fill::Wireframe);
    // The vertices carry a colour but no normal, so lighting is off and stage 0 passes the vertex
    // colour straight through.
    dev->SetRenderState(RenderState::Lighting, 0);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    dev->SetTexture(0, nullptr);
    dev->SetFVF(0x042); // XYZ | DIFFUSE
    const std::vector<__Vector3>& v = m_pShapeMgr->CollisionVertices();
    for (const __ShapeSubCell* cell : cells) {
        if (!cell)
            continue;
        for (std::size_t i = 0; i + 2 < cell->triangles.size(); i += 3) {
            const auto a = static_cast<std::size_t>(cell->triangles[i]), b = static_cast<std::size_t>(cell->triangles[i + 1]),
                       c = static_cast<std::size_t>(cell->triangles[i + 2]);
            if (a >= v.size() || b >= v.size() || c >= v.size())
                continue;
            // Red, green and blue mark the first, second and third index, which makes the winding
            // of each face visible.
            const Vertex face[3] = {{v[a].x, v[a].y, v[a].z, 0xFFFF0000u},
                                    {v[b].x, v[b].y, v[b].z, 0xFF00FF00u},
                                    {v[c].x, v[c].y, v[c].z, 0xFF0000FFu}};
            dev->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, face, sizeof(Vertex));
            __Vector3 n = (v[b] - v[a]).Cross(v[c] - v[a]);
            Vec3Normalize(&n);
            // A line one unit long from the centre of the face, red at the face and white at the
            // tip, shows which way its normal points.
            const __Vector3 centre = (v[a] + v[b] + v[c]) / 3.0f, tip = centre + n;
            const Vertex line[2] = {{centre.x, centre.y, centre.z, 0xFFFF0000u}, {tip.x, tip.y, tip.z, 0xFFFFFFFFu}};
            dev->DrawPrimitiveUP(PrimitiveType::LineList, 1, line, sizeof(Vertex));
        }
    }
    dev->SetRenderState(RenderState::FillMode, fill);
    dev->SetRenderState(RenderState::Lighting, lighting);
}

// --- sky ---

std::uint32_t CR4TerrainManager::GetSkyColour() { return m_pSkyMng ? m_pSkyMng->GetSkyColour() : 0xFFFFFFFFu; }
// Without a sky the angle is -FLT_MAX, whereas the colour queries around it fall back to opaque
// white.
float CR4TerrainManager::GetSunAngle() { return m_pSkyMng ? m_pSkyMng->GetSunAngle() : -FLT_MAX; }
std::uint32_t CR4TerrainManager::GetFogColour() { return m_pSkyMng ? m_pSkyMng->GetFogColour() : 0xFFFFFFFFu; }

std::uint32_t CR4TerrainManager::GetLightDiffuse(int light)
{
    return m_pSkyMng ? m_pSkyMng->GetLightDiffuse(light) : 0xFFFFFFFFu;
}

std::uint32_t CR4TerrainManager::GetLightAmbient(int light)
{
    return m_pSkyMng ? m_pSkyMng->GetLightAmbient(light) : 0xFFFFFFFFu;
}

void CR4TerrainManager::SetGameTime(int year, int month, int day, int hour, int minute)
{
    if (m_pSkyMng)
        m_pSkyMng->SetGameTime(year, month, day, hour, minute);
}

void CR4TerrainManager::SetWeather(int kind, int strength)
{
    if (m_pSkyMng)
        m_pSkyMng->SetWeather(static_cast<std::uint8_t>(kind), strength);
}

// --- passes ---

void CR4TerrainManager::RenderTerrain()
{
    RenderDevice* dev = EngineDevice;
    if (!m_pTerrain || !dev)
        return;
    static constexpr TextureStageState kStage[] = {TextureStageState::ColorOp, TextureStageState::ColorArg1,
                                                   TextureStageState::ColorArg2};
    // The states read here are restored after the patches are drawn, because RenderPatches leaves
    // the setup of the pass to its caller.
    const std::uint32_t cull = dev->GetRenderState(RenderState::CullMode);
    const std::uint32_t zEnable = dev->GetRenderState(RenderState::ZEnable);
    std::uint32_t stages[3][3], address[2][2];
    for (std::uint32_t s = 0; s < 3; ++s)
        for (std::size_t k = 0; k < 3; ++k)
            stages[s][k] = dev->GetTextureStageState(s, kStage[k]);
    for (std::uint32_t s = 0; s < 2; ++s) {
        address[s][0] = dev->GetSamplerState(s, SamplerState::AddressU);
        address[s][1] = dev->GetSamplerState(s, SamplerState::AddressV);
    }

    dev->SetTransform(TransformType::World, Matrix4::Identity());
    Material material;
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {0.5f, 0.5f, 0.5f, 1};
    dev->SetMaterial(material);
    dev->SetRenderState(RenderState::FillMode, m_pTerrain->FillMode());
    dev->SetRenderState(RenderState::ShadeMode, m_pTerrain->ShadeMode());
    dev->SetRenderState(RenderState::CullMode, Cull::CCW);
    dev->SetRenderState(RenderState::ZEnable, ZBuffer::On);
    for (std::uint32_t s = 0; s < 2; ++s) {
        dev->SetSamplerState(s, SamplerState::AddressU, TexAddress::Mirror);
        dev->SetSamplerState(s, SamplerState::AddressV, TexAddress::Mirror);
    }
    ReportTerrain();
    m_pTerrain->RenderPatches();

    // Restored before the river and the pond are drawn, so they start from the caller's culling,
    // depth, stage and addressing states. Clearing the three textures keeps the last patch's maps
    // from staying bound.
    dev->SetRenderState(RenderState::CullMode, cull);
    dev->SetRenderState(RenderState::ZEnable, zEnable);
    for (std::uint32_t s = 0; s < 3; ++s) {
        for (std::size_t k = 0; k < 3; ++k)
            dev->SetTextureStageState(s, kStage[k], stages[s][k]);
        dev->SetTexture(s, nullptr);
    }
    for (std::uint32_t s = 0; s < 2; ++s) {
        dev->SetSamplerState(s, SamplerState::AddressU, address[s][0]);
        dev->SetSamplerState(s, SamplerState::AddressV, address[s][1]);
    }
    m_pTerrain->River()->Render();
    m_pTerrain->Pond()->Render();
}

void CR4TerrainManager::ReportTerrain()
{
    const std::uint32_t now = GetTickMilliseconds();
    // A new load count restarts the reports: up to three lines for each loaded map, the first at
    // least five seconds after the load is noticed here.
    if (m_pTerrain->LoadCount() != m_dwReportedLoad) {
        m_dwReportedLoad = m_pTerrain->LoadCount();
        m_iReports = 0;
        m_dwReportDue = now + kReportInterval;
    }
    // The signed difference survives the wrap of the millisecond counter. With now at 0xFFFFFF10
    // and the due time wrapped round to 4744, it is -4984, still waiting, where a plain now < due
    // would report too early.
    if (m_iReports >= kReportLines || static_cast<std::int32_t>(now - m_dwReportDue) < 0)
        return;
    ++m_iReports;
    m_dwReportDue = now + kReportInterval;
    const CR4Terrain& t = *m_pTerrain;
    const CR4Terrain::Rect& r = t.VisibleRect();
    int patches = 0, levels[4] = {};
    // The rectangle is inclusive and its empty default has right = -1, so nothing is counted
    // before the first update.
    for (int i = std::max(r.left, 0); i <= r.right; ++i) {
        for (int j = std::max(r.top, 0); j <= r.bottom; ++j) {
            const int level = t.Patch(i, j)->Level();
            ++patches;
            // Levels 1 to 3 count in their own slot and any other value in slot 0, logged as
            // "other", so the index stays inside the array.
            ++levels[level >= 1 && level <= 3 ? level : 0];
        }
    }
    int missing = 0;
    for (int i = 0; i < t.TileTextureCount(); ++i)
        missing += t.TileTexture(i)->Texture() ? 0 : 1;
    WriteLog("CR4Terrain diag: map {} lod {} center ({},{}) patches {} level1 {} level2 {} level3 {} other {} | tile "
             "textures {} null {} | colormaps {}",
             t.Name(), t.LevelOfDetail(), t.GridCentreX(), t.GridCentreZ(), patches, levels[1], levels[2], levels[3],
             levels[0], t.TileTextureCount(), missing, t.ColorMapCount());
}

void CR4TerrainManager::RenderShapes()
{
    if (!m_pShapeMgr)
        return;
    // PickShape searches this same list, so what is not drawn here cannot be picked either.
    for (CR4Shape* s : m_pShapeMgr->RenderList())
        s->Render();
}

void CR4TerrainManager::RenderSky()
{
    if (m_pSkyMng)
        m_pSkyMng->RenderSky();
}

void CR4TerrainManager::RenderBirds()
{
    if (m_pBirdMng)
        m_pBirdMng->Render();
}

void CR4TerrainManager::RenderWeather()
{
    if (m_pSkyMng)
        m_pSkyMng->RenderWeather();
}

// The same pass as RenderWeather, so a frame that calls both draws the weather twice.
void CR4TerrainManager::RenderGlobalEffects() { RenderWeather(); }
