#pragma once
// A placed, rigid world object built from parts (CR4SPart): the objects of the zones, the chairs of
// the character-select scene, the bodies of object NPCs, birds. The shape is a collision transform
// (position, rotation, scale, key tracks, collision and climb meshes) with a box and radius made
// from its parts, per-frame culling and level of detail, drawing, and an exact ray pick.
//
// Shape record (a .r4shape file holds one; the objects file embeds them): the collision-transform
// record, int32 part count, the part records (see CR4SPart), then five int32 object values:
// ObjectGroup, ObjectId, ObjectKind, ObjectParam, ObjectState.
//
// Five object values tie a shape to the game: a non-zero ObjectId marks an identifiable object,
// ObjectKind chooses how it is shown and turns, ObjectState -1 leaves it out of move collision.
#include "R4Base/transform/CR4TransformCollision.h"

#include <cstdint>
#include <vector>

class CR4SPart;

enum : std::uint32_t { OBJ_SHAPE = 0x400 };

class CR4Shape : public CR4TransformCollision {
public:
    static constexpr int MaxParts = 1024;

    CR4Shape();
    ~CR4Shape() override;
    CR4Shape(const CR4Shape&) = delete;
    CR4Shape& operator=(const CR4Shape&) = delete;

    // Back to the constructed state (visible again); another load may follow.
    void Release() override;
    // Reads the shape record; refuses a record that does not fit the file (the exception carries
    // the reason and the offset).
    bool Load(File& file) override;
    // Culling (distance, then the bounding sphere against the frustum), key animation and the parts'
    // updates. FRAME_ADVANCE advances the key animation by the frame time, any other value poses it
    // at that frame. A shape that is not visible is left untouched.
    void Tick(float frame = FRAME_ADVANCE) override;
    // World matrix from scale, rotation and position, then every part matrix under it.
    void RecalcMatrix() override;
    // Box (in the shape's space) and radius from the parts' mesh boxes.
    void FindMinMax() override;
    // The index of the part under screen pixel (x, y) of the current camera, or -1. A non-zero
    // ignoreBox skips the box test.
    int Pick(std::uint32_t ignoreBox, int x, int y, __Vector3* hit = nullptr, __Vector3* normal = nullptr) override;
    // Draws the parts in view, or queues the alpha-blended ones.
    virtual void Render();

    // The ray through screen pixel (x, y) of the current camera: the eye and an unnormalised direction.
    // False without a viewport.
    static bool CameraRay(int x, int y, __Vector3& origin, __Vector3& dir);
    // The same pick for a world-space ray (dir need not be unit length); hit and normal may be null.
    int PickMesh(bool ignoreBox, const __Vector3& origin, const __Vector3& dir, __Vector3* hit,
                 __Vector3* normal) const;

    // Replaces the collision mesh by one made in code: the mesh gets a name no live mesh has, is
    // registered with CR4Mng<CR4VMesh>, and the shape holds its only reference (given back with the
    // shape). A mesh that cannot be registered is deleted.
    void AdoptCollisionMesh(CR4VMesh* mesh);
    // Makes the collision mesh from the parts' meshes at full detail, in the shape's space. Nothing
    // when the parts have no vertices or indices.
    void BuildCollisionMeshFromParts();

    int PartCount() const { return static_cast<int>(m_Parts.size()); }
    CR4SPart* Part(int index) const
    {
        return index >= 0 && index < PartCount() ? m_Parts[static_cast<std::size_t>(index)] : nullptr;
    }
    // The largest scale component.
    float MaxScale() const;

    std::int32_t m_iObjectGroup = 0;
    std::int32_t m_iObjectId = 0;
    std::int32_t m_iObjectKind = 0;
    std::int32_t m_iObjectParam = 0;
    std::int32_t m_iObjectState = 0;
    bool m_bCulled = false;  // out of view this frame: not drawn
    bool m_bVisible = true;  // false keeps the shape out of update and drawing

protected:
    void DeleteParts();

    std::vector<CR4SPart*> m_Parts;
};
