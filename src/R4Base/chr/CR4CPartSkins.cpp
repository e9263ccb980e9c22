/*
 * Reads and releases the four levels of detail of a part as one unit, in level order.
 */
#include "R4Base/chr/CR4CPartSkins.h"

#include "R4Base/mesh/LoadChecks.h"

CR4CPartSkins::CR4CPartSkins() { m_dwType |= OBJ_CHARACTER_PART_SKINS; }

void CR4CPartSkins::Release()
{
    for (CR4Skin& skin : m_Skins)
        skin.Release();
    CR4BaseFileAccess::Release();
}

bool CR4CPartSkins::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        loadcheck::Refuse(file, "CR4CPartSkins", "object name cut short");
    for (CR4Skin& skin : m_Skins) {
        // The version goes in before Load, so each skin is read in this file's format.
        skin.SetFormatVersion(m_iFileFormatVersion);
        skin.Load(file);
    }
    return true;
}
