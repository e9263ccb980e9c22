/*
 * Loads a world object's parts, keeps their world matrices under the object's own, culls and draws
 * them, and answers ray picks. Load reads the base transform first, then the parts, and measures
 * the box last, because the box needs both meshes and matrices. Tick must come before Render in a
 * frame: it sets the culling flags of the shape and its parts that Render goes by. Part matrices
 * already contain the shape's matrix, so code that needs shape space multiplies by its inverse. A
 * collision mesh can also be built from the parts and handed to the mesh manager.
 */
#include "R4Base/shape/CR4Shape.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/files/File.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/shape/CR4SPart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {
constexpr const char* kClass = "CR4Shape";
// The smallest part record: pivot, name count, material, texture count and rate.
constexpr std::int64_t kMinPartBytes = 12 + 4 + 92 + 4 + 4;
// Above this many triangles a part's box is tested before its triangles.
constexpr int kPickBoxTriangles = 64;

// The world-space box around the box lo..hi under m (all eight corners, so a turned box stays whole).
void TransformBox(const __Vector3& lo, const __Vector3& hi, const __Matrix44& m, __Vector3& outLo, __Vector3& outHi)
{
    outLo = {FLT_MAX, FLT_MAX, FLT_MAX};
    outHi = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The low three bits of i choose the corner: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
    for (int i = 0; i < 8; ++i) {
        const __Vector3 c = Vec3TransformCoord({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}, m);
        outLo = {std::fmin(outLo.x, c.x), std::fmin(outLo.y, c.y), std::fmin(outLo.z, c.z)};
        outHi = {std::fmax(outHi.x, c.x), std::fmax(outHi.y, c.y), std::fmax(outHi.z, c.z)};
    }
}

bool RayHitsBox(const __Vector3& origin, const __Vector3& dir, const __Vector3& lo, const __Vector3& hi,
                const __Matrix44& m)
{
    // The upright world box can be larger than the turned one, so a hit here only lets the caller
    // go on to the triangles; a miss rules them out.
    __Vector3 a, b;
    TransformBox(lo, hi, m, a, b);
    return IntersectRayBox(origin, dir, a, b);
}

// Counts up for the life of the process and is shared by all shapes, so that shapes with the same
// file name still get different mesh names.
std::uint64_t g_nextCollisionSerial = 0;
} // namespace

CR4Shape::CR4Shape() { m_dwType |= OBJ_SHAPE; }

CR4Shape::~CR4Shape() { DeleteParts(); }

void CR4Shape::DeleteParts()
{
    for (CR4SPart* p : m_Parts)
        delete p;
    m_Parts.clear();
}

void CR4Shape::Release()
{
    m_bVisible = true;
    m_bCulled = false;
    DeleteParts();
    m_iObjectGroup = m_iObjectId = m_iObjectKind = m_iObjectParam = m_iObjectState = 0;
    CR4TransformCollision::Release();
}

bool CR4Shape::Load(File& file)
{
    CR4TransformCollision::Load(file);
    const std::int32_t count = loadcheck::ReadInt32(file, kClass);
    if (count < 0 || count > MaxParts)
        loadcheck::Refuse(file, kClass, "part count " + std::to_string(count));
    // A part takes at least 116 bytes, so 10 parts need 1160 bytes left in the file; a damaged
    // count is refused before memory is reserved for it.
    loadcheck::CheckFits(file, count, kMinPartBytes, kClass);
    DeleteParts();
    m_Parts.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto* part = new CR4SPart();
        m_Parts.push_back(part); // owned before it reads, so a refused part is freed with the shape
        part->Load(file);
        // The pivot offset is applied first and the shape's matrix second; RecalcMatrix must keep
        // the same order.
        MatrixTranslation(&part->m_Matrix, part->m_vPivot.x, part->m_vPivot.y, part->m_vPivot.z);
        MatrixMultiplyInPlace(&part->m_Matrix, &m_Matrix);
    }
    std::int32_t values[5];
    loadcheck::ReadExact(file, values, sizeof values, kClass);
    m_iObjectGroup = values[0];
    m_iObjectId = values[1];
    m_iObjectKind = values[2];
    m_iObjectParam = values[3];
    m_iObjectState = values[4];
    FindMinMax();
    return true;
}

float CR4Shape::MaxScale() const { return std::max({m_vScale.x, m_vScale.y, m_vScale.z}); }

void CR4Shape::RecalcMatrix()
{
    CR4TransformCollision::RecalcMatrix();
    for (CR4SPart* p : m_Parts) {
        if (!p)
            continue;
        MatrixTranslation(&p->m_Matrix, p->m_vPivot.x, p->m_vPivot.y, p->m_vPivot.z);
        MatrixMultiplyInPlace(&p->m_Matrix, &m_Matrix);
    }
}

void CR4Shape::FindMinMax()
{
    if (m_Parts.empty()) {
        m_fRadius = 0.0f;
        m_vMin = m_vMax = {0, 0, 0};
        return;
    }
    __Matrix44 inverse;
    // The part matrices include the shape's matrix, so its inverse brings the corners back to
    // shape space, without the shape's scale.
    MatrixInverse(&m_Matrix, &inverse);
    m_vMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    m_vMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const CR4SPart* p : m_Parts) {
        __Vector3 lo{0, 0, 0}, hi{0, 0, 0};
        if (p && p->Mesh()) {
            lo = Vec3TransformCoord(Vec3TransformCoord(p->Mesh()->Min(), p->m_Matrix), inverse);
            hi = Vec3TransformCoord(Vec3TransformCoord(p->Mesh()->Max(), p->m_Matrix), inverse);
        } else {
            lo = hi = Vec3TransformCoord({0, 0, 0}, inverse);
        }
        m_vMin = {std::fmin(m_vMin.x, lo.x), std::fmin(m_vMin.y, lo.y), std::fmin(m_vMin.z, lo.z)};
        m_vMax = {std::fmax(m_vMax.x, hi.x), std::fmax(m_vMax.y, hi.y), std::fmax(m_vMax.z, hi.z)};
    }
    // Half the box diagonal: a box of 6 by 8 by 0 gives 5. It is unscaled, so users multiply it by
    // the scale.
    m_fRadius = (m_vMax - m_vMin).Length() * 0.5f;
}

void CR4Shape::Tick(float frame)
{
    if (!m_bVisible)
        return;
    const __CameraData& cam = CurrentCameraData;
    const float scale = MaxScale();
    // The distance is measured to the shape's position, not to its box centre; twice the radius
    // covers a box that reaches out from that position to one side. With radius 5, scale 2 and fFP
    // 100 the shape is culled beyond 120.
    if ((cam.vEye - m_vPos).Length() > 2.0f * m_fRadius * scale + cam.fFP) {
        m_bCulled = true;
        return;
    }
    const __Vector3 centre = (Vec3TransformCoord(m_vMin, m_Matrix) + Vec3TransformCoord(m_vMax, m_Matrix)) * 0.5f;
    if (IsOutOfFrustum(cam, centre, m_fRadius * m_vScale.y)) {
        m_bCulled = true;
        return;
    }
    m_bCulled = false;
    // A culled shape has returned by now, so its key animation stands still while out of view. The
    // parts follow, because they take the matrix the animation leaves.
    CR4TransformCollision::Tick(frame);
    for (CR4SPart* p : m_Parts)
        if (p)
            p->Tick(m_Matrix, m_qRot, scale);
}

void CR4Shape::Render()
{
    if (!m_bVisible || m_bCulled)
        return;
    for (CR4SPart* p : m_Parts)
        if (p && !p->m_bOutOfCameraRange && p->m_PMInst.NumVertices() > 0)
            p->Render();
}

bool CR4Shape::CameraRay(int x, int y, __Vector3& origin, __Vector3& dir)
{
    const __CameraData& cam = CurrentCameraData;
    if (cam.vp.Width == 0 || cam.vp.Height == 0)
        return false;
    // Pixels become -1..1 and are divided by the projection's scale: x = 600 in a width of 800
    // gives 0.5 before the division. Screen y runs downward, hence the minus for py.
    const float px = (2.0f * static_cast<float>(x) / static_cast<float>(cam.vp.Width) - 1.0f) / cam.mtxProjection.m[0][0];
    const float py = -(2.0f * static_cast<float>(y) / static_cast<float>(cam.vp.Height) - 1.0f) / cam.mtxProjection.m[1][1];
    const __Matrix44& inv = cam.mtxViewInverse;
    // The view-space direction (px, py, 1) turned by the inverse view's axes; the fixed 1 is why
    // it is not unit length.
    dir = {px * inv.m[0][0] + py * inv.m[1][0] + inv.m[2][0], px * inv.m[0][1] + py * inv.m[1][1] + inv.m[2][1],
           px * inv.m[0][2] + py * inv.m[1][2] + inv.m[2][2]};
    origin = inv.Position();
    return true;
}

int CR4Shape::Pick(std::uint32_t ignoreBox, int x, int y, __Vector3* hit, __Vector3* normal)
{
    __Vector3 origin, dir;
    if (!CameraRay(x, y, origin, dir))
        return -1;
    return PickMesh(ignoreBox != 0, origin, dir, hit, normal);
}

int CR4Shape::PickMesh(bool ignoreBox, const __Vector3& origin, const __Vector3& dir, __Vector3* hit,
                       __Vector3* normal) const
{
    if (!ignoreBox && !RayHitsBox(origin, dir, m_vMin, m_vMax, m_Matrix))
        return -1;
    for (std::size_t i = 0; i < m_Parts.size(); ++i) {
        const CR4SPart* p = m_Parts[i];
        if (!p || !p->Mesh())
            continue;
        const CR4PMesh& mesh = *p->Mesh();
        const int triangles = p->m_PMInst.NumIndices() / 3;
        if (triangles > kPickBoxTriangles && !RayHitsBox(origin, dir, mesh.Min(), mesh.Max(), p->m_Matrix))
            continue;
        __Matrix44 inverse;
        MatrixInverse(&p->m_Matrix, &inverse);
        // Moving the ray into the part's space once saves transforming the vertices. The direction
        // takes no translation and is not normalised, so it still matches the ray after scaling.
        const __Vector3 o = Vec3TransformCoord(origin, inverse);
        const __Vector3 d = Vec3TransformNormal(dir, inverse);
        const std::uint16_t* idx = p->m_PMInst.Indices();
        const __VertexT1* v = mesh.Vertices();
        for (int k = 0; k < triangles; ++k) {
            const __Vector3& a = v[idx[3 * k]].v;
            const __Vector3& b = v[idx[3 * k + 1]].v;
            const __Vector3& c = v[idx[3 * k + 2]].v;
            if (!CheckIntersectTriangle(o, d, a, b, c))
                continue;
            float t, tu, tv;
            __Vector3 local;
            IntersectTriangle(o, d, a, b, c, t, tu, tv, &local);
            if (hit)
                *hit = Vec3TransformCoord(local, p->m_Matrix);
            if (normal) {
                __Vector3 n = (b - a).Cross(c - b);
                Vec3Normalize(&n);
                *normal = Vec3TransformNormal(n, inverse);
            }
            // The first triangle hit ends the search, in part order and then index order;
            // distances along the ray are not compared.
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes ownership of the mesh: from here it belongs to the manager or is deleted, so the caller
// must not delete it. Null keeps the present collision mesh.
void CR4Shape::AdoptCollisionMesh(CR4VMesh* mesh)
{
    if (!mesh)
        return;
    mesh->FindMinMax();
    auto& mng = CR4Mng<CR4VMesh>::Instance();
    do
        mesh->SetFileName(fmt::format("{}_collision_{}.r4vmesh", m_szFileName, g_nextCollisionSerial++));
    while (mng.Find(mesh->FileName()));
    mng.Delete(&m_pMeshCollision);
    if (mng.Add(mesh) < 0) {
        delete mesh;
        return;
    }
    m_pMeshCollision = mesh;
}

void CR4Shape::BuildCollisionMeshFromParts()
{
    long long vertices = 0, indices = 0;
    for (CR4SPart* p : m_Parts) {
        if (!p || !p->Mesh() || p->Mesh()->NumVertices() <= 0 || p->Mesh()->NumIndices() <= 0)
            continue;
        vertices += p->Mesh()->NumVertices();
        indices += p->Mesh()->NumIndices();
    }
    // The collision mesh's indices are 16-bit: larger part sets keep the mesh of the record.
    if (vertices <= 0 || indices <= 0 || vertices > 65536)
        return;

    auto* mesh = new CR4VMesh();
    mesh->CreateVertices(static_cast<int>(vertices));
    mesh->CreateIndex(static_cast<int>(indices));
    __Matrix44 inverse;
    MatrixInverse(&m_Matrix, &inverse);
    int writtenVertices = 0, writtenIndices = 0;
    for (CR4SPart* p : m_Parts) {
        if (!p || !p->Mesh())
            continue;
        const CR4PMesh& pm = *p->Mesh();
        p->m_PMInst.SetLODByNumVertices(pm.NumVertices());
        if (pm.NumVertices() <= 0 || pm.NumIndices() <= 0 || p->m_PMInst.NumIndices() <= 0)
            continue;
        p->Tick(m_Matrix, m_qRot, 1.0f);
        __Matrix44 toShape;
        // Leaves the vertices in shape space, since the collision check applies the shape's matrix
        // to them again.
        MatrixMultiply(&p->m_Matrix, &toShape, &inverse);
        for (int k = 0; k < pm.NumVertices(); ++k)
            mesh->Vertices()[writtenVertices + k] = Vec3TransformCoord(pm.Vertices()[k].v, toShape);
        const std::uint16_t* src = p->m_PMInst.Indices();
        // Indices are moved past the vertices written so far: after a part of 100 vertices, index
        // 5 becomes 105. The limit of 65536 vertices keeps the sum within 16 bits.
        for (int k = 0; k < pm.NumIndices(); ++k)
            mesh->Indices()[writtenIndices + k] = static_cast<std::uint16_t>(src[k] + writtenVertices);
        writtenVertices += pm.NumVertices();
        writtenIndices += pm.NumIndices();
    }
    // With nothing written the shape keeps the collision mesh it had.
    if (writtenVertices == 0 || writtenIndices == 0) {
        delete mesh;
        return;
    }
    AdoptCollisionMesh(mesh);
    FindMinMax();
}
