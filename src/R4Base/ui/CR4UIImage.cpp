/*
 * Draws a textured quad from a four-vertex buffer, or plays its image children as animation
 * frames. Region, colour and UV values are kept as members, and UpdateVertices writes them into
 * the buffer, so a changed value shows only after that call. Tick advances the frame number and
 * Render draws the chosen frame. Textures are borrowed from the UI texture source by name and
 * handed back through PutTexture.
 */
#include "R4Base/ui/CR4UIImage.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/UILoadHelpers.h"
#include "R4Base/ui/UITextures.h"
#include "platform/device/RenderDevice.h"

#include <cmath>
#include <cstring>

using namespace wf::gfx;

CR4UIImage::CR4UIImage() { m_eType = UI_TYPE_IMAGE; }

CR4UIImage::~CR4UIImage()
{
    PutTexture();
    // Children go first in the base destructor; the frames array only points at them.
}

// Hands the texture back once; the pointer is then null, so a second call does nothing.
void CR4UIImage::PutTexture()
{
    if (m_pTexRef) {
        if (IUITextureSource* src = UITextureSource())
            src->Put(m_pTexRef);
        m_pTexRef = nullptr;
    }
}

void CR4UIImage::Release()
{
    CR4UIBase::Release();
    m_pVB.reset();
    PutTexture();
    m_szTexFN.clear();
    m_frcUVRect = {};
    m_Color = 0xFFFFFFFF;
    m_fAnimFrame = 30.0f;
    m_iAnimCount = 0;
    m_fCurAnimFrame = 0.0f;
    // The frames were children and belong to the base class, so these pointers must not outlive
    // its Release.
    m_pAnimImagesRef.clear();
}

// Without a device there is no buffer, and the update and drawing code then skips the quad.
void CR4UIImage::CreateResources()
{
    m_pVB.reset();
    if (EngineDevice)
        m_pVB = EngineDevice->CreateVertexBuffer(4 * sizeof(UITexVertex));
}

// The name is kept even when no texture is fetched, so TextureName and copies still have it. An
// animation fetches none because its frames bring their own.
void CR4UIImage::SetTexture(const std::string& fileName)
{
    m_szTexFN = fileName;
    PutTexture();
    if (!(m_dwStyle & UISTYLE_IMAGE_ANIMATE) && !fileName.empty())
        if (IUITextureSource* src = UITextureSource())
            m_pTexRef = src->Get(fileName);
}

// Counts image children whatever the style, but lists them only for an animation. FrameCount can
// therefore be above zero while Frames is empty. Call it again when the children change.
void CR4UIImage::FindFrames()
{
    m_iAnimCount = 0;
    m_pAnimImagesRef.clear();
    for (CR4UIBase* child : m_Children)
        if (child->UIType() == UI_TYPE_IMAGE)
            ++m_iAnimCount;
    if ((m_dwStyle & UISTYLE_IMAGE_ANIMATE) && m_iAnimCount > 0)
        for (CR4UIBase* child : m_Children)
            if (child->UIType() == UI_TYPE_IMAGE)
                m_pAnimImagesRef.push_back(static_cast<CR4UIImage*>(child));
}

bool CR4UIImage::Load(File& file)
{
    using namespace ui_load;
    if (!CR4UIBase::Load(file))
        return false;
    std::string name;
    if (ReadSizedText(file, kMaxSoundNameLength, "CR4UIImage: invalid texture filename length", name)) {
        const auto zero = name.find('\0');
        if (zero != std::string::npos)
            name.resize(zero);
        SetTexture(name);
    }
    // Braces evaluate their items from left to right, so the four values are read in file order;
    // function arguments would not guarantee that.
    m_frcUVRect = {ReadF32(file), ReadF32(file), ReadF32(file), ReadF32(file)};
    m_fAnimFrame = ReadF32(file, 30.0f);
    FindFrames();
    UpdateVertices();
    return true;
}

// An unchanged colour returns early, so a frame that was coloured separately keeps its colour in
// that case.
void CR4UIImage::SetColor(std::uint32_t color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    for (CR4UIImage* frame : m_pAnimImagesRef)
        frame->SetColor(color);
    UpdateVertices();
}

void CR4UIImage::UpdateVertices()
{
    if (!m_pVB)
        return;
    if (m_dwStyle & UISTYLE_IMAGE_ANIMATE) {
        m_pVB.reset(); // an animation draws its frames instead
        return;
    }
    // The half-pixel shift lines texels up with pixels for pre-transformed vertices: a region from
    // 10 to 42 is written as 9.5 to 41.5.
    const float l = float(m_rcRegion.left) - 0.5f, t = float(m_rcRegion.top) - 0.5f;
    const float r = float(m_rcRegion.right) - 0.5f, b = float(m_rcRegion.bottom) - 0.5f;
    // The corners run clockwise from the top left, as the two-triangle fan in Render needs.
    const UITexVertex v[4] = {
        {l, t, 0.9f, 1.0f, m_Color, m_frcUVRect.left, m_frcUVRect.top},
        {r, t, 0.9f, 1.0f, m_Color, m_frcUVRect.right, m_frcUVRect.top},
        {r, b, 0.9f, 1.0f, m_Color, m_frcUVRect.right, m_frcUVRect.bottom},
        {l, b, 0.9f, 1.0f, m_Color, m_frcUVRect.left, m_frcUVRect.bottom},
    };
    if (void* p = m_pVB->Lock(0, sizeof v)) {
        std::memcpy(p, v, sizeof v);
        m_pVB->Unlock();
    }
}

std::vector<UITexVertex> CR4UIImage::Vertices() const
{
    std::vector<UITexVertex> out;
    if (!m_pVB || m_pVB->IsLocked())
        return out;
    out.resize(4);
    std::memcpy(out.data(), m_pVB->Data(), sizeof(UITexVertex) * 4);
    return out;
}

// Every child gets the same rectangle, so animation frames cover exactly the area of their parent.
void CR4UIImage::SetRect(const UIRect& rect)
{
    m_rcRegion = rect;
    for (CR4UIBase* child : m_Children)
        child->SetRect(rect);
    UpdateVertices();
}

bool CR4UIImage::MoveBy(int dx, int dy)
{
    if (!CR4UIBase::MoveBy(dx, dy))
        return false;
    UpdateVertices();
    return true;
}

void CR4UIImage::Tick()
{
    CR4UIBase::Tick();
    if (m_iAnimCount >= 1) {
        // With 3 frames at 30 per second, a tick of 0.05 seconds adds 1.5: from 2.0 the number
        // reaches 3.5 and wraps to 0.5, which draws frame 0.
        m_fCurAnimFrame += FrameTime * m_fAnimFrame;
        // One step, whatever the time: subtracting the count a frame at a time never ends once the
        // frame number is too large for the subtraction to change it.
        if (m_fCurAnimFrame >= float(m_iAnimCount))
            m_fCurAnimFrame = std::fmod(m_fCurAnimFrame, float(m_iAnimCount));
    }
}

void CR4UIImage::Render()
{
    if (!m_bVisible)
        return;
    // Only the current frame is drawn here, not the other children. A number outside the list
    // draws nothing.
    if (m_dwStyle & UISTYLE_IMAGE_ANIMATE) {
        const int frame = int(m_fCurAnimFrame);
        if (frame >= 0 && frame < int(m_pAnimImagesRef.size()))
            m_pAnimImagesRef[std::size_t(frame)]->Render();
        return;
    }
    RenderDevice* dev = EngineDevice;
    // A missing texture skips just the quad; the children are still drawn below.
    if (dev && m_pVB && m_pTexRef) {
        dev->SetStreamSource(m_pVB.get(), 0, sizeof(UITexVertex));
        dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
        dev->SetTexture(0, m_pTexRef);
        // The texture is multiplied by the vertex colour, so white leaves it unchanged.
        dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
        dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
        dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
        dev->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
    }
    CR4UIBase::Render();
}

void CR4UIImage::RenderFlat()
{
    if (!m_bVisible)
        return;
    RenderDevice* dev = EngineDevice;
    if (dev && m_pVB) {
        dev->SetTexture(0, nullptr);
        dev->SetStreamSource(m_pVB.get(), 0, sizeof(UITexVertex));
        dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
        dev->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
    }
    CR4UIBase::Render();
}

// Needs this image's style, region and children in place already. The texture is fetched again by
// name so that each image hands back its own, and the frames are found among this image's
// children, not the source's.
void CR4UIImage::CopyOwnValues(const CR4UIBase& source)
{
    const auto& src = static_cast<const CR4UIImage&>(source);
    m_Color = src.m_Color;
    m_fAnimFrame = src.m_fAnimFrame;
    m_fCurAnimFrame = src.m_fCurAnimFrame;
    m_frcUVRect = src.m_frcUVRect;
    SetTexture(src.m_szTexFN);
    FindFrames();
    UpdateVertices();
}
