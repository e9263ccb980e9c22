#pragma once
// One part of a shape: a progressive mesh drawn with one material and an optional list of textures
// that can be animated, placed at a pivot in the shape's space. Parts can face the camera (billboard)
// or rock by a small random amount (sway); alpha-blended parts are queued and drawn after the scene.
//
// Part record (little-endian; a string is an int32 byte count and the bytes): pivot 3 × float32,
// mesh file name (string, at most 255 bytes), material (92 bytes), int32 texture count, float32
// texture frames per second, then per texture its file name (string, at most 255 bytes; empty: none).
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Quaternion.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/mesh/CR4PMeshInstance.h"
#include "R4Base/mesh/__Material.h"

#include <cstdint>
#include <vector>

class CR4PMesh;
class CR4Texture;

enum : std::uint32_t { OBJ_SHAPE_PART = 0x800 };

class CR4SPart : public CR4BaseFileAccess {
public:
    static constexpr int MaxNameLength = 255;
    static constexpr int MaxTextures = 1024;

    CR4SPart();
    ~CR4SPart() override;
    CR4SPart(const CR4SPart&) = delete;
    CR4SPart& operator=(const CR4SPart&) = delete;

    // Back to the defaults: textures given back, mesh instance released.
    void Release() override;
    bool Load(File& file) override;

    // Culling, level of detail, texture animation, billboard and sway for this frame, under the
    // shape's world matrix and rotation; scale is the shape's largest scale component.
    void Tick(const __Matrix44& parent, const __Quaternion& parentRotation, float scale);
    // Draws the current level of detail, or queues it as an alpha primitive.
    void Render();
    // Draws only the count listed indices (triangles of the full mesh); an alpha-blended part is
    // queued whole, as Render does.
    void RenderTriangles(const std::uint16_t* indices, int count);

    CR4PMesh* Mesh() const { return m_PMInst.Mesh(); }
    // The texture of the current animation frame, or null.
    CR4Texture* CurrentTexture() const;
    // The world position of the pivot under parent.
    __Vector3 WorldPivot(const __Matrix44& parent) const;

    __Vector3 m_vPivot{0, 0, 0};
    __Matrix44 m_Matrix = __Matrix44::Identity();
    std::int32_t m_bOutOfCameraRange = 1; // culled: out of view this frame (1 until a tick finds it)
    __Material m_Mtl;
    float m_fTexFPS = 10.0f;
    float m_fTimeToSway = 0.0f;
    float m_fSwayTarget = 0.0f;
    float m_fSwayAngle = 0.0f;
    std::vector<CR4Texture*> m_TexRefs;
    CR4PMeshInstance m_PMInst;
    float m_fTexIndex = 0.0f;

private:
    void GiveTexturesBack();
    // Draws indices (null: the instance's current level) with the material's states.
    void Draw(const std::uint16_t* indices, int count);
};
