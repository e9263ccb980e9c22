/*
 * Groups triangles into nested boxes so that a query can pass over those far from its line. Build
 * makes one Item per usable triangle, and BuildNode halves the items recursively, leaving triangle
 * numbers in m_order and boxes in m_nodes. The tree keeps no pointer to the vertices, so it has to
 * be built again when they change.
 */
#include "R4Base/mesh/TriangleTree.h"

#include <algorithm>
#include <cmath>

namespace {

// Triangles per leaf, at most.
constexpr std::size_t kLeafTriangles = 8;

} // namespace

// Working data of one build. The centre is that of the triangle's box, not the mean of its
// corners.
struct TriangleTree::Item {
    float lo[3], hi[3], centre[3];
    std::int32_t triangle;
};

void TriangleTree::Clear()
{
    m_nodes.clear();
    m_order.clear();
}

void TriangleTree::Build(const __Vector3* vertices, std::size_t vertexCount, const std::uint16_t* indices,
                         std::size_t indexCount)
{
    Clear();
    const std::size_t triangles = (indexCount ? indexCount : vertexCount) / 3;
    std::vector<Item> items;
    items.reserve(triangles);
    float largest = 0.0f;
    for (std::size_t k = 0; k < triangles; ++k) {
        std::size_t v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = indexCount ? indices[3 * k + static_cast<std::size_t>(c)] : 3 * k + static_cast<std::size_t>(c);
        // A triangle naming a missing vertex is left out, but the others keep their numbers from
        // the list.
        if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount)
            continue;
        Item it;
        it.triangle = static_cast<std::int32_t>(k);
        for (int a = 0; a < 3; ++a) {
            const float p0 = (&vertices[v[0]].x)[a], p1 = (&vertices[v[1]].x)[a], p2 = (&vertices[v[2]].x)[a];
            it.lo[a] = std::min({p0, p1, p2});
            it.hi[a] = std::max({p0, p1, p2});
            it.centre[a] = (it.lo[a] + it.hi[a]) * 0.5f;
            largest = std::max({largest, std::fabs(it.lo[a]), std::fabs(it.hi[a])});
        }
        items.push_back(it);
    }
    if (items.empty())
        return;
    // Must be set before BuildNode, which widens the boxes by it.
    m_margin = Margin(largest);
    m_order.reserve(items.size());
    m_nodes.reserve(2 * (items.size() / kLeafTriangles + 1));
    m_nodes.push_back({});
    BuildNode(0, items, 0, items.size());
}

void TriangleTree::BuildNode(std::uint32_t node, std::vector<Item>& items, std::size_t begin, std::size_t end)
{
    Node n{};
    float clo[3], chi[3];
    // Two boxes start out inverted and grow: the node's own from the widened triangle boxes, and
    // one around the centres, which only chooses the split axis.
    for (int a = 0; a < 3; ++a) {
        n.lo[a] = clo[a] = INFINITY;
        n.hi[a] = chi[a] = -INFINITY;
    }
    n.lowest = INT32_MAX;
    for (std::size_t i = begin; i < end; ++i) {
        const Item& it = items[i];
        for (int a = 0; a < 3; ++a) {
            n.lo[a] = std::min(n.lo[a], it.lo[a] - m_margin);
            n.hi[a] = std::max(n.hi[a], it.hi[a] + m_margin);
            clo[a] = std::min(clo[a], it.centre[a]);
            chi[a] = std::max(chi[a], it.centre[a]);
        }
        n.lowest = std::min(n.lowest, it.triangle);
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (chi[a] - clo[a] > chi[axis] - clo[axis])
            axis = a;
    // When the centres all coincide no split can separate them, so such a group becomes one leaf
    // even above kLeafTriangles; 20 triangles with the same centre stay together.
    if (end - begin <= kLeafTriangles || !(chi[axis] > clo[axis])) {
        n.first = static_cast<std::uint32_t>(m_order.size());
        n.count = static_cast<std::uint32_t>(end - begin);
        for (std::size_t i = begin; i < end; ++i)
            m_order.push_back(items[i].triangle);
        m_nodes[node] = n;
        return;
    }
    // Splitting at the median keeps the halves even: 20 items become 10 and 10, then leaves of 5.
    // nth_element orders only as far as that needs.
    const std::size_t mid = begin + (end - begin) / 2;
    std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin), items.begin() + static_cast<std::ptrdiff_t>(mid),
                     items.begin() + static_cast<std::ptrdiff_t>(end),
                     [axis](const Item& a, const Item& b) { return a.centre[axis] < b.centre[axis]; });
    // The children lie side by side, so the first one's position is enough. A count of 0 marks an
    // inner node, since a leaf holds at least one triangle.
    n.first = static_cast<std::uint32_t>(m_nodes.size());
    n.count = 0;
    // Stored by position before the array grows, because push_back may move the nodes.
    m_nodes[node] = n;
    m_nodes.push_back({});
    m_nodes.push_back({});
    BuildNode(n.first, items, begin, mid);
    BuildNode(n.first + 1, items, mid, end);
}

bool TriangleTree::LineMeetsBox(const __Vector3& origin, const __Vector3& dir, float tMax, const float lo[3],
                                const float hi[3])
{
    // The range of t inside the box starts as [0, tMax] and each axis narrows it; the line misses
    // once the range is empty.
    float t0 = 0.0f, t1 = tMax;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
    for (int a = 0; a < 3; ++a) {
        // A line parallel to this pair of sides is between them for every t or for none, and
        // dividing by 0 would give no usable range.
        if (d[a] == 0.0f) {
            if (!(o[a] >= lo[a] && o[a] <= hi[a]))
                return false;
            continue;
        }
        const float inv = 1.0f / d[a];
        float near = (lo[a] - o[a]) * inv, far = (hi[a] - o[a]) * inv;
        // A negative direction enters through the high side: from 5 with d = -1, the sides 1 and 3
        // give 4 and 2, swapped to 2 and 4.
        if (near > far)
            std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        // Equal ends still pass, so merely touching the box counts; a NaN in the range fails.
        if (!(t0 <= t1))
            return false;
    }
    return true;
}
