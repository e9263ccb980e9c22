/*
 * Sends left double clicks inside its region to the parent as UIMSG_ICON_DBLCLICK and leaves other
 * mouse input to CR4UIImage.
 */
#include "R4Base/ui/CR4UIDBCLButton.h"

std::uint32_t CR4UIDBCLButton::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (m_rcRegion.Contains(current) && (flags & MOUSE_LBDBLCLK)) {
        if (m_pParent)
            m_pParent->ReceiveMessage(this, UIMSG_ICON_DBLCLICK);
        return UI_MOUSEPROC_DONESOMETHING;
    }
    return CR4UIImage::HandleMouse(flags, current, previous);
}
