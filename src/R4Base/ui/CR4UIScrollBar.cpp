/*
 * Turns messages from a track bar and two buttons into a single "scroll moved" message for the
 * parent. The position is stored in the track bar alone; this class keeps the step size and
 * pointers to its children. Without a track bar the setters do nothing, and Pos gives 0.
 */
#include "R4Base/ui/CR4UIScrollBar.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UITrackBar.h"

CR4UIScrollBar::CR4UIScrollBar() { m_eType = UI_TYPE_SCROLLBAR; }

void CR4UIScrollBar::Release()
{
    CR4UIBase::Release();
    m_pTrackBarRef = nullptr;
    m_pBtnRef[0] = m_pBtnRef[1] = nullptr;
    m_iLineSize = 1;
}

void CR4UIScrollBar::BindParts()
{
    m_pTrackBarRef = nullptr;
    m_pBtnRef[0] = m_pBtnRef[1] = nullptr;
    for (CR4UIBase* child : m_Children) {
        if (child->UIType() == UI_TYPE_TRACKBAR)
            m_pTrackBarRef = static_cast<CR4UITrackBar*>(child);
        else if (child->UIType() == UI_TYPE_BUTTON) {
            // The role is the index into m_pBtnRef, so buttons with other roles must be left out.
            // If a role occurs twice, the later child wins.
            const int role = child->ReserveIndex();
            if (role == 0 || role == 1)
                m_pBtnRef[role] = static_cast<CR4UIButton*>(child);
        }
    }
}

bool CR4UIScrollBar::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    BindParts();
    return true;
}

void CR4UIScrollBar::SetStyle(std::uint32_t style)
{
    m_dwStyle = style;
    // This compares the whole style value, not a bit: a style other than exactly the horizontal
    // one makes the track vertical.
    if (m_pTrackBarRef)
        m_pTrackBarRef->SetStyle(style == UISTYLE_SCROLL_HORIZONTAL ? UISTYLE_SCROLL_HORIZONTAL : UISTYLE_TRACKBAR_VERTICAL);
}

bool CR4UIScrollBar::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    auto toParent = [&] { return m_pParent ? m_pParent->ReceiveMessage(this, UIMSG_SCROLL_MOVED) : true; };
    if (code == UIMSG_TRACK_MOVED)
        return toParent();
    if (code == UIMSG_PRESSED && sender && sender->UIType() == UI_TYPE_BUTTON) {
        if (!m_pTrackBarRef)
            return true;
        // The parent is told after the position has changed, so it can read the new one. With a
        // step of 3 at position 10, the back button asks for 7.
        if (sender->ReserveIndex() == 0)
            m_pTrackBarRef->SetCurrentPos(m_pTrackBarRef->Pos() - m_iLineSize);
        else if (sender->ReserveIndex() == 1)
            m_pTrackBarRef->SetCurrentPos(m_pTrackBarRef->Pos() + m_iLineSize);
        return toParent();
    }
    return true;
}

void CR4UIScrollBar::SetRangeMax(int maximum)
{
    if (!m_pTrackBarRef || (m_pTrackBarRef->Max() == maximum && m_pTrackBarRef->Min() == 0))
        return;
    m_pTrackBarRef->SetRange(0, maximum);
    // The lower bound is checked second, so a negative maximum still ends with a request for
    // position 0. The thumb is updated once, after range and position agree.
    if (m_pTrackBarRef->Pos() > maximum)
        m_pTrackBarRef->SetPosRaw(maximum);
    if (m_pTrackBarRef->Pos() < 0)
        m_pTrackBarRef->SetPosRaw(0);
    m_pTrackBarRef->UpdateThumbPos();
}

void CR4UIScrollBar::SetCurrentPos(int pos)
{
    if (m_pTrackBarRef)
        m_pTrackBarRef->SetCurrentPos(pos);
}

int CR4UIScrollBar::Pos() const { return m_pTrackBarRef ? m_pTrackBarRef->Pos() : 0; }

void CR4UIScrollBar::CopyOwnValues(const CR4UIBase& source)
{
    BindParts();
    m_iLineSize = static_cast<const CR4UIScrollBar&>(source).m_iLineSize;
}
