/*
 * Keeps a current value and a target value apart and turns the current one into a rectangle and a
 * matching texture cut for the bar image. SetValue sets the target, Tick first uses up the delay
 * and then moves the value, and UpdateBar redraws the geometry after a change of value, region or
 * style. The range has to be set before SetValue, which clamps to it. The image pointers refer to
 * entries of m_Children, so Load and CopyOwnValues bind them again.
 */
#include "R4Base/ui/CR4UIProgress.h"

#include "R4Base/engine/EngineGlobals.h"

#include <algorithm>

CR4UIProgress::CR4UIProgress() { m_eType = UI_TYPE_PROGRESS; }

void CR4UIProgress::Release()
{
    CR4UIBase::Release();
    m_pBkGndImgRef = nullptr;
    m_pFrGndImgRef = nullptr;
    m_frcFrGndImgUV = {};
    m_iMax = m_iMin = 0;
    m_fCurValue = 0.0f;
    m_fChangeSpeedPerSec = 0.0f;
}

void CR4UIProgress::BindParts()
{
    m_pBkGndImgRef = nullptr;
    m_pFrGndImgRef = nullptr;
    for (CR4UIBase* child : m_Children) {
        if (child->UIType() != UI_TYPE_IMAGE)
            continue;
        if (child->ReserveIndex() == 0)
            m_pBkGndImgRef = static_cast<CR4UIImage*>(child);
        else if (child->ReserveIndex() == 1)
            m_pFrGndImgRef = static_cast<CR4UIImage*>(child);
        // The uncut UV is saved here because UpdateBar overwrites the image's own UV with the cut
        // one. While the range is still 0..0, UpdateBar returns at once and the image stays whole.
        if (m_pFrGndImgRef) {
            m_frcFrGndImgUV = m_pFrGndImgRef->UVRect();
            UpdateBar();
        }
    }
}

bool CR4UIProgress::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    BindParts();
    return true;
}

void CR4UIProgress::SetValue(int value, float delay, float speed)
{
    value = std::max(value, m_iMin);
    value = std::min(value, m_iMax);
    // Asking for the same target again neither restarts the delay nor changes the speed of a
    // running move.
    if (value == m_iValueToReach)
        return;
    m_iValueToReach = value;
    m_fChangeSpeedPerSec = std::max(speed, 0.0f);
    m_fTimeToDelay = std::max(delay, 0.0f);
    // With no delay and no speed the value jumps. SetValue(80, 0.5f, 40.0f) from 0 instead waits
    // half a second, then climbs for two seconds.
    if (m_fChangeSpeedPerSec == 0.0f && m_fTimeToDelay == 0.0f) {
        m_fCurValue = float(value);
        UpdateBar();
    }
}

void CR4UIProgress::Tick()
{
    CR4UIBase::Tick();
    if (m_fTimeToDelay > 0.0f) {
        // The tick that ends the delay still returns, so movement starts on the next tick.
        m_fTimeToDelay = std::max(0.0f, m_fTimeToDelay - FrameTime);
        return;
    }
    if (m_fChangeSpeedPerSec > 0.0f && m_iValueToReach != int(m_fCurValue)) {
        const float target = float(m_iValueToReach);
        const float step = m_fChangeSpeedPerSec * FrameTime;
        // The clamp to the target makes a long frame land on it instead of passing it.
        if (m_fCurValue < target)
            m_fCurValue = std::min(target, m_fCurValue + step);
        else
            m_fCurValue = std::max(target, m_fCurValue - step);
        UpdateBar();
    }
}

void CR4UIProgress::UpdateBar()
{
    // An empty range would divide by zero below, so the bar keeps its last shape.
    if (!m_pFrGndImgRef || m_iMax == m_iMin)
        return;
    const float f = (m_fCurValue - float(m_iMin)) / float(m_iMax - m_iMin);
    const UIRect& rc = m_rcRegion;
    const int W = rc.Width(), H = rc.Height();
    const UIFRect& uv = m_frcFrGndImgUV;
    UIRect bar;
    UIFRect barUV;
    if (m_dwStyle & UISTYLE_PROGRESS_RIGHT2LEFT) {
        const int n = int(float(W) * f);
        bar = {rc.right - n, rc.top, rc.right, rc.bottom};
        barUV = {uv.right - (W ? float(n) / float(W) : 0.0f) * (uv.right - uv.left), uv.top, uv.right, uv.bottom};
    } else if (m_dwStyle & UISTYLE_PROGRESS_TOP2BOTTOM) {
        const int n = int(float(H) * f);
        bar = {rc.left, rc.top, rc.right, rc.top + n};
        barUV = {uv.left, uv.top, uv.right, uv.top + (H ? float(n) / float(H) : 0.0f) * (uv.bottom - uv.top)};
    } else if (m_dwStyle & UISTYLE_PROGRESS_BOTTOM2TOP) {
        const int n = int(float(H) * f);
        bar = {rc.left, rc.bottom - n, rc.right, rc.bottom};
        barUV = {uv.left, uv.bottom - (H ? float(n) / float(H) : 0.0f) * (uv.bottom - uv.top), uv.right, uv.bottom};
    } else {
        // The texture share comes from the whole pixels n, not from f, so texels stay in step with
        // the drawn width. A width of 50 at f = 0.25 gives n = 12 and a share of 0.24.
        const int n = int(float(W) * f);
        bar = {rc.left, rc.top, rc.left + n, rc.bottom};
        barUV = {uv.left, uv.top, uv.left + (W ? float(n) / float(W) : 0.0f) * (uv.right - uv.left), uv.bottom};
    }
    m_pFrGndImgRef->SetRect(bar);
    m_pFrGndImgRef->SetUVRect(barUV);
    m_pFrGndImgRef->UpdateVertices();
}

void CR4UIProgress::SetRect(const UIRect& rect)
{
    m_rcRegion = rect;
    if (m_pBkGndImgRef)
        m_pBkGndImgRef->SetRect(rect);
    UpdateBar();
}

void CR4UIProgress::SetStyle(std::uint32_t style)
{
    m_dwStyle = style;
    UpdateBar();
}

void CR4UIProgress::Render()
{
    if (!m_bVisible)
        return;
    CR4UIBase::Render();
    if (m_pBkGndImgRef)
        m_pBkGndImgRef->Render();
    if (m_pFrGndImgRef)
        m_pFrGndImgRef->Render();
}

void CR4UIProgress::CopyOwnValues(const CR4UIBase& source)
{
    const auto& src = static_cast<const CR4UIProgress&>(source);
    BindParts();
    // The copied bar image may already carry a cut UV, which BindParts has just read, so the
    // source's full UV must replace it afterwards.
    m_frcFrGndImgUV = src.m_frcFrGndImgUV;
    m_iMax = src.m_iMax;
    m_iMin = src.m_iMin;
    m_fCurValue = src.m_fCurValue;
    m_fChangeSpeedPerSec = src.m_fChangeSpeedPerSec;
    m_iValueToReach = src.m_iValueToReach;
    m_fTimeToDelay = src.m_fTimeToDelay;
}
