#include "client/ranking/CUIDropInfo.h"

#include "R4Base/base/StandIn.h"

CUIDropInfo::CUIDropInfo() { WF_STANDIN(CUIDropInfo); }

CUIDropInfo::~CUIDropInfo() = default;

void CUIDropInfo::Create() { WF_STANDIN(CUIDropInfo::Create); }

void CUIDropInfo::MsgRecv_DropInfo(Packet& packet) { WF_STANDIN(CUIDropInfo::MsgRecv_DropInfo); }

void CUIDropInfo::TogglePanel()
{
    WF_STANDIN(CUIDropInfo::TogglePanel);
    m_bPanelOpen = !m_bPanelOpen;
}
