/*
 * Adapts engine fonts and managed textures to the toolkit's interfaces. A font wrapper keeps its
 * settings and text beside the engine font, so that it can rebuild that font and hand the text
 * over again. The texture source remembers which manager object stands behind each raw texture it
 * gives out, because the toolkit returns only the raw pointer.
 */
#include "R4Base/ui/EngineUIResources.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

EngineUIFont::EngineUIFont(const std::string& face, int height, std::uint32_t flags)
{
    SetFont(face, height, flags);
}

EngineUIFont::~EngineUIFont() = default;

void EngineUIFont::SetFont(const std::string& face, int height, std::uint32_t flags)
{
    m_face = face;
    m_height = height;
    m_flags = flags;
    m_font = std::make_unique<CDFont>(face, height, flags);
    m_font->SetDevice(EngineDevice);
    m_font->SetScale(1.0f);
    m_font->CreateGdiFont();
    // The new CDFont has not been given the held text yet.
    if (!m_text.empty())
        m_font->SetText(m_text);
}

void EngineUIFont::SetText(std::string_view text, std::uint32_t flags)
{
    m_text.assign(text);
    m_font->SetText(text, flags);
}

bool EngineUIFont::GetTextExtent(std::string_view text, int& width, int& height) const
{
    FontSize size;
    if (!m_font->GetTextExtent(text, text.size(), &size)) {
        width = height = 0;
        return false;
    }
    width = size.cx;
    height = size.cy;
    return true;
}

void EngineUIFont::Draw(float x, float y, std::uint32_t color, std::uint32_t flags) { m_font->Draw(x, y, color, flags); }

wf::gfx::ITexture* EngineTextureSource::Get(const std::string& fileName)
{
    CR4Texture* texture = CR4Mng<CR4Texture>::Instance().Get(fileName, 0);
    if (!texture)
        return nullptr;
    // The manager can return an object that holds no texture; its reference goes back at once,
    // since the caller gets null and will never call Put for it.
    if (!texture->Texture()) {
        CR4Mng<CR4Texture>::Instance().Delete(&texture);
        return nullptr;
    }
    // One entry per Get: two Gets of the same texture make two entries, and each Put removes one.
    m_taken.emplace(texture->Texture(), texture);
    return texture->Texture();
}

void EngineTextureSource::Put(wf::gfx::ITexture* texture)
{
    auto it = m_taken.find(texture);
    // Textures not taken through this source are ignored.
    if (it == m_taken.end())
        return;
    CR4Texture* owner = it->second;
    m_taken.erase(it);
    CR4Mng<CR4Texture>::Instance().Delete(&owner);
}

void InstallEngineUIResources()
{
    // Static because the toolkit keeps only the raw pointer after this function returns.
    static EngineTextureSource textures;
    SetUITextureSource(&textures);
    SetUIFontFactory([](const std::string& face, int height, std::uint32_t flags) -> std::unique_ptr<IUIFont> {
        return std::make_unique<EngineUIFont>(face, height, flags);
    });
}
