/*
 * Holds the moon's quad and its atlas texture, which is borrowed from the texture manager and must
 * be handed back on reload, release and destruction.
 */
#include "R4Base/sky/CR4Moon.h"

#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

CR4Moon::CR4Moon()
{
    for (auto& v : m_Quad)
        v = {0, 0, 0.9f, 1.0f, 0xFFFFFFFFu, 0, 0};
    Release();
}

CR4Moon::~CR4Moon() { CR4Mng<CR4Texture>::Instance().Delete(&m_pTexture); }

// The quad's texture coordinates and the size stay as they were, so SetPhase and SetSize have to
// follow.
void CR4Moon::Release()
{
    CR4Base::Release();
    CR4Mng<CR4Texture>::Instance().Delete(&m_pTexture);
    m_pTexture = nullptr;
    m_fAngle = 3.14159265f;
    m_iPhase = 0;
}

void CR4Moon::LoadTexture(const std::string& name)
{
    CR4Mng<CR4Texture>::Instance().Delete(&m_pTexture);
    m_pTexture = CR4Mng<CR4Texture>::Instance().Get(name);
}

void CR4Moon::SetPhase(int n)
{
    // The second modulo lifts negative remainders: -1 becomes 23, which is row 3, column 5.
    m_iPhase = ((n % 24) + 24) % 24;
    const int row = m_iPhase / 6, column = m_iPhase % 6;
    const float left = float(column) / 6.0f, right = float(column + 1) / 6.0f;
    const float top = float(row) * 0.25f, bottom = float(row + 1) * 0.25f;
    m_Quad[0].u = left, m_Quad[0].v = top;
    m_Quad[1].u = right, m_Quad[1].v = top;
    m_Quad[2].u = right, m_Quad[2].v = bottom;
    m_Quad[3].u = left, m_Quad[3].v = bottom;
}
