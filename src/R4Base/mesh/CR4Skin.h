#pragma once
// The skinned mesh: an indexed mesh whose every vertex also carries its bind position and the
// skeleton joints (with weights) that move it. Per vertex in the file, after the indexed-mesh
// record: bind position (3 float32), int32 influence count c, 8 reserved bytes, then c > 1: c int32
// joint indices and c float32 weights; c = 1: one int32 joint index.
//
// The skeleton is not known when a skin loads, so negative joint indices refuse the file and the
// largest index is kept: the owner checks FitsJointCount against its skeleton before skinning.
#include "R4Base/mesh/CR4IMesh.h"

#include <cstdint>
#include <vector>

enum : std::uint32_t { OBJ_SKIN = 0x2400000 };

// One joint's share of a vertex.
struct __SkinInfluence {
    std::int32_t joint;
    float weight; // 1 for a vertex moved by a single joint
};

struct __VertexSkinned {
    __Vector3 vOrigin;
    int nAffect = 0;
    std::vector<int> pnJoints;
    std::vector<float> pfWeights; // only when nAffect > 1
};

class CR4Skin : public CR4IMesh {
public:
    CR4Skin();
    ~CR4Skin() override = default;

    void Release() override;
    bool Load(File& file) override;
    bool Create(int faceCount, int vertexCount, int uvCount) override;

    // Editing the records through this accessor makes the packed copy below be built again.
    __VertexSkinned* SkinVertices()
    {
        m_packed = false;
        return m_skinVertices.data();
    }
    const __VertexSkinned* SkinVertices() const { return m_skinVertices.data(); }

    // The same records packed for skinning every frame, grouped by how many joints move a vertex, in
    // vertex order within each group: vertices of one joint, of two joints, and of more (their influences
    // in one array, those of entry e from first[e] to first[e + 1]). Vertices of no joint are in none.
    // Built at load, and on first use after an edit.
    struct SingleInfluence {
        __Vector3 origin;
        std::uint32_t vertex;
        std::int32_t joint;
    };
    struct DoubleInfluence {
        __Vector3 origin;
        std::uint32_t vertex;
        __SkinInfluence a, b;
    };
    struct Packed {
        std::vector<SingleInfluence> single;
        std::vector<DoubleInfluence> twin;
        std::vector<__Vector3> manyOrigins;
        std::vector<std::uint32_t> manyVertex;
        std::vector<std::uint32_t> manyFirst; // one more than manyVertex
        std::vector<__SkinInfluence> manyInfluences;
    };
    const Packed& PackedInfluences() const;
    // -1 without influences.
    int MaxJointIndex() const { return m_maxJoint; }
    // True when every joint index names one of jointCount joints.
    bool FitsJointCount(int jointCount) const { return m_maxJoint < jointCount; }

private:
    void Pack() const;

    std::vector<__VertexSkinned> m_skinVertices;
    int m_maxJoint = -1;
    mutable bool m_packed = false;
    mutable Packed m_pack;
};
