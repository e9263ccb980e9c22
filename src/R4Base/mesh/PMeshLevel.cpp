/*
 * Moves an instance between detail levels by replaying the mesh's collapse records forwards or
 * backwards. The records before next are applied and those from next on are not, and both counts
 * and the index list must agree with that position. Bind comes first, and later calls need the
 * same mesh, since next points into its records.
 */
#include "R4Base/mesh/PMeshLevel.h"

#include <climits>
#include <cmath>

void PMeshLevel::Bind(const CR4PMesh& mesh, std::uint16_t* indexCopy)
{
    // No index is written here, so the copy must already hold the list of the coarsest level.
    indices = indexCopy;
    numVertices = mesh.MinNumVertices();
    numIndices = mesh.MinNumIndices();
    next = mesh.Collapses();
}

bool PMeshLevel::Split(const CR4PMesh& mesh)
{
    const __EdgeCollapse* last = mesh.Collapses() + mesh.NumCollapses() - 1;
    if (next > last)
        return false;
    const __EdgeCollapse& c = *next;
    numIndices += c.NumIndicesToLose;
    numVertices += c.NumVerticesToLose;
    if (const std::int32_t* changes = mesh.IndexChanges()) {
        // Taken after the count has grown, this is the newest vertex: going from 10 to 11 vertices
        // writes index 10.
        const auto value = static_cast<std::uint16_t>(numVertices - 1);
        for (int k = 0; k < c.NumIndicesToChange; ++k)
            indices[changes[c.iIndexChanges + k]] = value;
    }
    ++next;
    return true;
}

void PMeshLevel::SetByNumVertices(const CR4PMesh& mesh, int n)
{
    if (!next || n == numVertices)
        return;
    if (n > numVertices) {
        // With 10 vertices and n = 11, a record of 2 is not started. The 64-bit sum keeps large
        // counts from overflowing.
        while (numVertices < n && static_cast<long long>(numVertices) + next->NumVerticesToLose <= n)
            if (!Split(mesh))
                break;
    } else {
        const __EdgeCollapse* first = mesh.Collapses();
        const std::int32_t* changes = mesh.IndexChanges();
        while (next > first) {
            // next is one past the last applied record, so it steps back before the record is
            // undone.
            const __EdgeCollapse& c = *--next;
            numIndices -= c.NumIndicesToLose;
            if (changes) {
                const auto value = static_cast<std::uint16_t>(c.CollapseTo);
                for (int k = 0; k < c.NumIndicesToChange; ++k)
                    indices[changes[c.iIndexChanges + k]] = value;
            }
            numVertices -= c.NumVerticesToLose;
            // Whole records are removed, so the count can drop below n: 12 vertices less a record
            // of 2 gives 10 for n = 11.
            if (numVertices <= n)
                break;
        }
    }
    // The zero record after the last one ends this at the end of the list.
    while (next->bShouldCollapse)
        if (!Split(mesh))
            break;
}

void PMeshLevel::SetByControl(const CR4PMesh& mesh, float d)
{
    const int count = mesh.NumLODCtrls();
    const __LODCtrlValue* ctrl = mesh.LODCtrls();
    if (count <= 0) {
        SetByNumVertices(mesh, INT_MAX);
        return;
    }
    if (d < ctrl[0].fDist) {
        SetByNumVertices(mesh, ctrl[0].iNumVertices);
        return;
    }
    if (d >= ctrl[count - 1].fDist) {
        SetByNumVertices(mesh, ctrl[count - 1].iNumVertices);
        return;
    }
    for (int i = 1; i < count; ++i) {
        if (ctrl[i].fDist <= d)
            continue;
        const __LODCtrlValue &lo = ctrl[i - 1], &hi = ctrl[i];
        // In float as the levels were tuned; the difference is taken in 64 bits and the result
        // clamped, so that no control table can overflow the integers.
        const float diff = static_cast<float>(static_cast<long long>(hi.iNumVertices) - lo.iNumVertices);
        // Between 100 vertices at distance 10 and 50 at 20, d = 15 gives -50 * 5 / 10 = -25, hence
        // 75. A NaN step falls back to the lower entry's count.
        const float step = std::trunc(diff * (d - lo.fDist) / (hi.fDist - lo.fDist));
        const double n = static_cast<double>(lo.iNumVertices) + (std::isnan(step) ? 0.0 : step);
        SetByNumVertices(mesh, static_cast<int>(std::fmax(INT_MIN, std::fmin(INT_MAX, n))));
        return;
    }
}
