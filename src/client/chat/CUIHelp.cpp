#include "client/chat/CUIHelp.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIHelp::CUIHelp() { WF_STANDIN(CUIHelp); }

CUIHelp::~CUIHelp() = default;

void CUIHelp::SetVisible(bool show) { SetVisibleWithRules(this, show); }
