#include "client/clan/CUIMantle.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIMantle::CUIMantle() { WF_STANDIN(CUIMantle); }

CUIMantle::~CUIMantle() = default;

void CUIMantle::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIMantle::Release()
{
    m_Shop.Release();
    CR4UIBase::Release();
}
