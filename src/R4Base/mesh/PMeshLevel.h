#pragma once
// The level-of-detail walk of a progressive mesh, shared by the engine's instance (its own index list)
// and the effect instance (its own vertices and indices): splits add detail record by record, collapses
// take it away, and the control table maps a distance to a vertex count. The mesh's load has checked
// every record, so the walk needs no checks of its own and never allocates.
#include "R4Base/mesh/CR4PMesh.h"

#include <cstdint>

struct PMeshLevel {
    std::uint16_t* indices = nullptr;        // the instance's copy of the mesh's index list
    int numIndices = 0;
    int numVertices = 0;
    const __EdgeCollapse* next = nullptr;    // the next record to split; null when unbound

    // The coarsest level of mesh over the instance's index copy.
    void Bind(const CR4PMesh& mesh, std::uint16_t* indexCopy);
    void Unbind() { *this = PMeshLevel{}; }
    // One split; false past the last record.
    bool Split(const CR4PMesh& mesh);
    // Adds detail while a whole record still fits below n; removes it until at most n vertices are
    // left; then completes records marked to continue.
    void SetByNumVertices(const CR4PMesh& mesh, int n);
    // The vertex count the control table gives for value d (full detail without a table).
    void SetByControl(const CR4PMesh& mesh, float d);
};
