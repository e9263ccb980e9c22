#include "client/npc/CUIInn.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIInn::CUIInn() { WF_STANDIN(CUIInn); }

CUIInn::~CUIInn() = default;

void CUIInn::SetVisible(bool show) { SetVisibleWithRules(this, show); }
