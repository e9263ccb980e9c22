/*
 * Converts between a position in a numeric range and the pixel offset of a thumb image along its
 * track. Setting a position moves the thumb to match, while dragging works the other way and
 * derives the position from where the thumb now stands. Both need the image children to be bound
 * first, which happens after loading and again when values are copied from another bar. Mouse
 * input either drags or pages, and the parent is then told that the track moved.
 */
#include "R4Base/ui/CR4UITrackBar.h"

CR4UITrackBar::CR4UITrackBar() { m_eType = UI_TYPE_TRACKBAR; }

void CR4UITrackBar::Release()
{
    CR4UIBase::Release();
    m_pBkGndImageRef = nullptr;
    m_pThumbImageRef = nullptr;
    m_iMaxPos = 10;
    m_iMinPos = 0;
    m_iCurPos = 0;
    m_iPageSize = 2;
}

void CR4UITrackBar::BindParts()
{
    m_pBkGndImageRef = nullptr;
    m_pThumbImageRef = nullptr;
    // Both pointers refer to objects in m_Children, so this must run again whenever the children
    // are replaced. If two images share an index, the later one wins.
    for (CR4UIBase* child : m_Children) {
        if (child->UIType() != UI_TYPE_IMAGE)
            continue;
        if (child->ReserveIndex() == 0)
            m_pBkGndImageRef = static_cast<CR4UIImage*>(child);
        else if (child->ReserveIndex() == 1)
            m_pThumbImageRef = static_cast<CR4UIImage*>(child);
    }
}

bool CR4UITrackBar::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    BindParts();
    return true;
}

void CR4UITrackBar::SetRect(const UIRect& rect)
{
    m_rcRegion = rect;
    if (m_pBkGndImageRef)
        m_pBkGndImageRef->SetRect(rect);
    // An empty rectangle still reaches the region and the background, but the thumb is neither
    // sized nor placed from it.
    if (rect.Width() < 1 || rect.Height() < 1)
        return;
    if (m_pThumbImageRef) {
        const UIRect& th = m_pThumbImageRef->Region();
        if (th.Width() == 0 && th.Height() == 0) {
            if (IsVertical()) {
                // A thumb without a size gets three tenths of the track. c is negative, so
                // subtracting it moves forward: height 100 gives c = -30 and a thumb from top + 30
                // to top + 60, which UpdateThumbPos then moves into place.
                const int c = int(-0.3f * float(rect.Height()));
                m_pThumbImageRef->SetRect({rect.left, rect.top - c, rect.right, rect.top - 2 * c});
            } else {
                const int c = int(-0.3f * float(rect.Width()));
                m_pThumbImageRef->SetRect({rect.left - c, rect.top, rect.left - 2 * c, rect.bottom});
            }
        }
    }
    UpdateThumbPos();
}

void CR4UITrackBar::SetCurrentPos(int pos)
{
    // An equal position returns before the clamp and the thumb update, so calling this with the
    // current position after SetRange does not move the thumb.
    if (pos == m_iCurPos)
        return;
    m_iCurPos = std::max(std::min(pos, m_iMaxPos), m_iMinPos);
    UpdateThumbPos();
}

void CR4UITrackBar::UpdateThumbPos()
{
    // An empty range would divide by zero below.
    if (!m_pThumbImageRef || m_iMaxPos == m_iMinPos)
        return;
    // The thumb travels over the track length less its own: track 100, thumb 30, range 0 to 10 and
    // position 5 give 70 * 0.5 = 35 pixels.
    const float fraction = float(m_iCurPos - m_iMinPos) / float(m_iMaxPos - m_iMinPos);
    const UIRect& th = m_pThumbImageRef->Region();
    if (IsVertical())
        m_pThumbImageRef->SetPos(m_rcRegion.left, m_rcRegion.top + int(float(m_rcRegion.Height() - th.Height()) * fraction));
    else
        m_pThumbImageRef->SetPos(m_rcRegion.left + int(float(m_rcRegion.Width() - th.Width()) * fraction), m_rcRegion.top);
}

void CR4UITrackBar::MoveThumbBy(int delta)
{
    if (!m_pThumbImageRef)
        return;
    const UIRect& th = m_pThumbImageRef->Region();
    const bool vertical = IsVertical();
    const int track = vertical ? m_rcRegion.Height() : m_rcRegion.Width();
    const int thumb = vertical ? th.Height() : th.Width();
    // Equal lengths leave no travel, and the division below would be by zero.
    if (track == 0 || thumb == 0 || track == thumb)
        return;
    const int newStart = (vertical ? th.top : th.left) + delta;
    const float x = float(newStart - (vertical ? m_rcRegion.top : m_rcRegion.left)) / float(track - thumb);
    if (x > 1.0f) {
        m_iCurPos = m_iMaxPos;
    } else if (x < 0.0f) {
        m_iCurPos = m_iMinPos;
    } else {
        if (vertical)
            m_pThumbImageRef->SetPos(th.left, newStart);
        else
            m_pThumbImageRef->SetPos(newStart, th.top);
        // Truncates to a whole step while the thumb keeps its exact pixel: offset 34 of 70 in a
        // range of 0 to 10 gives 4.
        m_iCurPos = int(float(m_iMaxPos - m_iMinPos) * x) + m_iMinPos;
    }
}

std::uint32_t CR4UITrackBar::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible)
        return 0;
    // Leaving the region also ends a drag.
    if (!IsIn(current)) {
        SetState(UI_STATE_COMMON_NONE);
        return 0;
    }
    const std::uint32_t done = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;
    if (m_eState == UI_STATE_TRACKBAR_THUMBDRAG) {
        if (flags & MOUSE_LBCLICKED) {
            SetState(UI_STATE_COMMON_NONE);
            return done;
        }
        if (flags & MOUSE_LBDOWN) {
            MoveThumbBy(IsVertical() ? current.y - previous.y : current.x - previous.x);
            if (m_pParent)
                m_pParent->ReceiveMessage(this, UIMSG_TRACK_MOVED);
            return done;
        }
        return CR4UIBase::HandleMouse(flags, current, previous) | UI_MOUSEPROC_INREGION;
    }
    // Without a thumb there is nothing to drag and no side to page toward.
    if (!(flags & MOUSE_LBCLICK) || !m_pThumbImageRef)
        return CR4UIBase::HandleMouse(flags, current, previous) | UI_MOUSEPROC_INREGION;
    const UIRect& th = m_pThumbImageRef->Region();
    if (th.ContainsInclusive(current)) {
        SetState(UI_STATE_TRACKBAR_THUMBDRAG);
        return done;
    }
    // The thumb itself is already ruled out, so lying past its start edge is enough to page
    // forward.
    const bool forward = IsVertical() ? current.y > th.top : current.x > th.left;
    SetCurrentPos(m_iCurPos + (forward ? m_iPageSize : -m_iPageSize));
    if (m_pParent)
        m_pParent->ReceiveMessage(this, UIMSG_TRACK_MOVED);
    return done;
}

void CR4UITrackBar::CopyOwnValues(const CR4UIBase& source)
{
    const auto& src = static_cast<const CR4UITrackBar&>(source);
    // Binds to this bar's own children; copying the source's pointers would tie this bar to the
    // other one's images.
    BindParts();
    m_iMaxPos = src.m_iMaxPos;
    m_iMinPos = src.m_iMinPos;
    m_iCurPos = src.m_iCurPos;
    m_iPageSize = src.m_iPageSize;
}
