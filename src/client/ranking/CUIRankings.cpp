#include "client/ranking/CUIRankings.h"

#include "R4Base/base/StandIn.h"

CUIRankings::CUIRankings() { WF_STANDIN(CUIRankings); }

CUIRankings::~CUIRankings() = default;

void CUIRankings::MsgSend_Request(bool force) { WF_STANDIN(CUIRankings::MsgSend_Request); }

void CUIRankings::MsgRecv_Rankings(Packet& packet) { WF_STANDIN(CUIRankings::MsgRecv_Rankings); }
