/*
 * Shows a text box near the resting mouse pointer. The static SetText passes the text to the
 * shared s_pTooltip, whose LayOut picks a style, sizes the box and places it within the viewport.
 * HandleMouse stores the pointer position while it rests and hides the box when it moves; Tick
 * makes it visible again. LayOut ignores calls while the box is hidden, and Render needs both
 * visibility and a finished layout, so after a move a text must be set again.
 */
#include "R4Base/ui/CR4UITooltip.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/UIDraw.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

CR4UITooltip::CR4UITooltip()
{
    m_eType = UI_TYPE_TOOLTIP;
    m_bVisible = false;
}

void CR4UITooltip::Release()
{
    CR4UIStatic::Release();
    m_fHoverTime = 0.0f;
    m_bSetText = false;
    m_ptCursor = {};
    m_bVisible = false;
}

void CR4UITooltip::SetText(const std::string& text, std::uint32_t color)
{
    if (s_pTooltip)
        s_pTooltip->LayOut(text, color);
}

void CR4UITooltip::LayOut(const std::string& text, std::uint32_t color)
{
    if (!m_bVisible)
        return;
    if (!text.empty()) {
        m_bSetText = false;
        m_fHoverTime = 0.0f;
    }
    if (m_bSetText || text.empty() || !m_pBuffOutRef)
        return;
    // Emptying the string first keeps the style and size changes below from laying out the old
    // text.
    m_pBuffOutRef->SetString("");
    IUIFont* font = m_pBuffOutRef->Font();
    int w = 0, h = 0;
    if (font && font->GetTextExtent(text, w, h)) {
        // The string wraps by summed character widths, so the larger of the two measures is used;
        // the smaller could make the box too narrow for its text.
        w = std::max(w, m_pBuffOutRef->MeasureTextWidth(text));
        std::uint32_t style = 0;
        bool inset = false;
        if (text.find('\n') != std::string::npos) {
            // The text brings its own line breaks, so the measured size is kept.
            style = UISTYLE_STRING_ALIGNTOP | UISTYLE_STRING_ALIGNLEFT;
        } else if (text.size() >= 25) {
            int gw = 0, gh = 0;
            if (!font->GetTextExtent(kMeasureGlyph, gw, gh))
                return;
            // Long texts are folded at 500 pixels. A text 1200 wide and 16 high gives n = 2, so
            // the area is 500 by 48 and the box 512 by 60. The length test above counts bytes, so
            // 13 two-byte characters already reach it.
            const int n = w / 500;
            if (n >= 1) {
                w = 500;
                h = h * (n + 1);
                style = UISTYLE_STRING_ALIGNTOP | UISTYLE_STRING_ALIGNLEFT;
                inset = true;
            } else {
                style = UISTYLE_STRING_ALIGNVCENTER | UISTYLE_STRING_ALIGNCENTER | UISTYLE_STRING_SINGLELINE;
            }
        } else {
            style = UISTYLE_STRING_ALIGNVCENTER | UISTYLE_STRING_ALIGNCENTER | UISTYLE_STRING_SINGLELINE;
        }
        m_pBuffOutRef->SetStyle(style);
        SetSize(w + 12, h + 12);
        // Top-left text would touch the frame, so it moves in by half of the 12 added pixels.
        // Centred text gets its margin from the alignment.
        if (inset)
            m_pBuffOutRef->SetPos(m_rcRegion.left + 6, m_rcRegion.top + 6);
    }
    // The text goes in after style and size, so it is laid out for the final box.
    m_pBuffOutRef->SetString(text);
    m_pBuffOutRef->SetColor(color);

    int vx = 0, vy = 0, vw = 0, vh = 0;
    if (wf::gfx::RenderDevice* dev = EngineDevice) {
        const auto& vp = dev->GetViewport();
        vx = int(vp.x);
        vy = int(vp.y);
        vw = int(vp.width);
        vh = int(vp.height);
    }
    const int W = m_rcRegion.Width(), H = m_rcRegion.Height();
    // The box is centred on the pointer with its lower edge 10 pixels above it. In an 800 by 600
    // viewport at the origin, a box of 112 by 28 and a pointer at (780, 300) give x = 724, pulled
    // back to 688, and y = 262.
    int x = m_ptCursor.x - W / 2;
    if (x + W > vx + vw)
        x = vx + vw - W;
    int y = std::min(m_ptCursor.y - 10, vy + vh) - H;
    // The left and top limits come last, so a box larger than the viewport keeps its upper left
    // corner in view. Without a device the viewport is empty and the box lands at (0, 0).
    x = std::max(x, vx);
    y = std::max(y, vy);
    SetPos(x, y);
    m_bSetText = true;
}

std::uint32_t CR4UITooltip::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible)
        return 0;
    if (current == previous) {
        m_ptCursor = current;
    } else {
        // Clearing m_bSetText keeps the old text from being drawn at the old place once Tick shows
        // the box again.
        m_fHoverTime = 0.0f;
        m_bSetText = false;
        SetVisible(false);
    }
    return CR4UIBase::HandleMouse(flags, current, previous);
}

void CR4UITooltip::Tick()
{
    const float before = m_fHoverTime;
    m_fHoverTime += FrameTime;
    const float whole = float(int(before));
    if (whole < 0.3f && m_fHoverTime >= whole)
        SetVisible(true);
    CR4UIStatic::Tick();
}

void CR4UITooltip::Render()
{
    if (!m_bVisible || !m_bSetText)
        return;
    // With a background image the base class does the drawing; the box and frame below are the
    // fallback without one.
    if (m_pImageBkGnd) {
        CR4UIBase::Render();
        return;
    }
    const UIRect& r = m_rcRegion;
    const float l = float(r.left), t = float(r.top), rt = float(r.right), b = float(r.bottom);
    const UIColorVertex box[4] = {
        {l, t, 0.9f, 1.0f, 0x80000000}, {rt, t, 0.9f, 1.0f, 0x80000000},
        {rt, b, 0.9f, 1.0f, 0x80000000}, {l, b, 0.9f, 1.0f, 0x80000000},
    };
    ui_draw::DrawColored(ui_draw::Prim::TriangleFan, box, 4, 2);
    const std::uint32_t outer = 0xFF808080, inner = 0xFFC0C0C0;
    const UIColorVertex lines[8] = {
        {l, t, 0.9f, 1.0f, outer},           {rt, t, 0.9f, 1.0f, outer},
        {rt, b, 0.9f, 1.0f, outer},          {l, b, 0.9f, 1.0f, outer},
        {l + 1, t + 1, 0.9f, 1.0f, inner},   {rt - 1, t + 1, 0.9f, 1.0f, inner},
        {rt - 1, b - 1, 0.9f, 1.0f, inner},  {l + 1, b - 1, 0.9f, 1.0f, inner},
    };
    // Index pairs form eight lines: four for the outer frame and four for the inner one, a pixel
    // further in.
    static const std::uint16_t idx[16] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4};
    ui_draw::DrawColored(ui_draw::Prim::LineList, lines, 8, 8, idx, 16);
    // This path does not call the base Render, so the string has to be drawn here, after the box
    // that lies under it.
    if (m_pBuffOutRef)
        m_pBuffOutRef->Render();
}

void CR4UITooltip::CopyOwnValues(const CR4UIBase& source)
{
    CR4UIStatic::CopyOwnValues(source);
    const auto& src = static_cast<const CR4UITooltip&>(source);
    m_fHoverTime = src.m_fHoverTime;
    m_bSetText = src.m_bSetText;
    m_ptCursor = src.m_ptCursor;
}
