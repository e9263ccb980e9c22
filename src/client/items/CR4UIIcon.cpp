/*
 * Marks the widget with the icon UI type when constructed, the type by which CR4UIWndBase picks
 * out its icon children.
 */
#include "client/items/CR4UIIcon.h"

#include "R4Base/base/StandIn.h"

CR4UIIcon::CR4UIIcon() { m_eType = UI_TYPE_ICON; }

CR4UIIcon::~CR4UIIcon() = default;

std::uint32_t CR4UIIcon::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    WF_STANDIN(CR4UIIcon::HandleMouse);
    return 0;
}

void CR4UIIcon::Render() { WF_STANDIN(CR4UIIcon::Render); }
