#include "client/chat/CUINotice.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUINotice::CUINotice() { WF_STANDIN(CUINotice); }

CUINotice::~CUINotice() = default;

void CUINotice::SetVisible(bool show) { SetVisibleWithRules(this, show); }
