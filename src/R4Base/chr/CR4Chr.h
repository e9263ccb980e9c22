#pragma once
// The engine's animated character: a skeleton shared through CR4Mng<CR4Joint>, owned body parts skinned
// on the processor, owned plugs (items on joints, with weapon traces), an optional cloak plug and FX
// plug, and an animation table played on two layers: the main layer drives the whole skeleton, the
// upper-body layer, while it plays, drives its own joint range while the main layer keeps the root and
// the main range.
//
// Once a frame the owner calls Tick (visibility, level of detail, animation, weapon traces, FX plug) and
// later Render (pose, skinning, parts, plugs, cloak, FX plug). Frames are thirtieths of a second on the
// skeleton's key timeline; FRAME_ADVANCE as the frame plays by time. Main thread only.
//
// Whole-character file (little-endian): the collision-transform record (see CR4TransformCollision; a
// collision mesh it names is not used, the model's collision mesh is its own box); int32 L and L bytes
// of skeleton file name; int32 part count P and P part file names (int32 L, L bytes; L <= 0 an empty
// part); int32 plug count Q and Q plug file names; animation table name (L <= 0 keeps the table);
// int32 joint range start [0], [1]; int32 range end [0], [1]; FX plug file name (L > 0 loads it).
// Names of 512 bytes or more, or counts above MaxPartsOrPlugs or beyond the bytes left, refuse the file.
#include "R4Base/transform/CR4TransformCollision.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CR4AnimControl;
class CR4CPart;
namespace chrdraw {
struct TextureKind;
}
class CR4CPlug;
class CR4CPlug_Cloak;
class CR4FXPlug;
class CR4Joint;
struct __AnimEntry;

enum : std::uint32_t { OBJ_CHARACTER = 0x2000 };

// One animation layer of a model.
struct __ChrAnimLayer {
    const __AnimEntry* pAni = nullptr; // null: the layer is idle
    int iAni = -1;
    bool bOnce = false;                // stop on the last frame instead of looping
    bool bEndReached = false;          // an animation with the blend-to-start flag arrived at its end
    float fFrmCur = 0.0f;
    float fFrmPrev = 0.0f;             // the current frame before this tick's advance
    int iLoopCount = 0;                // times the end was passed since the animation started
    float fFrmBlendFrom = 0.0f;
    float fBlendTimeCur = 0.0f;        // seconds
    float fBlendTime = 0.0f;           // seconds; 0: not blending
    float fHoldTime = 0.0f;            // seconds to stay on the last frame before the end counts

    // Idle: everything cleared except the hold time.
    void Clear();
};

// A vertex of a weapon trace band.
struct __VertexXyzColor {
    __Vector3 v;
    std::uint32_t color;
};
static_assert(sizeof(__VertexXyzColor) == 16);

class CR4Chr : public CR4TransformCollision {
public:
    enum Layer { LAYER_MAIN = 0, LAYER_UPPER = 1 };
    static constexpr int MaxNameLength = 511;
    static constexpr int MaxPartsOrPlugs = 256;

    CR4Chr();
    ~CR4Chr() override;
    CR4Chr(const CR4Chr&) = delete;
    CR4Chr& operator=(const CR4Chr&) = delete;

    // Gives back the skeleton and the table, deletes parts, plugs, traces, the box mesh and the FX plug,
    // and resets the level of detail, joint ranges, layers and speed. The cloak plug stays.
    void Release() override;
    bool Load(File& file) override;

    // The skeleton by file name: an unchanged name keeps it; otherwise it is fetched and InitJoints runs.
    void SetJoint(const std::string& name);
    // The joint list and matrices, the inverse bind matrices (of frame 0), the trace buffers and the
    // collision box from the skeleton.
    void InitJoints();
    void AllocParts(int count);
    void AllocPlugs(int count);
    // The part's file: an unchanged name (in any letter case) keeps the part, an empty one releases it.
    // Null for a bad index; the part also when its file does not load (it is then empty).
    CR4CPart* SetPart(int index, const std::string& name);
    // As SetPart, then the trace buffers are made again.
    CR4CPlug* SetPlug(int index, const std::string& name);
    // One trace buffer per plug: 2 x n vertices for a plug of n > 0 trace steps.
    void AllocPlugTraces();
    // The table by file name; the main layer is reset to no animation.
    void SetAnimControl(const std::string& name);
    // Loads the FX plug (made empty first); the plug on success, else null (the empty plug stays).
    CR4FXPlug* SetFXPlug(const std::string& name);
    // Takes over a cloak plug (null removes it); the previous one is deleted.
    void SetCloakPlug(std::unique_ptr<CR4CPlug_Cloak> cloak);

    // Starts an animation on the main layer; the previous index, or -1 when nothing changed (no table, a
    // bad index or the animation already playing). blendTime FRAME_ADVANCE takes the entry's own.
    int SetAnimation(int index, bool once, float blendTime, float holdTime, bool resetUpper);
    // Starts the upper-body layer, blending from the main layer's pose.
    void SetUpperAnimation(int index, float holdTime);
    // The main layer idle: no animation (index -1), frames and loop count 0; its hold time stays.
    void StopAnimation();
    // The main layer shows the last frame of an animation at once and holds it (a body that lies still):
    // play once, current, previous and blend-start frames on the entry's end. Nothing without a table,
    // for a bad index or when that animation is already the current one.
    void ShowAnimationEnd(int index, float holdTime);
    // The main layer's current animation jumps to its last frame (nothing without one).
    void JumpToAnimationEnd();
    // One tick of both layers by FrameTime x speed.
    void AdvanceAnimation();
    // Poses the skeleton from the two layers into the joint matrices.
    void UpdateJoints();

    void Tick(float frame = FRAME_ADVANCE) override;
    void Render();
    // Render in two halves, for drawing many models grouped by texture: the body (level of detail, pose,
    // skinning and the parts; false when the model is not drawn), then what hangs on it (the plugs with
    // their weapon traces, the cloak, the effect plug), drawn as Render draws them after the body.
    bool RenderBody();
    void RenderAttachments();
    // The body half once more split, for grouping the parts of many models by their textures: the pose
    // and skinning (false when the model is not drawn), then the parts whose textures are of one kind (all
    // of them without a kind); and the kinds of the visible parts, added to `kinds` when not there yet.
    bool PoseBody();
    void DrawPartsOfKind(const chrdraw::TextureKind* kind);
    void AddPartTextureKinds(std::vector<chrdraw::TextureKind>& kinds) const;
    // Whether the model draws something blended with what lies behind it (a part or plug whose material
    // blends, an effect plug), so its draws keep their place among other models' draws.
    bool HasBlendedPieces() const;
    // Rewrites the positions of the current level's skins from the joint matrices.
    void SkinParts();
    // The same for the skins of another level (the ground shadow casts from a coarser one).
    void SkinLevel(int lod);
    // Box of the joint positions at the main layer's frame (narrow axes widened), radius half its diagonal.
    void FindMinMax() override;
    // The index of the body part under screen pixel (x, y) of the current camera, 1 at LOD 3 or more
    // when the box is hit, or -1; hitPoint (may be null) gets the world hit point.
    int PickMesh(int x, int y, __Vector3* hitPoint);

    // The level of detail: -1 not visible, 0..4 set by Tick; 0..3 are drawn.
    int ChrLOD() const { return m_nLOD; }
    void SetChrLOD(int lod) { m_nLOD = lod; }
    void ResetLOD() { m_nLOD = 0; }

    CR4Joint* JointRoot() const { return m_pJointRoot; }
    const std::string& JointFile() const;
    int JointCount() const { return static_cast<int>(m_Joints.size()); }
    const __Matrix44* JointMatrices() const { return m_MtxJoints.data(); }
    const __Matrix44* InverseBindMatrices() const { return m_MtxInverses.data(); }
    CR4AnimControl* AnimControl() const { return m_pAniCtrl; }
    int PartCount() const { return static_cast<int>(m_Parts.size()); }
    int PlugCount() const { return static_cast<int>(m_Plugs.size()); }
    CR4CPart* Part(int index) const;
    CR4CPlug* Plug(int index) const;
    // The stored file name of a part or plug, empty for a bad index.
    const std::string& PartFile(int index) const;
    const std::string& PlugFile(int index) const;
    // Whether the plug was loaded from the named file (in any letter case): SetPlug then keeps it as it is.
    bool PlugIsFrom(int index, const std::string& name) const;
    CR4CPlug_Cloak* CloakPlug() const { return m_pCloakPlug.get(); }
    CR4FXPlug* FXPlug() const { return m_pFXPlug.get(); }
    // Null for a plug without a trace (or past the list).
    const __VertexXyzColor* TraceBuffer(int plug) const;
    int TraceBufferCount() const { return static_cast<int>(m_TraceBuffers.size()); }

    const __ChrAnimLayer& AnimLayer(Layer l) const { return m_Layers[l]; }
    // The main layer's animation index (-1 none).
    int Animation() const { return m_Layers[LAYER_MAIN].iAni; }
    // The loop count of the running animation: the upper-body layer's while it plays, else the main's.
    int PlayCount() const;

    std::array<int, 2> m_nJointRangeStart{-1, -1};
    std::array<int, 2> m_nJointRangeEnd{-1, -1}; // inclusive
    float m_fAniSpeed = 1.0f; // multiplies FrameTime for the animation advance

private:
    void GiveJointBack();
    void GiveAnimControlBack();
    void DeleteBoxMesh();
    void SampleTrace(int plugIndex);
    // Poses joint i by a layer and copies its matrix.
    void PoseJoint(int i, const __ChrAnimLayer& layer);
    void DrawParts(const chrdraw::TextureKind* kind = nullptr);
    void DrawPlugs();

    int m_nLOD = 0;
    float m_fLODMetric = 0.0f; // the screen-size metric of the last Tick
    CR4Joint* m_pJointRoot = nullptr;
    std::vector<CR4Joint*> m_Joints;
    std::vector<__Matrix44> m_MtxJoints;
    std::vector<__Matrix44> m_MtxInverses;
    std::vector<__Matrix44> m_MtxSkin; // inverse bind x joint, per joint, for the skinning of one render
    std::vector<std::unique_ptr<CR4CPart>> m_Parts;
    std::vector<std::unique_ptr<CR4CPlug>> m_Plugs;
    std::vector<std::vector<__VertexXyzColor>> m_TraceBuffers; // empty: the plug has no trace
    std::unique_ptr<CR4FXPlug> m_pFXPlug;
    std::unique_ptr<CR4CPlug_Cloak> m_pCloakPlug;
    CR4AnimControl* m_pAniCtrl = nullptr;
    std::array<__ChrAnimLayer, 2> m_Layers;
    bool m_bOwnBox = false; // the collision mesh is the model's own box, not a managed mesh
};
