#include "client/items/CUIInventory.h"

#include "R4Base/base/StandIn.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/items/CItemRepairMgr.h"
#include "client/items/ItemSlot.h"
#include "client/items/ItemWindowEntries.h"

CUIInventory::CUIInventory() : m_pRepairMgr(std::make_unique<CItemRepairMgr>()) { WF_STANDIN(CUIInventory); }

CUIInventory::~CUIInventory() { FreeEntries(equipment, bag); }

void CUIInventory::Open(int mode)
{
    WF_STANDIN(CUIInventory::Open);
    m_iMode = mode;
    SetVisible(true);
}

void CUIInventory::Close(bool keepInRepairMode)
{
    WF_STANDIN(CUIInventory::Close);
    if (keepInRepairMode && m_iMode == 2)
        return;
    m_iMode = 1;
    SetVisible(false);
}

void CUIInventory::GoldUpdate() { WF_STANDIN(CUIInventory::GoldUpdate); }

void CUIInventory::ReleaseItem()
{
    WF_STANDIN(CUIInventory::ReleaseItem);
    FreeEntries(equipment, bag);
}

void CUIInventory::SetSlotItem(int area, int slot, int count, std::uint32_t itemId, int durability)
{
    WF_STANDIN(CUIInventory::SetSlotItem);
    ItemSlot** place = nullptr;
    if (area == kAreaEquipment && slot >= 0 && slot < kEquipmentSlots)
        place = &equipment[std::size_t(slot)];
    else if (area == kAreaBag && slot >= 0 && slot < kBagSlots)
        place = &bag[std::size_t(slot)];
    if (!place)
        return;
    SetEntry(*place, count, itemId, durability);
}

void CUIInventory::DurabilityChange(int slot, int durability)
{
    WF_STANDIN(CUIInventory::DurabilityChange);
    if (slot >= 0 && slot < kEquipmentSlots && equipment[std::size_t(slot)])
        equipment[std::size_t(slot)]->durability = durability;
}

std::int32_t CUIInventory::GetCountInInvByID(std::uint32_t itemId) const
{
    WF_STANDIN(CUIInventory::GetCountInInvByID);
    for (const ItemSlot* entry : bag)
        if (entry && entry->ItemID() == itemId)
            return entry->basic && TableCol::ItemCountKind(*entry->basic) == 255 ? entry->durability : entry->count;
    return 0;
}

void CUIInventory::ReceiveResultFromServer(std::uint8_t result) { WF_STANDIN(CUIInventory::ReceiveResultFromServer); }

void CUIInventory::ReceiveDestroyResult(std::uint8_t result) { WF_STANDIN(CUIInventory::ReceiveDestroyResult); }

CR4UIString* CUIInventory::WeightText() const { return FindChildString("text_weight"); }

void CUIInventory::CancelIconDrop()
{
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
}
