/*
 * Manages the sun's three textured quads and their fades; corner positions stay zero here until
 * CR4SkyMng::RenderSky places them on the screen each frame.
 */
#include "R4Base/sky/CR4Sun.h"

#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

CR4Sun::~CR4Sun() { Release(); }

void CR4Sun::Release()
{
    CR4Base::Release();
    for (__SunPart& p : m_Parts) {
        CR4Mng<CR4Texture>::Instance().Delete(&p.texture);
        p.texture = nullptr;
        p.quad = {};
        p.color.Set(0xFFFFFFFFu);
        p.size.Set(0.0f);
    }
    m_fAngle = 0.0f;
}

void CR4Sun::SetPart(int k, const std::string& texture, float size)
{
    __SunPart& p = Part(k);
    // The old texture goes back to the manager first, so setting a part again does not leak a
    // reference.
    CR4Mng<CR4Texture>::Instance().Delete(&p.texture);
    p.texture = CR4Mng<CR4Texture>::Instance().Get(texture);
    static constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        p.quad[static_cast<std::size_t>(i)] = {0, 0, 0.9f, 1.0f, 0xFFFFFFFFu, kUV[i][0], kUV[i][1]};
    p.size.Set(size);
}

void CR4Sun::Tick(float frameTime)
{
    for (__SunPart& p : m_Parts) {
        p.color.Tick(frameTime);
        p.size.Tick(frameTime);
        // The quad is drawn from its vertices, so a faded colour shows only once copied here.
        for (auto& v : p.quad)
            v.color = p.color.Current();
    }
}
