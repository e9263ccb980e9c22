#include "client/clan/CUIClanBank.h"

#include "R4Base/base/StandIn.h"

CUIClanBank::CUIClanBank() { WF_STANDIN(CUIClanBank); }

CUIClanBank::~CUIClanBank() = default;

void CUIClanBank::MsgRecv_ClanBank(Packet& packet) { WF_STANDIN(CUIClanBank::MsgRecv_ClanBank); }
