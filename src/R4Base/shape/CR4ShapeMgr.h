#pragma once
// The placed objects of an outdoor zone: the shapes, a soup of static collision triangles, and a grid
// of 16 m cells (256 x 256) that lists per cell the shapes standing in it and per 4 m sub-cell the
// collision triangles touching it. The outdoor world rebuilds the render list from the cells around
// the camera every frame and asks the manager for collision along moves and for the faces under a
// point.
//
// Objects file (little-endian):
//   format 1264 only: int32 header version (0..2), int32 name length (0..30), the name bytes;
//   float32 map width (x), float32 map length (z): each above 0 and at most 4096, the width's whole
//     metres a multiple of 4;
//   int32 collision triangle count, then 3 vertices (3 × float32 each) per triangle;
//   the cells, z cell outer and x cell inner over trunc(length / 16) × trunc(width / 16): int32 present
//     flag; when present int32 shape count, that many uint16 shape indices, then the 16 sub-cells
//     (z sub-cell outer, x inner): int32 triangle count, then 3 int32 vertex indices per triangle;
//   int32 shape count, then per shape int32 type bits (0x1000: a turning shape) and the shape record.
// Shape indices and triangle indices are checked once at load: entries out of range are dropped.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class CR4Shape;

struct __ShapeSubCell {
    std::vector<std::int32_t> triangles; // 3 vertex indices per triangle

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

struct __ShapeCell {
    std::vector<std::uint16_t> shapes; // indices into the manager's shapes
    __ShapeSubCell subCells[4][4];     // [x sub-cell][z sub-cell]
};

class CR4ShapeMgr : public CR4BaseFileAccess {
public:
    static constexpr int CellCount = 256;   // per axis
    static constexpr float CellSize = 16.0f;
    static constexpr float SubCellSize = 4.0f;
    static constexpr int MaxSegmentSubCells = 128;
    static constexpr int MaxTriangles = 1 << 22;
    static constexpr int MaxShapes = 65536;

    CR4ShapeMgr();
    ~CR4ShapeMgr() override;
    CR4ShapeMgr(const CR4ShapeMgr&) = delete;
    CR4ShapeMgr& operator=(const CR4ShapeMgr&) = delete;

    void Release() override;
    // Tries format 1264, then 1098, logging each failure; a failed load leaves the manager empty.
    bool LoadWithVersions(File& file) override;
    bool Load(File& file) override;
    // Called for shape n = 0, 64, 128 ... while the shapes load.
    virtual void OnLoadProgress(int shape, int count) {}

    // Deletes every shape and empties the object and render lists; the cells keep their shape indices,
    // which then name no shape and are passed over.
    void ReleaseShapes();

    // The 4 m sub-cell at (x, z), or null outside the grid, in a missing cell or at a negative
    // coordinate.
    __ShapeSubCell* FindSubCell(float x, float z) const;
    // The sub-cells the segment s..e crosses, at most MaxSegmentSubCells of them, into out; the count.
    int GatherSubCellsOnSegment(const __Vector3& s, const __Vector3& e, __ShapeSubCell** out) const;
    // The 3 × 3 sub-cells around p: 0 the centre, then (-1, 0), (-1, +1), (0, +1), (+1, +1), (+1, 0),
    // (+1, -1), (0, -1), (-1, -1) in sub-cell steps (x, z); null where there is none.
    void GatherSubCellsAround(const __Vector3& p, __ShapeSubCell** out) const;
    // True when the move of distance metres from start along the unit direction crosses a static
    // collision triangle (the nearest one answers, with its point, unit normal and corners), or else
    // the collision mesh of a shape of the render list near the start (the nearest to the camera
    // answers; no triangle is written then). Moves shorter than 4 m look 4 m ahead for cells.
    bool CheckMoveCollision(const __Vector3& start, const __Vector3& direction, float distance, __Vector3* hit,
                            __Vector3* normal, __Vector3* triangle) const;
    // Sort order of shapes by distance from the current camera's eye: -1, 0 or 1.
    static int CompareCameraDistance(const CR4Shape* const* a, const CR4Shape* const* b);

    // Rebuilds the render list from the cells within farDistance of eye: every shape listed in them is
    // updated once (FRAME_ADVANCE) and listed once when it is visible and in view, however many of
    // the cells name it.
    void TickShapesInView(const __Vector3& eye, float farDistance);

    const std::vector<CR4Shape*>& Shapes() const { return m_Shapes; }
    const std::vector<CR4Shape*>& RenderList() const { return m_RenderList; }
    const std::vector<CR4Shape*>& ObjectList() const { return m_ObjectList; }
    const std::vector<__Vector3>& CollisionVertices() const { return m_CollisionVertices; }
    int CollisionTriangleCount() const { return m_iCollisionTriangles; }
    float MapWidth() const { return m_fMapWidth; }
    float MapLength() const { return m_fMapLength; }
    __ShapeCell* Cell(int x, int z) const
    {
        return x >= 0 && x < CellCount && z >= 0 && z < CellCount ? m_Cells[CellIndex(x, z)].get() : nullptr;
    }

protected:
    static std::size_t CellIndex(int x, int z) { return static_cast<std::size_t>(x) * CellCount + z; }
    void ReadHeader(File& file);
    void ReadCell(File& file, int x, int z);
    void ReadShapes(File& file);
    // Drops the cells' shape indices that name no shape.
    void DropMissingShapeIndices();

    std::vector<__Vector3> m_CollisionVertices;
    std::vector<CR4Shape*> m_Shapes;
    std::vector<CR4Shape*> m_RenderList;
    std::vector<CR4Shape*> m_ObjectList;
    float m_fMapWidth = 0.0f;
    float m_fMapLength = 0.0f;
    int m_iCollisionTriangles = 0;
    std::vector<std::unique_ptr<__ShapeCell>> m_Cells; // CellCount × CellCount, [x][z]

private:
    // Per-frame bookkeeping, sized at load so that neither the gathering nor the move test allocates.
    std::vector<std::uint32_t> m_TickedInFrame;
    std::uint32_t m_iFrame = 0;
    mutable std::vector<CR4Shape*> m_Candidates;
};
