#pragma once
// One joint of a skeleton: a transform with a fourth key track (an extra rotation applied after the
// animated one), a parent and owned children. The root of a tree is what CR4Mng<CR4Joint> hands out by
// file name; every model with the same skeleton shares the tree and poses it for itself right before it
// reads the matrices. A joint's matrix is in the skeleton's model space (it includes its parents).
// Joint indices are depth-first (pre-order) positions in the tree, the root 0.
//
// .r4joint, one joint record (little-endian): object-name record; position 3 x float32; rotation
// 4 x float32 (x, y, z, w); scale 3 x float32; position, rotation, scale and origin-rotation key tracks
// (see CR4AnimKey); int32 child count C; C child records in this same layout.
//
// A child count that the bytes left cannot hold, or a tree deeper than MaxDepth, refuses the file.
#include "R4Base/transform/CR4Transform.h"

#include <vector>

class CR4Joint : public CR4Transform {
public:
    static constexpr int MaxDepth = 128;
    // The fewest bytes a joint record can take: an empty name, the transform values, four empty tracks
    // and the child count.
    static constexpr int MinRecordBytes = 4 + 40 + 4 * 4 + 4;

    CR4Joint();
    ~CR4Joint() override;
    CR4Joint(const CR4Joint&) = delete;
    CR4Joint& operator=(const CR4Joint&) = delete;

    void Release() override;
    bool Load(File& file) override;
    // The four tracks at frame, the matrix, then every child at frame: one call on the root poses the
    // whole tree.
    void Tick(float frame) override;
    // Position, rotation and scale (when any of those tracks has keys) and the origin rotation at frame;
    // true when any track gave a value. The matrix is not touched.
    bool Animate(float frame) override;
    // Rotation (followed by the origin rotation when its track has keys), then the scale along the
    // parent's axes, the position as translation, then the parent's matrix.
    void RecalcMatrix() override;
    // The pose between frameB (weight 0) and frameA (weight 1), then the matrix. Children are not visited.
    void Blend(float frameA, float frameB, float weight);

    // Appends the child unless it is there already; the child's parent becomes this joint.
    void AddChild(CR4Joint* child);
    // Adds 1 for this joint and every joint below it.
    void CountNodes(int& counter) const;
    // The joint at a depth-first index below root (root 0), or null.
    static CR4Joint* FindByIndex(CR4Joint* root, int index);

    CR4Joint* Parent() const { return m_pParent; }
    const std::vector<CR4Joint*>& Children() const { return m_Children; }
    const __Quaternion& OriginRotation() const { return m_qOrient; }
    CR4AnimKey& KeyOrient() { return m_KeyOrient; }

private:
    bool LoadRecord(File& file, int depth);
    void DeleteChildren();

    __Quaternion m_qOrient{0, 0, 0, 1};
    CR4AnimKey m_KeyOrient;
    CR4Joint* m_pParent = nullptr;
    std::vector<CR4Joint*> m_Children;
};
