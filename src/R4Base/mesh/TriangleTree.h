#pragma once
// A bounding-box tree over the triangles of a collision mesh, built once when the mesh is loaded, so a
// movement or pick ray tests only the triangles whose boxes it passes through. Boxes are widened by a
// margin, so a triangle the exact test would hit is never left out.
#include "R4Base/math/__Vector3.h"

#include <cstdint>
#include <vector>

class TriangleTree {
public:
    // Triangles k = 0 .. count - 1 are index triples of `indices` (or vertex triples without indices);
    // triples naming a missing vertex are left out.
    void Build(const __Vector3* vertices, std::size_t vertexCount, const std::uint16_t* indices,
               std::size_t indexCount);
    void Clear();
    bool Empty() const { return m_nodes.empty(); }

    // Calls visit(k) for each triangle whose box the line origin + t * dir meets for some t in
    // [0, tMax], skipping triangles numbered at or above `bound` (which visit may lower as it goes).
    // A triangle may be visited in any order, and only once.
    template <typename Visit>
    void ForEachAlong(const __Vector3& origin, const __Vector3& dir, float tMax, int& bound, Visit&& visit) const;

    // Whether the line origin + t * dir meets the box [lo, hi] for some t in [0, tMax].
    static bool LineMeetsBox(const __Vector3& origin, const __Vector3& dir, float tMax, const float lo[3],
                             const float hi[3]);
    // How far boxes are widened around coordinates of this size: far more than hit points are rounded.
    static float Margin(float largestCoordinate) { return 1e-5f * (largestCoordinate + 1.0f); }

private:
    struct Node {
        float lo[3], hi[3];
        std::uint32_t first; // leaf: the first entry of m_order; inner node: the first of its two children
        std::uint32_t count; // triangles of a leaf; 0 for an inner node
        std::int32_t lowest; // the lowest triangle number below the node
    };
    struct Item;
    void BuildNode(std::uint32_t node, std::vector<Item>& items, std::size_t begin, std::size_t end);

    std::vector<Node> m_nodes;
    std::vector<std::int32_t> m_order; // triangle numbers, leaf by leaf
    float m_margin = 0.0f;
};

template <typename Visit>
void TriangleTree::ForEachAlong(const __Vector3& origin, const __Vector3& dir, float tMax, int& bound,
                                Visit&& visit) const
{
    if (m_nodes.empty())
        return;
    std::uint32_t stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& n = m_nodes[stack[--depth]];
        if (n.lowest >= bound || !LineMeetsBox(origin, dir, tMax, n.lo, n.hi))
            continue;
        if (n.count > 0) {
            for (std::uint32_t i = n.first; i < n.first + n.count; ++i)
                if (m_order[i] < bound)
                    visit(static_cast<int>(m_order[i]));
            continue;
        }
        // The child holding lower triangle numbers last on the stack, so it is searched first.
        const bool leftFirst = m_nodes[n.first].lowest <= m_nodes[n.first + 1].lowest;
        stack[depth++] = leftFirst ? n.first + 1 : n.first;
        stack[depth++] = leftFirst ? n.first : n.first + 1;
    }
}
