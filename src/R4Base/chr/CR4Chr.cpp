/*
 * Builds an animated character from a shared skeleton, parts and plugs, and decides each tick
 * whether it is visible, how detailed it is and which frame it shows. Load and SetJoint lead to
 * InitJoints, which derives the joint list, matrices, trace buffers and box that the other methods
 * index together. Tick settles visibility first, then moves the animation, then samples the weapon
 * traces from the new frame. The skeleton tree is shared through a manager and serves as a working
 * pose that several methods overwrite, so the model's own pose is the copy in m_MtxJoints.
 */
#include "R4Base/chr/CR4Chr.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/chr/CR4Joint.h"
#include "R4Base/fx/CR4FXPlug.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4Skin.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/resource/CR4Mng.h"
#include "platform/base/Dbcs.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr const char* kClass = "CR4Chr";
const std::string kNoName;

// Whether an object was loaded from the named file. Stored names are lower case, as the resource
// managers' keys; names from the tables may use any case.
bool LoadedFrom(const CR4BaseFileAccess& object, const std::string& name)
{
    return object.FileName() == platform::DbcsLower(name);
}

// Every joint of the tree in depth-first (pre-order) order.
void CollectJoints(CR4Joint* root, std::vector<CR4Joint*>& out)
{
    std::vector<CR4Joint*> stack{root};
    while (!stack.empty()) {
        CR4Joint* j = stack.back();
        stack.pop_back();
        out.push_back(j);
        const auto& children = j->Children();
        // Pushed last to first, so the first child is popped next: a root with children A (child
        // A1) and B gives root, A, A1, B. Plug joint indices are positions in this list, so the
        // order must stay.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

// A count of the whole-character file: within the limit and within the bytes left (4 per name length).
std::int32_t ReadListCount(File& file, const char* what)
{
    const std::int32_t count = loadcheck::ReadInt32(file, kClass);
    if (count > CR4Chr::MaxPartsOrPlugs)
        loadcheck::Refuse(file, kClass, std::string(what) + " count " + std::to_string(count));
    // Each entry takes at least its 4-byte length, so a count of 100 needs 400 bytes left. This is
    // checked before the lists are allocated.
    loadcheck::CheckFits(file, count, 4, kClass);
    return std::max(count, 0);
}

} // namespace

void __ChrAnimLayer::Clear()
{
    // Saved across the reset, so even the model's Release leaves the hold time of both layers as
    // it was.
    const float hold = fHoldTime;
    *this = __ChrAnimLayer{};
    fHoldTime = hold;
}

CR4Chr::CR4Chr() { m_dwType |= OBJ_CHARACTER; }

CR4Chr::~CR4Chr()
{
    CR4Chr::Release();
    // Release leaves the cloak plug in place, so it goes here.
    m_pCloakPlug.reset();
}

void CR4Chr::GiveJointBack()
{
    // m_Joints holds plain pointers into this tree, so the tree and the lists must go together.
    CR4Mng<CR4Joint>::Instance().Delete(&m_pJointRoot);
    // The lists always describe the current skeleton: none now.
    m_Joints.clear();
    m_MtxJoints.clear();
    m_MtxInverses.clear();
    m_MtxSkin.clear();
}

void CR4Chr::GiveAnimControlBack() { CR4Mng<CR4AnimControl>::Instance().Delete(&m_pAniCtrl); }

void CR4Chr::DeleteBoxMesh()
{
    // Only a box made by InitJoints is deleted; a mesh from the manager has to go back through the
    // manager, as Load does.
    if (m_bOwnBox) {
        delete m_pMeshCollision;
        m_pMeshCollision = nullptr;
        m_bOwnBox = false;
    }
}

void CR4Chr::Release()
{
    GiveJointBack();
    GiveAnimControlBack();
    m_Parts.clear();
    m_Plugs.clear();
    m_TraceBuffers.clear();
    // Before the base release, so that the base class is not left pointing at a mesh no manager
    // made.
    DeleteBoxMesh();
    m_pFXPlug.reset();
    m_nLOD = 0;
    m_fLODMetric = 0.0f;
    m_nJointRangeStart = {-1, -1};
    m_nJointRangeEnd = {-1, -1};
    for (__ChrAnimLayer& layer : m_Layers)
        layer.Clear();
    m_fAniSpeed = 1.0f;
    CR4TransformCollision::Release();
}

const std::string& CR4Chr::JointFile() const { return m_pJointRoot ? m_pJointRoot->FileName() : kNoName; }

void CR4Chr::SetJoint(const std::string& name)
{
    // An unchanged name also skips InitJoints, so matrices, trace buffers and box stay as they
    // are.
    if (m_pJointRoot && m_pJointRoot->FileName() == name)
        return;
    GiveJointBack();
    m_pJointRoot = CR4Mng<CR4Joint>::Instance().Get(name);
    InitJoints();
}

void CR4Chr::InitJoints()
{
    if (!m_pJointRoot)
        return;
    int count = 0;
    m_pJointRoot->CountNodes(count);
    const auto n = static_cast<std::size_t>(count);
    m_Joints.clear();
    m_Joints.reserve(n);
    m_MtxJoints.assign(n, __Matrix44::Identity());
    m_MtxInverses.assign(n, __Matrix44::Identity());
    m_MtxSkin.assign(n, __Matrix44::Identity());
    // Frame 0 is the bind pose. The tree is shared and may stand at another frame, which would
    // give wrong inverses.
    m_pJointRoot->Tick(0.0f);
    CollectJoints(m_pJointRoot, m_Joints);
    // The node count is used to index m_Joints, so CountNodes and CollectJoints must agree on the
    // nodes.
    for (std::size_t i = 0; i < n; ++i) {
        m_MtxJoints[i] = m_Joints[i]->Matrix();
        MatrixInverse(&m_MtxJoints[i], &m_MtxInverses[i]);
    }
    AllocPlugTraces();
    // A second run, as in Load, finds the box already there and only shapes it again.
    if (!m_pMeshCollision) {
        m_pMeshCollision = new CR4VMesh();
        m_bOwnBox = true;
    }
    // Poses the joints again at the main layer's frame, so it has to follow the copying of the
    // bind pose above.
    FindMinMax();
    if (m_bOwnBox)
        m_pMeshCollision->CreateCube(m_vMin, m_vMax);
}

// Pointers taken earlier from Part or SetPart are dead after this, even when the count stays the
// same.
void CR4Chr::AllocParts(int count)
{
    m_Parts.clear();
    for (int i = 0; i < count; ++i)
        m_Parts.push_back(std::make_unique<CR4CPart>());
}

void CR4Chr::AllocPlugs(int count)
{
    // The trace buffers are not made again here; until AllocPlugTraces runs, SampleTrace checks
    // their size before writing.
    m_Plugs.clear();
    for (int i = 0; i < count; ++i)
        m_Plugs.push_back(std::make_unique<CR4CPlug>());
}

CR4CPart* CR4Chr::Part(int index) const
{
    return index >= 0 && index < PartCount() ? m_Parts[static_cast<std::size_t>(index)].get() : nullptr;
}

CR4CPlug* CR4Chr::Plug(int index) const
{
    return index >= 0 && index < PlugCount() ? m_Plugs[static_cast<std::size_t>(index)].get() : nullptr;
}

const std::string& CR4Chr::PartFile(int index) const
{
    const CR4CPart* part = Part(index);
    return part ? part->FileName() : kNoName;
}

const std::string& CR4Chr::PlugFile(int index) const
{
    const CR4CPlug* plug = Plug(index);
    return plug ? plug->FileName() : kNoName;
}

bool CR4Chr::PlugIsFrom(int index, const std::string& name) const
{
    const CR4CPlug* plug = Plug(index);
    return plug && LoadedFrom(*plug, name);
}

CR4CPart* CR4Chr::SetPart(int index, const std::string& name)
{
    CR4CPart* part = Part(index);
    if (!part || LoadedFrom(*part, name))
        return part;
    if (name.empty())
        part->Release();
    else
        part->LoadFromFile(name);
    return part;
}

CR4CPlug* CR4Chr::SetPlug(int index, const std::string& name)
{
    CR4CPlug* plug = Plug(index);
    if (!plug || PlugIsFrom(index, name))
        return plug;
    if (name.empty())
        plug->Release();
    else
        plug->LoadFromFile(name);
    // The buffers are sized by each plug's trace step count, which a new file may change. All
    // plugs' buffers are zeroed, not just this one's.
    AllocPlugTraces();
    return plug;
}

void CR4Chr::AllocPlugTraces()
{
    m_TraceBuffers.resize(m_Plugs.size());
    for (std::size_t i = 0; i < m_Plugs.size(); ++i) {
        const CR4CPlug* plug = m_Plugs[i].get();
        const int n = plug ? plug->m_nTraceStep : 0;
        // Each step has two points, one on either edge of the band: 5 steps take 10 vertices.
        if (n > 0)
            m_TraceBuffers[i].assign(static_cast<std::size_t>(2 * n), __VertexXyzColor{{0, 0, 0}, 0});
        else
            m_TraceBuffers[i] = {};
    }
}

// The pointer is good only until AllocPlugTraces runs again, from SetPlug or InitJoints.
const __VertexXyzColor* CR4Chr::TraceBuffer(int plug) const
{
    if (plug < 0 || plug >= TraceBufferCount() || m_TraceBuffers[static_cast<std::size_t>(plug)].empty())
        return nullptr;
    return m_TraceBuffers[static_cast<std::size_t>(plug)].data();
}

void CR4Chr::SetAnimControl(const std::string& name)
{
    // The new table is taken before the old one is given back: a table shared by both is not loaded
    // again, and the upper layer keeps its entry only while that entry's table lives on.
    CR4AnimControl* old = m_pAniCtrl;
    m_pAniCtrl = CR4Mng<CR4AnimControl>::Instance().Get(name);
    if (m_pAniCtrl != old)
        m_Layers[LAYER_UPPER].Clear();
    // When the manager returned the same table, this ends the old hold on it while the new one
    // keeps it loaded.
    CR4Mng<CR4AnimControl>::Instance().Delete(&old);
    __ChrAnimLayer& main = m_Layers[LAYER_MAIN];
    // The entry belongs to the old table, so it must not outlive the change. The blend fields and
    // the end flag are not touched here, unlike with Clear.
    main.pAni = nullptr;
    main.iAni = -1;
    main.bOnce = false;
    main.fFrmCur = main.fFrmPrev = 0.0f;
    main.iLoopCount = 0;
}

CR4FXPlug* CR4Chr::SetFXPlug(const std::string& name)
{
    // The object is used again, so a pointer from FXPlug stays good across a change of effect,
    // until the model's Release deletes it.
    if (m_pFXPlug)
        m_pFXPlug->Release();
    else
        m_pFXPlug = std::make_unique<CR4FXPlug>();
    return m_pFXPlug->LoadFromFile(name) ? m_pFXPlug.get() : nullptr;
}

void CR4Chr::SetCloakPlug(std::unique_ptr<CR4CPlug_Cloak> cloak) { m_pCloakPlug = std::move(cloak); }

bool CR4Chr::Load(File& file)
{
    if (m_pJointRoot)
        Release();
    // A box can be left without a skeleton when SetJoint found none. It must go before the base
    // load, which uses the same mesh pointer, and before the manager's Delete below, which is for
    // managed meshes.
    DeleteBoxMesh();
    CR4TransformCollision::Load(file);
    // The model's collision mesh is its own box (made by InitJoints); a named one is given back.
    CR4Mng<CR4VMesh>::Instance().Delete(&m_pMeshCollision);

    const std::string joint = loadcheck::ReadName(file, MaxNameLength, kClass, "skeleton name");
    SetJoint(joint);

    const std::int32_t parts = ReadListCount(file, "part");
    AllocParts(parts);
    for (std::int32_t i = 0; i < parts; ++i) {
        const std::string name = loadcheck::ReadName(file, MaxNameLength, kClass, "part name");
        // An empty name still uses up its index: "a", "", "b" fill parts 0 and 2 and leave part 1
        // empty.
        if (!name.empty())
            m_Parts[static_cast<std::size_t>(i)]->LoadFromFile(name);
    }
    const std::int32_t plugs = ReadListCount(file, "plug");
    AllocPlugs(plugs);
    for (std::int32_t i = 0; i < plugs; ++i) {
        const std::string name = loadcheck::ReadName(file, MaxNameLength, kClass, "plug name");
        if (!name.empty())
            m_Plugs[static_cast<std::size_t>(i)]->LoadFromFile(name);
    }

    const std::string table = loadcheck::ReadName(file, MaxNameLength, kClass, "animation table name");
    if (!table.empty())
        SetAnimControl(table);
    std::int32_t ranges[4];
    loadcheck::ReadExact(file, ranges, sizeof ranges, kClass);
    // The file holds both starts, then both ends: 0, 20, 19, 45 means the ranges 0..19 and 20..45.
    m_nJointRangeStart = {ranges[0], ranges[1]};
    m_nJointRangeEnd = {ranges[2], ranges[3]};
    const std::string fxPlug = loadcheck::ReadName(file, MaxNameLength, kClass, "FX plug name");
    if (!fxPlug.empty())
        SetFXPlug(fxPlug);
    // SetJoint already ran this, but before the file's plugs were loaded; now the trace buffers
    // get their sizes.
    InitJoints();
    return true;
}

int CR4Chr::PlayCount() const
{
    const __ChrAnimLayer& upper = m_Layers[LAYER_UPPER];
    return upper.pAni ? upper.iLoopCount : m_Layers[LAYER_MAIN].iLoopCount;
}

void CR4Chr::Tick(float frame)
{
    if (!m_pJointRoot) {
        m_nLOD = -1;
        return;
    }
    const __CameraData& cam = CurrentCameraData;
    const float d = (m_vPos - cam.vEye).Length();
    // Each early return also skips the animation below, so a model out of view keeps its frames,
    // and its traces are not sampled.
    if (d > 2.0f * m_fRadius + cam.fFP) {
        m_nLOD = -1;
        return;
    }
    // Grows as the model gets smaller on screen: distance 30, fFOV 1, radius 1 and scale 1 give
    // 30, level 2; with radius 2 it is 15, level 1.
    m_fLODMetric = d * cam.fFOV / (m_fRadius * m_vScale.x);
    const float m = m_fLODMetric;
    m_nLOD = m < 8.0f ? 0 : m < 16.0f ? 1 : m < 48.0f ? 2 : m < 128.0f ? 3 : 4;
    // Two spheres are tested, one at the position and one 1.8 higher, and the model is hidden only
    // when both are outside. Radius 1 gives a test radius of 5, which leaves a margin.
    const float r = 3.0f * m_fRadius + 2.0f;
    if (IsOutOfFrustum(cam, m_vPos, r) && IsOutOfFrustum(cam, m_vPos + __Vector3{0, 1.8f, 0}, r)) {
        m_nLOD = -1;
        return;
    }

    // Stored before either branch moves the current frame; afterwards both values would be the
    // same.
    for (__ChrAnimLayer& layer : m_Layers)
        layer.fFrmPrev = layer.fFrmCur;
    if (frame != FRAME_ADVANCE) {
        // A given frame poses the whole skeleton from that one frame, without regard to the upper
        // layer or the joint ranges.
        for (std::size_t i = 0; i < m_Joints.size(); ++i) {
            m_Joints[i]->Animate(frame);
            m_Joints[i]->RecalcMatrix();
            m_MtxJoints[i] = m_Joints[i]->Matrix();
        }
        __ChrAnimLayer& main = m_Layers[LAYER_MAIN];
        main.fFrmCur = main.fFrmBlendFrom = frame;
        // Ends a blend under way, so the given frame is not mixed with an older one.
        main.fBlendTime = 0.0f;
    } else {
        AdvanceAnimation();
    }

    for (int i = 0; i < PlugCount(); ++i) {
        if (CR4CPlug* plug = m_Plugs[static_cast<std::size_t>(i)].get()) {
            plug->SetMeshLOD(m);
            // Has to follow the animation step, because it reads the layer's current frame.
            SampleTrace(i);
        }
    }

    // Gets the model's own matrix copies, since SampleTrace may have left the shared tree at an
    // earlier frame.
    if (m_pFXPlug && !m_MtxJoints.empty())
        m_pFXPlug->Tick(m_MtxJoints.data(), JointCount(), m_Matrix);
}

void CR4Chr::SampleTrace(int i)
{
    CR4CPlug* plug = m_Plugs[static_cast<std::size_t>(i)].get();
    const int n = plug->m_nTraceStep;
    const int jointIndex = plug->m_nJointIndex;
    if (plug->m_ePlugType != PLUGTYPE_WEAPON || n <= 0 || jointIndex < 0 || jointIndex >= JointCount())
        return;
    // While the upper layer plays, its entry and frame decide when the trace shows.
    const __ChrAnimLayer& layer = m_Layers[LAYER_UPPER].pAni ? m_Layers[LAYER_UPPER] : m_Layers[LAYER_MAIN];
    if (!layer.pAni)
        return;
    const __AnimEntry& e = *layer.pAni;
    const float f = layer.fFrmCur;
    plug->m_bRenderTrace = false;
    // Equal start and end mean no trace. Otherwise both ends count: a window of 10 to 20 shows at
    // 10 and at 20, but not at 20.1.
    if (e.fFrmPlugTraceEnd - e.fFrmPlugTraceStart == 0.0f || f < e.fFrmPlugTraceStart || f > e.fFrmPlugTraceEnd)
        return;
    // The plug list may have been made again since the buffers were: a plug without its buffer draws none.
    if (i >= TraceBufferCount() || m_TraceBuffers[static_cast<std::size_t>(i)].size() < static_cast<std::size_t>(2 * n))
        return;
    plug->m_bRenderTrace = true;
    __VertexXyzColor* buffer = m_TraceBuffers[static_cast<std::size_t>(i)].data();
    const CR4Joint* joint = m_Joints[static_cast<std::size_t>(jointIndex)];
    const std::uint32_t colour = plug->m_crTrace;
    for (int j = 0; j < n; ++j) {
        // Each step looks 0.2 frame further back, but not before the entry's start: at frame 12,
        // five steps sample 12, 11.8, 11.6, 11.4 and 11.2. This moves the shared tree and leaves
        // it at the last sample.
        m_pJointRoot->Tick(std::max(e.fFrmStart, f - 0.2f * float(j)));
        __Matrix44 mtx;
        MatrixMultiply(&plug->LocalMatrix(), &mtx, &joint->Matrix());
        // Fades one colour channel by (n - j) / n: with 4 steps, 200 becomes 200, 150, 100, 50.
        // Multiplying before dividing keeps the integer result from dropping to 0, and alpha is
        // not faded.
        const auto scaled = [&](int shift) {
            return ((((colour >> shift) & 0xFFu) * std::uint32_t(n - j)) / std::uint32_t(n)) << shift;
        };
        const std::uint32_t c = (colour & 0xFF000000u) | scaled(16) | scaled(8) | scaled(0);
        // The first edge gets a quarter of the brightness, 200 becoming 50; the mask removes bits
        // shifted in from the neighbouring channel.
        buffer[2 * j] = {Vec3TransformCoord({0, plug->m_fTrace0, 0}, mtx), ((c >> 2) & 0x3F3F3Fu) | (c & 0xFF000000u)};
        buffer[2 * j + 1] = {Vec3TransformCoord({0, plug->m_fTrace1, 0}, mtx), c};
    }
}

void CR4Chr::FindMinMax()
{
    m_fRadius = 0.0f;
    m_vMin = m_vMax = {0, 0, 0};
    // Without joints, the box and radius stay zero.
    if (m_Joints.empty())
        return;
    CR4Transform::Animate(m_Layers[LAYER_MAIN].fFrmCur);
    // Rewrites m_MtxJoints, so a call changes the stored pose as well as the box.
    UpdateJoints();
    __Vector3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const __Matrix44& m : m_MtxJoints) {
        const __Vector3 p = m.Position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // An axis from 1.0 to 1.2 becomes 0.75 to 1.45. Each side is thus at least 0.5 long, which
    // also keeps the radius, a divisor in Tick, above zero.
    for (float __Vector3::*axis : {&__Vector3::x, &__Vector3::y, &__Vector3::z})
        if (hi.*axis - lo.*axis < 0.5f) {
            lo.*axis -= 0.25f;
            hi.*axis += 0.25f;
        }
    m_vMin = lo;
    m_vMax = hi;
    m_fRadius = (hi - lo).Length() * 0.5f;
}

int CR4Chr::PickMesh(int x, int y, __Vector3* hitPoint)
{
    const __CameraData& cam = CurrentCameraData;
    __Vector3 origin, dir;
    ScreenToWorldRay(x, y, cam.mtxView, cam.mtxProjection, int(cam.vp.Width), int(cam.vp.Height), origin, dir);
    __Matrix44 inverse;
    // The ray is taken into model space once, so the skin vertices can be tested as they are.
    MatrixInverse(&m_Matrix, &inverse);
    const __Vector3 localOrigin = Vec3TransformCoord(origin, inverse);
    const __Vector3 localDir = Vec3TransformNormal(dir, inverse);

    // The box rules out most misses before the skinning. It also fills hitPoint, which a triangle
    // hit below replaces, so a result of -1 can still leave the box's point there.
    if (!m_pMeshCollision || !m_pMeshCollision->Pick(m_Matrix, origin, dir, hitPoint))
        return -1;
    if (m_nLOD >= 3)
        return 1;
    if (m_nLOD < 0)
        return -1;
    // The pose comes first, because the skinning reads the joint matrices; the triangles tested
    // are then those of the current frame.
    UpdateJoints();
    SkinParts();
    for (int p = 0; p < PartCount(); ++p) {
        const CR4Skin* skin = m_Parts[static_cast<std::size_t>(p)]->Skin(m_nLOD);
        if (!skin)
            continue;
        const __VertexXyzNormal* v = skin->Vertices();
        const std::uint16_t* f = skin->Faces();
        for (int k = 0; k < skin->FaceCount(); ++k) {
            const __Vector3& a = v[f[3 * k]].v;
            const __Vector3& b = v[f[3 * k + 1]].v;
            const __Vector3& c = v[f[3 * k + 2]].v;
            // The first hit in part and face order ends the search, not the one nearest the eye:
            // with hits on parts 1 and 3 the result is 1.
            if (!CheckIntersectTriangle(localOrigin, localDir, a, b, c))
                continue;
            if (hitPoint) {
                float t, u, w;
                __Vector3 local;
                // The point is worked out only for the triangle that was hit, then taken from
                // model space back to the world.
                IntersectTriangle(localOrigin, localDir, a, b, c, t, u, w, &local);
                *hitPoint = Vec3TransformCoord(local, m_Matrix);
            }
            return p;
        }
    }
    return -1;
}
