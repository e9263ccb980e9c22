#include "client/items/CUITradeEditDlg.h"

#include "R4Base/base/StandIn.h"

CUITradeEditDlg::CUITradeEditDlg() : CUITradeEditDlg(nullptr) {}

CUITradeEditDlg::CUITradeEditDlg(CSubProcPerTrade* trade) : m_pTrade(trade) { WF_STANDIN(CUITradeEditDlg); }

CUITradeEditDlg::~CUITradeEditDlg() = default;

void CUITradeEditDlg::Open()
{
    WF_STANDIN(CUITradeEditDlg::Open);
    SetVisible(true);
}

void CUITradeEditDlg::Close()
{
    WF_STANDIN(CUITradeEditDlg::Close);
    SetVisible(false);
}

void CUITradeEditDlg::ResetEdit() { WF_STANDIN(CUITradeEditDlg::ResetEdit); }

bool CUITradeEditDlg::IsVisible() const { return CR4UIBase::IsVisible(); }
