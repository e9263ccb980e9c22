#pragma once
// One room or passage of the indoor zone: a box in the world (its transform applied to the unit box
// -1..1) that owns what is drawn and tested while it is visible or linked: whole shapes (placements
// drawn entirely and used for shape heights and move collision), part lists (listed triangles of
// single parts of placed shapes, for geometry shared between rooms), collision lists (listed
// triangles of placed shapes' collision meshes, for floors, floor picking and keeping points in
// front of walls) and links to the volumes seen from it.
//
// Record (after the int32 volume id the PVS manager reads; little-endian): the transform record;
// int32 n and n unused int32 pairs; int32 whole-shape count and the placement records; int32 link
// count and (int32 volume id, int32 link value) pairs; int32 part-list count, each int32 shape id,
// int32 entry count, each int32 part index, int32 index count and the int32 indices; int32
// collision-list count, each int32 shape id, int32 index count and the int32 indices.
//
// Part-list and collision-list indices are checked at load against the placed shape: entries whose
// placement, shape or part is missing and triangles naming a vertex the mesh lacks are dropped.
#include "R4Base/dungeon/tagShapeInfo.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/transform/CR4Transform.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPvsMgr;

struct PortalPartEntry {
    std::int32_t part = -1;
    std::vector<std::uint16_t> indices; // triangles of the part's full mesh
};

struct PortalPartList {
    std::int32_t shapeId = -1;
    std::vector<PortalPartEntry> entries;
};

struct PortalCollisionList {
    std::int32_t shapeId = -1;
    std::vector<std::int32_t> indices; // 3 collision-mesh vertex indices per triangle
};

struct PortalLink {
    class CPortalVolume* volume;
    std::int32_t value; // 0 or 1: also used for floors and move collision; larger: only seen
};

class CPortalVolume : public CR4Transform {
public:
    static constexpr int MaxCount = 1 << 20;

    CPortalVolume();
    ~CPortalVolume() override;
    CPortalVolume(const CPortalVolume&) = delete;
    CPortalVolume& operator=(const CPortalVolume&) = delete;

    bool Load(File& file) override;

    // The floor height at (x, z) from the collision lists of the links whose value is at most 1: the
    // first upward-facing triangle under the point answers (links and records in order), plus the
    // height offset. False with height untouched when none does.
    bool GetHeight(float x, float z, float& height) const;
    // The height of the first upward-facing triangle of this volume's own whole shapes under (p.x,
    // p.z), plus the height offset, with its unit normal; NO_INDOOR_HEIGHT when there is none.
    float GetShapeHeight(const __Vector3& p, __Vector3* normal) const;
    // Whether the point lies in the volume's box.
    bool Contains(const __Vector3& p) const;
    // The box corner k (0..7) in the world.
    __Vector3 Corner(int k) const;

    std::int32_t m_iID = -1;
    CPvsMgr* m_pOwner = nullptr;
    std::uint8_t m_bVisible = 0;
    float m_fFaceOffset = 0.001f;  // collision faces move along their normal by this before ray tests
    float m_fHeightOffset = 0.01f; // added to every height the volume reports
    float m_fUnused = 0.001f;
    float m_fFloorSlope = 0.6f;    // a face is floor for picking when its normal's horizontal length is below
    float m_fFloorLift = 0.4f;     // added to collision-list faces when points are kept in front of them
    std::vector<std::unique_ptr<tagShapeInfo>> m_Shapes;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_LinkIds; // emptied once the links are resolved
    std::vector<PortalPartList> m_PartLists;
    std::vector<PortalCollisionList> m_CollisionLists;
    std::vector<PortalLink> m_Links;
    std::int32_t m_iUnused = 100;

    static const __Vector3 BoxCorners[8];
    static const std::uint16_t BoxTriangles[36];

private:
    void ReadPartLists(File& file);
    void ReadCollisionLists(File& file);
};
