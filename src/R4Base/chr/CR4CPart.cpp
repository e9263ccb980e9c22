/*
 * Loads a body part's material and borrows its textures and skins from the shared managers.
 * Whatever is borrowed goes back through GiveBack, which both Release and the destructor call, so
 * a new borrowed pointer has to be added there too.
 */
#include "R4Base/chr/CR4CPart.h"

#include "R4Base/chr/CR4CPartSkins.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

namespace {
constexpr const char* kClass = "CR4CPart";
} // namespace

CR4CPart::CR4CPart() { m_dwType |= OBJ_CHARACTER_PART; }

CR4CPart::~CR4CPart() { GiveBack(); }

void CR4CPart::GiveBack()
{
    auto& textures = CR4Mng<CR4Texture>::Instance();
    textures.Delete(&m_pTex);
    textures.Delete(&m_pTex2);
    CR4Mng<CR4CPartSkins>::Instance().Delete(&m_pSkinsRef);
}

void CR4CPart::Release()
{
    m_bVisible = true;
    m_iPartType = 0;
    m_Mtl.Init();
    m_MtlOrg.Init();
    GiveBack();
    CR4BaseFileAccess::Release();
}

bool CR4CPart::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        loadcheck::Refuse(file, kClass, "object name cut short");
    m_iPartType = loadcheck::ReadInt32(file, kClass);
    loadcheck::ReadExact(file, &m_MtlOrg, sizeof m_MtlOrg, kClass);
    // The working material starts as a copy, so run-time changes to it leave the file's values
    // intact in m_MtlOrg.
    m_Mtl = m_MtlOrg;
    // Both names are read before anything is fetched, so a refused second name leaves no half-made part.
    bool hasTexture = false, hasSkins = false;
    const std::string texture = loadcheck::ReadName(file, MaxNameLength, kClass, "texture name", &hasTexture);
    const std::string skins = loadcheck::ReadName(file, MaxNameLength, kClass, "skins name", &hasSkins);
    if (hasTexture) {
        auto& textures = CR4Mng<CR4Texture>::Instance();
        // Without this, a second Load would overwrite the pointer and the first texture would
        // never be given back. The skins below follow the same order.
        textures.Delete(&m_pTex);
        m_pTex = textures.Get(texture, CharacterTextureLOD);
    }
    if (hasSkins) {
        auto& mng = CR4Mng<CR4CPartSkins>::Instance();
        mng.Delete(&m_pSkinsRef);
        m_pSkinsRef = mng.Get(skins);
    }
    return true;
}

// The result is also null for a level outside 0..3, so callers have to test it even when the part
// has skins.
CR4Skin* CR4CPart::Skin(int lod) const { return m_pSkinsRef ? m_pSkinsRef->Skin(lod) : nullptr; }

void CR4CPart::SetTexture2(const std::string& name) { ChangeCharacterTexture(m_pTex2, name); }
