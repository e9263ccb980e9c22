// The server's answers about items: loot bundles and picking up, NPC shop and repair menus and results,
// count and durability changes, destruction, repair, the warehouse and the upgrade family. Each hands its
// values to the item window that owns the entries; a slot a window does not have is dropped here, logged
// (the loot window checks its pick-ups' bag slots itself).
//
//   0x23 i16 character | u32 bundle                  0x24 6 x (u32 item | i16 count)
//   0x25, 0x3A u32 shop list                         0x38 u8 equipment position | i16 durability
//   0x21 u8 sub: 0 u8 reason, 1 u32 gold, 3 and 4 nothing (a move in the shop's bag pane taken or undone)
//   0x26 u8 result: 1, 5 u8 bag slot | u32 item | i16 count | u32 gold; 2 u8 bag slot | u32 item | u32 gold;
//        3 u32 item | i16 n | n name
//   0x3B u8 result | u32 gold                        0x3F u8 result
//   0x3D i16 n, n x 13-byte entries: u8 area | u8 slot | u32 item | u32 count | u8 flag | u16 durability
//   0x45 u8 sub: 1 1 skipped | u32 stored gold | 192 x (u32 item | i16 durability | i16 count); 2..5 u8
//        result; 16 nothing (the inn)
//   0x5B u8 sub: 1 i16 NPC; 2 and 4..6 read on by the upgrade windows
#include "client/procmain/CGameProcMain.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/UITypes.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/input/CGameInput.h"
#include "client/items/CItemRepairMgr.h"
#include "client/items/CUIChaoticGenerator.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIItemUpgrade.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIUpgradeSelect.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/net/Packet.h"
#include "client/npc/CUIInn.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/skills/CUISkillTreeDlg.h"

#include <array>

namespace {

constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr int kLootAboveMouse = 150;
constexpr std::size_t kCountEntryBytes = 13;
constexpr std::uint8_t kDestroyedFlag = 'd';

bool InRange(int value, int count) { return value >= 0 && value < count; }

// Puts an entry back into a slot of a window's slot array, its icon on the slot's area.
template <std::size_t N>
void PutBack(CR4UIWndBase& window, std::array<ItemSlot*, N>& slots, int slot, ItemSlot* entry, UIAreaType areaType)
{
    slots[std::size_t(slot)] = entry;
    if (!entry || !entry->icon)
        return;
    if (CR4UIArea* area = window.GetChildAreaByIndex(areaType, slot)) {
        entry->icon->SetRect(area->Region());
        entry->icon->SetMoveRect(area->Region());
    }
}

// Undoes the pending move a window made inside one of its slot areas when the server refused it: the
// moved entry back to its source slot, the swapped one (or nothing) back to the target slot. Nothing
// when the pending move is not this window's and area's, or names a slot outside the area.
template <std::size_t N>
void UndoPendingMove(CR4UIWndBase& window, std::array<ItemSlot*, N>& slots, UIWndKind kind, UIIconArea area,
                     UIAreaType areaType)
{
    __PendingIconMove& m = PendingIconMove;
    const auto ours = [&](const __IconPosition& p) {
        return p.wndKind == kind && p.area == area && InRange(p.slot, int(N));
    };
    if (!m.moved || !ours(m.movedFrom) || !ours(m.movedTo))
        return;
    PutBack(window, slots, m.movedTo.slot, m.swapped, areaType);
    PutBack(window, slots, m.movedFrom.slot, m.moved, areaType);
    m = __PendingIconMove{};
}

// An accepted move of the window ends its record, so that a late or repeated reply finds nothing to undo.
void EndMoveOf(UIWndKind kind)
{
    if (PendingMoveOf(kind))
        PendingIconMove = __PendingIconMove{};
}

// The end of a move reply: no request waits, no highlight, the window back to its normal state.
void Settle(CR4UIWndBase& window)
{
    window.ClearIconHighlights();
    window.SetState(0);
}

} // namespace

void CGameProcMain::MsgRecv_ItemBundleDrop(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    const std::uint32_t bundle = packet.ReadUInt32();
    if (!OtherPlayerMgr)
        return;
    CPlayerBase* c = OtherPlayerMgr->NPCGetByID(id, false);
    if (!c)
        if (const auto it = OtherPlayerMgr->Corpses().find(id); it != OtherPlayerMgr->Corpses().end())
            c = it->second.get();
    if (c)
        c->m_iDroppedItemID = std::int32_t(bundle);
}

void CGameProcMain::MsgRecv_ItemBundleOpen(Packet& packet)
{
    CUIDroppedItemDlg* loot = m_pUIDroppedItemDlg;
    if (!loot)
        return;
    if (!loot->IsVisible())
        loot->SetVisible(true);
    if (GameInput)
        loot->SetPos(GameInput->MousePos().x, GameInput->MousePos().y - kLootAboveMouse);
    loot->ClearItems();
    loot->ClearIconHighlights();
    for (int slot = 0; slot < CUIDroppedItemDlg::kSlots; ++slot) {
        const std::uint32_t item = packet.ReadUInt32();
        const std::int16_t count = packet.ReadInt16();
        if (item != 0)
            loot->AddToItemTable(std::int32_t(item), count, slot);
    }
    loot->InitIconUpdate();
}

void CGameProcMain::OpenNpcMenu(int kind, std::uint32_t shopList)
{
    if (!OwnPlayer || !OtherPlayerMgr || !m_pUINpcEvent)
        return;
    const CPlayerNPC* npc = OtherPlayerMgr->NPCGetByID(OwnPlayer->m_iIDTarget, true);
    if (!npc)
        return;
    m_pUINpcEvent->Open(kind, std::int32_t(shopList), npc->Looks() ? int(npc->Looks()->dwID) : -1);
}

void CGameProcMain::MsgRecv_NpcEvent(Packet& packet) { OpenNpcMenu(0, packet.ReadUInt32()); }

void CGameProcMain::MsgRecv_RepairNpcEvent(Packet& packet) { OpenNpcMenu(1, packet.ReadUInt32()); }

void CGameProcMain::MsgRecv_ItemTradeResult(Packet& packet)
{
    CUITransactionDlg* shop = m_pUITransactionDlg;
    const std::uint8_t sub = packet.ReadUInt8();
    switch (sub) {
    case 0: {
        const std::uint8_t reason = packet.ReadUInt8();
        if (shop)
            shop->ReceiveResultFromServer(0, reason, 0);
        break;
    }
    case 1: {
        const std::uint32_t gold = packet.ReadUInt32();
        if (shop)
            shop->ReceiveResultFromServer(1, 0, std::int32_t(gold));
        break;
    }
    case 3:
    case 4:
        g_WaitingForServer = false;
        if (!shop)
            break;
        if (sub == 4)
            UndoPendingMove(*shop, shop->pane, WndKindNpcShop, IconAreaStorePane, AreaTypeStorePane);
        else
            EndMoveOf(WndKindNpcShop);
        Settle(*shop);
        shop->SettleReply();
        break;
    default: break;
    }
}

void CGameProcMain::MsgRecv_ItemBundleTake(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    std::uint8_t bagSlot = 0;
    std::uint32_t item = 0, gold = 0;
    std::int16_t count = 0;
    std::string name;
    switch (result) {
    case 1:
    case 5:
        bagSlot = packet.ReadUInt8();
        item = packet.ReadUInt32();
        count = packet.ReadInt16();
        gold = packet.ReadUInt32();
        break;
    case 2:
        bagSlot = packet.ReadUInt8();
        item = packet.ReadUInt32();
        gold = packet.ReadUInt32();
        break;
    case 3: {
        item = packet.ReadUInt32();
        const int length = packet.ReadInt16();
        if (length > 0)
            packet.ReadString(name, length);
        break;
    }
    default: break;
    }
    // The bag slot goes on unchecked: a gold result does not use it, and the loot window refuses an item
    // for a slot the bag does not have with its own log line.
    if (m_pUIDroppedItemDlg)
        m_pUIDroppedItemDlg->GetItemByIDToInventory(result, std::int32_t(item), std::int32_t(gold), bagSlot, count, name);
}

void CGameProcMain::MsgRecv_ItemDurabilityChange(Packet& packet)
{
    const std::uint8_t position = packet.ReadUInt8();
    const std::int16_t durability = packet.ReadInt16();
    if (!InRange(position, CUIInventory::kEquipmentSlots)) {
        WriteLog("MsgRecv_ItemDurabilityChange - equipment position {} out of range, dropped", position);
        return;
    }
    if (OwnPlayer)
        OwnPlayer->SetDurability(position, durability);
    if (m_pUIInventory)
        m_pUIInventory->DurabilityChange(position, durability);
}

void CGameProcMain::MsgRecv_ItemRepair(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    const std::uint32_t gold = packet.ReadUInt32();
    if (m_pUIInventory)
        m_pUIInventory->RepairMgr().ReceiveResultFromServer(result, std::int32_t(gold));
}

void CGameProcMain::MsgRecv_ItemCountChange(Packet& packet)
{
    const int count = packet.ReadInt16();
    for (int i = 0; i < count && packet.Remaining() >= kCountEntryBytes; ++i) {
        const std::uint8_t area = packet.ReadUInt8();
        const std::uint8_t slot = packet.ReadUInt8();
        const std::uint32_t item = packet.ReadUInt32();
        const std::uint32_t number = packet.ReadUInt32();
        const std::uint8_t flag = packet.ReadUInt8();
        const std::uint16_t durability = packet.ReadUInt16();
        const int slots = area == CUIInventory::kAreaEquipment ? CUIInventory::kEquipmentSlots
                        : area == CUIInventory::kAreaBag       ? CUIInventory::kBagSlots
                                                               : 0;
        if (!InRange(slot, slots)) {
            WriteLog("MsgRecv_ItemCountChange - area {} slot {} out of range, dropped", area, slot);
            continue;
        }
        if (m_pUIInventory)
            m_pUIInventory->SetSlotItem(area, slot, std::int32_t(number), item, durability);
        if (flag == kDestroyedFlag)
            if (const __TABLE_ITEM_BASIC* basic = Tables().ItemBasic.Find(item / 1000 * 1000))
                ThePlayerHost().AddMessage(format_text_resource(7613, TableCol::ItemName(*basic)), kYellow);
    }
    CUIPagedStoreWnd::SettleClosedStores(); // a record may have ended a closed store's request
    UpdateSkillDisableChecks();
}

void CGameProcMain::MsgRecv_ItemDestroy(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    if (m_pUIInventory)
        m_pUIInventory->ReceiveDestroyResult(result);
}

void CGameProcMain::MsgRecv_WareHouse(Packet& packet)
{
    CUIWareHouseDlg* ware = m_pUIWareHouseDlg;
    const std::uint8_t sub = packet.ReadUInt8();
    switch (sub) {
    case 1: {
        // Ignored while the window holds the bag: shown, or closed with a reply still to come.
        if (!ware || ware->HoldsBag())
            return;
        packet.ReadUInt8();
        ware->ResetItems(std::int32_t(packet.ReadUInt32()));
        for (int slot = 0; slot < CUIWareHouseDlg::kStoredSlots; ++slot) {
            const std::uint32_t item = packet.ReadUInt32();
            const std::int16_t durability = packet.ReadInt16();
            const std::int16_t count = packet.ReadInt16();
            ware->AddItemInWare(std::int32_t(item), durability, count, slot);
        }
        ware->SetVisible(true);
        if (m_pUIInventory && m_pUIInventory->IsVisible())
            CommandToggleUIInventory();
        if (m_pUISkillTreeDlg && m_pUISkillTreeDlg->IsVisible())
            m_pUISkillTreeDlg->Close();
        ware->EnterWareHouseState();
        break;
    }
    case 2:
    case 3: {
        const std::uint8_t result = packet.ReadUInt8();
        if (!ware)
            return;
        if (sub == 2)
            ware->ReceiveResultToWare(result);
        else
            ware->ReceiveResultFromWare(result);
        break;
    }
    case 4:
    case 5: {
        const std::uint8_t result = packet.ReadUInt8();
        g_WaitingForServer = false;
        if (!ware)
            return;
        if (result != 1) {
            if (sub == 4) {
                // The page the request named: the player may have turned pages since.
                const int pendingPage = PendingIconMove.wareHousePage;
                if (pendingPage < 0 || pendingPage >= CUIWareHouseDlg::kPages) {
                    Settle(*ware);
                    ware->SettleReply();
                    break;
                }
                const int first = pendingPage * CUIWareHouseDlg::kSlotsPerPage;
                std::array<ItemSlot*, CUIWareHouseDlg::kSlotsPerPage> page{};
                std::copy_n(ware->stored.begin() + first, page.size(), page.begin());
                UndoPendingMove(*ware, page, WndKindWareHouse, IconAreaStore, AreaTypeStore);
                std::copy(page.begin(), page.end(), ware->stored.begin() + first);
            } else {
                UndoPendingMove(*ware, ware->pane, WndKindWareHouse, IconAreaStorePane, AreaTypeStorePane);
            }
        } else {
            EndMoveOf(WndKindWareHouse);
        }
        Settle(*ware);
        ware->SettleReply();
        break;
    }
    case 16:
        if (m_pUIInn)
            m_pUIInn->SetVisible(true);
        break;
    default: break;
    }
}

void CGameProcMain::MsgRecv_ItemUpgrade(Packet& packet)
{
    const std::uint8_t sub = packet.ReadUInt8();
    switch (sub) {
    case 1: {
        const std::int16_t npc = packet.ReadInt16();
        if (m_pUIUpgradeSelect) {
            m_pUIUpgradeSelect->SetVisible(true);
            m_pUIUpgradeSelect->NpcId = npc;
        }
        break;
    }
    case 2:
        if (m_pUIItemUpgrade)
            m_pUIItemUpgrade->MsgRecv_ItemUpgrade(packet);
        break;
    case 4:
    case 5:
    case 6:
        if (m_pUIChaoticGenerator)
            m_pUIChaoticGenerator->MsgRecv_ChaoticGenerator(sub, packet);
        break;
    default: break;
    }
}
