#include "client/clan/CUICreateClanName.h"

#include "R4Base/base/StandIn.h"

CUICreateClanName::CUICreateClanName() { WF_STANDIN(CUICreateClanName); }

CUICreateClanName::~CUICreateClanName() = default;

void CUICreateClanName::Open(int textNumber)
{
    WF_STANDIN(CUICreateClanName::Open);
    m_iText = textNumber;
    ClanName.clear();
    SetVisible(true);
}
