// Drawing the character model: the level of detail of the frame, software skinning of the current
// level's skins, the body parts, the plugs with their weapon traces, the cloak and the FX plug.
#include "R4Base/camera/__CameraData.h"
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/chr/ChrDraw.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXPlug.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4Skin.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/texture/CR4Texture.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace wf::gfx;

namespace {

// p x M for an affine M, and the weighted sums of such products, four lanes at a time where the
// processor has them (the fourth lane is not used).
#if defined(__SSE2__)
using Lanes = __m128;
// Points are row vectors: the sum starts from row 3, the translation, and adds rows 0 to 2 scaled
// by x, y and z. The loads are the unaligned kind, so the matrices need no 16-byte alignment.
inline Lanes Transform(const __Vector3& p, const __Matrix44& m)
{
    Lanes r = _mm_loadu_ps(m.m[3]);
    r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(p.x), _mm_loadu_ps(m.m[0])));
    r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(p.y), _mm_loadu_ps(m.m[1])));
    return _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(p.z), _mm_loadu_ps(m.m[2])));
}
inline Lanes Scaled(Lanes v, float w) { return _mm_mul_ps(v, _mm_set1_ps(w)); }
inline Lanes Sum(Lanes a, Lanes b) { return _mm_add_ps(a, b); }
inline Lanes Zero() { return _mm_setzero_ps(); }
// Goes through an aligned array because _mm_store_ps requires one. Storing four lanes straight
// into out would write past its three floats, into whatever follows the position in the vertex.
inline void Store(__Vector3& out, Lanes v)
{
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    out = {f[0], f[1], f[2]};
}
#else
using Lanes = __Vector3;
inline Lanes Transform(const __Vector3& p, const __Matrix44& m)
{
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}
inline Lanes Scaled(Lanes v, float w) { return v * w; }
inline Lanes Sum(Lanes a, Lanes b) { return a + b; }
inline Lanes Zero() { return {0, 0, 0}; }
inline void Store(__Vector3& out, Lanes v) { out = v; }
#endif

} // namespace

void CR4Chr::SkinParts() { SkinLevel(m_nLOD); }

// Overwrites the positions in each part's skin for this level from m_MtxJoints, so the pose must
// be up to date. Nothing is skinned unless the joint, inverse and skin matrix arrays have equal,
// non-zero lengths, since one index runs through all three.
void CR4Chr::SkinLevel(int lod)
{
    const std::size_t joints = m_MtxJoints.size();
    if (joints == 0 || m_MtxInverses.size() != joints || m_MtxSkin.size() != joints)
        return;
    // The middle argument receives the product. It is worked out once per joint here, so the
    // vertex loops of all the parts can share it.
    for (std::size_t j = 0; j < joints; ++j)
        MatrixMultiply(&m_MtxInverses[j], &m_MtxSkin[j], &m_MtxJoints[j]);
    const __Matrix44* skinMatrices = m_MtxSkin.data();

    // The cast turns a negative index into a huge one, so a single comparison rejects both ends:
    // -1 becomes 4294967295.
    const auto known = [joints](std::int32_t j) { return static_cast<std::uint32_t>(j) < joints; };
    // Visibility is not checked here, so hidden parts are skinned too; a part without a skin at
    // this level is passed over.
    for (const auto& part : m_Parts) {
        CR4Skin* skin = part ? part->Skin(lod) : nullptr;
        if (!skin)
            continue;
        __VertexXyzNormal* out = skin->Vertices();
        const CR4Skin::Packed& p = skin->PackedInfluences();
        // An influence outside the skeleton is skipped; a vertex left with none stays where it is.
        for (const CR4Skin::SingleInfluence& s : p.single)
            if (known(s.joint))
                Store(out[s.vertex].v, Transform(s.origin, skinMatrices[s.joint]));
        // One origin serves both influences: it is carried through each joint's matrix and the two
        // results are mixed by weight.
        for (const CR4Skin::DoubleInfluence& d : p.twin) {
            const bool a = known(d.a.joint), b = known(d.b.joint);
            if (a && b) {
                Store(out[d.vertex].v, Sum(Scaled(Transform(d.origin, skinMatrices[d.a.joint]), d.a.weight),
                                           Scaled(Transform(d.origin, skinMatrices[d.b.joint]), d.b.weight)));
            } else if (a || b) {
                const __SkinInfluence& i = a ? d.a : d.b;
                Store(out[d.vertex].v, Scaled(Transform(d.origin, skinMatrices[i.joint]), i.weight));
            }
        }
        // manyFirst holds one entry more than manyVertex, and entry e + 1 ends the run of entry e.
        // With {0, 3, 7}, the second vertex takes influences 3 to 6.
        for (std::size_t e = 0; e < p.manyVertex.size(); ++e) {
            Lanes acc = Zero();
            bool any = false;
            for (std::uint32_t k = p.manyFirst[e]; k < p.manyFirst[e + 1]; ++k) {
                const __SkinInfluence& i = p.manyInfluences[k];
                if (!known(i.joint))
                    continue;
                acc = Sum(acc, Scaled(Transform(p.manyOrigins[e], skinMatrices[i.joint]), i.weight));
                any = true;
            }
            if (any)
                Store(out[p.manyVertex[e]].v, acc);
        }
    }
}

// The steps can also be taken apart: PoseBody first, then DrawPartsOfKind for the kinds gathered
// by AddPartTextureKinds, then RenderAttachments. The last two set the world transform again
// themselves.
void CR4Chr::Render()
{
    if (RenderBody())
        RenderAttachments();
}

bool CR4Chr::RenderBody()
{
    if (!PoseBody())
        return false;
    DrawParts();
    return true;
}

// Picks the level, then poses and skins for it, drawing nothing. False means there is no skeleton,
// no device or a level outside 0 to 3. That range is tested before the choice below, so an
// out-of-range level is not replaced by a valid one.
bool CR4Chr::PoseBody()
{
    if (!m_pJointRoot || m_nLOD < 0 || m_nLOD > 3)
        return false;
    // Any row outside 1 to 3 leaves the level as it was set.
    if (CharacterLodRow > 0 && CharacterLodRow <= 3) {
        const float* t = CharacterLodTable[CharacterLodRow];
        const float m = m_fLODMetric;
        // The comparisons are strict, so a metric equal to a threshold falls to the next level:
        // with thresholds 10, 20 and 30, a metric of 20 gives level 2.
        m_nLOD = m < t[0] ? 0 : m < t[1] ? 1 : m < t[2] ? 2 : 3;
    }
    RenderDevice* device = EngineDevice;
    if (!device)
        return false;
    device->SetTransform(TransformType::World, chrdraw::ToDevice(m_Matrix));
    // Must come before the skinning, which reads the joint matrices written here; the other way
    // round the skins would show the previous pose.
    UpdateJoints();
    SkinParts();
    return true;
}

// Neither poses nor skins, so PoseBody has to have run for the current pose.
void CR4Chr::DrawPartsOfKind(const chrdraw::TextureKind* kind)
{
    RenderDevice* device = EngineDevice;
    if (!m_pJointRoot || m_nLOD < 0 || m_nLOD > 3 || !device)
        return;
    // As the pose left it, when other models were drawn since.
    device->SetTransform(TransformType::World, chrdraw::ToDevice(m_Matrix));
    DrawParts(kind);
}

// Appends only kinds the list does not hold yet and never clears it, so several models can gather
// into one list.
void CR4Chr::AddPartTextureKinds(std::vector<chrdraw::TextureKind>& kinds) const
{
    for (const auto& part : m_Parts) {
        if (!part || !part->m_bVisible)
            continue;
        // Built from the same texture pair as the test in DrawParts, so a kind gathered here
        // matches the part again there.
        const chrdraw::TextureKind k = chrdraw::KindOf(part->Texture() ? part->Texture()->Texture() : nullptr,
                                                       part->Texture2() ? part->Texture2()->Texture() : nullptr);
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end())
            kinds.push_back(k);
    }
}

// Plugs and cloak hang on the matrices in m_MtxJoints, so the pose must come first.
void CR4Chr::RenderAttachments()
{
    RenderDevice* device = EngineDevice;
    if (!m_pJointRoot || m_nLOD < 0 || m_nLOD > 3 || !device)
        return;
    // As the parts left it, when other models were drawn since.
    device->SetTransform(TransformType::World, chrdraw::ToDevice(m_Matrix));
    DrawPlugs();

    if (CR4CPlug_Cloak* cloak = m_pCloakPlug.get()) {
        const int j = cloak->m_nJointIndex;
        if (cloak->m_bVisible && j >= 0 && j < JointCount())
            cloak->Render(m_Matrix, m_MtxJoints[static_cast<std::size_t>(j)]);
    }
    if (m_pFXPlug)
        m_pFXPlug->Render();
}

// One visible blended part or plug, or one FX entry, is enough. The cloak and the weapon traces do
// not count.
bool CR4Chr::HasBlendedPieces() const
{
    if (m_pFXPlug && m_pFXPlug->EntryCount() > 0)
        return true;
    for (const auto& part : m_Parts)
        if (part && part->m_bVisible && (part->m_Mtl.nRenderFlags & MTL_ALPHABLEND))
            return true;
    for (const auto& plug : m_Plugs)
        if (plug && plug->m_bVisible && (plug->m_Mtl.nRenderFlags & MTL_ALPHABLEND))
            return true;
    return false;
}

// A null kind draws every visible part; otherwise only the parts whose texture pair equals it.
void CR4Chr::DrawParts(const chrdraw::TextureKind* kind)
{
    RenderDevice& d = *EngineDevice;
    for (const auto& part : m_Parts) {
        if (!part || !part->m_bVisible)
            continue;
        const CR4Skin* skin = part->Skin(m_nLOD);
        if (!skin || skin->VertexCount() < 1)
            continue;
        ITexture* tex = part->Texture() ? part->Texture()->Texture() : nullptr;
        ITexture* tex2 = part->Texture2() ? part->Texture2()->Texture() : nullptr;
        if (kind && !(chrdraw::KindOf(tex, tex2) == *kind))
            continue;
        chrdraw::MaterialFlags flags;
        // Paired with Restore at the end of the loop body. An early continue between the two would
        // carry this part's states over to the next one.
        flags.Apply(d, part->m_Mtl);
        d.SetMaterial(part->m_Mtl);
        if (tex) {
            d.SetTexture(0, tex);
            d.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
            d.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
            d.SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
            // Stage 1 multiplies the lit first texture by the second. It is switched off right
            // after the draw, or the next part with a single texture would be multiplied as well.
            if (tex2) {
                d.SetTexture(1, tex2);
                d.SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Modulate);
                d.SetTextureStageState(1, TextureStageState::ColorArg1, TexArg::Current);
                d.SetTextureStageState(1, TextureStageState::ColorArg2, TexArg::Texture);
                skin->Render(true);
                d.SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
                d.SetTexture(1, nullptr);
            } else {
                skin->Render(false);
            }
        } else {
            // Without a first texture the diffuse colour is shown alone, and a second texture is
            // ignored.
            d.SetTexture(0, nullptr);
            d.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
            d.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
            skin->Render(false);
        }

        // Draws the same faces again over the part. BuildVertices supplies an unindexed list,
        // three vertices to a face, and the pass object is destroyed before the part's flags are
        // restored.
        if (part->m_fHighlight > chrdraw::HighlightThreshold && skin->FaceCount() > 0) {
            chrdraw::HighlightPass pass(d, part->m_fHighlight, part->m_crHighlight, tex);
            if (const __VertexT1* v = skin->BuildVertices()) {
                d.SetFVF(FVF_VERTEX_T1);
                d.DrawPrimitiveUP(PrimitiveType::TriangleList, static_cast<std::uint32_t>(skin->FaceCount()), v,
                                  sizeof(__VertexT1));
            }
        }
        flags.Restore(d);
    }
}

void CR4Chr::DrawPlugs()
{
    const __Vector3 eye = CurrentCameraData.vEye;
    for (int i = 0; i < PlugCount(); ++i) {
        CR4CPlug* plug = m_Plugs[static_cast<std::size_t>(i)].get();
        // A missing plug gets joint -1; a plug whose joint is outside the skeleton is skipped
        // along with its trace.
        const int j = plug ? plug->m_nJointIndex : -1;
        if (!plug || !plug->m_bVisible || j < 0 || j >= JointCount())
            continue;
        plug->Render(m_Matrix, m_MtxJoints[static_cast<std::size_t>(j)]);

        // The trace is a strip with two vertices per step, so at least two steps and 2n stored
        // vertices are needed. Five steps give 10 vertices and 2 * 5 - 2 = 8 triangles.
        const int n = plug->m_nTraceStep;
        if (plug->m_ePlugType != PLUGTYPE_WEAPON || n <= 1 || !plug->m_bRenderTrace || i >= TraceBufferCount() ||
            m_TraceBuffers[static_cast<std::size_t>(i)].size() < static_cast<std::size_t>(2 * n))
            continue;
        __AlphaPrimitive* p = CR4AlphaPrimitiveManager::Add();
        if (!p)
            continue;
        // Measured to the character's position and not to the plug, so all traces of one character
        // carry the same distance.
        p->fCameraDistance = (eye - m_Matrix.Position()).Length();
        // Adds the colour multiplied by itself to the picture: a channel of 0.5 adds 0.25, and
        // black adds nothing.
        p->dwBlendSrc = Blend::SrcColor;
        p->dwBlendDest = Blend::One;
        p->dwRenderFlags = RF_DOUBLESIDED | RF_NOTUSELIGHT | RF_DIFFUSEALPHA | RF_NOTZWRITE;
        p->pTexture = nullptr;
        p->dwFVF = Fvf::Xyz | Fvf::Diffuse;
        p->ePrimitiveType = static_cast<std::uint32_t>(PrimitiveType::TriangleStrip);
        p->nPrimitiveCount = 2 * n - 2;
        p->dwPrimitiveSize = sizeof(__VertexXyzColor);
        p->bUseVB = false;
        p->pwIndices = nullptr;
        p->nVertexCount = static_cast<std::uint32_t>(2 * n);
        // Only the pointer is handed over, and the manager can read it no sooner than after this
        // function has filled the entry. The trace buffer must not be resized or freed until the
        // primitive is drawn.
        p->pVertices = m_TraceBuffers[static_cast<std::size_t>(i)].data();
        p->pVB = p->pIB = nullptr;
        p->MtxWorld = m_Matrix;
    }
}
