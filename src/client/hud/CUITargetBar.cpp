#include "client/hud/CUITargetBar.h"

#include "R4Base/base/StandIn.h"

CUITargetBar::CUITargetBar() { WF_STANDIN(CUITargetBar); }

CUITargetBar::~CUITargetBar() = default;

void CUITargetBar::SetTargetName(const std::string& name, std::uint32_t color)
{
    WF_STANDIN(CUITargetBar::SetTargetName);
    m_szName = name;
    m_crName = color;
}

void CUITargetBar::SetTargetHP(int percent, bool atOnce)
{
    WF_STANDIN(CUITargetBar::SetTargetHP);
    m_iHP = percent;
}
