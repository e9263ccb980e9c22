#include "client/items/CR4UIWndBase.h"

#include "R4Base/base/StandIn.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIString.h"

#include <string>

CR4UIWndBase::CR4UIWndBase()
{
    WF_STANDIN(CR4UIWndBase); // the shared item sounds and tint overlay
}

CR4UIWndBase::~CR4UIWndBase() = default;

std::uint32_t CR4UIWndBase::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    WF_STANDIN(CR4UIWndBase::HandleMouse);
    return CR4UIBase::HandleMouse(flags, current, previous);
}

void CR4UIWndBase::InitIconWnd(UIWndKind kind) { m_eWndKind = kind; }

CR4UIArea* CR4UIWndBase::GetChildAreaByIndex(UIAreaType areaType, int index)
{
    const std::string id = std::to_string(index);
    for (CR4UIBase* child : m_Children) {
        if (child->UIType() != UI_TYPE_AREA || child->ID() != id)
            continue;
        auto* area = static_cast<CR4UIArea*>(child);
        if (area->AreaType() == areaType)
            return area;
    }
    return nullptr;
}

CR4UIString* CR4UIWndBase::GetChildStringByIndex(int index)
{
    const std::string id = std::to_string(index);
    for (CR4UIBase* child : m_Children)
        if (child->UIType() == UI_TYPE_STRING && child->ID() == id)
            return static_cast<CR4UIString*>(child);
    return nullptr;
}

void CR4UIWndBase::ClearIconHighlights()
{
    for (CR4UIBase* child : m_Children)
        if (child->UIType() == UI_TYPE_ICON)
            child->SetStyle(child->Style() & ~UISTYLE_ICON_HIGHLIGHT);
}

void CR4UIWndBase::PlayItemSound(const __TABLE_ITEM_BASIC* basic) { WF_STANDIN(CR4UIWndBase::PlayItemSound); }

void CR4UIWndBase::PlayGoldSound() { WF_STANDIN(CR4UIWndBase::PlayGoldSound); }

void CR4UIWndBase::PlayRepairSound() { WF_STANDIN(CR4UIWndBase::PlayRepairSound); }
