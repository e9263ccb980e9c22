#pragma once
// The bounding box every mesh class keeps: per-axis minimum and maximum of its vertex positions.
#include "R4Base/math/__Vector3.h"

#include <cmath>
#include <cstddef>

namespace meshbounds {

// Sets lo and hi to the box of the count positions that position(vertex) gives; leaves them as they
// are for count 0.
template <typename Vertex, typename Position>
void Extend(const Vertex* vertices, std::size_t count, Position position, __Vector3& lo, __Vector3& hi)
{
    if (count == 0)
        return;
    lo = hi = position(vertices[0]);
    for (std::size_t i = 1; i < count; ++i) {
        const __Vector3 p = position(vertices[i]);
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
}

} // namespace meshbounds
