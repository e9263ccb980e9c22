#pragma once
// One body part of a character: its material, up to two textures and its shared part skins (one skinned
// mesh per level of detail). The model skins and draws the skin of its current level; the character code
// changes the working material, the highlight and the second texture at run time.
//
// .r4cpart (little-endian): object-name record; int32 part type; __Material (92 bytes); int32 L1 and L1
// bytes of texture file name; int32 L2 and L2 bytes of part-skins file name. A length of 0 or less keeps
// what the part holds; a name of 256 bytes or more refuses the file.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/mesh/__Material.h"

#include <cstdint>
#include <string>

class CR4CPartSkins;
class CR4Skin;
class CR4Texture;

enum : std::uint32_t { OBJ_CHARACTER_PART = 0x4000 };

class CR4CPart : public CR4BaseFileAccess {
public:
    static constexpr int MaxNameLength = 255;

    CR4CPart();
    ~CR4CPart() override;
    CR4CPart(const CR4CPart&) = delete;
    CR4CPart& operator=(const CR4CPart&) = delete;

    // Back to the constructed state, except the highlight, which the character code owns.
    void Release() override;
    bool Load(File& file) override;

    // The skin of a level of detail, or null without part skins.
    CR4Skin* Skin(int lod) const;
    CR4Texture* Texture() const { return m_pTex; }
    CR4Texture* Texture2() const { return m_pTex2; }
    CR4CPartSkins* Skins() const { return m_pSkinsRef; }
    // The second (wear) texture by file name; see ChangeCharacterTexture.
    void SetTexture2(const std::string& name);

    __Material m_Mtl;     // working material
    __Material m_MtlOrg;  // as read from the file
    std::int32_t m_iPartType = 0;
    bool m_bVisible = true;
    float m_fHighlight = 0.0f; // above 0.01: an additive pass in the highlight colour
    std::uint32_t m_crHighlight = 0xFFFFFFFF;

private:
    void GiveBack();

    CR4Texture* m_pTex = nullptr;
    CR4Texture* m_pTex2 = nullptr;
    CR4CPartSkins* m_pSkinsRef = nullptr;
};
