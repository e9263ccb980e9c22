/*
 * Carries a repair from the pressed entry to the server's answer. Press keeps the entry with its
 * area and slot, SendRepair sends the request for the entry it is given and raises the shared wait
 * flag, and ReceiveResultFromServer applies the answer to what Press kept. SendRepair stores
 * nothing itself, so the press has to be recorded first for the durability to be restored.
 */
#include "client/items/CItemRepairMgr.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/ItemValue.h"
#include "R4Base/ui/UITypes.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIRepairTooltipDlg.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"


namespace {

// An extension row adds its bonus to the basic maximum, so 100 with a bonus of 20 gives 120.
int MaxDurability(const ItemSlot& entry)
{
    if (!entry.basic)
        return 0;
    return TableCol::ItemMaxDurability(*entry.basic) + (entry.ext ? TableCol::ExtDurabilityBonus(*entry.ext) : 0);
}

} // namespace

// Both rows are needed: the price factor comes from the extension and the price from the basic
// row.
std::int32_t RepairCost(const ItemSlot& entry)
{
    if (!entry.basic || !entry.ext)
        return 0;
    const std::int64_t worth = ItemWorth(TableCol::ExtPriceFactor(*entry.ext), TableCol::ItemPrice(*entry.basic));
    return ItemRepairCost(worth, MaxDurability(entry), entry.durability);
}

CItemRepairMgr::CItemRepairMgr(CUIInventory* inventory) : m_pInventory(inventory) {}

CItemRepairMgr::~CItemRepairMgr() = default;

// A null entry resets the place to area 0 and slot -1, which match neither area in the reply.
void CItemRepairMgr::Press(ItemSlot* entry, int area, int slot)
{
    m_pEntry = entry;
    m_iArea = entry ? area : 0;
    m_iSlot = entry ? slot : -1;
}

void CItemRepairMgr::SendRepair(const ItemSlot* entry, int area, int slot)
{
    if (!entry)
        return;
    const std::uint32_t id = entry->ItemID();
    // The item number goes low byte first: 0x12345678 is sent as 78 56 34 12.
    const std::uint8_t request[7] = {Opcode,           std::uint8_t(area),      std::uint8_t(slot),
                                     std::uint8_t(id), std::uint8_t(id >> 8),   std::uint8_t(id >> 16),
                                     std::uint8_t(id >> 24)};
    ThePlayerHost().Send(request, sizeof request);
    g_WaitingForServer = true;
    TheMainProcHost().SetGameCursor(CUIInventory::kWaitCursor, true);
}

void CItemRepairMgr::ReceiveResultFromServer(std::uint8_t result, std::int32_t gold)
{
    if (!m_pInventory)
        return;
    // Repair mode ended while the request waited (the window closed, the cursor restored): the reply still
    // states the gold and ends the wait, but the entry and the repair cursor belong to a mode that is over.
    if (m_pInventory->Mode() != 2) {
        WriteLog("ItemRepair - result {} after repair mode, only the gold taken", result);
        SettleGold(gold);
        m_pEntry = nullptr;
        m_iArea = 0;
        m_iSlot = -1;
        return;
    }
    if (!m_pEntry)
        return;
    // The stored entry counts only while it still lies where it was pressed.
    ItemSlot* entry = nullptr;
    // The slot range is checked before indexing. Another area or slot leaves entry null, which
    // cannot equal the non-null m_pEntry below.
    if (m_iArea == kAreaEquipment && m_iSlot >= 0 && m_iSlot < CUIInventory::kEquipmentSlots)
        entry = m_pInventory->equipment[std::size_t(m_iSlot)];
    else if (m_iArea == kAreaBag && m_iSlot >= 0 && m_iSlot < CUIInventory::kBagSlots)
        entry = m_pInventory->bag[std::size_t(m_iSlot)];
    if (result == 1 && entry == m_pEntry) {
        entry->durability = MaxDurability(*entry);
        // The player object holds the durability of worn items by slot as well, so both have to
        // change together.
        if (m_iArea == kAreaEquipment && OwnPlayer)
            OwnPlayer->SetDurability(std::uint8_t(m_iSlot), entry->durability);
        if (entry->icon)
            entry->icon->SetStyle(entry->icon->Style() & ~CR4UIIcon::kStyleRedTint);
        if (CUIRepairTooltipDlg* tip = TheMainProcHost().Windows().repairTooltip)
            tip->cost = 0;
        m_pInventory->PlayRepairSound();
    }
    SettleGold(gold);
    TheMainProcHost().SetGameCursor(CUIInventory::kRepairCursor, true);
}

// The amount is the new total, assigned and not added. Callers must have checked m_pInventory
// first.
void CItemRepairMgr::SettleGold(std::int32_t gold)
{
    if (OwnPlayer)
        OwnPlayer->m_iGold = gold;
    m_pInventory->GoldUpdate();
    g_WaitingForServer = false;
}
