#pragma once
// One user's view of a progressive mesh: a private copy of the index list and the current level
// of detail, moved by walking the mesh's collapse records forward (split, more detail) or back
// (collapse, less detail). Level changes touch only the index positions of the records crossed
// and never allocate.
//
// The instance holds one reference of CR4Mng<CR4PMesh>: Create takes over the reference the caller
// got from the manager, Release and the destructor give it back.
#include "R4Base/base/CR4Base.h"
#include "R4Base/mesh/PMeshLevel.h"

#include <cstdint>
#include <vector>

class CR4PMeshInstance : public CR4Base {
public:
    CR4PMeshInstance() = default;
    ~CR4PMeshInstance() override;
    CR4PMeshInstance(const CR4PMeshInstance&) = delete;
    CR4PMeshInstance& operator=(const CR4PMeshInstance&) = delete;

    void Release() override;
    // Binds to mesh at its coarsest level; a null mesh releases the instance and gives false.
    bool Create(CR4PMesh* mesh);
    // Moves to the level with the most vertices not above n when adding detail, and to the first
    // level at or below n when removing it; never stops just before a record marked to continue.
    void SetLODByNumVertices(int n);
    // The vertex count the mesh's control table gives for distance d (full detail without one).
    void SetLOD(float distance);
    void Render() const;

    CR4PMesh* Mesh() const { return m_pMesh; }
    int NumIndices() const { return m_level.numIndices; }
    int NumVertices() const { return m_level.numVertices; }
    const std::uint16_t* Indices() const { return m_indices.data(); }

private:
    std::vector<std::uint16_t> m_indices;
    PMeshLevel m_level;
    CR4PMesh* m_pMesh = nullptr;
};
