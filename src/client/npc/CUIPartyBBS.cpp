#include "client/npc/CUIPartyBBS.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIPartyBBS::CUIPartyBBS() { WF_STANDIN(CUIPartyBBS); }

CUIPartyBBS::~CUIPartyBBS() = default;

void CUIPartyBBS::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIPartyBBS::MsgRecv_PartyBBS(Packet& packet) { WF_STANDIN(CUIPartyBBS::MsgRecv_PartyBBS); }

void CUIPartyBBS::MsgSend_RegisterSelf() { WF_STANDIN(CUIPartyBBS::MsgSend_RegisterSelf); }

void CUIPartyBBS::MsgSend_UnregisterSelf() { WF_STANDIN(CUIPartyBBS::MsgSend_UnregisterSelf); }
