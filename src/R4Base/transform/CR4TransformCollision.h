#pragma once
// A transform with a collision mesh (movements, picks and the bounding box are tested against it)
// and a climb mesh, both shared CR4VMesh objects held through CR4Mng<CR4VMesh>.
//
// Record, after the transform record: int32 n and n bytes of collision-mesh file name, then int32 m
// and m bytes of climb-mesh name (a length of 0 or less: no name). A name ends at its first zero
// byte; a length above 511 refuses the file.
#include "R4Base/math/__Matrix44.h"
#include "R4Base/transform/CR4Transform.h"

#include <cstdint>

class CR4VMesh;

enum : std::uint32_t { OBJ_TRANSFORM_COLLISION = 0x10 };

// What Pick needs of the camera that drew the frame.
struct __PickCamera {
    __Matrix44 view;
    __Matrix44 proj;
    int width;
    int height;
};

class CR4TransformCollision : public CR4Transform {
public:
    static constexpr int MaxMeshNameLength = 511;

    CR4TransformCollision();
    ~CR4TransformCollision() override;

    void Release() override;
    bool Load(File& file) override;
    // Radius and box from the collision mesh's vertices (mesh space); zero without a mesh.
    virtual void FindMinMax();
    // 0 when the ray through screen pixel (x, y) of the current pick camera hits the collision mesh
    // under the world matrix, -1 otherwise (also without a mesh or a camera). flag is not used here.
    virtual int Pick(std::uint32_t flag, int x, int y, __Vector3* hit = nullptr, __Vector3* normal = nullptr);

    // The camera that Pick reads; the camera code points it at the record it applied last (null:
    // nothing can be picked).
    static const __PickCamera* CurrentPickCamera;

    float Radius() const { return m_fRadius; }
    const __Vector3& Min() const { return m_vMin; }
    const __Vector3& Max() const { return m_vMax; }
    CR4VMesh* CollisionMesh() const { return m_pMeshCollision; }
    CR4VMesh* ClimbMesh() const { return m_pMeshClimb; }

protected:
    float m_fRadius = 0.0f;
    __Vector3 m_vMin{0, 0, 0}, m_vMax{0, 0, 0};
    CR4VMesh* m_pMeshCollision = nullptr;
    CR4VMesh* m_pMeshClimb = nullptr;

private:
    void LoadMeshName(File& file, CR4VMesh*& mesh);
    void GiveMeshesBack();
};
