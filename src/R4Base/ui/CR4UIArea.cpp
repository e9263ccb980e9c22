/*
 * Turns a left press inside a rectangle into a UIMSG_PRESSED message to the parent, and then lets
 * the base class handle the same mouse event. While g_WaitingForServer is set, neither mouse input
 * nor messages from children get through.
 */
#include "R4Base/ui/CR4UIArea.h"

#include "R4Base/ui/UILoadHelpers.h"

#include <stdexcept>

CR4UIArea::CR4UIArea() { m_eType = UI_TYPE_AREA; }

bool CR4UIArea::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    const std::int32_t type = ui_load::ReadI32(file);
    // The cast folds both bounds into one test: -1 becomes 4294967295 and fails just as 34 does.
    if (static_cast<std::uint32_t>(type) > kMaxAreaType)
        throw std::runtime_error("CR4UIArea: invalid or unsupported area type");
    m_eAreaType = type;
    return true;
}

void CR4UIArea::SetRect(const UIRect& rect)
{
    m_rcRegion = rect;
    for (CR4UIBase* child : m_Children)
        child->SetRect(rect);
}

std::uint32_t CR4UIArea::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible || g_WaitingForServer)
        return 0;
    bool reported = false;
    if ((flags & MOUSE_LBCLICK) && IsIn(current) && m_pParent) {
        m_pParent->ReceiveMessage(this, UIMSG_PRESSED);
        reported = true;
    }
    const std::uint32_t result = CR4UIBase::HandleMouse(flags, current, previous);
    // The press stays marked as handled even when the base class found nothing to do.
    return reported ? (result | UI_MOUSEPROC_DONESOMETHING) : result;
}

bool CR4UIArea::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (g_WaitingForServer)
        return false;
    return CR4UIBase::ReceiveMessage(sender, code);
}

void CR4UIArea::CopyOwnValues(const CR4UIBase& source) { m_eAreaType = static_cast<const CR4UIArea&>(source).m_eAreaType; }
