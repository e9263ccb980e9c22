#include "client/npc/CUITradeExplanation.h"

#include "R4Base/base/StandIn.h"

CUITradeExplanation::CUITradeExplanation() { WF_STANDIN(CUITradeExplanation); }

CUITradeExplanation::~CUITradeExplanation() = default;

void CUITradeExplanation::SetExplanation(int index, const std::string& text)
{
    WF_STANDIN(CUITradeExplanation::SetExplanation);
    m_iIndex = index;
    m_szText = text;
}
