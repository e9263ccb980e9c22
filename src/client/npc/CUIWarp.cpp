#include "client/npc/CUIWarp.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIWarp::CUIWarp() { WF_STANDIN(CUIWarp); }

CUIWarp::~CUIWarp() = default;

void CUIWarp::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIWarp::UpdateList() { WF_STANDIN(CUIWarp::UpdateList); }
