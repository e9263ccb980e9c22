#pragma once
// One textured screen quad with a UV rectangle and a colour, or (style 0x10000) an animation showing one
// of its image children at a time. Tail: texture file name (int32 length <= 260 + bytes, cut at the first
// zero byte), UV rectangle (4 x float32), frames per second (float32).
#include "R4Base/ui/CR4UIBase.h"
#include "R4Base/ui/UIDraw.h"

#include <memory>
#include <vector>

namespace wf::gfx {
class IBuffer;
class ITexture;
} // namespace wf::gfx

struct UIFRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const UIFRect&) const = default;
};

class CR4UIImage : public CR4UIBase {
public:
    CR4UIImage();
    ~CR4UIImage() override;

    void Release() override;
    bool Load(File& file) override;
    void SetRect(const UIRect& rect) override;
    bool MoveBy(int dx, int dy) override;
    void Tick() override;
    void Render() override;

    // Draws the quad untextured, then the children.
    virtual void RenderFlat();
    virtual void UpdateVertices();

    void SetTexture(const std::string& fileName);
    void SetColor(std::uint32_t color);
    void SetUVRect(const UIFRect& uv) { m_frcUVRect = uv; }
    const UIFRect& UVRect() const { return m_frcUVRect; }
    std::uint32_t Color() const { return m_Color; }
    const std::string& TextureName() const { return m_szTexFN; }
    wf::gfx::ITexture* Texture() const { return m_pTexRef; }
    float FramesPerSecond() const { return m_fAnimFrame; }
    int FrameCount() const { return m_iAnimCount; }
    float CurrentFrame() const { return m_fCurAnimFrame; }
    const std::vector<CR4UIImage*>& Frames() const { return m_pAnimImagesRef; }
    // The four pre-transformed vertices last written; empty without a vertex buffer.
    std::vector<UITexVertex> Vertices() const;

protected:
    void CreateResources() override;
    void CopyOwnValues(const CR4UIBase& source) override;
    void PutTexture();
    void FindFrames();

    std::unique_ptr<wf::gfx::IBuffer> m_pVB;
    wf::gfx::ITexture* m_pTexRef = nullptr;
    std::string m_szTexFN;
    UIFRect m_frcUVRect;
    std::uint32_t m_Color = 0xFFFFFFFF;
    float m_fAnimFrame = 30.0f;
    int m_iAnimCount = 0;
    float m_fCurAnimFrame = 0.0f;
    std::vector<CR4UIImage*> m_pAnimImagesRef;
};
