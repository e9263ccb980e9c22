/*
 * Holds the three textures a cloth is drawn with and places that cloth on its joint; on release
 * its own textures go back first, then the base plug's.
 */
#include "R4Base/chr/CR4CPlug_Cloak.h"

#include "R4Base/math/R4Math.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

CR4CPlug_Cloak::~CR4CPlug_Cloak()
{
    GiveTexturesBack();
    CR4CPlugBase::Release();
}

void CR4CPlug_Cloak::GiveTexturesBack()
{
    auto& textures = CR4Mng<CR4Texture>::Instance();
    textures.Delete(&m_pTexColor);
    textures.Delete(&m_pTexPattern);
    // Cleared below either way, so a symbol set later counts as owned unless it is marked borrowed
    // again.
    if (m_bSymbolBorrowed)
        m_pTexSymbol = nullptr;
    else
        textures.Delete(&m_pTexSymbol);
    m_bSymbolBorrowed = false;
}

void CR4CPlug_Cloak::Release()
{
    // The cloth keeps its arrays, but not a pointer to the texture given back below.
    if (m_Cloak.m_pTexBase == m_pTex)
        m_Cloak.m_pTexBase = nullptr;
    GiveTexturesBack();
    CR4CPlugBase::Release();
}

bool CR4CPlug_Cloak::Load(File& file) { return CR4CPlugBase::Load(file) && m_pMesh; }

void CR4CPlug_Cloak::Render(const __Matrix44& world, const __Matrix44& joint)
{
    __Matrix44 m;
    // The result is the middle argument: local x joint first, then x world.
    MatrixMultiply(&m_Matrix, &m, &joint);
    MatrixMultiplyInPlace(&m, &world);
    m_Cloak.Render(m, m_pTexColor, m_pTexPattern, m_pTexSymbol);
}
