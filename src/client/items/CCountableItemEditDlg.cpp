#include "client/items/CCountableItemEditDlg.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CCountableItemEditDlg::CCountableItemEditDlg() { WF_STANDIN(CCountableItemEditDlg); }

CCountableItemEditDlg::~CCountableItemEditDlg() = default;

CCountableItemEditDlg* CountableItemEditDlg = nullptr;

void CCountableItemEditDlg::Open(std::uint8_t wndKind, std::uint8_t context, bool goldPrompt, bool gold)
{
    WF_STANDIN(CCountableItemEditDlg::Open);
    m_iWndKind = wndKind;
    m_iContext = context;
    m_bGold = gold;
    m_bOpen = true;
    SetVisible(true);
}

void CCountableItemEditDlg::Close()
{
    WF_STANDIN(CCountableItemEditDlg::Close);
    m_bOpen = false;
    SetVisibleQuiet(false);
}

std::int32_t CCountableItemEditDlg::GetCount() const
{
    WF_STANDIN(CCountableItemEditDlg::GetCount);
    return 0;
}

void CCountableItemEditDlg::SetVisible(bool show) { SetVisibleWithRules(this, show); }
