#include "client/items/CUITransactionDlg.h"

#include "R4Base/base/StandIn.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/items/CUIInventory.h"
#include "client/items/ItemWindowEntries.h"
#include "client/players/MainProcHost.h"

CUITransactionDlg::CUITransactionDlg() { WF_STANDIN(CUITransactionDlg); }

CUITransactionDlg::~CUITransactionDlg() { FreeEntries(pane); }

void CUITransactionDlg::EnterTransactionState(std::int32_t tradeId)
{
    WF_STANDIN(CUITransactionDlg::EnterTransactionState);
    m_iTradeId = tradeId;
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        TakeBag(inventory->bag, pane, this);
    SetVisible(true);
}

void CUITransactionDlg::LeaveTransactionState()
{
    WF_STANDIN(CUITransactionDlg::LeaveTransactionState);
    SetVisible(false);
    ReturnInventoryItems();
}

void CUITransactionDlg::ReturnInventoryItems()
{
    WF_STANDIN(CUITransactionDlg::ReturnInventoryItems);
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        GiveBagBack(pane, inventory->bag, inventory);
}

void CUITransactionDlg::GoldUpdate() { WF_STANDIN(CUITransactionDlg::GoldUpdate); }

void CUITransactionDlg::ReceiveResultFromServer(std::uint8_t result, std::uint8_t subResult, std::int32_t gold)
{
    WF_STANDIN(CUITransactionDlg::ReceiveResultFromServer);
}

CR4UIString* CUITransactionDlg::WeightText() const { return FindChildString("text_weight"); }
