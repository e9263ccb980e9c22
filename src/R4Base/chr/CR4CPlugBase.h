#pragma once
// What every plug (an item carried on one joint of a skeleton) has: the joint it follows, its placement
// relative to that joint, its material, its mesh (a progressive mesh instance, or a plain mesh for
// cloaks) and its textures.
//
// .r4cplug, first section (little-endian): object-name record; int32 plug type (an unsigned value above
// 10 is stored as 0); int32 joint index; offset 3 x float32; rotation 4 x 4 float32 (row-major);
// scale 3 x float32; __Material (92 bytes); int32 L1 and L1 bytes of mesh file name; int32 L2 and L2
// bytes of texture file name. A length of 0 or less keeps what the plug holds; a name of 512 bytes or
// more refuses the file. The mesh kind follows the name's extension (".r4pmesh" progressive, ".r4mesh"
// plain, any letter case); another extension loads no mesh.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/mesh/__Material.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/mesh/CR4PMeshInstance.h"

#include <cstdint>
#include <string>

class CR4Mesh;
class CR4Texture;

enum : std::uint32_t { OBJ_CHARACTER_PLUG = 0x8000 };

enum : std::int32_t {
    PLUGTYPE_WEAPON = 0, // only weapons have traces and draw weapon effects through the model
    PLUGTYPE_MAX = 10,
};

class CR4CPlugBase : public CR4BaseFileAccess {
public:
    static constexpr int MaxNameLength = 511;

    CR4CPlugBase();
    ~CR4CPlugBase() override;
    CR4CPlugBase(const CR4CPlugBase&) = delete;
    CR4CPlugBase& operator=(const CR4CPlugBase&) = delete;

    // Back to the constructed values, except the visible flag and the highlight.
    void Release() override;
    bool Load(File& file) override;
    // Draws the mesh instance at local matrix x joint x world.
    virtual void Render(const __Matrix44& world, const __Matrix44& joint);

    // Local matrix = scale x rotation, translated by the offset times the scale.
    void RecalcMatrix();
    // The mesh instance's level of detail from the model's screen-size metric.
    void SetMeshLOD(float metric) { m_PMeshInst.SetLOD(metric); }
    // The second (wear) texture by file name; see ChangeCharacterTexture.
    void SetTexture2(const std::string& name);
    // The plug's own texture by file name, the same way (the cloak takes its colour texture for it).
    void SetTexture(const std::string& name);

    const __Matrix44& LocalMatrix() const { return m_Matrix; }
    const CR4PMeshInstance& PMeshInstance() const { return m_PMeshInst; }
    CR4Mesh* Mesh() const { return m_pMesh; }
    CR4Texture* Texture() const { return m_pTex; }
    CR4Texture* Texture2() const { return m_pTex2; }

    std::int32_t m_ePlugType = PLUGTYPE_WEAPON;
    bool m_bVisible = true;
    float m_fHighlight = 0.0f;
    std::uint32_t m_crHighlight = 0xFFFFFFFF;
    std::int32_t m_nJointIndex = 0;
    __Vector3 m_vOffset{0, 0, 0};
    __Vector3 m_vScale{1, 1, 1};
    __Material m_Mtl;
    __Matrix44 m_MtxRot = __Matrix44::Identity();

protected:
    void GiveBack();

    __Matrix44 m_Matrix = __Matrix44::Identity();
    CR4PMeshInstance m_PMeshInst;
    CR4Mesh* m_pMesh = nullptr;
    CR4Texture* m_pTex = nullptr;
    CR4Texture* m_pTex2 = nullptr;
};
