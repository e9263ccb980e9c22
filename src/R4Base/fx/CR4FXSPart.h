#pragma once
// One part of an effect mesh object: an effect progressive mesh with its own material, pivot and
// animated texture sequence. Its mesh and textures are named in the object's file and looked for beside
// it (see CR4FXShape).
//
// Record (no object name): 3 f32 pivot, i32 mesh name length (0..255) and the name bytes, the 92-byte
// material, i32 texture count, f32 texture frames per second, then per texture i32 name length and,
// when above 0, that many name bytes (at most 255); a length of 0 or less leaves the slot empty.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/fx/CR4FXPMeshInstance.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/mesh/__Material.h"

#include <string>
#include <vector>

class CR4FXShape;
class CR4Texture;

class CR4FXSPart : public CR4BaseFileAccess {
public:
    static constexpr int MaxNameLength = 255;
    static constexpr int MaxTextures = 10000;

    CR4FXSPart() = default;
    ~CR4FXSPart() override;
    CR4FXSPart(const CR4FXSPart&) = delete;
    CR4FXSPart& operator=(const CR4FXSPart&) = delete;

    // Pivot, world matrix, texture time, out-of-view flag, frame rate and textures back to the start,
    // the mesh given back; material, loop flag and owner stay.
    void Release() override;
    // A name of 256 bytes or more, or a texture count the file cannot hold, refuses the object file.
    bool Load(File& file) override;
    bool Save(File&) override { return true; }

    // Gives every texture back and makes count empty slots; nothing for a count below 1.
    void ResizeTextures(int count);
    // Copies pivot, mesh, material, frame rate and textures of a template part (the loop flag and the
    // texture time stay this part's).
    void CopyFrom(const CR4FXSPart& source);
    // A file named in the object's record: its last component, put in the folder of the object's file.
    std::string FullName(const std::string& name) const;

    CR4FXShape* pRefShape = nullptr;
    __Material Mtl;
    __Vector3 vPivot{0, 0, 0};
    __Matrix44 mtxWorld = __Matrix44::Identity();
    std::int32_t bOutOfCameraRange = 1;
    float fTexFPS = 10.0f;
    bool bTexLoop = true;
    std::vector<CR4Texture*> Textures;
    CR4FXPMeshInstance MeshInstance;
    float fTexIndex = 0.0f;

    // The texture of the current texture time (with the loop flag the time wraps); null when the slot is
    // empty or the time lies outside the list; `valid` says whether the index lies inside it.
    CR4Texture* CurrentTexture(bool& valid) const;

private:
    void GiveTexturesBack();
};
