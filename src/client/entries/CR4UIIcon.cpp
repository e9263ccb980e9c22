/*
 * Turns mouse flags over an icon into messages for its parent window and draws the state tints
 * over the image. The parent's state carries the drag: a grab sets it to moving, a drop resets it,
 * and the highlight depends on it.
 */
#include "client/entries/CR4UIIcon.h"

CR4UIIcon::CR4UIIcon() { m_eType = UI_TYPE_ICON; }

CR4UIIcon::~CR4UIIcon() = default;

std::uint32_t CR4UIIcon::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible || !m_pParent)
        return 0;
    const std::uint8_t parentState = m_pParent->State();
    // Cleared on each mouse call and set again below if the mouse is still inside. This comes
    // before the server wait test, so a highlight does not linger during the wait.
    if (parentState == UI_STATE_COMMON_NONE || parentState == UI_STATE_ICON_MOVING)
        m_dwStyle &= ~UISTYLE_ICON_HIGHLIGHT;
    if (g_WaitingForServer)
        return 0;
    if (IsIn(current) && parentState == UI_STATE_COMMON_NONE)
        m_dwStyle |= UISTYLE_ICON_HIGHLIGHT;
    if (!m_rcMovable.Contains(current))
        return CR4UIBase::HandleMouse(flags, current, previous);

    std::uint32_t code = 0;
    // Each mask includes the other button, so a press or release counts only while that button is
    // not held.
    if ((flags & (MOUSE_LBCLICK | MOUSE_RBDOWN)) == MOUSE_LBCLICK) {
        m_pParent->SetState(UI_STATE_ICON_MOVING);
        code = UIMSG_ICON_GRAB;
    } else if ((flags & (MOUSE_LBCLICKED | MOUSE_RBDOWN)) == MOUSE_LBCLICKED &&
               m_pParent->State() == UI_STATE_ICON_MOVING) {
        // The state is reset before the message is sent, so the window handles the drop when it is
        // no longer moving.
        m_pParent->SetState(UI_STATE_COMMON_NONE);
        code = UIMSG_ICON_UP;
    } else if ((flags & (MOUSE_RBCLICK | MOUSE_LBDOWN)) == MOUSE_RBCLICK) {
        code = UIMSG_ICON_RPRESS;
    } else if ((flags & (MOUSE_RBCLICKED | MOUSE_LBDOWN)) == MOUSE_RBCLICKED) {
        code = UIMSG_ICON_RRELEASE;
    } else if (flags & MOUSE_LBDOWN) {
        code = UIMSG_ICON_DRAG;
    } else if (flags & MOUSE_LBDBLCLK) {
        code = UIMSG_ICON_DBLCLICK;
    } else if (flags & MOUSE_RBDBLCLK) {
        code = UIMSG_ICON_RDBLCLICK;
    } else {
        return CR4UIBase::HandleMouse(flags, current, previous);
    }
    m_pParent->ReceiveMessage(this, code);
    return UI_MOUSEPROC_DONESOMETHING;
}

void CR4UIIcon::RenderTint(std::uint32_t color)
{
    CR4UIImage* overlay = Overlay();
    if (!overlay)
        return;
    // The overlay is shared by the icons, so it is borrowed: placed, recoloured and drawn, then
    // given its own colour back and hidden.
    overlay->SetVisibleQuiet(true);
    overlay->SetRect(m_rcRegion);
    m_dwOverlayColor = overlay->Color();
    overlay->SetColor(color);
    overlay->RenderFlat();
    overlay->SetColor(m_dwOverlayColor);
    overlay->SetVisibleQuiet(false);
}

void CR4UIIcon::Render()
{
    if (!m_bVisible)
        return;
    if (CR4UIImage* overlay = Overlay())
        overlay->SetVisibleQuiet(false);
    CR4UIImage::Render();
    if (m_dwStyle & kStyleDarkTint)
        RenderTint(kDarkTint);
    if (m_dwStyle & kStyleRedTint)
        RenderTint(kRedTint);
}
