#pragma once
// An effect mesh object: a small animated object of effect progressive-mesh parts, each with its own
// material, pivot and texture sequence. The manager CR4Mng<CR4FXShape> keeps one shared template per
// file; every user (a mesh part, a mesh emitter) fills its own working copy with Duplicate, since the
// copy's vertices carry that effect's colours and texture offsets and its parts their own level of
// detail. The user places the copy with the extra matrix and its render values; Tick does the rest.
//
// File: the transform-collision record (object name, transform, key tracks, collision and climb mesh
// names), i32 part count, the part records (CR4FXSPart), five i32 not used. Part records name their
// mesh and textures by file name; only the last component counts, looked for in the folder of the
// object's own file.
#include "R4Base/fx/CR4FXSPart.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/transform/CR4TransformCollision.h"

#include <memory>
#include <vector>

enum : std::uint32_t { OBJ_FX_SHAPE = 0x10 | 0x400 };

class CR4FXShape : public CR4TransformCollision {
public:
    static constexpr int MaxParts = 1024;

    CR4FXShape();
    ~CR4FXShape() override;

    void Release() override;
    bool Load(File& file) override;
    bool Save(File&) override { return true; }
    // The key animation, the world matrix (transform matrix × extra matrix) and, for each part with a
    // mesh, its matrix, whether it lies outside the view, its level of detail and its texture time.
    void Tick(float frame = FRAME_ADVANCE) override;
    // The object's box from its parts' mesh boxes, in world space; returns the radius. With no part that
    // has a mesh the box is the point at the world matrix's translation and the radius 0.
    void FindMinMax() override;

    // Makes this an empty copy's working copy of a template (null: nothing).
    void Duplicate(const CR4FXShape* source);
    // The render values, and every part's render flag word built from them.
    void SetRenderFlags(int alphaBlend, int srcBlend, int destBlend, int zTest, int zWrite, int lighting, int cullMode);
    // Any frame but FRAME_ADVANCE becomes the current frame; FRAME_ADVANCE moves it on by the frame time,
    // back to 0 below 0 or at the frame count.
    void SetFrame(float frame);

    int PartCount() const { return static_cast<int>(m_Parts.size()); }
    CR4FXSPart* Part(int index) const;
    const __Matrix44& ExtraMatrix() const { return m_mtxExtra; }
    void SetExtraMatrix(const __Matrix44& m) { m_mtxExtra = m; }
    const __Matrix44& WorldMatrix() const { return m_mtxWorld; }
    __Vector3 BoxCentre() const { return (m_vMin + m_vMax) * 0.5f; }
    void SetCurrentFrame(float frame) { m_fFrmCur = frame; }

    std::int32_t m_dwSrcBlend = 2;
    std::int32_t m_dwDestBlend = 2;
    std::int32_t m_bAlpha = 1;
    std::int32_t m_dwZEnable = 1;
    std::int32_t m_dwZWrite = 1;
    std::int32_t m_dwLight = 0;
    std::int32_t m_dwCullMode = 1;

private:
    std::vector<std::unique_ptr<CR4FXSPart>> m_Parts;
    __Matrix44 m_mtxExtra = __Matrix44::Identity();
    __Matrix44 m_mtxWorld = __Matrix44::Identity();
};
