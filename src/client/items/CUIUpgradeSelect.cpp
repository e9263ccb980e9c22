#include "client/items/CUIUpgradeSelect.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIUpgradeSelect::CUIUpgradeSelect() { WF_STANDIN(CUIUpgradeSelect); }

CUIUpgradeSelect::~CUIUpgradeSelect() = default;

void CUIUpgradeSelect::SetVisible(bool show) { SetVisibleWithRules(this, show); }
