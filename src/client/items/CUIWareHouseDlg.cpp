#include "client/items/CUIWareHouseDlg.h"

#include "R4Base/base/StandIn.h"
#include "client/items/CUIInventory.h"
#include "client/items/ItemWindowEntries.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"

CUIWareHouseDlg::CUIWareHouseDlg() { WF_STANDIN(CUIWareHouseDlg); }

CUIWareHouseDlg::~CUIWareHouseDlg() { FreeEntries(stored, pane); }

void CUIWareHouseDlg::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIWareHouseDlg::ResetItems(std::int32_t storedGold)
{
    WF_STANDIN(CUIWareHouseDlg::ResetItems);
    FreeEntries(stored, pane);
    m_iGold = storedGold;
}

void CUIWareHouseDlg::AddItemInWare(std::int32_t itemId, std::int32_t durability, std::int32_t count, int slot)
{
    WF_STANDIN(CUIWareHouseDlg::AddItemInWare);
    if (slot >= 0 && slot < kStoredSlots)
        SetEntry(stored[std::size_t(slot)], count, std::uint32_t(itemId), durability);
}

void CUIWareHouseDlg::EnterWareHouseState()
{
    WF_STANDIN(CUIWareHouseDlg::EnterWareHouseState);
    m_iPage = 0;
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        TakeBag(inventory->bag, pane, this);
}

void CUIWareHouseDlg::LeaveWareHouseState()
{
    WF_STANDIN(CUIWareHouseDlg::LeaveWareHouseState);
    SetVisible(false);
    ReturnInventoryItems();
}

void CUIWareHouseDlg::ReturnInventoryItems()
{
    WF_STANDIN(CUIWareHouseDlg::ReturnInventoryItems);
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        GiveBagBack(pane, inventory->bag, inventory);
}

void CUIWareHouseDlg::ReceiveResultToWare(std::uint8_t result) { WF_STANDIN(CUIWareHouseDlg::ReceiveResultToWare); }

void CUIWareHouseDlg::ReceiveResultFromWare(std::uint8_t result) { WF_STANDIN(CUIWareHouseDlg::ReceiveResultFromWare); }
