/*
 * Holds the character detail settings and swaps a character's texture through the shared manager.
 */
#include "R4Base/chr/ChrGlobals.h"

#include "R4Base/resource/CR4Mng.h"
#include "R4Base/resource/CR4MngLog.h"
#include "R4Base/texture/CR4Texture.h"

int CharacterTextureLOD = 0;
int CharacterLodRow = 0;

const float CharacterLodTable[4][4] = {
    {8, 16, 48, 128},
    {4, 8, 24, 64},
    {2, 4, 12, 32},
    {1, 3, 5, 7},
};

void ChangeCharacterTexture(CR4Texture*& holder, const std::string& name)
{
    // The detail level is not compared, so changing CharacterTextureLOD alone does not reload a
    // texture.
    if (holder && holder->FileName() == r4mng::KeyOf(name))
        return;
    auto& mng = CR4Mng<CR4Texture>::Instance();
    mng.Delete(&holder);
    holder = mng.Get(name, CharacterTextureLOD);
}
