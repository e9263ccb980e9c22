#include "client/npc/CUIPointInitDlg.h"

#include "R4Base/base/StandIn.h"

CUIPointInitDlg::CUIPointInitDlg() { WF_STANDIN(CUIPointInitDlg); }

CUIPointInitDlg::~CUIPointInitDlg() = default;

void CUIPointInitDlg::SetPriceText(const std::string& text)
{
    WF_STANDIN(CUIPointInitDlg::SetPriceText);
    m_szPrice = text;
}
