#include "client/items/CUIItemUpgrade.h"

#include "R4Base/base/StandIn.h"

CUIItemUpgrade::CUIItemUpgrade() { WF_STANDIN(CUIItemUpgrade); }

CUIItemUpgrade::~CUIItemUpgrade() = default;

void CUIItemUpgrade::MsgRecv_ItemUpgrade(Packet& packet) { WF_STANDIN(CUIItemUpgrade::MsgRecv_ItemUpgrade); }
