#include "client/clan/CUIClanList.h"

#include "R4Base/base/StandIn.h"

CUIClanList::CUIClanList() { WF_STANDIN(CUIClanList); }

CUIClanList::~CUIClanList() = default;

void CUIClanList::ClanInfoInsert(int clanId, const std::string& name)
{
    WF_STANDIN(CUIClanList::ClanInfoInsert);
    m_Clans.emplace(clanId, name);
}

void CUIClanList::ClanInfoDelete(int clanId)
{
    WF_STANDIN(CUIClanList::ClanInfoDelete);
    m_Clans.erase(clanId);
}
