#pragma once
// Binds the toolkit to the engine: fonts are CDFont objects on the engine device, textures come from
// the texture manager. Start-up calls InstallEngineUIResources once the device exists.
#include "R4Base/ui/UIFont.h"
#include "R4Base/ui/UITextures.h"

#include <map>
#include <memory>

class CDFont;
class CR4Texture;

// A toolkit font over one CDFont; a change of face or height makes a new CDFont.
class EngineUIFont : public IUIFont {
public:
    EngineUIFont(const std::string& face, int height, std::uint32_t flags);
    ~EngineUIFont() override;

    void SetFont(const std::string& face, int height, std::uint32_t flags) override;
    const std::string& Face() const override { return m_face; }
    int Height() const override { return m_height; }
    std::uint32_t Flags() const override { return m_flags; }
    void SetText(std::string_view text, std::uint32_t flags = 0) override;
    const std::string& Text() const override { return m_text; }
    bool GetTextExtent(std::string_view text, int& width, int& height) const override;
    void Draw(float x, float y, std::uint32_t color, std::uint32_t flags) override;
    CDFont* Font() const { return m_font.get(); }

private:
    std::string m_face;
    int m_height;
    std::uint32_t m_flags;
    std::string m_text;
    std::unique_ptr<CDFont> m_font;
};

// Textures by name from CR4Mng<CR4Texture>; each Get takes one reference, each Put gives one back.
class EngineTextureSource : public IUITextureSource {
public:
    wf::gfx::ITexture* Get(const std::string& fileName) override;
    void Put(wf::gfx::ITexture* texture) override;

private:
    std::multimap<wf::gfx::ITexture*, CR4Texture*> m_taken;
};

// Installs the engine font factory and texture source (the source lives for the whole run).
void InstallEngineUIResources();
