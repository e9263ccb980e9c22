#include "client/items/CUIDroppedItemDlg.h"

#include "R4Base/base/StandIn.h"
#include "client/items/ItemWindowEntries.h"

CUIDroppedItemDlg::CUIDroppedItemDlg() { WF_STANDIN(CUIDroppedItemDlg); }

CUIDroppedItemDlg::~CUIDroppedItemDlg() { FreeEntries(items); }

void CUIDroppedItemDlg::AddToItemTable(std::int32_t itemId, std::int32_t count, int slot)
{
    WF_STANDIN(CUIDroppedItemDlg::AddToItemTable);
    if (slot >= 0 && slot < kSlots)
        SetEntry(items[std::size_t(slot)], count, std::uint32_t(itemId), 0);
}

void CUIDroppedItemDlg::ClearItems()
{
    WF_STANDIN(CUIDroppedItemDlg::ClearItems);
    FreeEntries(items);
}

void CUIDroppedItemDlg::GetItemByIDToInventory(std::uint8_t result, std::int32_t itemId, std::int32_t gold,
                                               std::uint8_t bagPosition, std::int16_t count, const std::string& name)
{
    WF_STANDIN(CUIDroppedItemDlg::GetItemByIDToInventory);
}

bool CUIDroppedItemDlg::PickUpFirstItem()
{
    WF_STANDIN(CUIDroppedItemDlg::PickUpFirstItem);
    return false;
}

void CUIDroppedItemDlg::Close()
{
    WF_STANDIN(CUIDroppedItemDlg::Close);
    SetVisible(false);
}

int CUIDroppedItemDlg::GetItemIndex(const ItemSlot* entry) const
{
    for (int i = 0; i < kSlots; ++i)
        if (entry && items[std::size_t(i)] == entry)
            return i;
    return -1;
}
