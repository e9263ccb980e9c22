#include "client/npc/CUITradeBBSSelector.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUITradeBBSSelector::CUITradeBBSSelector() { WF_STANDIN(CUITradeBBSSelector); }

CUITradeBBSSelector::~CUITradeBBSSelector() = default;

void CUITradeBBSSelector::SetVisible(bool show) { SetVisibleWithRules(this, show); }
