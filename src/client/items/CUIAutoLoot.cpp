#include "client/items/CUIAutoLoot.h"

#include "R4Base/base/StandIn.h"

CUIAutoLoot::CUIAutoLoot() { WF_STANDIN(CUIAutoLoot); }

CUIAutoLoot::~CUIAutoLoot() = default;

void CUIAutoLoot::LoadSettings() { WF_STANDIN(CUIAutoLoot::LoadSettings); }

void CUIAutoLoot::SaveSettings() { WF_STANDIN(CUIAutoLoot::SaveSettings); }

void CUIAutoLoot::SendState() { WF_STANDIN(CUIAutoLoot::SendState); }

bool CUIAutoLoot::IsWanted(std::uint32_t itemId) const
{
    WF_STANDIN(CUIAutoLoot::IsWanted);
    return false;
}

void CUIAutoLoot::MsgRecv_AutoLoot(Packet& packet) { WF_STANDIN(CUIAutoLoot::MsgRecv_AutoLoot); }
