#include "client/npc/CUITradeSellBBS.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUITradeSellBBS::CUITradeSellBBS() { WF_STANDIN(CUITradeSellBBS); }

CUITradeSellBBS::~CUITradeSellBBS() = default;

void CUITradeSellBBS::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUITradeSellBBS::MsgRecv_TradeBBS(Packet& packet) { WF_STANDIN(CUITradeSellBBS::MsgRecv_TradeBBS); }
