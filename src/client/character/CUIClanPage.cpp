#include "client/character/CUIClanPage.h"

#include "R4Base/base/StandIn.h"

CUIClanPage::CUIClanPage() { WF_STANDIN(CUIClanPage); }

CUIClanPage::~CUIClanPage() = default;

bool CUIClanPage::MsgRecv_MemberList(Packet& packet)
{
    WF_STANDIN(CUIClanPage::MsgRecv_MemberList);
    return true;
}

void CUIClanPage::UpdateClanInfo() { WF_STANDIN(CUIClanPage::UpdateClanInfo); }

void CUIClanPage::EnableAdminButtons(std::uint8_t duty) { WF_STANDIN(CUIClanPage::EnableAdminButtons); }

void CUIClanPage::AdvanceTimers(float seconds) { WF_STANDIN(CUIClanPage::AdvanceTimers); }
