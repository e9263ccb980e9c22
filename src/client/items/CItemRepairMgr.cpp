#include "client/items/CItemRepairMgr.h"

#include "R4Base/base/StandIn.h"

CItemRepairMgr::CItemRepairMgr() { WF_STANDIN(CItemRepairMgr); }

CItemRepairMgr::~CItemRepairMgr() = default;

void CItemRepairMgr::ReceiveResultFromServer(std::uint8_t result, std::int32_t gold)
{
    WF_STANDIN(CItemRepairMgr::ReceiveResultFromServer);
}
